// The calls the landing-page form makes of the Quorvel objects, driven as
// the form drives them, over a catalogue on the native back end: one page
// synced (new, then changed, then refused) with its result stored through
// saveSync, and the facet refresh that mirrors the service's facet values.

#include "QuorvelTestSupport.h"

#include "NativeCatalog.h"
#include "bkwFacetValueCursorAdapter.h"
#include "bkwFacetValueLinkCursorAdapter.h"
#include "bkwLandingPageCursorAdapter.h"
#include "quorvelFacetValue.h"
#include "quorvelLandingPage.h"

#include <filesystem>
#include <set>

using namespace quorveltest;
using bk::Value;

namespace {

class LandingPageFormCalls : public QuorvelFake, public catalogtest::CatalogWorld {
protected:
    // Runs before each test on a fresh fixture, so no test sees another's catalogue rows.
    void SetUp() override
    {
        QuorvelFake::SetUp();
        // Pages without a title of their own are sent with this name as the suffix: "Boots" goes
        // out as "Boots | Acme".
        oApp->set("cCompanyName", Value("Acme"));
        m_file.open(*this, dir.filePath(QStringLiteral("data/landing")).toStdString());
    }
    void TearDown() override
    {
        // Takes down in the reverse order of SetUp; the catalogue is closed while its temporary
        // directory still exists.
        m_file.close(*this);
        QuorvelFake::TearDown();
    }
    bk::CatalogBackend& store() override { return *m_file.backend; }
    bool server() const override { return false; }

    // syncRecord of the form for the current page; the message it shows on failure.
    QString syncRecord(bkwLandingPageCursorAdapter& pages, bkwFacetValueLinkCursorAdapter& links, quorvelLandingPage& service)
    {
        // The links follow the page through its local pk, so they are set and queried again on
        // every call and no links of an earlier page can be sent.
        links.setNFKLandingPage(pages.getValue(QStringLiteral("pk")).toInt());
        links.query();
        // Zeroed in the cursor before getRecord, so that the record given to the service already
        // carries the 0.
        pages.replace(QStringLiteral("webFKCategory"), Value(int64_t(0)));
        const bk::RecordPtr record = pages.getRecord();
        // The web key chooses between create and update. A page with webPK 0 goes through new_ and
        // setRecord; one stored with webPK 1 goes through insert, and its request then carries
        // id=1.
        if (record->get("webPK").toInt() == 0) {
            service.new_();
            service.setRecord(record);
        } else {
            service.insert(record);
        }
        // Has to come after the record is in the service and before save, which sends the facet
        // values filled in here.
        links.populateFacetValueArray(&service);
        QString message;
        if (service.save()) {
            // The key is written back only when the service has one and it differs from the
            // page's. After a create that replaces 0 with 1; on the next update both are 1 and the
            // field is left alone.
            if (service.m_nWebPK != 0 && service.m_nWebPK != pages.getValue(QStringLiteral("webPK")).toInt())
                pages.replace(QStringLiteral("webPK"), Value(int64_t(service.m_nWebPK)));
        } else {
            // m_lSavedData tells a save that went through with errors from one that stored
            // nothing; only the opening words differ.
            message = (service.m_lSavedData ? QStringLiteral("Sync succeeded with errors for ")
                                            : QStringLiteral("Sync failed for ")) +
                      QLatin1Char('"') + QString::fromStdString(record->get("name").text()).trimmed() +
                      QStringLiteral("\":\r\n\r\n") + service.cErrorText();
        }
        // Reached after success and failure alike, so a refused exchange is passed to the page
        // too. It follows the webPK replacement, and the one save below writes both.
        pages.saveSync(&service);
        // EXPECT rather than ASSERT, because the fatal GoogleTest macros can only be used in
        // functions returning void.
        EXPECT_TRUE(pages.save());
        return message;
    }

    // Declared before m_file and therefore destroyed after it: the directory outlives the
    // catalogue in it.
    QTemporaryDir dir;
    catalogtest::NativeCatalogFile m_file;
};

} // namespace

