#include "frmTopLevel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

frmTopLevel::frmTopLevel(Session session, QWidget* parent) : bkForm(session, parent)
{
    m_name = QStringLiteral("frmTopLevel");
    setObjectName(m_name);
    setWindowTitle(QStringLiteral("frmTopLevel"));
}

void frmTopLevel::showEvent(QShowEvent* event)
{
    // Centred the first time only; a position restored before stays.
    if (!m_centred) {
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    m_centred = true;
    bkForm::showEvent(event);
}
