/*
 * Shows a picture file in a label; an empty name clears the pixmap and makes the next refresh hide
 * it.
 */
#include "bkImageControl.h"

#include <QPixmap>

bkImageControl::bkImageControl(QWidget* parent) : QLabel(parent), MemberKit(this, QStringLiteral("bkImageControl")) {}

void bkImageControl::setPicture(const QString& file)
{
    m_picture = file;
    setPixmap(file.isEmpty() ? QPixmap() : QPixmap(file));
}

void bkImageControl::refresh()
{
    guard("refresh", [&] { setVisible(!m_picture.isEmpty()); });
}
