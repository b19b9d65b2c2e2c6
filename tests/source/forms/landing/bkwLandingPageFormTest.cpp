// The landing pages form over a native catalogue against the fake facet
// service: the grid's filters, Sync of one page and of every due page, the
// facet refresh, the delete with its redirect, and the Facets tab.

#include "../FormsTestSupport.h"

#include "BigCommerceFake.h"
#include "bkHostCallButton.h"
#include "FieldBinding.h"
#include "ModalDriver.h"
#include "QuorvelFake.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkLabelControl.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkMover.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkwFacetValueLinkCursorAdapter.h"
#include "bkwLandingPageDelete.h"
#include "bkwLandingPageForm.h"
#include "bkwSmallControls.h"
#include "registerExchangeClasses.h"
#include "registerServicesClasses.h"

#include <QRadioButton>

#include <QDir>
#include <QFile>

namespace {

using namespace formstest;
using bk::Value;
using catalogtest::at;
using nlohmann::json;

class LandingPageForm : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        if (HasFatalFailure()) return;
        // Both class registrations come before any form is opened, because the form makes its
        // services and its delete dialog by key.
        bk::services::registerClasses();
        // The form makes the real delete dialog by its key.
        bk::exchange::registerClasses();
        ASSERT_TRUE(shared.isValid());
        // The password contains an ampersand on purpose, so the settings file below has to escape
        // it and the reader has to turn it back.
        ASSERT_TRUE(fake.start({QStringLiteral("--user"), QStringLiteral("shop"), QStringLiteral("--pass"),
                                QStringLiteral("p&ss")}))
            << fake.why().toStdString();
        // The global path is the folder that receives quorvel.xml, which is how the form comes to
        // the address and the login of the fake service.
        services.setGlobalPath(shared.path() + QLatin1Char('/'));
        host.setCompanyName(QStringLiteral("Acme"));
        host.setWebAppSetting(QStringLiteral("cQuorvelCAFile"), fake.caFile());
        QFile f(shared.filePath(QStringLiteral("quorvel.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // In XML the ampersand must be written as &amp;, so p&amp;ss in the file is read back as
        // the p&ss the fake was started with. The address is filled in here because it is known
        // only once the fake runs.
        f.write(QStringLiteral("<?xml version=\"1.0\"?>\n<Quorvel>\n  <cAPIPath>%1</cAPIPath>\n  <cUser>shop</cUser>\n"
                               "  <cPass>p&amp;ss</cPass>\n</Quorvel>\n")
                    .arg(fake.apiPath())
                    .toUtf8());
    }

    // A page; category 0 for none, links the facet-value keys it holds.
    void page(int64_t pk, const char* name, int64_t category, std::vector<int64_t> links, int64_t webPK = 0,
              bk::DateTime lastSave = {}, bk::DateTime lastSync = {})
    {
        // One name serves for name, lookup and, with a slash in front, the URL. The description
        // carries a template link so that a sync has something to merge. Empty stamps mean a page
        // that was not saved or synced yet.
        insertRow("landingPage",
                  {"pk", "name", "lookup", "URL", "fkCategory", "webPK", "description", "allowIndex", "lastSave", "lastSync"},
                  {Value(pk), Value(name), Value(name), Value(std::string("/") + name), Value(category), Value(webPK),
                   Value("<p>@templateShip@</p>"), Value(true), Value(lastSave), Value(lastSync)});
        for (int64_t v : links) insertRow("facetValueLink", {"fkLandingPage", "fkFacetValue"}, {Value(pk), Value(v)});
    }
    // Local and service keys differ throughout: category 1 is 40, facet 1 is 11, and values 1 and
    // 2 are 4 and 9. A request that sent a local key by mistake would therefore show up in the
    // tests.
    void catalogue()
    {
        insertRow("category2", {"pk", "name", "fullName", "webPK"}, {Value(int64_t(1)), Value("Boots"), Value("Boots"), Value(int64_t(40))});
        insertRow("FACET", {"pk", "webPK", "name"}, {Value(int64_t(1)), Value(int64_t(11)), Value("Colour")});
        insertRow("FACETVALUE", {"pk", "fkFacet", "webPK", "webFKFacet", "facetName", "name"},
                  {Value(int64_t(1)), Value(int64_t(1)), Value(int64_t(4)), Value(int64_t(11)), Value("Colour"), Value("Red")});
        insertRow("FACETVALUE", {"pk", "fkFacet", "webPK", "webFKFacet", "facetName", "name"},
                  {Value(int64_t(2)), Value(int64_t(1)), Value(int64_t(9)), Value(int64_t(11)), Value("Colour"), Value("Blue")});
        insertRow("textTemplate", {"pk", "name", "text", "active", "fkOEM"},
                  {Value(int64_t(1)), Value("Ship"), Value("Free shipping"), Value(true), Value(int64_t(0))});
    }
    bkwLandingPageForm* openForm() { return openByClass<bkwLandingPageForm>(QSize(660, 540)); }
    // Names of the rows the grid's filters let through, in listed order, so a comparison checks
    // the filter and the sorting together.
    QStringList listed(bkwLandingPageForm* f)
    {
        QStringList out;
        bkCursorAdapter* pages = f->oCursor();
        const bk::CursorPtr c = pages->cursor();
        for (bk::RecNo r : pages->visibleRows()) out << QString::fromStdString(c->value(r, "name").toString()).trimmed();
        return out;
    }
    // The landing-page saves the service got, as sent.
    std::vector<json> sentPages()
    {
        std::vector<json> out;
        // The fake keeps each body as text inside its own JSON record, so the body is parsed a
        // second time. GET requests and other paths are left out.
        for (const json& r : fake.requests())
            if (r["method"] == "POST" && r["path"].get<std::string>().find("LandingPages") != std::string::npos)
                out.push_back(json::parse(r["body"].get<std::string>()));
        return out;
    }
    size_t deletes()
    {
        size_t n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of DELETE requests since the
        // fake was last reset.
        for (const json& r : fake.requests()) n += r["method"] == "DELETE";
        return n;
    }

    QTemporaryDir shared;
    QuorvelService fake;
    bigcommercetest::TestHost host;
};

TEST_F(LandingPageForm, GridControlsAndTheirFilters)
{
    catalogue();
    // The four pages cover each combination of having a category and having a facet link. Only
    // Boots also has a service key, which the View Online check at the end needs.
    page(1, "Boots", 1, {1}, 7);
    page(2, "Clogs", 0, {1});
    page(3, "Mules", 1, {});
    page(4, "Pumps", 0, {});
    bkwLandingPageForm* f = openForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Landing Pages"));
    QStringList aliases;
    for (const QVariant& a : f->aCursorAdapters()) {
        const QVariantList row = a.toList();
        if (auto* adapter = qobject_cast<bkCursorAdapter*>(row.value(0).value<QObject*>())) aliases << adapter->alias();
    }
    EXPECT_EQ(aliases.mid(0, 1), QStringList{"bklandpage"});
    ASSERT_NE(f->cmdSync, nullptr);
    EXPECT_EQ(f->cmdSyncImages->text(), QStringLiteral("Sync all"));
    EXPECT_EQ(f->cmdRefreshFacets->geometry().top(), f->cmdAdd->geometry().top()) << "level with Add";
    EXPECT_FALSE(f->chkMissingCategory->isChecked());
    EXPECT_FALSE(f->chkMissingFacets->isChecked());
    f->show();
    screenshot(f, QStringLiteral("landingPageForm_grid"));

    const struct {
        bool category, facets;
        QStringList names;
    } cases[] = {
        {false, false, {"Boots", "Clogs", "Mules", "Pumps"}},
        {true, false, {"Clogs", "Pumps"}},
        {false, true, {"Mules", "Pumps"}},
        {true, true, {"Pumps"}},
    };
    // The two boxes narrow the list together: with both ticked, a page must lack its category and
    // its facets, which leaves Pumps.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(',').toStdString());
        f->chkMissingCategory->setChecked(c.category);
        f->chkMissingFacets->setChecked(c.facets);
        EXPECT_EQ(listed(f), c.names);
    }
    f->chkMissingCategory->setChecked(false);
    f->chkMissingFacets->setChecked(false);

    // View Online only for a page the service has.
    ASSERT_NE(f->cmdViewOnline, nullptr);
    for (const auto& [pk, enabled] : {std::pair{1, true}, std::pair{2, false}}) {
        ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(pk)), QStringLiteral("pk")));
        // Moving the cursor by code is followed by a refresh of the grid page, so that the
        // button's state is worked out for the row just reached.
        f->refreshGridPage();
        EXPECT_EQ(f->cmdViewOnline->isEnabled(), enabled) << pk;
    }
}

