/*
 * Checks the answers bkWinApp gives when no window is found, and that its calls are traced through
 * the installed services.
 */
#include "bkWinApp.h"

#include "AppServices.h"

#include <gtest/gtest.h>

namespace {

class TraceServices : public bk::AppServices {
public:
    void trace(const QString& message, const QString& origin, bool, bool) override { traces << origin + ": " + message; }
    QStringList traces;
};

} // namespace

TEST(bkWinAppWindows, NothingIsRunningAndTheCallIsTraced)
{
    TraceServices services;
    bk::AppServices::install(&services);
    bkWinApp app;
    // The flag starts as true and turns false only through the isRunning call below.
    EXPECT_TRUE(app.lIsAppRunning);
    EXPECT_FALSE(app.isRunning(QStringLiteral("Microsoft Word"), false, false, true));
    EXPECT_FALSE(app.property("lIsAppRunning").toBool());
    EXPECT_EQ(app.getWindowID(QStringLiteral("Word")), 0);
    EXPECT_TRUE(app.cWindowCaption.isEmpty());
    app.closeApp(0, true);
    // Uninstalled before the ASSERT, which may leave the function early while services is a local
    // object.
    bk::AppServices::install(nullptr);
    ASSERT_EQ(services.traces.size(), 3);
    EXPECT_TRUE(services.traces[0].contains(QStringLiteral("Microsoft Word")));
    EXPECT_EQ(app.property("nCloseDelay").toInt(), 2000);
}
