/*
 * Passes refresh and save on to its direct child objects, whichever of them have such methods.
 */
#include "bkContainerControl.h"

#include "ControlKit.h"

bkContainerControl::bkContainerControl(QWidget* parent)
    : QFrame(parent), bkKitControl(this, QStringLiteral("bkContainerControl"))
{
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
}

bkContainerControl::~bkContainerControl()
{
    teardown();
    releaseChildren();
}

void bkContainerControl::release()
{
    // The destructor calls teardown again, so it must bear a second call.
    teardown();
    delete this;
}

void bkContainerControl::refresh()
{
    guard("refresh", [this] { bk::ui::refreshMembers(children(), nullptr, m_lAutoEnableMembers, isEnabled(), isVisible()); });
}

void bkContainerControl::refreshExcept(QObject* control)
{
    // With auto-enable false the two last flags are not used.
    guard("refreshExcept", [&] { bk::ui::refreshMembers(children(), control, false, true, true); });
}

bool bkContainerControl::save()
{
    // The fallback is false, so an error caught on the way does not count as saved.
    return guardOr("save", false, [this] { return bk::ui::saveMembers(children()); });
}