TEST_F(LandingPageForm, SyncOfOnePageSendsItMergedAndStoresTheResultWithoutMakingItDue)
{
    catalogue();
    // Saved at 10:00 and not synced yet. The clock is then moved to 12:00, so the stamp written by
    // the sync can be told from the one the save left.
    page(1, "Clogs", 0, {1, 2}, 0, at(10, 0, 0));
    bkwLandingPageForm* f = openForm();
    ASSERT_NE(f, nullptr);
    clock = at(12, 0, 0);
    f->cmdSync->click();
    const auto sent = sentPages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["category_id"], 0) << "a page without category";
    // The page links the local values 1 and 2; the service gets its own keys for them, 4 and 9.
    EXPECT_EQ(sent[0]["facet_value_ids"], json({4, 9}));
    EXPECT_EQ(sent[0]["description"], "<p>Free shipping</p>");
    EXPECT_EQ(stored("select description from landingPage").toString(), "<p>@templateShip@</p>") << "the stored text keeps its link";
    // The page had service key 0 before. The id the service gave it is stored, so that later syncs
    // and a delete can address it.
    EXPECT_EQ(stored("select webPK from landingPage").toInt(), 1);
    EXPECT_EQ(storedTime("select lastSync from landingPage"), at(12, 0, 0));
    // A page counts as due when it was saved after its last sync. Had the sync's own write moved
    // lastSave as well, syncing would count as a change to the page.
    EXPECT_EQ(storedTime("select lastSave from landingPage"), at(10, 0, 0)) << "the sync's own write is no change";
    EXPECT_NE(stored("select lastSyncXML from landingPage").toString().find("Request:"), std::string::npos);
    EXPECT_TRUE(bar.contains(QStringLiteral("Sync complete.")));
    EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join('\n').toStdString();
    EXPECT_TRUE(timer.isActive()) << "the refresh timer is back on";
}

