/*
 * Checks the two progress windows, which the factory makes by key: their bar and mascot geometry,
 * their pauses, their window flags and a rendered picture. The fixture installs its own services
 * object and turns pauses off before any window is made, then undoes both in reverse order. Both
 * kinds are driven through bkwProgress, so one test body can run over both keys.
 */
#include "ShellTestSupport.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "bkImageControl.h"
#include "bkLabelControl.h"
#include "bkShape.h"
#include "bkwProgress.h"

#include <QDir>
#include <QPixmap>

namespace {

class ProgressWindows : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        bk::ui::setPauseScale(0);
        bk::AppServices::install(&services);
    }
    void TearDown() override
    {
        // Withdrawn before the fixture, which owns the services object, is destroyed.
        bk::AppServices::install(nullptr);
        bk::ui::setPauseScale(1);
        ShellTest::TearDown();
    }
    template <class T>
    std::unique_ptr<T> make(const char* key)
    {
        QObject* made = factory->make(QString::fromLatin1(key));
        auto* window = qobject_cast<T*>(made);
        // The caller owns what the factory returns. An object of another type is deleted here and
        // the result is null, which the tests catch with ASSERT_NE.
        if (!window) delete made;
        return std::unique_ptr<T>(window);
    }
    bk::AppServices services;
};

TEST_F(ProgressWindows, MascotRunsBesideAllThreeShapes)
{
    for (const char* key : {"progress", "progressTopLevel"}) {
        auto window = make<bkwProgress>(key);
        ASSERT_NE(window, nullptr) << key;
        EXPECT_TRUE(window->property("lHeartBeat").toBool());
        EXPECT_FALSE(window->imgMascot->pixmap().isNull()) << key;
        // The full width leaves room on the bar for the mascot and 4 more pixels.
        EXPECT_EQ(window->nFullWidth(), window->shpBar->width() - window->imgMascot->width() - 4);
        window->reset();
        EXPECT_TRUE(window->imgMascot->isHidden());
        EXPECT_EQ(window->shpProgress2->width(), 0);
        EXPECT_EQ(window->shpProgress3->width(), 0);
        window->setTotal(4);
        window->update();
        // One update of a total of 4 fills a quarter, rounded down: a full width of 403 would give
        // bars of 100 and a mascot at x 116.
        const int quarter = window->nFullWidth() / 4;
        for (bkShape* shape : {window->shpProgress, window->shpProgress2, window->shpProgress3})
            EXPECT_EQ(shape->width(), quarter) << key << " " << shape->objectName().toStdString();
        EXPECT_EQ(window->imgMascot->x(), quarter + 16) << key;
        EXPECT_FALSE(window->imgMascot->isHidden());
        window->reset();
        EXPECT_TRUE(window->imgMascot->isHidden());
    }
}

TEST_F(ProgressWindows, OnlyTheInnerWindowPausesOnReset)
{
    struct Case {
        const char* key;
        int pausesPerReset;
    };
    for (const Case& c : {Case{"progress", 1}, Case{"progressTopLevel", 0}}) {
        auto window = make<bkwProgress>(c.key);
        ASSERT_NE(window, nullptr);
        // Only the difference counts, so pauses made while the window was built do not matter.
        // Three resets must add 3 for the inner window and 0 for the top-level one.
        const int before = window->pauseCount();
        for (int i = 0; i < 3; ++i) window->reset();
        EXPECT_EQ(window->pauseCount() - before, 3 * c.pausesPerReset) << c.key;
    }
}

TEST_F(ProgressWindows, TopLevelWindowStandsAloneOnTop)
{
    auto window = make<bkwProgressTopLevel>("progressTopLevel");
    ASSERT_NE(window, nullptr);
    // The hints are single bits and can be tested alone. The window type is a value whose bits are
    // shared between types, so it is cut out with the mask and compared whole.
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    // A tool window has no task-bar entry.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(window->windowTitle().isEmpty());
    auto inner = make<bkwProgress>("progress");
    EXPECT_FALSE(inner->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ProgressWindows, ScreenshotHalfway)
{
    auto window = make<bkwProgress>("progress");
    ASSERT_NE(window, nullptr);
    window->show(2);
    window->setCaption(QStringLiteral("Exporting products"));
    window->setTotal(10);
    window->setStatus(QStringLiteral("SKU 10045 Linen tea towel"));
    window->update(5);
    EXPECT_EQ(window->lblPercent->text(), QStringLiteral("50%"));
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    // save() does not create folders, so the path has to exist first.
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/bkwProgress-halfway.png");
    ASSERT_TRUE(window->grab().save(file));
    // Loading the file again shows that it holds a readable picture.
    EXPECT_FALSE(QPixmap(file).isNull());
    window->hide();
}

} // namespace
