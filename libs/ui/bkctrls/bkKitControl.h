#pragma once

#include "MemberKit.h"

// The member kit of a control that tears down in the container's order:
// cleanup, lDestroying, releaseMembers, then the release of the members;
// run once, from release() or from the destructor, whichever comes first.
class bkKitControl : public bk::MemberKit {
protected:
    using MemberKit::MemberKit;

    void teardown()
    {
        if (m_tornDown) return;
        m_tornDown = true;
        cleanup();
        setDestroying();
        releaseMembers();
        autoReleaseMembers();
    }

private:
    bool m_tornDown = false;
};