TEST_F(LandingPageForm, SyncAllTakesOnlyDuePagesWithCategoryAndLinks)
{
    catalogue();
    page(1, "Never", 1, {1});
    page(2, "NoCategory", 0, {1});
    page(3, "NoLinks", 1, {});
    // Saved at 9:00 and synced at 10:00, so nothing is due. The next page was saved at 11:00 after
    // a sync at 10:00 and is due, as is "Never", which has no sync stamp.
    page(4, "Current", 1, {1}, 0, at(9, 0, 0), at(10, 0, 0));
    page(5, "Changed", 1, {2}, 0, at(11, 0, 0), at(10, 0, 0));
    bkwLandingPageForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->chkMissingFacets->setChecked(false);
    // The grid is put on a page that Sync all skips, so the check afterwards shows that the
    // position is restored and not just left on the last page sent.
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(3)), QStringLiteral("pk")));
    clock = at(12, 0, 0);
    f->cmdSyncImages->click();
    QStringList names;
    for (const json& p : sentPages()) names << QString::fromStdString(p["_name"].get<std::string>());
    // Pages are sent in order of name, not of key: page 5 goes before page 1. The refused request
    // further down relies on this order.
    EXPECT_EQ(names, (QStringList{"Changed", "Never"}));
    for (const json& p : sentPages()) EXPECT_EQ(p["category_id"], 40);
    EXPECT_EQ(bar.last(), QStringLiteral("Sync complete."));
    EXPECT_EQ(listed(f).size(), 5) << "the grid's own filter is back";
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("pk")).toInt(), 3) << "on the page it was on";

    // One refused page: the others go on, and the summary says so.
    store().exec("update landingPage set lastSave = ?1", {Value(at(13, 0, 0))});
    ASSERT_TRUE(f->oCursor()->cursorRefresh());
    // The fault applies to one POST. "Changed" goes first by name and takes it, and the requests
    // after it are answered normally.
    fake.control("faults", json::array({{{"method", "POST"}, {"times", 1}, {"kind", "json"},
                                          {"body", {{"errors", json::array({{{"type", "Validation"}, {"code", 7}, {"message", "url taken"}}})}}}}}));
    clock = at(14, 0, 0);
    bar.clear();
    f->cmdSyncImages->click();
    EXPECT_EQ(bar.last(), QStringLiteral("Synced with errors."));
    EXPECT_EQ(storedTime("select lastSync from landingPage where pk = 1"), at(14, 0, 0)) << "the next page went";
    // Its stamp stays at 12:00, before the 13:00 of its last save, so the next Sync all picks it
    // up again.
    EXPECT_EQ(storedTime("select lastSync from landingPage where pk = 5"), at(12, 0, 0)) << "the refused one stays due";
    EXPECT_EQ(services.messages.filter(QStringLiteral("Sync failed for \"Changed\"")).size(), 1);
}

