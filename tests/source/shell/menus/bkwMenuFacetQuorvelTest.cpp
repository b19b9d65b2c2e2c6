// The Facet pad's refresh entry with the real user job against the fake
// Quorvel: the job is started only after "Job done.", and the status window
// opens after every answer.

#include "MenuWorld.h"

#include "QuorvelFake.h"
#include "registerServicesClasses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using menutest::MenuWorld;

namespace {

// Fixture that joins the real job classes to a local Quorvel server through a settings file in a
// temporary shared folder. Tests steer the server with control() and read back the requests it
// logged.
class FacetPadQuorvel : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        bk::services::registerClasses();
        ASSERT_TRUE(shared.isValid());
        ASSERT_TRUE(service.start({QStringLiteral("--user"), QStringLiteral("shop"), QStringLiteral("--pass"),
                                   QStringLiteral("p&ss")}))
            << service.why().toStdString();
        // The file is closed, and so fully written, when this local ends with SetUp. The password
        // holds an ampersand, written as an entity in the XML: the server expects p&ss, so the two
        // agree only if the settings reader decodes it.
        QFile settings(shared.filePath(QStringLiteral("quorvel.xml")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("<Quorvel><cAPIPath>%1</cAPIPath><cUser>shop</cUser><cPass>p&amp;ss</cPass></Quorvel>")
                           .arg(service.apiPath())
                           .toUtf8());
    }
    int runs()
    {
        int n = 0;
        // Each request adds 1 if its method is RUN and 0 otherwise. A request without a method
        // counts as an empty string instead of throwing. Refused runs are counted too, since the
        // request did arrive.
        for (const auto& r : service.requests()) n += r["query"].value("method", std::string()) == "RUN";
        return n;
    }

    QTemporaryDir shared;
    QuorvelService service;
};

} // namespace

TEST_F(FacetPadQuorvel, RefreshRunsTheJobOnlyAfterJobDone)
{
    open({{"cGlobalPath", shared.path() + QLatin1Char('/')}}, {{"cQuorvelCAFile", service.caFile()}},
         {{"lFacetEnabled", true}});
    // One server state and what the user should see. A null refusal or fault means that the server
    // does not refuse or break the answer.
    struct Case {
        const char* name;
        nlohmann::json jobs;
        nlohmann::json refusal;
        nlohmann::json fault;
        int runs;
        const char* message;
    };
    // The run count tells the failures apart. With an HTML page in place of the status nothing is
    // submitted, so it stays 0; with the quota refusal the run was sent and turned down, so it is
    // 1.
    const Case cases[] = {
        {"nothing pending", nlohmann::json::array(), nullptr, nullptr, 0, "Unable to submit job: No jobs pending."},
        {"no answer", {"Done"}, nullptr, {{"path", "UserJobs"}, {"kind", "html"}}, 0,
         "Unable to submit job: Status unknown. The service's answer is not a status."},
        {"done", {"Done"}, nullptr, nullptr, 1, "Job submitted: Job queued."},
        {"refused", {"Done"}, {{"type", "Quota"}, {"code", 9}, {"message", "quota exceeded"}}, nullptr, 1,
         "Job failed: quota exceeded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left on the server, its request log included. Without this
        // the refused case would count the run of the done case as well and find 2.
        service.control("reset", nlohmann::json::object());
        service.control("jobs", {{"jobs", c.jobs}, {"refusal", c.refusal}});
        // Sent after the reset, which would otherwise wipe it out.
        if (!c.fault.is_null()) service.control("faults", nlohmann::json::array({c.fault}));
        formsRecord = {};
        app->boxes.clear();
        ASSERT_TRUE(choose(popup("_facet"), "Run Quorvel refresh"));
        EXPECT_EQ(runs(), c.runs);
        EXPECT_EQ(boxTexts(), QStringList{c.message});
        EXPECT_EQ(formsRecord.opened, QStringList{"bkwQuorvelRefreshStatus"});
    }
}

// Settings without the service's address: nothing is asked of any server,
// and the message names the setting to fill in.
TEST_F(FacetPadQuorvel, RefreshWithoutTheServicesAddressSaysWhichSettingIsEmpty)
{
    QFile settings(shared.filePath(QStringLiteral("quorvel.xml")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("<Quorvel><cAPIPath></cAPIPath><cUser>shop</cUser></Quorvel>");
    // Closed by hand because the window opened next reads the file within this same scope;
    // unflushed text could still be missing from it.
    settings.close();
    open({{"cGlobalPath", shared.path() + QLatin1Char('/')}}, {{"cQuorvelCAFile", service.caFile()}},
         {{"lFacetEnabled", true}});
    // Empties the request log just before the entry is chosen, so the check at the end concerns
    // this refresh alone.
    service.control("reset", nlohmann::json::object());
    ASSERT_TRUE(choose(popup("_facet"), "Run Quorvel refresh"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Unable to submit job: Status unknown. The Quorvel service has no "
                                                     "address: cAPIPath is empty in ") +
                                      QDir::toNativeSeparators(shared.filePath(QStringLiteral("quorvel.xml"))) +
                                      QLatin1Char('.')});
    EXPECT_TRUE(service.requests().empty()) << service.requests().dump();
}
