#include "ShellTestSupport.h"

#include "Globals.h"
#include "MemberKit.h"
#include "MenuDialogs.h"
#include "QObjectAdapter.h"
#include "bkwSync.h"
#include "bkwSyncEngine.h"

#include <QDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <optional>

namespace {

class EngineLogPreview : public shelltest::ShellTest {
protected:
    void TearDown() override
    {
        bk::shell::setReportPreview({});
        m_oApp.reset();
        ShellTest::TearDown();
    }
    shelltest::RecordingApp& start(bool quiet)
    {
        shelltest::RecordingApp& a = makeApp({}, quiet);
        m_oApp.emplace("oApp", bk::QObjectAdapter::wrap(&a));
        QDir().mkpath(a.cGlobalPath());
        return a;
    }

private:
    std::optional<bk::GlobalScope> m_oApp;
};

} // namespace

// A run with errors ends with its log in the menus' viewer, unless quiet.
TEST_F(EngineLogPreview, RunWithErrorsShowsTheNewestLogInTheViewer)
{
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        shelltest::RecordingApp& a = start(quiet);
        QStringList shown;
        QString text;
        bk::shell::setReportPreview([&](QTextDocument& report, const QString& title) {
            shown << title;
            text = report.toPlainText();
        });
        bkwSyncEngine* engine = bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSync));
        ASSERT_TRUE(engine) << (a.boxes.isEmpty() ? QString() : a.boxes.last().text).toStdString();
        qobject_cast<bkwSync*>(engine)->logError(QStringLiteral("Product 1042 was refused by the store."),
                                                 QStringLiteral("PROCEDURE bkwSyncWeb.syncProducts x"));
        engine->sync();
        bk::MemberKit::release(engine);
        if (quiet) {
            EXPECT_TRUE(shown.isEmpty());
            continue;
        }
        EXPECT_EQ(shown, QStringList{QStringLiteral("syncLog")});
        EXPECT_TRUE(text.contains(QLatin1String("Sync Log 1"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("Product 1042 was refused by the store."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("bkwSyncWeb.syncProducts"))) << text.toStdString();
    }
}
