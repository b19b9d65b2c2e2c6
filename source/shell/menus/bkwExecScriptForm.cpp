/*
 * Adds a help button and a default scripts folder to the script form: the constructor makes and
 * connects the button, and init places it once the base form has accepted the values.
 */
#include "bkwExecScriptForm.h"

#include "AppServices.h"
#include "bkCommandButton.h"
#include "bkErrorMgr.h"
#include "procutils.h"

#include <QDir>

bkwExecScriptForm::bkwExecScriptForm(QWidget* parent) : bkExecScriptForm(parent), cmdHelp(new bkCommandButton(this))
{
    setName(QStringLiteral("bkwExecScriptForm"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setText(QStringLiteral("&Help"));
    cmdHelp->setToolTip(QStringLiteral("Script basics"));
    connect(cmdHelp, &QAbstractButton::clicked, this, [this] { bk::atBoundary([this] { help(); }, "help"); });
}

bool bkwExecScriptForm::init(const QVariantList& values)
{
    if (!bkExecScriptForm::init(values)) return false;
    const QString global = bk::AppServices::current().cGlobalPath();
    if (!global.isEmpty()) setProperty("cScriptPath", QDir(global).filePath(QStringLiteral("scripts")) + QLatin1Char('/'));
    // Beside the load button, where the dialog's own controls end.
    cmdHelp->adjustSize();
    // Placed from the right edge, so the button needs its final width first: a form 400 wide and a
    // button 60 wide give x = 330.
    cmdHelp->move(width() - cmdHelp->width() - 10, 8);
    return true;
}

void bkwExecScriptForm::help()
{
    // With cHelpURL set to an empty text the button does nothing.
    if (!m_cHelpURL.isEmpty()) bk::shellexec(m_cHelpURL, {}, QStringLiteral("Open"));
}
