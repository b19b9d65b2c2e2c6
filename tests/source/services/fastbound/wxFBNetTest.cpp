// The FastBound client against the fake account: paging by take and skip
// with its stop rules, updates by PUT with the audit headers and only 204
// as success, the dispositions' item ids and read by id, and FastBound.json.

#include "FastBoundTestSupport.h"
#include "SecretBox.h"
#include "bkDataMapper.h"
#include "wxFBDisposition.h"
#include "wxFBItem.h"

using namespace fastboundtest;
using bk::Value;


// Runs the FastBound item and disposition clients against a local fake server that logs each
// request, so the tests check the client's state together with the traffic it caused. A test sets
// up the server through control with records, options or faults, builds a client with make, runs
// query or save, and then reads the log and the copy files. Where cases share one server and index
// the log from its start, the loop resets the server first. The last test follows the options file
// from its creation to the sealing of a key typed in the clear.
TEST_F(FastBoundFake, ItemQueriesPageByTakeAndSkipUntilAStopRule)
{
    struct Case {
        const char* name;
        int items;
        bool withRecords;
        int rows;
        std::vector<std::string> lines;
    };
    // With 250 items the pages bring 100, 100 and 50 rows. Exactly 100 items prove that the
    // reported total ends the paging: the page is full, yet no request with skip=100 may follow.
    // Without the records member there is no total to page towards, so 150 stored items give only
    // the first 100 rows.
    const Case cases[] = {
        {"250 in three pages", 250, true, 250,
         {"GET Items?take=100", "GET Items?take=100&skip=100", "GET Items?take=100&skip=200"}},
        {"exactly one page stops on the count", 100, true, 100, {"GET Items?take=100"}},
        {"an empty page ends at once", 0, true, 0, {"GET Items?take=100"}},
        {"no records member ends after the page", 150, false, 100, {"GET Items?take=100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the items and requests of the case before would still be there, and
        // both the row count and the exact list of lines would be wrong.
        control("reset", nlohmann::json::object());
        control("options", {{"records", c.withRecords}});
        if (c.items) control("bulk/Items", {{"count", c.items}});
        auto items = make<wxFBItem>();
        ASSERT_TRUE(items);
        EXPECT_EQ(items->query(), c.rows);
        EXPECT_EQ(items->nFilterCount(), c.rows);
        EXPECT_FALSE(items->m_lRequestFailed);
        EXPECT_EQ(requestLines(), c.lines);
        // The API key is the password of Basic authentication and the user name is empty, hence
        // the colon in front of the key.
        const std::string basic = "Basic " + QByteArray((":" + kKey).toUtf8()).toBase64().toStdString();
        for (const auto& r : requests()) {
            EXPECT_EQ(r["headers"].value("Authorization", ""), basic);
            // The audit header belongs to saves, so a query must not carry it.
            EXPECT_FALSE(r["headers"].contains("X-AuditUser"));
        }
        if (c.rows) {
            items->goTop();
            EXPECT_EQ(field(items.p, "serial"), "SN00001");
        }
    }
}

TEST_F(FastBoundFake, AFailedPageKeepsTheRowsReadSoFar)
{
    control("bulk/Items", {{"count", 250}});
    // The fault matches on skip=100, which the first request does not contain. Page one therefore
    // succeeds with 100 rows and the second request gets the 503.
    control("faults", {{{"method", "GET"}, {"path", "skip=100"}, {"status", 503}, {"kind", "text"}, {"body", "busy"}}});
    auto items = make<wxFBItem>();
    EXPECT_EQ(items->query(), 100);
    EXPECT_TRUE(items->m_lRequestFailed);
    // The plain text of the failed answer is found in m_cResponse while cErrorText stays empty, so
    // a caller has to look at m_lRequestFailed to notice the failure.
    EXPECT_EQ(items->m_cResponse.toStdString(), "busy");
    EXPECT_TRUE(items->cErrorText().isEmpty());
    bool traced = false;
    for (const QString& line : host.traces) traced = traced || line.startsWith(QStringLiteral("Query failed"));
    EXPECT_TRUE(traced);
}

TEST_F(FastBoundFake, AnItemUpdateSucceedsOnlyOn204)
{
    struct Case {
        const char* name;
        nlohmann::json fault;
        bool ok;
        const char* responseStart;
        bool htmlError;
    };
    // A null fault lets the fake answer by itself. The 200 case sends back a plausible record and
    // must still count as a failure, because the save accepts no status but 204.
    const Case cases[] = {
        {"204 stores the change", nullptr, true, "HTTP result is 204", false},
        {"200 is no success", {{"method", "PUT"}, {"status", 200}, {"body", {{"id", 2}}}}, false, "HTTP result is 200", false},
        {"an error page", {{"method", "PUT"}, {"status", 502}, {"kind", "html"}}, false, "HTTP result is 502", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control("reset", nlohmann::json::object());
        control("bulk/Items", {{"count", 2}});
        if (!c.fault.is_null()) control("faults", nlohmann::json::array({c.fault}));
        auto items = make<wxFBItem>();
        ASSERT_EQ(items->query(), 2);
        items->goTop();
        // Moving to the second row makes the expected path end in Items/2, so a save that used the
        // first row or a fixed id would be noticed.
        items->skip();
        auto row = items->getRecord();
        row->set("model", Value("M2-new"));
        EXPECT_EQ(items->save(row), c.ok);
        EXPECT_EQ(items->m_lRequestFailed, !c.ok);
        EXPECT_TRUE(items->m_cResponse.startsWith(QString::fromLatin1(c.responseStart))) << items->m_cResponse.toStdString();
        // Only the HTML page is expected in cErrorText. The rejected 200 is told by the return
        // value, m_lRequestFailed and m_cResponse.
        EXPECT_EQ(items->cErrorText().contains(QStringLiteral("<html>"), Qt::CaseInsensitive), c.htmlError);
        const nlohmann::json log = requests();
        // The log holds the GET of the query and then one PUT, also when the save fails, so a
        // second attempt would break this count.
        ASSERT_EQ(log.size(), 2u);
        const auto& put = log[1];
        EXPECT_EQ(put["method"], "PUT");
        EXPECT_EQ(put["path"], "/" + kAccount.toStdString() + "/api/Items/2");
        EXPECT_EQ(put["headers"].value("Content-Type", ""), "application/json-patch+json");
        EXPECT_EQ(put["headers"].value("X-AuditUser", ""), kAuditUser.toStdString());
        const nlohmann::json body = nlohmann::json::parse(put["body"].get<std::string>());
        // The id travels in the path and is left out of the body.
        EXPECT_FALSE(body.contains("id"));
        EXPECT_EQ(body.value("model", ""), "M2-new");
        // Index 1 is the second seeded item, the one the cursor stood on when the row was taken.
        if (c.ok) EXPECT_EQ(control("records/Items")[1]["model"], "M2-new");
        // The save headers are gone again: the next query is a plain GET.
        items->query();
        const nlohmann::json after = requests();
        EXPECT_FALSE(after.back()["headers"].contains("X-AuditUser"));
        EXPECT_NE(after.back()["headers"].value("Content-Type", ""), "application/json-patch+json");
    }
    const auto files = xmlFiles();
    EXPECT_TRUE(files.count("FastBoundItemsUpdateRequest.json"));
    EXPECT_TRUE(files.count("FastBoundItemsUpdateResponse.json"));
}

TEST_F(FastBoundFake, RefusedSavesSendNothing)
{
    control("bulk/Items", {{"count", 1}});
    // The clients get records on the server, so a refusal cannot be put down to an empty account.
    control("seed/Dispositions", {{{"id", 5}, {"items", {{{"id", 1}}}}}});
    auto items = make<wxFBItem>();
    auto disps = make<wxFBDisposition>();
    struct Case {
        const char* name;
        wxFBBizObj* client;
        bool add;
    };
    // An item update is left out because it is the one save of these two clients that is sent.
    const Case cases[] = {
        {"item add", items.p, true},
        {"disposition add", disps.p, true},
        {"disposition update", disps.p, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the add flag by hand chooses between insert and update without a query, which
        // keeps the request log empty for the check at the end.
        c.client->lAdd_assign(c.add);
        auto r = bk::Record::make();
        r->set("id", Value(int64_t(1)));
        EXPECT_FALSE(c.client->save(r));
        // A refusal leaves no error text, so the false result is all the caller gets here.
        EXPECT_TRUE(c.client->cErrorText().isEmpty());
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(FastBoundFake, DispositionsKeepItemIdsAndReadByIdThroughTheContactMap)
{
    control("seed/Dispositions",
            {{{"id", 11}, {"type", "Sale"}, {"items", {{{"id", 7}}, {{"id", 9}}}}, {"only4473", true},
              {"contact", {{"firstName", "Ada"}, {"lastName", "Byron"}, {"state", "TX"}}}},
             {{"id", 12}, {"type", "Transfer"}, {"items", nlohmann::json::array()}}});
    auto disps = make<wxFBDisposition>();
    ASSERT_TRUE(disps);

    struct Case {
        const char* name;
        bool only4473s;
        std::vector<std::string> items;
    };
    // The expected texts also give the row count. Disposition 11 joins its item ids 7 and 9 to
    // "7,9", and disposition 12 has an empty list, which becomes an empty text. Only 11 is marked
    // only4473, so the second list has one row.
    const Case lists[] = {
        {"all", false, {"7,9", ""}},
        {"4473s only", true, {"7,9"}},
    };
    for (const auto& c : lists) {
        SCOPED_TRACE(c.name);
        disps->m_lOnly4473s = c.only4473s;
        ASSERT_EQ(disps->query(QString(), true), int(c.items.size())) << "every query starts empty";
        disps->goTop();
        for (const auto& text : c.items) {
            EXPECT_EQ(field(disps.p, "items"), text);
            disps->skip();
        }
        EXPECT_EQ(requestLines().back(), c.only4473s ? "GET Dispositions/only4473s?take=100" : "GET Dispositions?take=100");
    }

    // The last list case left m_lOnly4473s on, so this read also proves that the flag does not
    // divert a request by id.
    ASSERT_EQ(disps->query(QStringLiteral("11"), false), 1);
    EXPECT_FALSE(disps->m_lOnly4473s) << "a read by id switches the 4473 list off";
    EXPECT_EQ(requestLines().back(), "GET Dispositions/11");
    disps->goTop();
    EXPECT_EQ(field(disps.p, "items"), "7,9");
    // The names sit in the nested contact object of the answer and arrive as plain fields of the
    // row.
    EXPECT_EQ(field(disps.p, "firstName"), "Ada");
    EXPECT_EQ(field(disps.p, "state"), "TX");
    bkDataMapper* mapper = disps->getDataMap();
    ASSERT_TRUE(mapper);
    EXPECT_EQ(mapper->cResource(), QStringLiteral("Dispositions"));
    // The setting for nested nodes must not outlast the read by id, or the next list query would
    // be parsed with it.
    EXPECT_TRUE(mapper->property("cParseSubNodes").toString().isEmpty());

    // Back on the list map: the contact's fields are no longer in the rows.
    ASSERT_EQ(disps->query(), 2);
    // The field list is split at the commas so that whole names are compared, not parts of longer
    // ones.
    EXPECT_FALSE(disps->getFields().split(QLatin1Char(',')).contains(QStringLiteral("firstName")));
}

TEST_F(FastBoundFake, TheOptionsFileIsWrittenWhenMissingAndTheKeyKeptSealed)
{
    // With the file gone, building the client has to create it.
    QFile::remove(optionsPath());
    {
        auto items = make<wxFBItem>();
        ASSERT_TRUE(items);
        EXPECT_TRUE(items->m_cAccountNum.isEmpty());
        EXPECT_TRUE(items->m_cAPIKey.isEmpty());
        EXPECT_TRUE(items->m_cAuditUser.isEmpty());
        // As a child of the client, the options object is deleted with it by Qt.
        EXPECT_EQ(items->oOptions()->parent(), items.p);
        EXPECT_EQ(items->oOptions()->metaObject()->className(), std::string("wxOptionsFastBound"));
    }
    const nlohmann::json first = readOptions();
    EXPECT_EQ(first.size(), 3u);
    for (const char* name : {"cAccountNum", "cAPIKey", "cAuditUser"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(member(first, name), "");
    }
    EXPECT_NE(readFile(optionsPath()).find("\n  \""), std::string::npos) << "written indented";

    // The key typed in the clear is used and found sealed afterwards.
    writeOptions({{"cAccountNum", kAccount}, {"cAPIKey", kKey}, {"cAuditUser", kAuditUser}});
    control("bulk/Items", {{"count", 3}});
    {
        auto items = make<wxFBItem>();
        EXPECT_EQ(items->m_cAPIKey, kKey);
        EXPECT_EQ(items->m_cAccountNum, kAccount);
        EXPECT_EQ(items->cAPIPath(), QStringLiteral("https://127.0.0.1:%1/%2/api/").arg(m_fake.port()).arg(kAccount));
        EXPECT_EQ(items->query(), 3) << "the fake took the key";
    }
    const nlohmann::json sealed = readOptions();
    const QString stored = QString::fromStdString(member(sealed, "cAPIKey").get<std::string>());
    EXPECT_TRUE(bk::SecretBox::isSealed(stored)) << stored.toStdString();
    // The search covers the whole file, so a clear copy of the key under another member would be
    // found too.
    EXPECT_EQ(readFile(optionsPath()).find(kKey.toStdString()), std::string::npos);
    // Only the key is sealed; the account number stays readable.
    EXPECT_EQ(member(sealed, "cAccountNum"), kAccount.toStdString());
    {
        auto again = make<wxFBItem>();
        EXPECT_EQ(again->m_cAPIKey, kKey) << "the sealed key opens";
    }
    for (const auto& [name, text] : xmlFiles()) EXPECT_EQ(text.find(kKey.toStdString()), std::string::npos) << name;
}
