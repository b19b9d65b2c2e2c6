// The Foundation client against the fake site: the options file with its
// sealed secrets and the two bases, the headers, list queries paged by page
// and limit with their stop rules, reads by text id, saves by POST and PUT
// with the handle rule, deletes that succeed on 204 only, the existence
// test, and the copy files.

#include "FoundationTestSupport.h"
#include "SecretBox.h"
#include "bkRest.h"
#include "wxFoundBrand.h"

using namespace foundationtest;
using bk::Value;
using nlohmann::json;

namespace {

// Tests the shared behaviour of the Foundation clients through the brand client, against a fake
// site that logs each request. The fixture writes the options file before a client is built, and
// the client takes its site id, key and base address from there. Each test then runs queries,
// saves, deletes or lookups and compares the rows, the flags, the error text and the copy files
// with the logged requests. Many loops do not reset the site between cases, so they note the size
// of the log beforehand and look only at what was added. The helper here parses the text of a
// logged body.
json bodyOf(const json& request) { return json::parse(request["body"].get<std::string>()); }

} // namespace

TEST(FoundationHandle, TitlesBecomeHandlesOfLettersAndSingleHyphens)
{
    struct Case {
        const char* title;
        const char* handle;
    };
    // The last title loses its two hyphens and the 4, which leaves three blanks in a row between
    // the words. They come out as one hyphen, giving "tent-person". The title "2024" has no letter
    // and no blank, so callers must be ready for an empty handle.
    const Case cases[] = {
        {"Men's T-Shirt 2", "mens-tshirt-"}, // the hyphen and digit go, the blank before 2 stays
        {"A  B", "a-b"},                     // two blanks make one hyphen
        {"2024", ""},
        {" Caf\u00e9 Noir", "-caf-noir"},    // a leading blank stays, letters outside a-z go
        {"Tent -- 4 Person", "tent-person"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Decoding as UTF-8 makes the accented letter one character, which is then dropped as a
        // whole.
        EXPECT_EQ(wxFoundBizObj::generateHandle(QString::fromUtf8(c.title)).toStdString(), c.handle);
    }
}

TEST_F(FoundationFake, TheSiteIdAndKeyAreSealedInTheOptionsAndTravelInHeadersOnly)
{
    seed("brands", json::array({{{"id", fid(1)}, {"title", "Acme"}, {"handle", "acme"}}}));
    auto brands = make<wxFoundBrand>();
    ASSERT_TRUE(brands);
    EXPECT_EQ(brands->m_cSiteId, kSite);
    EXPECT_EQ(brands->m_cAPIKey, kKey);
    EXPECT_EQ(brands->cAPIPath(), base() + QStringLiteral("/api/external/v1/"));

    // Every operation once, so that each copy file and trace exists.
    EXPECT_EQ(brands->query(), 1);
    // The change goes to the row the query left current, which is the single seeded brand, so the
    // save is an update.
    brands->replace(QStringLiteral("name"), Value("Acme Tools"));
    EXPECT_TRUE(brands->save()) << brands->cErrorText().toStdString();
    EXPECT_TRUE(brands->isInStore(Value(fid(1))));
    // From here the client is adding, and the next save is a POST.
    brands->new_();
    brands->replace(QStringLiteral("name"), Value("Zenith"));
    EXPECT_TRUE(brands->save());
    // The current row is still the brand just added, so Zenith is deleted with the id its POST
    // brought back.
    EXPECT_TRUE(brands->delete_()) << brands->cErrorText().toStdString();
    const auto lines = requestLines();
    // The five requests are the list, the PUT, the lookup by id, the POST and the DELETE.
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& r : requests()) {
        SCOPED_TRACE(r["method"].get<std::string>());
        EXPECT_EQ(r["headers"].value("X-Site-Id", ""), kSite.toStdString());
        EXPECT_EQ(r["headers"].value("X-API-Key", ""), kKey.toStdString());
        if (r["method"] == "POST" || r["method"] == "PUT")
            EXPECT_EQ(r["headers"].value("Content-Type", ""), "application/json");
    }

    const json file = readOptions();
    for (const char* secret : {"cSiteId", "cAPIKey"}) {
        SCOPED_TRACE(secret);
        // The fixture wrote both values in the clear, so finding them sealed shows that the client
        // rewrote the file.
        const QString stored = QString::fromStdString(member(file, secret).get<std::string>());
        EXPECT_TRUE(bk::SecretBox::isSealed(stored)) << stored.toStdString();
    }
    EXPECT_EQ(member(file, "cAPIPathProduction"), (base() + QStringLiteral("/api/external/v1/")).toStdString());
    // Without any copy file the search below would pass with nothing to look at.
    EXPECT_FALSE(xmlFiles().empty());
    QStringList texts = everyText();
    // The last request, the answer and the error text are kept on the client, and everyText does
    // not reach them.
    texts << brands->m_cRequest << brands->m_cResponse << brands->cErrorText()
          << QString::fromStdString(readFile(optionsPath()));
    for (const QString& t : texts) {
        EXPECT_FALSE(t.contains(kKey)) << t.toStdString();
        EXPECT_FALSE(t.contains(kSite)) << t.toStdString();
    }

    // A second client opens the sealed values.
    auto again = make<wxFoundBrand>();
    EXPECT_EQ(again->m_cSiteId, kSite);
    EXPECT_EQ(again->m_cAPIKey, kKey);
}