TEST_F(LandingPageForm, APageStoredWithErrorsSaysSoAndKeepsItsStamp)
{
    catalogue();
    page(1, "Boots", 1, {1});
    bkwLandingPageForm* f = openForm();
    ASSERT_NE(f, nullptr);
    // The answer holds a stored row and an error at the same time, so the service has kept the
    // page but complains about it.
    fake.control("faults", json::array({{{"method", "POST"}, {"kind", "json"},
                                          {"body", {{"rows", json::array({{{"id", 8}, {"_name", "Boots"}}})},
                                                    {"errors", json::array({{{"type", "Warning"}, {"code", 3}, {"message", "slow"}}})}}}}}));
    clock = at(12, 0, 0);
    // False although the page was stored: the result reports that there were errors, while the
    // sync stamp below reports that the page arrived.
    EXPECT_FALSE(f->sync(false));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].startsWith(QStringLiteral("Sync succeeded with errors for \"Boots\":\r\n\r\n")))
        << services.messages[0].toStdString();
    // The page is stamped despite the warning, since the service has it; without the stamp it
    // would be due and sent again.
    EXPECT_EQ(storedTime("select lastSync from landingPage"), at(12, 0, 0));
}

// Settings that give the service no address: Sync and Refresh facets send
// nothing and name the empty setting; the page stays due, the facets stay.
TEST_F(LandingPageForm, WithoutTheServicesAddressSyncAndRefreshSayWhichSettingIsEmpty)
{
    // Replaces the settings written by SetUp(). The file is closed before the form is opened, so
    // the new text is on disk when the form reads it.
    QFile f(shared.filePath(QStringLiteral("quorvel.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<?xml version=\"1.0\"?>\n<Quorvel>\n  <cAPIPath></cAPIPath>\n  <cUser>shop</cUser>\n</Quorvel>\n");
    f.close();
    const QString missing = QStringLiteral("The Quorvel service has no address: cAPIPath is empty in ") +
                            QDir::toNativeSeparators(shared.filePath(QStringLiteral("quorvel.xml"))) + QLatin1Char('.');
    catalogue();
    page(1, "Boots", 1, {1});
    bkwLandingPageForm* form = openForm();
    ASSERT_NE(form, nullptr);
    // Forgets whatever was requested up to here, so the empty list at the end speaks for the sync
    // and the refresh alone.
    fake.control("reset", json::object());

    EXPECT_FALSE(form->sync(false));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0], QStringLiteral("Sync failed for \"Boots\":\r\n\r\n") + missing);
    EXPECT_EQ(storedTime("select lastSync from landingPage"), bk::DateTime()) << "the page stays due";

    services.messages.clear();
    form->refreshFacets();
    EXPECT_EQ(services.messages, QStringList{QStringLiteral("Refresh of facets failed: ") + missing});
    // Red and Blue are still there: without an answer from the service the refresh must not take
    // its own values for deleted ones.
    EXPECT_EQ(stored("select count(*) from FACETVALUE").toInt(), 2);
    EXPECT_TRUE(fake.requests().empty()) << fake.requests().dump();
}

