/*
 * Steps the OAuth2 wait timer by calling tick() directly, so five minutes of waiting pass at once.
 * Each tick looks at the flow's state and cancels the viewer when the flow has ended or the wait
 * has run out.
 */
#include "bkTimerChilkatOAuth2.h"

#include <gtest/gtest.h>

namespace {

struct FakeFlow : bkTimerChilkatOAuth2::Flow {
    int state = 1;
    int flowState() const override { return state; }
};
struct FakeViewer : bkTimerChilkatOAuth2::Viewer {
    int cancels = 0;
    void cancel() override { ++cancels; }
};

// Ticks until the dialog is cancelled; the tick that cancelled it.
int ticksUntilCancel(bkTimerChilkatOAuth2& timer, FakeFlow& flow, FakeViewer& viewer, int finishAtTick)
{
    // The bound lies above the longest expected wait of 3001 ticks, so a timer that never cancels
    // gives 0 instead of looping forever.
    for (int tick = 1; tick <= 4000; ++tick) {
        // Ticks count from 1, so a finishAtTick of 0 means the flow never ends.
        if (tick == finishAtTick) flow.state = 3;
        timer.tick();
        if (viewer.cancels) return tick;
    }
    return 0;
}

TEST(OAuth2Timer, ClosesWhenFlowEndsOrWaitRunsOut)
{
    struct Case { const char* label; int finishAtTick; int cancelTick; };
    // Tick 3000 brings the wait to exactly 300,000 ms, which is still allowed; tick 3001 makes it
    // 300,100 and cancels.
    const Case cases[] = {
        {"flow done after 2 s", 21, 21},
        {"flow never ends", 0, 3001}, // first tick above 300,000 ms
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FakeFlow flow;
        FakeViewer viewer;
        bkTimerChilkatOAuth2 timer;
        EXPECT_EQ(timer.interval(), 100);
        timer.oOAuth2 = &flow;
        timer.oHTMLViewer = &viewer;
        EXPECT_EQ(ticksUntilCancel(timer, flow, viewer, c.finishAtTick), c.cancelTick);
        EXPECT_EQ(timer.nWaited, c.cancelTick * 100);
    }
}

TEST(OAuth2Timer, WithoutFlowStops)
{
    FakeViewer viewer;
    bkTimerChilkatOAuth2 timer;
    timer.oHTMLViewer = &viewer;
    timer.start();
    // Without a flow the tick stops the timer before any time is counted and leaves the viewer
    // alone.
    timer.tick();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.nWaited, 0);
    EXPECT_EQ(viewer.cancels, 0);
}

} // namespace