// Runs three syncs in a row with the same adapters and service object, so it also shows that
// nothing left over from one call spoils the next.
TEST_F(LandingPageFormCalls, SyncStoresTheWebKeyAndTheExchangeAndShowsTheServicesError)
{
    insertRow("FACETVALUE", {"webPK", "name"}, {Value(int64_t(4)), Value("Red")});
    insertRow("FACETVALUE", {"webPK", "name"}, {Value(int64_t(9)), Value("Leather")});
    insertRow("FACETVALUE", {"webPK", "name"}, {Value(int64_t(0)), Value("Not in the service")});
    insertRow("landingPage", {"name", "URL", "allowIndex", "lastSave"},
              {Value("Boots"), Value("/boots"), Value(true), Value(catalogtest::at(15, 0, 0))});
    // The links name page 1 and facet values 1 to 3, which relies on the rows above getting their
    // local keys in the order they were inserted. Value 3 has webPK 0 and must drop out, leaving 4
    // and 9.
    for (int value : {1, 2, 3}) insertRow("facetValueLink", {"fkLandingPage", "fkFacetValue"}, {Value(int64_t(1)), Value(int64_t(value))});
    auto pages = CatalogWorld::make<bkwLandingPageCursorAdapter>();
    auto links = CatalogWorld::make<bkwFacetValueLinkCursorAdapter>();
    auto service = QuorvelFake::make<quorvelLandingPage>();
    ASSERT_TRUE(service);
    ASSERT_EQ(pages->query(), 1);

    // A new page: created, its id stored, the exchange kept with it.
    EXPECT_EQ(syncRecord(*pages, *links, *service.p).toStdString(), "");
    // The log keeps the body as a string holding JSON, hence the second parse.
    nlohmann::json sent = nlohmann::json::parse(requests().back()["body"].get<std::string>());
    EXPECT_EQ(sent["facet_value_ids"], nlohmann::json({4, 9})) << "values without a web key are left out";
    EXPECT_EQ(sent["title_override"], "Boots | Acme");
    EXPECT_FALSE(requests().back()["query"].contains("id"));
    EXPECT_EQ(stored("select webPK from landingPage").toInt(), 1);
    EXPECT_FALSE(stored("select lastSync from landingPage").isNull());
    const std::string exchange = stored("select lastSyncXML from landingPage").toString();
    // Two checks are needed: the mask shows that the password's place is filled, the next line
    // that the plain password appears nowhere else in the text.
    EXPECT_NE(exchange.find("pass=********"), std::string::npos) << exchange;
    EXPECT_EQ(exchange.find(kPass.toStdString()), std::string::npos);

    // The same page again: an update of id 1, the key unchanged.
    clock = catalogtest::at(16, 0, 0);
    EXPECT_EQ(syncRecord(*pages, *links, *service.p).toStdString(), "");
    EXPECT_EQ(requests().back()["query"]["id"], "1");
    // Still one page at the service: the second sync changed it and did not add another.
    EXPECT_EQ(control("records/LandingPages").size(), 1u);

    // Refused: the form's message with the service's answer, no new stamp.
    const Value lastSync = stored("select lastSync from landingPage");
    const std::string refusal = R"({"errors": [{"type": "Validation", "code": 7, "message": "url taken"}]})";
    // The fault answers the POST with exactly this text, which the form's message must then repeat
    // unchanged.
    control("faults", nlohmann::json::array({{{"method", "POST"}, {"kind", "text"}, {"body", refusal}}}));
    // Moved on so that a new stamp, if one were written, would differ from the one just read.
    clock = catalogtest::at(17, 0, 0);
    EXPECT_EQ(syncRecord(*pages, *links, *service.p).toStdString(), "Sync failed for \"Boots\":\r\n\r\n" + refusal);
    EXPECT_EQ(stored("select webPK from landingPage").toInt(), 1) << "a failed request keeps the page's key";
    EXPECT_EQ(stored("select lastSync from landingPage").toString(), lastSync.toString()) << "the page stays due";
}

// Each key stands for one outcome: 4 is on both sides and is renamed from Rot to Red, 9 is only at
// the service and is added, 7 is only local and is removed. Two rows remain.
TEST_F(LandingPageFormCalls, FacetRefreshAddsUpdatesAndRemovesLocalFacetValuesByWebKey)
{
    control("seed/FacetValues", {{{"id", 4}, {"_name", "Red"}, {"facet_id", 1}, {"facet_name", "Colour"}},
                                 {{"id", 9}, {"_name", "Leather"}, {"facet_id", 2}, {"facet_name", "Material"}}});
    insertRow("FACETVALUE", {"webPK", "name"}, {Value(int64_t(4)), Value("Rot")});
    insertRow("FACETVALUE", {"webPK", "name"}, {Value(int64_t(7)), Value("Gone")});
    auto local = CatalogWorld::make<bkwFacetValueCursorAdapter>();
    auto service = QuorvelFake::make<quorvelFacetValue>();
    ASSERT_EQ(local->query(), 2);
    // Fatal on purpose, as is the check below: with an empty answer, kept would stay empty and the
    // second loop would delete every local row.
    ASSERT_EQ(service->query(false), 2);
    ASSERT_TRUE(service->cErrorText().isEmpty());
    std::set<int64_t> kept;
    for (service->goTop(); !service->eof(); service->skip(1)) {
        const bk::RecordPtr row = service->getRecord();
        kept.insert(row->get("webPK").toInt());
        // Either way the cursor ends on the row to fill: the one found by web key, or a new blank
        // one. webPK is among the fields replaced below, so a new row gets its key there.
        if (!local->seek(row->get("webPK"), QStringLiteral("webPK"))) local->appendBlank();
        for (const char* field : {"webPK", "name", "webFKFacet", "facetName"}) local->replace(QString::fromLatin1(field), row->get(field));
    }
    // Removal waits until the first loop has finished, since only then does kept hold all the
    // service's keys.
    for (local->goTop(); !local->eof(); local->skip(1))
        if (!kept.count(local->getValue(QStringLiteral("webPK")).toInt())) local->delete_();
    ASSERT_TRUE(local->save());
    // Reads the table rather than the cursor, to see what save wrote. Sorting by webPK puts 4 in
    // row 1 and 9 in row 2; value counts rows from 1 and columns from 0.
    bk::CursorPtr rows = store().select("select webPK, name, webFKFacet, facetName from FACETVALUE order by webPK");
    ASSERT_EQ(rows->reccount(), 2);
    EXPECT_EQ(rows->value(1, 0).toInt(), 4);
    EXPECT_EQ(QString::fromStdString(rows->value(1, 1).toString()).trimmed(), QStringLiteral("Red"));
    EXPECT_EQ(rows->value(2, 2).toInt(), 2);
    EXPECT_EQ(QString::fromStdString(rows->value(2, 3).toString()).trimmed(), QStringLiteral("Material"));
}