TEST_F(LandingPageForm, FacetRefreshMirrorsTheServiceAndAFailedQueryLeavesTheTable)
{
    catalogue();
    // A local facet the service does not list, so the refresh has to remove it. The value "Odd"
    // that follows hangs on the local facet 1, though the service will name a facet it does not
    // list.
    insertRow("FACET", {"pk", "webPK", "name"}, {Value(int64_t(2)), Value(int64_t(12)), Value("Gone")});
    insertRow("FACETVALUE", {"pk", "fkFacet", "webPK", "webFKFacet", "name"},
              {Value(int64_t(3)), Value(int64_t(1)), Value(int64_t(6)), Value(int64_t(11)), Value("Odd")});
    fake.control("seed/Facets", json::array({{{"id", 11}, {"_name", "Colour"}}, {{"id", 13}, {"_name", "Size"}}}));
    // One value of each kind: 4 is known and renamed, 5 is new with a new facet, 6 is known but
    // names the unlisted facet 99, and 7 is new with the unlisted facet 98. Blue, service key 9,
    // is not among them.
    fake.control("seed/FacetValues", json::array({{{"id", 4}, {"_name", "Crimson"}, {"facet_id", 11}, {"facet_name", "Colour"}},
                                                  {{"id", 5}, {"_name", "Large"}, {"facet_id", 13}, {"facet_name", "Size"}},
                                                  {{"id", 6}, {"_name", "Odd"}, {"facet_id", 99}, {"facet_name", "None"}},
                                                  {{"id", 7}, {"_name", "New"}, {"facet_id", 98}, {"facet_name", "None"}}}));
    bkwLandingPageForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->cmdRefreshFacets->click();
    EXPECT_EQ(services.messages, QStringList{"Refresh complete."});
    // Turns a query into one text per row with cells joined by a bar, so that whole tables compare
    // at once. Records count from 1 and columns from 0.
    const auto rows = [&](const char* sql) {
        QStringList out;
        const bk::CursorPtr c = store().select(sql);
        for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
            QStringList cells;
            for (int i = 0; i < int(c->schema().size()); ++i)
                cells << (c->value(r, i).isNull() ? QStringLiteral("null") : QString::fromStdString(c->value(r, i).toString()).trimmed());
            out << cells.join('|');
        }
        return out;
    };
    EXPECT_EQ(rows("select webPK, name from FACET order by webPK"), (QStringList{"11|Colour", "13|Size"}));
    // The left join keeps values that have no facet, and coalesce shows them with 0; an inner join
    // would drop "New" from the result.
    const QStringList values = rows("select f.webPK, f.name, coalesce(g.webPK, 0) from FACETVALUE f "
                                    "left join FACET g on g.pk = f.fkFacet order by f.webPK");
    // Blue is gone; the facets of Odd and New are not mirrored: the existing
    // value keeps its facet, the new one gets none.
    EXPECT_EQ(values, (QStringList{"4|Crimson|11", "5|Large|13", "6|Odd|11", "7|New|0"}));
    EXPECT_EQ(f->aFacetList().size(), 4);

    // The values' query fails: the facets are refreshed, the values stay.
    fake.control("seed/Facets", json::array({{{"id", 14}, {"_name", "Heel"}}}));
    // The fault is tied to the FacetValues path, so the query of the facets before it still
    // succeeds and the refresh fails halfway.
    fake.control("faults", json::array({{{"method", "GET"}, {"path", "FacetValues"}, {"kind", "json"},
                                          {"body", {{"errors", json::array({{{"type", "Server"}, {"code", 5}, {"message", "busy"}}})}}}}}));
    services.messages.clear();
    f->refreshFacets();
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_TRUE(services.messages[0].startsWith(QStringLiteral("Refresh of facet values failed: ")))
        << services.messages[0].toStdString();
    EXPECT_TRUE(services.messages[0].contains(QStringLiteral("busy")));
    EXPECT_EQ(rows("select webPK, name from FACET order by webPK"), (QStringList{"11|Colour", "13|Size", "14|Heel"}));
    // The same rows as before the failed query. An error must not be taken for an empty list, or
    // the pass that removes deleted values would clear the table.
    EXPECT_EQ(rows("select f.webPK, f.name, coalesce(g.webPK, 0) from FACETVALUE f "
                   "left join FACET g on g.pk = f.fkFacet order by f.webPK"),
              values);
}

