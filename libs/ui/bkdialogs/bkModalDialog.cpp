/*
 * Sets up the window, buttons and start position shared by modal dialogs. OK is wired to the
 * virtual ok(), so a subclass's override runs on the click.
 */
#include "bkModalDialog.h"

#include "bkOKCancelButtons.h"

#include <QApplication>
#include <QScreen>

bkModalDialog::bkModalDialog(QWidget* parent) : bkModalDialog(Session::Shared, parent) {}

bkModalDialog::bkModalDialog(Session session, QWidget* parent)
    : bkForm(session, parent), ctrOKCancel(new bkOKCancelButtons(this))
{
    setName(QStringLiteral("bkModalDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowModality(Qt::ApplicationModal);
    // A title bar without close, maximise or minimise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ctrOKCancel->cmdOK->setText(QStringLiteral("&OK"));
    ctrOKCancel->cmdCancel->setText(QStringLiteral("&Cancel"));
    connect(ctrOKCancel->cmdOK, &QAbstractButton::clicked, this, [this] { ok(); });
}

bool bkModalDialog::init(const QVariantList& values)
{
    // Uses the size the dialog has now; a later resize does not centre it again.
    centre();
    return bkForm::init(values);
}

void bkModalDialog::cancel()
{
    m_lCancelled = true;
    bkForm::cancel();
}

void bkModalDialog::centre()
{
    QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = over ? over->geometry() : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect());
    // In an area of 1000 x 800 at 0,0 the centre is (499, 399), so a 400 x 200 dialog moves to
    // (299, 299). Without parent or screen the area is invalid and the dialog stays put.
    if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}
