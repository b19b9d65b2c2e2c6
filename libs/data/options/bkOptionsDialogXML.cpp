/*
 * Runs the options dialog around an options manager: opening loads the settings, OK validates,
 * stores and reads them back, and Cancel restores them and then closes. The manager is optional;
 * without one, loading and saving count as done. A derived dialog swaps its own pages for the
 * placeholder tab frame made in the constructor.
 */
#include "bkOptionsDialogXML.h"

#include "AppServices.h"
#include "bkOptionsMgr.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>

bkOptionsDialogXML::bkOptionsDialogXML(bkOptionsMgr* optionsMgr, QWidget* parent)
    : QDialog(parent), m_optionsMgr(optionsMgr)
{
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_pgfOptions = new QTabWidget(this);
    m_pgfOptions->setObjectName(QStringLiteral("pgfOptions"));
    m_pgfOptions->addTab(new QWidget(m_pgfOptions), QStringLiteral("Page1"));
    layout->addWidget(m_pgfOptions);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &bkOptionsDialogXML::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &bkOptionsDialogXML::reject);
    layout->addWidget(buttons);
}

bool bkOptionsDialogXML::init()
{
    const bk::AppServices& app = bk::AppServices::current();
    // A name set beforehand is kept; with the application name abc an unset one becomes abc.xml.
    if (m_cOptionsFile.isEmpty() && !app.cAppName().isEmpty()) m_cOptionsFile = app.cAppName() + QStringLiteral(".xml");
    return !m_optionsMgr || m_optionsMgr->load();
}

bool bkOptionsDialogXML::save()
{
    bk::AppServices& app = bk::AppServices::current();
    app.postMessage(QStringLiteral("Saving..."), true);
    // The reload runs only after a good save, since after a failed one it could replace the user's
    // edits with the stored values.
    const bool saved = !m_optionsMgr || (m_optionsMgr->save() && m_optionsMgr->load());
    // The dialog stays open; the user is told why rather than left waiting.
    if (!saved && !m_optionsMgr->cErrorText().isEmpty()) app.postMessage(m_optionsMgr->cErrorText());
    return saved;
}

void bkOptionsDialogXML::accept()
{
    if (validate() && save()) QDialog::accept();
}

bkOptionsMgr* bkOptionsDialogXML::optionsMgr() const { return m_optionsMgr.data(); }

void bkOptionsDialogXML::setPageFrame(QTabWidget* frame)
{
    if (!frame || frame == m_pgfOptions) return;
    frame->setParent(this);
    frame->setObjectName(QStringLiteral("pgfOptions"));
    // replaceWidget hands the old layout item to the caller and leaves its widget alive, so the
    // two are deleted separately.
    if (QLayoutItem* old = layout()->replaceWidget(m_pgfOptions, frame)) delete old;
    delete m_pgfOptions;
    m_pgfOptions = frame;
}

void bkOptionsDialogXML::reject()
{
    // The restore comes before the hook, so an override works on the restored values; the flag is
    // set after it.
    if (m_optionsMgr) m_optionsMgr->refreshParent();
    cancelled();
    m_lCancelled = true;
    QDialog::reject();
}