// The progress window the refresh makes by its key: records what it is told.
class RecordingProgress : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void reset(bool = false) { calls << "reset"; }
    Q_INVOKABLE void show(int = 0) { calls << "show"; }
    Q_INVOKABLE void hide() { calls << "hide"; }
    Q_INVOKABLE void setCaption(const QString& t) { calls << "caption " + t; }
    Q_INVOKABLE void setStatus(const QString& t) { calls << "status " + t; }
    Q_INVOKABLE void setTotal(qint64 n, bool = false) { calls << "total " + QString::number(n); }
    Q_INVOKABLE void update(const QVariant& = {}) { calls << "update"; }
    // Static because the form makes the window itself and the test holds no pointer to it. The
    // list outlives each window and has to be cleared before a run that is to be compared.
    static inline QStringList calls;
};

TEST_F(LandingPageForm, FacetRefreshShowsEachPassOnTheProgressWindow)
{
    // Registered before the refresh asks for the window by its key, so the form gets this recorder
    // and needs no change of its own.
    bkObjectFactory::registerClass(QStringLiteral("bkwProgress"),
                                   [](const QVariantList&) -> QObject* { return new RecordingProgress(); });
    RecordingProgress::calls.clear();
    catalogue();
    insertRow("FACET", {"pk", "webPK", "name"}, {Value(int64_t(2)), Value(int64_t(12)), Value("Gone")});
    fake.control("seed/Facets", json::array({{{"id", 11}, {"_name", "Colour"}}, {{"id", 13}, {"_name", "Size"}}}));
    fake.control("seed/FacetValues", json::array({{{"id", 4}, {"_name", "Crimson"}, {"facet_id", 11}, {"facet_name", "Colour"}},
                                                  {{"id", 5}, {"_name", "Large"}, {"facet_id", 13}, {"facet_name", "Size"}},
                                                  {{"id", 6}, {"_name", "Odd"}, {"facet_id", 99}, {"facet_name", "None"}}}));
    bkwLandingPageForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->cmdRefreshFacets->click();
    ASSERT_EQ(services.messages, QStringList{"Refresh complete."});
    // Facets: two from the service, the third local one removed; values:
    // three from the service, Blue (of the two local ones) removed.
    const QStringList expected{
        "reset", "show",
        "caption Refreshing facets...", "status Querying Quorvel...", "status ",
        "caption Add and update facets...", "total 2", "update", "update",
        "reset", "caption Remove deleted facets...", "total 3", "update",
        "caption Refreshing facet values...", "status Querying Quorvel...", "status ",
        "caption Add and update facet values...", "total 3", "update", "update", "update",
        "reset", "caption Remove deleted facets...", "total 4", "update",
        "status Refreshing form controls...", "hide"};
    // The removal totals count the local rows after adding: Colour, Gone and Size make 3 facets,
    // and Red, Blue, Large and Odd make 4 values. One update follows each total because one row is
    // removed. Just the start of the record is compared, and the next line checks its end.
    ASSERT_EQ(RecordingProgress::calls.mid(0, expected.size()), expected) << RecordingProgress::calls.join(" | ").toStdString();
    EXPECT_EQ(RecordingProgress::calls.last(), QStringLiteral("hide"));

    // A failed query of the values: that pass adds and removes nothing.
    RecordingProgress::calls.clear();
    fake.control("faults", json::array({{{"method", "GET"}, {"path", "FacetValues"}, {"kind", "json"},
                                          {"body", {{"errors", json::array({{{"type", "Server"}, {"code", 5}, {"message", "busy"}}})}}}}}));
    f->refreshFacets();
    const QStringList& calls = RecordingProgress::calls;
    const qsizetype asked = calls.indexOf(QStringLiteral("caption Refreshing facet values..."));
    ASSERT_GE(asked, 0) << calls.join(" | ").toStdString();
    // After the failed query the refresh goes straight to the form controls. No total and no
    // update in between means that neither the adding nor the removing pass was started.
    EXPECT_EQ(calls.mid(asked + 1, 3), (QStringList{"status Querying Quorvel...", "status ", "status Refreshing form controls..."}))
        << calls.join(" | ").toStdString();
    EXPECT_EQ(calls.last(), QStringLiteral("hide"));
}

