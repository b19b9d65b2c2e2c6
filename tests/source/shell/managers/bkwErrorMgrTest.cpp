/*
 * Passes a prepared fault through the application's error manager and checks its log record, the
 * notice posted to a webhook and the way the run ends. A local HTTP server receives the notice,
 * and the last copy is read back from Slack.json in the application's folder. The services object
 * records exit codes, so an unattended run can end without ending the test process. The webhook
 * address comes from the global oRemoteConfig and is empty until a test sets it.
 */
#include "FakeServer.h"
#include "OptionsTestSupport.h"
#include "ShellTestSupport.h"

#include "Globals.h"
#include "Record.h"
#include "bkException.h"
#include "bkwErrorMgr.h"
#include "bkwRemoteConfig.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// An unattended run whose end is recorded instead of ending the test.
class UnattendedServices : public bk::AppServices {
public:
    bool lQuiet() const override { return quiet; }
    void exitProcess(int code) override { exits << code; }
    void writeAutoRunLog(const QString&) override {}
    bool quiet = true;
    QList<int> exits;
};

class ErrorNoticeTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(fake.start(QStringLiteral("http_fake.py"), {})) << fake.why().toStdString();
        services.setCompanyName(QStringLiteral("Harbour Goods"));
        services.setVersion(QStringLiteral("3.2.0017"));
        bk::AppServices::install(&services);
        // The notice keeps its last copy in the application's log folder.
        auto app = bk::Record::make();
        // cXMLPath is the folder in which copy() later looks for the notice.
        app->set("cXMLPath", root.path().toStdString());
        appScope.emplace("oApp", bk::Value(std::shared_ptr<bk::Object>(app)));
        remoteScope.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
        // The path has to be set before load(), so the log is kept in the temporary folder.
        em.setDataPath(root.path() + QStringLiteral("/log/"));
        em.load();
    }
    void TearDown() override
    {
        // The log's tables are closed before the globals and the services are withdrawn and before
        // the base class clears up.
        em.closeTables();
        remoteScope.reset();
        appScope.reset();
        bk::AppServices::install(nullptr);
        // The flag is static and outlives em, so without this line a later test would start as if
        // inside the product executable.
        bkwErrorMgr::setProductExecutable(false);
        ShellTest::TearDown();
    }
    QString hook() const { return QStringLiteral("http://127.0.0.1:%1/raw/services/T0/B0/x").arg(fake.port()); }
    // Empty when there is no such file, which is how a test sees that no notice was written.
    QString copy() const { return QString::fromUtf8(opts::readFile(root.path() + QStringLiteral("/Slack.json"))); }
    static std::unique_ptr<bkException> fault()
    {
        auto ex = std::make_unique<bkException>(1105, QStringLiteral("Boom in save"), QStringLiteral("products.save"), 12);
        ex->stack = QStringLiteral("main\r\nproducts.save");
        return ex;
    }

    FakeServer fake;
    UnattendedServices services;
    bkwRemoteConfig remote;
    bkwErrorMgr em;
    std::optional<bk::GlobalScope> appScope, remoteScope;
};

TEST_F(ErrorNoticeTest, UnattendedFaultIsLoggedPostedThenEndsWithCodeOne)
{
    remote.cSlackWebhookWexmora = hook();
    const auto ex = fault();
    em.handleError(ex.get());
    EXPECT_EQ(em.lastLogRecno(), 1);
    EXPECT_EQ(services.exits, QList<int>{1});
    const QJsonObject posted = QJsonDocument::fromJson(copy().toUtf8()).object();
    EXPECT_EQ(posted.value(QStringLiteral("channel")).toString(), QStringLiteral("#bugs"));
    // The text ends with a line break, so split() gives an empty last element: 16 lines, one more
    // for the second stack line and that empty one make 18, with indexes 0 to 17.
    const QStringList lines = posted.value(QStringLiteral("text")).toString().split(QStringLiteral("\r\n"));
    // 16 lines, the stack taking two, each ending with a line break.
    ASSERT_EQ(lines.size(), 16 + 1 + 1) << lines.join('|').toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("*Error 1105 at Harbour Goods*"));
    EXPECT_EQ(lines[5], QStringLiteral("*Version:*\t3.2.0017"));
    EXPECT_EQ(lines[7], QStringLiteral("*Method:*\tproducts.save"));
    EXPECT_EQ(lines[8], QStringLiteral("*Line #:*\t12"));
    EXPECT_EQ(lines[13], QStringLiteral("```"));
    EXPECT_EQ(lines[14], QStringLiteral("main"));
    // The stack fills indexes 14 and 15, so the closing fence falls on 16; a longer stack would
    // move it.
    EXPECT_EQ(lines[16], QStringLiteral("```"));
    EXPECT_TRUE(lines[17].isEmpty());
}

TEST_F(ErrorNoticeTest, NoticeReachesTheWebhook)
{
    remote.cSlackWebhookWexmora = hook();
    const auto ex = fault();
    const QString answer = em.sendSlackMessage(ex.get());
    // The server's answer carries the posted text back, so finding the headline in it shows that
    // the notice arrived.
    EXPECT_TRUE(answer.contains(QStringLiteral("*Error 1105 at Harbour Goods*"))) << answer.toStdString();
}

TEST_F(ErrorNoticeTest, WithoutAWebhookNothingIsPosted)
{
    // remote is newly made here and its webhook is empty. The fault is still logged and the run
    // still ends with code 1; just the notice and its copy are left out.
    const auto ex = fault();
    em.handleError(ex.get());
    EXPECT_EQ(em.lastLogRecno(), 1);
    EXPECT_EQ(services.exits, QList<int>{1});
    EXPECT_TRUE(copy().isEmpty());
    EXPECT_TRUE(em.sendSlackMessage(ex.get()).isEmpty());
}

TEST_F(ErrorNoticeTest, ActionOutsideAndInsideTheProductExecutable)
{
    services.quiet = false;
    const auto ex = fault();
    EXPECT_EQ(em.handleError(ex.get()), QString::fromLatin1(bkwErrorMgr::kCancel));
    // The flag has to be down again after the first fault, or the second call would look like a
    // fault within error handling.
    EXPECT_FALSE(em.lProcessingError());
    bkwErrorMgr::setProductExecutable(true);
    EXPECT_EQ(em.handleError(ex.get()), QString::fromLatin1(bkErrorMgr::kReturnToMaster));
    // With quiet off, both calls hand an action back to the caller and neither ends the process.
    EXPECT_TRUE(services.exits.isEmpty());
}

} // namespace
