/*
 * Starts a label with the container's visible property already false.
 */
#include "bkLabel.h"

bkLabel::bkLabel(QObject* parent) : bkContainer(parent)
{
    m_name = QStringLiteral("bkLabel");
    setProperty("visible", false);
}
