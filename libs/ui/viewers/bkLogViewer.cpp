/*
 * Sets up the modeless window that log viewers build on, centres it on the primary screen and
 * releases it on OK.
 */
#include "bkLogViewer.h"

#include "bkErrorMgr.h"
#include "bkOKCancelButtons.h"

#include <QApplication>
#include <QScreen>

bkLogViewer::bkLogViewer(Session session, QWidget* parent)
    : bkForm(session, parent), ctrOKCancel(new bkOKCancelButtons(this))
{
    setName(QStringLiteral("bkLogViewer"));
    setWindowTitle(QStringLiteral("Log Viewer"));
    setWindowModality(Qt::NonModal);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(ctrOKCancel->cmdOK, &QAbstractButton::clicked, this, bk::boundarySlot([this] { release(); }, "bkLogViewer.ok"));
}

bool bkLogViewer::init(const QVariantList& values)
{
    // Uses the size set so far, so derived viewers resize before this runs: 760 by 560 moves the
    // corner 380 left and 280 up from the centre.
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    return bkForm::init(values);
}

void bkLogViewer::cancel()
{
    m_lCancelled = true;
    bkForm::cancel();
}