TEST_F(FoundationFake, TheStagingSwitchChoosesTheBaseTheRequestsGoTo)
{
    auto brands = make<wxFoundBrand>();
    // The base follows the property at once: one client sends its first query to staging and its
    // second to production, without being built again.
    brands->setProperty("lUseStagingPath", true);
    EXPECT_EQ(brands->cAPIPath(), base() + QStringLiteral("/staging/api/external/v1/"));
    EXPECT_EQ(brands->query(), 0);
    brands->setProperty("lUseStagingPath", false);
    EXPECT_EQ(brands->query(), 0);
    const json log = requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["path"], "/staging/api/external/v1/brands");
    EXPECT_EQ(log[1]["path"], "/api/external/v1/brands");
}

TEST_F(FoundationFake, WithoutAnAddressTheConnectionFailsAndCarriesNoCredentials)
{
    // Both bases are emptied, so neither position of the staging switch leads to an address.
    writeOptions({{"cSiteId", kSite}, {"cAPIKey", kKey}, {"cAPIPathProduction", ""}, {"cAPIPathStaging", ""}});
    auto brands = make<wxFoundBrand>();
    EXPECT_EQ(brands->query(), 0);
    EXPECT_TRUE(brands->m_lRequestFailed);
    EXPECT_FALSE(brands->cErrorText().isEmpty());
    bkRest* rest = brands->getRest();
    ASSERT_TRUE(rest);
    // The headers are read from the REST object itself, because no request reaches the log when
    // the connection fails.
    EXPECT_EQ(rest->getHeader("X-Site-Id"), "");
    EXPECT_EQ(rest->getHeader("X-API-Key"), "");
    brands->new_();
    // The save must fail by the same rule as the query, with an error text and without a request.
    EXPECT_FALSE(brands->save());
    EXPECT_FALSE(brands->cErrorText().isEmpty());
    EXPECT_TRUE(requests().empty());
}