TEST_F(LandingPageForm, DeleteTakesTheRedirectThePageAndTheServicesPageTogether)
{
    catalogue();
    // What the user chooses in the delete dialog.
    struct DeleteAnswer {
        bool cancelled = false;
        bool redirect = false;
        QString type = QStringLiteral("manual");
        QString ref;
    };
    const struct {
        const char* name;
        DeleteAnswer answer;
        std::optional<json> fault; // of the service's delete
        bool refuseRedirect;
        bool deleted;
        size_t redirects;
        const char* message;
    } cases[] = {
        {"cancelled", {true}, {}, false, false, 0, nullptr},
        {"no redirect", {false, false}, {}, false, true, 0, nullptr},
        {"redirect", {false, true, "category", "40"}, {}, false, true, 1, nullptr},
        {"service refuses", {false, true, "manual", "/shoes"}, json{{"method", "DELETE"}, {"status", 500}, {"kind", "text"}, {"body", "down"}},
         false, false, 0, "Delete failed: "},
        {"redirect refused", {false, true, "manual", "/shoes"}, {}, true, false, 0,
         "Unable to create 301 redirect. Delete aborted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with empty tables and without the trigger of an earlier one, so its
        // counts are its own.
        store().exec("delete from landingPage", {});
        store().exec("delete from redirect", {});
        store().exec("drop trigger if exists refuse", {});
        if (c.refuseRedirect)
            store().exec("create trigger refuse before insert on redirect begin select raise(abort, 'refused'); end", {});
        fake.control("reset", json::object());
        // The fake is reset first and then given the page. The id it hands out becomes the local
        // page's service key, so the delete goes to a page that really exists there.
        const json ids = fake.control("seed/LandingPages", json::array({{{"_name", "Boots"}, {"url", "/boots"}}}));
        page(1, "Boots", 1, {1}, ids[0].get<int64_t>());
        // Set after the seeding and tied to the DELETE method, so it strikes the service's delete
        // and nothing that prepares the case.
        if (c.fault) fake.control("faults", json::array({*c.fault}));
        services.messages.clear();
        clock = at(12, 0, 0);
        bkwLandingPageForm* f = openForm();
        ASSERT_NE(f, nullptr);
        // Answers the real dialog the way a user would. Cancel leaves at once; button 2 declines
        // the redirect; otherwise the type and the target are filled in before OK.
        bk::test::WhenShown<bkwLandingPageDelete> choose([&c](bkwLandingPageDelete* d) {
            const DeleteAnswer& a = c.answer;
            if (a.cancelled) return bk::test::press(d->ctrOKCancel->cmdCancel);
            if (!a.redirect) {
                d->opgRedirect->button(2)->click();
            } else {
                d->cboType->setCurrentText(a.type);
                d->txt301URL->setValue(a.ref);
            }
            bk::test::press(d->ctrOKCancel->cmdOK);
        });
        EXPECT_EQ(f->delete_(), c.deleted);
        EXPECT_EQ(choose.times, 1);
        EXPECT_EQ(stored("select count(*) from landingPage").toInt(), c.deleted ? 0 : 1);
        EXPECT_EQ(fake.control("records/LandingPages").size(), c.deleted ? 0u : 1u);
        // A refused redirect sends no DELETE, so the redirect is written before the service is
        // asked. When the service refuses, its one DELETE was sent and yet no redirect remains:
        // the local writes are taken back with it.
        EXPECT_EQ(deletes(), (c.answer.cancelled || c.refuseRedirect) ? 0u : 1u);
        EXPECT_EQ(stored("select count(*) from redirect").toInt(), int64_t(c.redirects));
        if (c.redirects) {
            // The path is the local page's URL, /Boots with a capital, and not the /boots that the
            // service was seeded with.
            EXPECT_EQ(stored("select sourcePath from redirect").toString(), "/Boots");
            EXPECT_EQ(stored("select type from redirect").toString(), "category");
            EXPECT_EQ(stored("select ref from redirect").toString(), "40");
            EXPECT_EQ(storedTime("select lastSave from redirect"), at(12, 0, 0)) << "due for the next push";
            // Saved at 12:00 and without a sync stamp, which is what makes the redirect due.
            EXPECT_EQ(storedTime("select lastSync from redirect"), bk::DateTime{});
        }
        if (c.message) {
            ASSERT_EQ(services.messages.size(), 1);
            EXPECT_TRUE(services.messages[0].startsWith(QString::fromLatin1(c.message))) << services.messages[0].toStdString();
        } else {
            EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join('\n').toStdString();
        }
        EXPECT_EQ(services.questions, QStringList{}) << "the dialog is the only question";
        // The form is to go for good and not just hide, so that the next case opens a new one on
        // its own rows.
        f->setHideOnClose(false);
        f->release();
        opened.clear();
    }
}

TEST_F(LandingPageForm, FacetsTabNeedsASavedPageAndItsMoverWritesTheLinks)
{
    catalogue();
    page(1, "Boots", 1, {});
    page(2, "Clogs", 1, {});
    bkwLandingPageForm* f = openForm();
    ASSERT_NE(f, nullptr);

    // Adding, answered No: the editor stays on the description.
    services.answerYes = false;
    f->add();
    EXPECT_EQ(f->pgfLandingPage->currentIndex(), 0);
    // Opening the tab is what raises the question. Links need the key of a stored page, so after
    // No the frame goes back to the first tab and nothing is saved.
    f->pgfLandingPage->setCurrentIndex(1);
    EXPECT_EQ(services.questions, QStringList{"Landing page must be saved to add facets.  Do you wish to save?"});
    EXPECT_EQ(services.messages, QStringList{"Save unsuccessful. Cannot add facets."});
    EXPECT_EQ(f->pgfLandingPage->currentIndex(), 0);
    EXPECT_EQ(stored("select count(*) from landingPage").toInt(), 2);
    // Ends the first attempt, so that the second add starts from a new row and not from the one
    // that was refused.
    f->cancelEdit();

    // Answered Yes: the page is saved and the tab opens on it.
    services.answerYes = true;
    services.messages.clear();
    f->add();
    f->txtName->setText(QStringLiteral("Wedges"));
    // The name has to be in the bound field and not just in the box, because the save that the tab
    // switch triggers stores the row.
    bk::editors::writeField(f->txtName, QStringLiteral("Wedges"));
    f->pgfLandingPage->setCurrentIndex(1);
    EXPECT_EQ(f->pgfLandingPage->currentIndex(), 1);
    EXPECT_FALSE(f->lAdding());
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(stored("select count(*) from landingPage where name = 'Wedges'").toInt(), 1);
    const int64_t wedges = f->oCursor()->getValue(QStringLiteral("pk")).toInt();
    // The link adapter must follow the key the page got on saving; otherwise values chosen on the
    // tab would be linked to another page or to none.
    EXPECT_EQ(qobject_cast<bkwFacetValueLinkCursorAdapter*>(f->cursorAdapter(QStringLiteral("bkfvlink")))->nFKLandingPage(), wedges)
        << "new links belong to the saved page";
    f->cancelEdit();
    store().exec("delete from landingPage where name = 'Wedges'", {});
    // The row was deleted directly in the store, so the adapter still lists it until it is read
    // again.
    ASSERT_TRUE(f->oCursor()->cursorRefresh());

    // With "Missing facets" ticked, a page that gets a value leaves the list.
    f->chkMissingFacets->setChecked(true);
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    f->edit();
    f->pgfLandingPage->setCurrentIndex(1);
    EXPECT_EQ(f->cboCategory->currentText().trimmed(), QStringLiteral("Boots"));
    // Red and Blue are both on offer because page 1 has no links yet. Moving the first one to the
    // right is the change that save() has to store.
    EXPECT_EQ(f->oFacetMover->lstSelections->count(), 2);
    f->oFacetMover->lstSelections->setCurrentRow(0);
    f->oFacetMover->moveRight();
    f->oFacetMover->setProperty("lGotFocus", true);
    screenshot(f, QStringLiteral("landingPageForm_facets"));
    ASSERT_TRUE(f->save());
    // The link is in the table after save(), together with the page's key, so the form's save
    // covers the mover's choices as well.
    EXPECT_EQ(stored("select count(*) from facetValueLink where fkLandingPage = 1").toInt(), 1);
    EXPECT_EQ(stored("select fkLandingPage from facetValueLink").toInt(), 1);
    // Page 1 now has a facet and no longer passes the "Missing facets" filter. The form must not
    // stay on a row the list has dropped, so it stands on page 2, the one page left.
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("pk")).toInt(), 2) << "moved on to the next page without facets";
    EXPECT_EQ(listed(f), QStringList{"Clogs"});
}

} // namespace

#include "bkwLandingPageFormTest.moc"
