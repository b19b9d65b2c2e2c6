// The Quorvel resources against the fake service: the landing page's facet
// values both ways and its default title, and the user job's run and status.

#include "QuorvelTestSupport.h"
#include "quorvelFacet.h"
#include "quorvelLandingPage.h"
#include "quorvelUserJob.h"

using namespace quorveltest;
using bk::Value;

// The service sends the ids as an array, and the cursor holds them as one comma-separated text; an
// empty array becomes an empty text.
TEST_F(QuorvelFake, LandingPagesReadTheirFacetValuesAsOneText)
{
    control("seed/LandingPages", {{{"_name", "Boots"}, {"facet_value_ids", {4, 9, 12}}, {"allow_index", "N"}},
                                  {{"_name", "Hats"}, {"facet_value_ids", nlohmann::json::array()}}});
    auto pages = make<quorvelLandingPage>();
    ASSERT_EQ(pages->query(false), 2);
    pages->goTop();
    EXPECT_EQ(QString::fromStdString(pages->getValue("facetValueIDs").toString()).trimmed(), QStringLiteral("4,9,12"));
    // The service's "N" arrives as a logical false.
    EXPECT_FALSE(pages->getValue("allowIndex").logical());
    // The seeds give no id, so this is the number the fake assigned to its first page.
    EXPECT_EQ(pages->getValue("webPK").toInt(), 1);
    pages->skip(1);
    EXPECT_EQ(QString::fromStdString(pages->getValue("facetValueIDs").toString()).trimmed(), QString());
}

TEST_F(QuorvelFake, LandingPagesAreSentWithTheirFacetValuesAndATitle)
{
    // sentIds is JSON and not a list because the two cases send different types: an array of
    // numbers, or the text as it stands.
    struct Case {
        const char* name;
        const char* title;
        QVariantList facetValues;
        nlohmann::json sentIds;
        const char* sentTitle;
    };
    // With facet values set, the array wins over the record's "1,2". A list holding a single null
    // value does not count as set, so the record's text is sent. The first name also ends in a
    // blank, which must be gone before the company suffix is added.
    const Case cases[] = {
        {"Boots ", "", {4, 9, 12}, {4, 9, 12}, "Boots | Acme"},
        {"Hats", "Hats for all", {QVariant()}, "1,2", "Hats for all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pages = make<quorvelLandingPage>();
        pages->new_();
        EXPECT_TRUE(pages->getValue("allowIndex").logical()) << "a new page allows indexing";
        pages->m_aFacetValues = c.facetValues;
        // The log grows from case to case; remembering its length lets the check below pick the
        // first request of this save.
        const size_t before = requests().size();
        ASSERT_TRUE(pages->save(rec({{"name", Value(c.name)}, {"pageTitle", Value(c.title)},
                                     {"facetValueIDs", Value("1,2")}, {"webPK", Value(int64_t(0))}})));
        const nlohmann::json body = nlohmann::json::parse(requestsFrom(before)[0]["body"].get<std::string>());
        EXPECT_EQ(body["facet_value_ids"], c.sentIds);
        EXPECT_EQ(body["title_override"], c.sentTitle);
    }
}

// The status text is built from the first job in the answer, an empty list has a text of its own,
// and an answer that is not usable JSON gives "Status unknown." even though the fake holds a job.
TEST_F(QuorvelFake, UserJobStatusNamesTheFirstJobInLowerCase)
{
    struct Case { const char* name; nlohmann::json jobs; nlohmann::json fault; const char* status; };
    const Case cases[] = {
        {"count 0", nlohmann::json::array(), nullptr, "No jobs pending."},
        {"done in capitals", {"DONE"}, nullptr, "Job done."},
        {"the first of two", {"Running", "Done"}, nullptr, "Job running."},
        {"an HTML page", {"Done"}, {{"path", "UserJobs"}, {"kind", "html"}}, "Status unknown."},
        {"no answer at all", {"Done"}, {{"path", "UserJobs"}, {"kind", "empty"}, {"status", 502}}, "Status unknown."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control("jobs", {{"jobs", c.jobs}});
        // A null fault means the fake answers normally, so nothing is planted for those cases.
        if (!c.fault.is_null()) control("faults", nlohmann::json::array({c.fault}));
        auto job = make<quorvelUserJob>();
        ASSERT_TRUE(job);
        EXPECT_FALSE(job->isOpen()) << "the job keeps no cursor";
        EXPECT_EQ(job->getStatus().toStdString(), c.status);
        // The text is both returned and kept on the object, and the two must agree.
        EXPECT_EQ(job->m_cStatus.toStdString(), c.status);
    }
    const auto files = xmlFiles();
    ASSERT_TRUE(files.count("quorvelUserJobsStatusURL.txt"));
    // The saved address shows the user name with its blank encoded as %20 and the password masked.
    EXPECT_NE(files.at("quorvelUserJobsStatusURL.txt").find("UserJobs.php?user=shop%20one&pass=********"),
              std::string::npos);
    EXPECT_TRUE(files.count("quorvelUserJobsStatusResponse.json"));
}

// A run is one GET with method=RUN. Its result shows in three places that must match: the return
// value, m_cStatus and the error text, which is empty on success.
TEST_F(QuorvelFake, UserJobRunStartsTheMainImportOrSaysWhyNot)
{
    struct Case { const char* name; nlohmann::json refusal; bool ok; const char* status; const char* error; };
    const Case cases[] = {
        {"accepted", nullptr, true, "Job queued.", ""},
        {"refused", {{"type", "Quota"}, {"code", 9}, {"message", "quota exceeded"}}, false, "Error.", "quota exceeded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The job list is set to Done together with the refusal; the status check after the loop
        // relies on it.
        control("jobs", {{"jobs", {"Done"}}, {"refusal", c.refusal}});
        auto job = make<quorvelUserJob>();
        const size_t before = requests().size();
        EXPECT_EQ(job->run(), c.ok);
        EXPECT_EQ(job->m_cStatus.toStdString(), c.status);
        EXPECT_EQ(job->cErrorText().toStdString(), c.error);
        const nlohmann::json log = requestsFrom(before);
        // Exactly one request: run does not ask for the status afterwards.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0]["method"], "GET");
        EXPECT_EQ(log[0]["query"]["method"], "RUN");
        EXPECT_EQ(log[0]["query"]["filter"], "_name:\"Main Import\"");
        EXPECT_FALSE(log[0]["headers"].contains("Authorization")) << "no basic authentication for jobs";
    }
    // The last case in the table was the refused one, so the fake still holds the Done job.
    // Reordering the cases would change what this checks.
    auto job = make<quorvelUserJob>();
    EXPECT_EQ(job->getStatus(), QStringLiteral("Job done.")) << "a refused run leaves the jobs as they were";
    EXPECT_NE(xmlFiles().at("quorvelUserJobsRunURL.txt").find("&pass=********&method=RUN"), std::string::npos);
}