TEST_F(FoundationFake, ListsArePagedByPageAndLimitUntilAStopRule)
{
    struct Case {
        const char* name;
        int brands;
        int maxPages;
        nlohmann::json fault;
        int rows;
        bool failed;
        const char* error;
        std::vector<std::string> lines;
    };
    // A failed page and the page cap end differently. When page 2 fails, the 100 rows of page 1
    // stay. With a cap of 2 the 250 brands would need a third request, so the 200 rows already
    // read are thrown away and the result is 0. An answer with status 200 still fails if it has an
    // error member, and its error and details are joined by a line break.
    const Case cases[] = {
        {"three pages end after the third", 250, 1000, nullptr, 250, false, "",
         {"GET brands?page=1&limit=100", "GET brands?page=2&limit=100", "GET brands?page=3&limit=100"}},
        {"one full page", 100, 1000, nullptr, 100, false, "", {"GET brands?page=1&limit=100"}},
        {"an empty list of 0 pages costs one request", 0, 1000, nullptr, 0, false, "", {"GET brands?page=1&limit=100"}},
        {"a failed page keeps the rows read", 250, 1000,
         {{"method", "GET"}, {"path", "page=2"}, {"status", 503}, {"kind", "text"}, {"body", "busy"}}, 100, true, "busy",
         {"GET brands?page=1&limit=100", "GET brands?page=2&limit=100"}},
        {"an error member fails the page", 250, 1000,
         {{"method", "GET"}, {"status", 200}, {"body", {{"error", "Too many requests"}, {"details", "slow down"}}}}, 0,
         true, "Too many requests\r\nslow down", {"GET brands?page=1&limit=100"}},
        {"the page cap empties the cursor", 250, 2, nullptr, 0, true, "The query was stopped after 2 requests.",
         {"GET brands?page=1&limit=100", "GET brands?page=2&limit=100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        json rows = json::array();
        for (int n = 1; n <= c.brands; ++n) rows.push_back({{"id", fid(n)}, {"title", "Brand " + std::to_string(n)}});
        if (c.brands) seed("brands", rows);
        if (!c.fault.is_null()) control("faults", json::array({c.fault}));
        // The reset reaches only the fake site. The traces are kept by the test's host and would
        // carry a "Query failed" over from an earlier case.
        host.traces.clear();
        auto brands = make<wxFoundBrand>();
        // The cap has to be in place before the query starts.
        brands->m_nMaxQueryIterations = c.maxPages;
        EXPECT_EQ(brands->query(), c.rows);
        EXPECT_EQ(brands->m_lRequestFailed, c.failed);
        EXPECT_EQ(brands->cErrorText().toStdString(), c.error);
        EXPECT_EQ(requestLines(), c.lines);
        // A failed query leaves a "Query failed" trace, except when the page cap stopped it. The
        // cap case is the only one with maxPages below 1000, and that is how the expression picks
        // it out.
        EXPECT_EQ(host.traces.filter(QStringLiteral("Query failed")).isEmpty(), !c.failed || c.maxPages < 1000);
        if (c.rows) {
            EXPECT_EQ(field(brands.p, "webPKC"), fid(1));
            EXPECT_EQ(brands->m_cWebPK.toStdString(), fid(1)) << "the key follows the first row";
            EXPECT_EQ(field(brands.p, "name"), "Brand 1");
        }
    }
    const auto files = xmlFiles();
    // The copy holds the address without the paging parameters, so it reads the same whichever
    // page was asked for last.
    EXPECT_EQ(files.at("FoundationBrandQueryRequestURL.txt"), (base() + QStringLiteral("/api/external/v1/brands")).toStdString());
    EXPECT_TRUE(files.count("FoundationBrandQueryResponse.json"));
}

TEST_F(FoundationFake, AQueryByTextIdIsOneRequestForOneRecord)
{
    seed("brands", json::array({{{"id", fid(1)}, {"title", "Acme"}}, {{"id", fid(2)}, {"title", "Zenith"}}}));
    struct Case {
        const char* name;
        Value id;
        int rows;
        bool failed;
        std::vector<std::string> lines;
    };
    // A read by id carries the same page and limit parameters as a list. The number 2 is turned
    // down before anything is sent, yet it sets m_lRequestFailed just as an unknown id does.
    const Case cases[] = {
        {"a known id", Value(fid(2)), 1, false, {"GET brands/" + fid(2) + "?page=1&limit=100"}},
        {"an unknown id", Value(fid(9)), 0, true, {"GET brands/" + fid(9) + "?page=1&limit=100"}},
        {"a number names nothing here", Value(int64_t(2)), 0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto brands = make<wxFoundBrand>();
        // The log grows over all cases, so the earlier lines are counted here and cut off before
        // the comparison.
        const auto before = requestLines().size();
        EXPECT_EQ(brands->query(false, c.id), c.rows);
        EXPECT_EQ(brands->m_lRequestFailed, c.failed);
        auto lines = requestLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
        EXPECT_EQ(lines, c.lines);
        if (c.rows) {
            EXPECT_EQ(field(brands.p, "name"), "Zenith");
            EXPECT_EQ(brands->m_cWebPK.toStdString(), fid(2));
        }
        if (c.failed) {
            EXPECT_FALSE(brands->cErrorText().isEmpty());
        }
    }
    // A failed read by id leaves the platform's answer as the error text.
    auto brands = make<wxFoundBrand>();
    brands->query(false, Value(fid(9)));
    EXPECT_NE(brands->cErrorText().indexOf(QStringLiteral("No brand with id")), -1) << brands->cErrorText().toStdString();
}

TEST_F(FoundationFake, ASaveIsOneAttemptWrappedInTheResourceWithTheHandleOfItsTitle)
{
    seed("brands", json::array({{{"id", fid(1)}, {"title", "Acme"}, {"handle", "acme"}}}));
    struct Case {
        const char* name;
        bool adding;
        nlohmann::json fault;
        bool ok;
        const char* responseStart;
        bool htmlError;
    };
    // Adding expects 201 and updating 200. The two failures differ in their body, HTML or JSON,
    // because that decides whether cErrorText is filled.
    const Case cases[] = {
        {"a new brand answered 201", true, nullptr, true, "HTTP result is 201", false},
        {"an update answered 200", false, nullptr, true, "HTTP result is 200", false},
        {"an error page", false, {{"method", "PUT"}, {"status", 502}, {"kind", "html"}}, false, "HTTP result is 502", true},
        {"a refusal with a JSON body", true,
         {{"method", "POST"}, {"status", 422}, {"body", {{"error", "Invalid"}, {"details", "title taken"}}}}, false,
         "HTTP result is 422", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.fault.is_null()) control("faults", json::array({c.fault}));
        host.traces.clear();
        auto brands = make<wxFoundBrand>();
        const auto before = requests().size();
        if (c.adding) {
            brands->new_();
        } else {
            // An update needs the row loaded first. This costs one GET, which is why the log below
            // grows by 2 for an update and by 1 for an add.
            ASSERT_EQ(brands->query(false, Value(fid(1))), 1);
        }
        // The two blanks at the end must be gone from the title that is sent.
        brands->replace(QStringLiteral("name"), Value("Men's T-Shirt 2  "));
        // A handle set by hand does not survive the save: it is built anew from the title, so
        // "stale" must not reach the site.
        brands->replace(QStringLiteral("handle"), Value("stale"));
        EXPECT_EQ(brands->save(), c.ok);
        // The adding state ends with the save even when the save failed, so a caller who wants to
        // try again cannot count on lAdd still being set.
        EXPECT_FALSE(brands->lAdd());
        EXPECT_EQ(brands->m_lRequestFailed, !c.ok);
        const json log = requests();
        ASSERT_EQ(log.size(), before + (c.adding ? 1 : 2)) << "one attempt";
        const json& sent = log.back();
        EXPECT_EQ(sent["method"], c.adding ? "POST" : "PUT");
        EXPECT_EQ(sent["path"], c.adding ? std::string("/api/external/v1/brands") : "/api/external/v1/brands/" + fid(1));
        const json body = bodyOf(sent);
        // The serialiser writes every member name in lower case.
        ASSERT_TRUE(body.contains("brand")) << body.dump();
        // The brand is the only member at the top; all fields belong inside it.
        EXPECT_EQ(body.size(), 1u);
        EXPECT_FALSE(body["brand"].contains("id")) << "the id travels in the path";
        EXPECT_EQ(body["brand"]["handle"], "mens-tshirt-");
        EXPECT_EQ(body["brand"]["title"], "Men's T-Shirt 2");
        const auto files = xmlFiles();
        const std::string op = c.adding ? "Add" : "Update";
        const std::string request = files.at("FoundationBrand" + op + "Request.json");
        // The request copy opens with the address and a blank line, and the body comes after them.
        // The response copy opens with the status line.
        EXPECT_EQ(request.rfind("URL: " + brands->m_cRequestURL.toStdString() + "\r\n\r\n", 0), 0u) << request;
        EXPECT_EQ(files.at("FoundationBrand" + op + "Response.json").rfind(c.responseStart, 0), 0u);
        if (c.ok) {
            // A new brand gets its id from the site, where it is the last record. An update keeps
            // the id it was read by.
            const std::string key = c.adding ? records("brands").back()["id"].get<std::string>() : fid(1);
            EXPECT_EQ(brands->m_cWebPK.toStdString(), key);
            EXPECT_EQ(field(brands.p, "webPKC"), key) << "the answer is gathered into the row";
            EXPECT_TRUE(brands->cErrorText().isEmpty());
        } else {
            // For the failed update the query had already set m_cWebPK to fid(1), so an empty
            // value here means that the save cleared it.
            EXPECT_TRUE(brands->m_cWebPK.isEmpty());
            EXPECT_EQ(brands->cErrorText().contains(QLatin1String("<html>"), Qt::CaseInsensitive), c.htmlError);
            if (!c.htmlError) {
                EXPECT_TRUE(brands->cErrorText().isEmpty()) << "the reason is in the copies";
            }
            EXPECT_FALSE(host.traces.filter(QStringLiteral("Save failed")).isEmpty());
        }
    }
}

TEST_F(FoundationFake, ADeleteSucceedsOn204AndAnUnlinkedRecordAsksNothing)
{
    seed("brands", json::array({{{"id", fid(1)}, {"title", "Acme"}}, {{"id", fid(2)}, {"title", "Zenith"}}}));
    auto brands = make<wxFoundBrand>();
    ASSERT_EQ(brands->query(), 2);
    const auto before = requests().size();

    // An empty webPKC means the record was never linked, so the delete is turned down before a
    // request is made.
    EXPECT_FALSE(brands->deleteRecord(rec({{"webPKC", Value("")}})));
    EXPECT_EQ(brands->cErrorText(), QStringLiteral("Record not linked to Foundation."));
    EXPECT_EQ(requests().size(), before);

    // This id has the right form but no brand on the site, so the refusal comes from there and
    // both local rows must stay.
    EXPECT_FALSE(brands->deleteRecord(rec({{"webPKC", Value(fid(7))}})));
    EXPECT_FALSE(brands->cErrorText().isEmpty());
    EXPECT_EQ(brands->nFilterCount(), 2) << "nothing local goes when the platform refused";

    // The cursor is still on its first row, fid(1). Success removes the brand on the site and the
    // local row as well.
    EXPECT_TRUE(brands->delete_()) << brands->cErrorText().toStdString();
    EXPECT_EQ(brands->nFilterCount(), 1);
    EXPECT_EQ(records("brands").size(), 1u);
    EXPECT_EQ(records("brands")[0]["id"], fid(2));
    EXPECT_EQ(requests().back()["method"], "DELETE");
    EXPECT_EQ(requests().back()["path"], "/api/external/v1/brands/" + fid(1));
    // This name starts with QuickBooks, the value SetUp gives cPOSSystem, while the query and save
    // copies start with Foundation.
    const std::string copy = xmlFiles().at("QuickBooksBrandDeleteRequest.txt");
    EXPECT_EQ(copy.rfind("URL: " + (base() + QStringLiteral("/api/external/v1/brands/")).toStdString() + fid(1), 0), 0u)
        << copy;
}

TEST_F(FoundationFake, OnlyAnIdOfFourHyphensIsLookedUpAndOnlyA2xxFindsIt)
{
    seed("brands", json::array({{{"id", fid(1)}, {"title", "Acme"}}}));
    struct Case {
        const char* name;
        Value search;
        bool found;
        bool asked;
    };
    // An id of the fake's form, such as 00000001-0000-4000-8000-000000000001, has four hyphens and
    // is asked for. The text "a-b-c-d" has three and costs no request. fid(5) passes the form test
    // but is not on the site.
    const Case cases[] = {
        {"the platform's id", Value(fid(1)), true, true},
        {"a number", Value(int64_t(12)), false, false},
        {"a text of three hyphens", Value("a-b-c-d"), false, false},
        {"a 404 with a JSON body", Value(fid(5)), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto brands = make<wxFoundBrand>();
        const auto before = requests().size();
        EXPECT_EQ(brands->isInStore(c.search), c.found);
        EXPECT_EQ(requests().size() - before, c.asked ? 1u : 0u);
        // The web key is set only by a hit. A new client for each case keeps an earlier hit from
        // showing through.
        EXPECT_EQ(brands->m_cWebPK.toStdString(), c.found ? fid(1) : std::string());
        if (c.asked) {
            EXPECT_EQ(requests().back()["path"], "/api/external/v1/brands/" + c.search.text());
            EXPECT_TRUE(requests().back()["query"].empty()) << "no paging parameters";
        }
    }
    auto brands = make<wxFoundBrand>();
    // isIDInStore is called directly here, so it has to catch the empty id itself.
    EXPECT_FALSE(brands->isIDInStore(Value("")));
    EXPECT_EQ(brands->cErrorText(), QStringLiteral("No ID specified."));
    const auto files = xmlFiles();
    // The copies still show fid(5), the last id that was asked for, so the empty id has not
    // overwritten them. This copy holds the path without the host.
    EXPECT_EQ(files.at("FoundationBrandIDInStoreRequestURL.txt"), "/api/external/v1/brands/" + fid(5));
    EXPECT_NE(files.at("FoundationBrandIDInStoreResponse.json").find("Not found"), std::string::npos);
}

TEST_F(FoundationFake, AWrongKeyIsRefusedAndTheRefusalShowsNoCredential)
{
    const QString wrong = QStringLiteral("found-key-0000");
    writeOptions({{"cSiteId", kSite},
                  {"cAPIKey", wrong},
                  {"cAPIPathProduction", base() + QStringLiteral("/api/external/v1/")}});
    seed("brands", json::array({{{"id", fid(1)}, {"title", "Acme"}}}));
    auto brands = make<wxFoundBrand>();
    EXPECT_EQ(brands->query(), 0);
    EXPECT_TRUE(brands->m_lRequestFailed);
    EXPECT_NE(brands->cErrorText().indexOf(QStringLiteral("Unauthorized")), -1) << brands->cErrorText().toStdString();
    // Here fid(1) does exist on the site, so false means that the refusal was not taken for a hit.
    EXPECT_FALSE(brands->isIDInStore(Value(fid(1)))) << "a refusal finds nothing";
    // One request for the query and one for the lookup: a refusal is neither repeated nor
    // remembered to save the next call.
    ASSERT_EQ(requests().size(), 2u);
    QStringList texts = everyText();
    texts << brands->cErrorText();
    for (const QString& t : texts) {
        // The search is for the wrong key, since that is the one this client sent.
        EXPECT_FALSE(t.contains(wrong)) << t.toStdString();
        EXPECT_FALSE(t.contains(kSite)) << t.toStdString();
    }
}
