#include "bkMoverButtons.h"

#include <QMetaObject>

bkMoverButton::bkMoverButton(QWidget* parent) : bkCommandButton(parent)
{
    setName(QStringLiteral("bkMoverButton"));
    setText(QStringLiteral("Q"));
    resize(32, 24);
}

bool bkMoverButton::init(const QVariantList& values)
{
    if (QWidget* box = parentWidget()) move((box->width() - width()) / 2, y());
    return bkCommandButton::init(values);
}

void bkMoverButton::callContainer(const char* operation)
{
    if (QObject* box = parent()) QMetaObject::invokeMethod(box, operation, Qt::DirectConnection);
}

// The symbol font of the captions is not on every system: plain arrows.
bkMoverMoveRightButton::bkMoverMoveRightButton(QWidget* parent) : bkMoverButton(parent) { setText(QStringLiteral(">")); }
bkMoverMoveRightAllButton::bkMoverMoveRightAllButton(QWidget* parent) : bkMoverButton(parent) { setText(QStringLiteral(">>")); }
bkMoverMoveLeftButton::bkMoverMoveLeftButton(QWidget* parent) : bkMoverButton(parent) { setText(QStringLiteral("<")); }
bkMoverMoveLeftAllButton::bkMoverMoveLeftAllButton(QWidget* parent) : bkMoverButton(parent) { setText(QStringLiteral("<<")); }
