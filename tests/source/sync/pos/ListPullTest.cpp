/*
 * Runs the engine's list steps (categories, subcategories, sales reps, brands, customers, price
 * lists and courses) and checks the rows they leave in the store. The engine gets its readers from
 * the object factory by key, so a test changes the source by registering another class under that
 * key before the step runs. Some tests use the QuickBooks readers, others use readers whose rows
 * sit in static tables filled by the test. A full run goes through run(), while single steps are
 * called on the engine that make() returns. Results are judged by SQL on the store, by the
 * engine's counters and by its messages.
 */
#include "ProductPullTestSupport.h"

#include "bkwBackOfficeCursorAdapter.h"
#include "bkwQBCustomerCursorAdapter.h"

#include <set>

using namespace pulltest;

namespace {

// A reader whose query answers no rows.
class EmptyReader : public bkwBackOfficeCursorAdapter {
public:
    EmptyReader() { m_name = QStringLiteral("EmptyReader"); }
    // Answers 0, which means no rows; a failed query would be negative. The steps differ in how
    // they take it.
    int query() override { return 0; }
};

// Adds the QuickBooks list readers to the product pull. SetUp registers them for each test, so a
// reader swapped in under one of these keys by an earlier test is replaced again.
class ListPull : public ProductPull {
protected:
    void SetUp() override
    {
        ProductPull::SetUp();
        bkObjectFactory::registerClass<bkwQBCategoryCursorAdapter>(QStringLiteral("boappCategory"));
        bkObjectFactory::registerClass<bkwQBOEMCursorAdapter>(QStringLiteral("boappOEM"));
        bkObjectFactory::registerClass<bkwQBCustomerCursorAdapter>(QStringLiteral("boappCustomer"));
        app.setProperty("lSyncCustomers", true);
    }
    // A pull run as the main window starts it, every step switched on.
    bool run()
    {
        bkwSyncPOS* pos = make();
        if (!pos) return false;
        // These are switches on the engine itself. Profile settings such as lSyncCustomers on the
        // app or lSyncSaleRepsFromPOS on the back office are set apart from them.
        for (const char* step : {"lSyncCategories", "lSyncSubCategories", "lSyncSalesReps", "lSyncCustomers",
                                 "lSyncOEM", "lSyncProducts"})
            pos->setProperty(step, true);
        // The run's answer counts as success when it is a valid value. Errors in single rows are
        // left to the nErrors counter.
        return pos->sync(QString()).isValid();
    }
    // Table and condition are pasted into the SQL, while values that vary go in as numbered
    // arguments. The default condition counts the whole table.
    int64_t rows(const std::string& table, const std::string& where = "1 = 1", const std::vector<bk::Value>& args = {})
    {
        return value("select count(*) from " + table + " where " + where, args).toInt();
    }
};

TEST_F(ListPull, ARunFillsEveryListBeforeTheProductsAndASecondIdenticalRunSavesNothing)
{
    backOffice.setProperty("lSyncSaleRepsFromPOS", true); // the desktop offers no sales-rep reader
    ASSERT_TRUE(run()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(counter("nErrors"), 0);
    // A reader that isn't offered is reported as a message but leaves nErrors at 0, so the run
    // goes on to the other lists.
    EXPECT_TRUE(messages(1).contains(QStringLiteral("QuickBooks offers no sales rep reader.")));
    EXPECT_EQ(value("select rtrim(name) from category2 where rtrim(posPK) = ?1", {bk::Value(listID("ItemInventory", "Hats"))}),
              bk::Value("Hats"));
    // The subcategory under its parent.
    EXPECT_EQ(value("select fkParent from category2 where rtrim(posPK) = ?1", {bk::Value(listID("ItemInventory", "Hats:Caps"))})
                  .toInt(),
              value("select pk from category2 where rtrim(posPK) = ?1", {bk::Value(listID("ItemInventory", "Hats"))}).toInt());
    EXPECT_EQ(rows("OEM"), 1);
    EXPECT_EQ(value("select rtrim(description) from OEM where rtrim(name) = 'Acme'"), bk::Value("Acme Headwear Inc"));
    EXPECT_EQ(rows("CUSTOMER", "rtrim(posPK) = ?1 and active", {bk::Value(listID("Customer", "John Smith"))}), 1);
    EXPECT_EQ(rows("CUSTOMER"), 2);
    EXPECT_EQ(rows("CUSTOMER", "coalesce(fkSalesRep, 0) <> 0"), 0); // a blank sales-rep key gives none
    EXPECT_EQ(count(), 4);
    // The products found the pulled subcategory and brand.
    EXPECT_EQ(field("Red Cap", "fkOEM").toInt(), value("select pk from OEM").toInt());
    // All four products hang on the Caps subcategory. That works only if the lists are filled
    // first, because the products look up the keys of rows already stored.
    EXPECT_EQ(rows("CatLink", "fkCategory = (select pk from category2 where rtrim(posPK) = ?1)",
                   {bk::Value(listID("ItemInventory", "Hats:Caps"))}),
              4);

    // The clock moves on before the second run, so a row saved by it would be stamped at(3), past
    // the at(2) limit checked below. Zero such rows means that unchanged data isn't written again.
    clock = at(3);
    ASSERT_TRUE(run());
    EXPECT_EQ(counter("nErrors"), 0);
    for (const char* table : {"category2", "OEM", "CUSTOMER", "product", "CatLink"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rows(table, "lastSave > ?1", {bk::Value(at(2))}), 0);
    }
    // The totals are compared as well: two categories, Hats and its child Caps, and one brand, so
    // nothing was doubled.
    EXPECT_EQ(rows("category2"), 2);
    EXPECT_EQ(rows("OEM"), 1);
}

// One row per step: the factory key whose reader is replaced, the step as a member pointer, and
// the answer and error count expected when no rows arrive.
struct EmptyCase {
    const char* key;
    bool (bkwSyncPOS::*step)();
    bool answer;
    int errors;
};

TEST_F(ListPull, NoRowsAreAnEmptyCategoryPullButAFailedBrandQuery)
{
    // An empty category list is a valid result, answered true with no error. An empty brand list
    // counts as a failed query, answered false with one error.
    const std::vector<EmptyCase> cases{
        {"boappCategory", &bkwSyncPOS::syncCategories, true, 0},
        {"boappOEM", &bkwSyncPOS::syncOEM, false, 1},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Registered before make(), so the new engine finds the empty reader under the key of this
        // case.
        bkObjectFactory::registerClass<EmptyReader>(QLatin1String(c.key));
        bkwSyncPOS* pos = make();
        ASSERT_NE(pos, nullptr);
        // The pause hook does nothing here, so the test doesn't have to wait where the engine
        // would pause.
        pos->setPause([](int) {});
        // The inner parentheses are required, because a call binds more tightly than the
        // member-pointer operator.
        EXPECT_EQ((pos->*c.step)(), c.answer);
        EXPECT_EQ(counter("nErrors"), c.errors);
        EXPECT_EQ(messages(1).filter(QStringLiteral("query failed.")).size(), c.errors);
    }
}

TEST_F(ListPull, AKnownBrandKeepsItsNameUnlessResyncedButTakesTheDescription)
{
    // The same stored brand is pulled with resync off and on. Only the name depends on the
    // setting: off keeps ACME Corporation, on takes Acme. The description is replaced both times.
    for (const bool resync : {false, true}) {
        SCOPED_TRACE(resync);
        store->exec("delete from OEM");
        // The stored row carries the vendor's list ID but another name, so it can be matched by
        // key and not by name. The single row at the end confirms that no second brand was made.
        insert("OEM", {{"name", bk::Value("ACME Corporation")}, {"posPK", bk::Value(listID("Vendor", "Acme"))},
                       {"description", bk::Value("old")}});
        backOffice.setProperty("lResyncOEMName", resync);
        bkwSyncPOS* pos = make();
        ASSERT_NE(pos, nullptr);
        EXPECT_TRUE(pos->syncOEM());
        EXPECT_EQ(value("select rtrim(name) from OEM"), bk::Value(resync ? "Acme" : "ACME Corporation"));
        EXPECT_EQ(value("select rtrim(description) from OEM"), bk::Value("Acme Headwear Inc"));
        EXPECT_EQ(rows("OEM"), 1);
    }
}

TEST_F(ListPull, ASubcategoryWhoseParentWasNotPulledIsLoggedAndSkipped)
{
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    pos->setPause([](int) {});
    // The category step is left out on purpose, so the parent Hats isn't in the store when Caps
    // arrives. The step still answers true: a missing parent costs one error and that row, not the
    // whole pull.
    EXPECT_TRUE(pos->syncSubCategories());
    EXPECT_EQ(counter("nErrors"), 1);
    EXPECT_TRUE(messages(1).contains(QStringLiteral("Unable to locate parent for subcategory Caps")));
    EXPECT_EQ(rows("category2"), 0);
}

TEST_F(ListPull, CustomersTheBackOfficeSelectsAreActiveAndTheOthersDeactivatedExceptWebCustomers)
{
    // Known to the back office but inactive, so the step must switch this customer on again.
    insert("CUSTOMER", {{"posPK", bk::Value(listID("Customer", "John Smith"))}, {"active", bk::Value(false)},
                        {"email", bk::Value("john@example.com")}, {"lastSave", bk::Value(at(1))}});
    // Its key isn't among those the reader delivers, so the customer is deactivated but the row is
    // kept.
    insert("CUSTOMER", {{"posPK", bk::Value("GONE-1")}, {"active", bk::Value(true)}, {"email", bk::Value("gone@x")}});
    // A blank key marks a customer who didn't come from the back office. Absence from the pull
    // means nothing for such a row, and it must stay active.
    insert("CUSTOMER", {{"posPK", bk::Value("")}, {"active", bk::Value(true)}, {"email", bk::Value("web@x")}});
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    pos->setPause([](int) {});
    EXPECT_TRUE(pos->syncCustomers());
    EXPECT_EQ(rows("CUSTOMER", "rtrim(posPK) = ?1 and active", {bk::Value(listID("Customer", "John Smith"))}), 1);
    EXPECT_EQ(rows("CUSTOMER", "rtrim(posPK) = 'GONE-1' and not active"), 1);
    EXPECT_EQ(rows("CUSTOMER", "rtrim(email) = 'web@x' and active"), 1);
    EXPECT_EQ(rows("CUSTOMER"), 4); // Garden Shop added
}

TEST_F(ListPull, PriceListsAreMadeOnceAndEachProductGetsARowPerListItCarries)
{
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    // The record carries a product key and two price columns. A list is made per column name
    // found, so Price1 and Price3 give two lists and two price rows.
    auto first = bk::Record::make();
    first->set("pk", bk::Value(11));
    first->set("Price1", bk::Value(9.5));
    first->set("Price3", bk::Value(7.25));
    EXPECT_TRUE(pos->syncProdPriceLists(first));
    auto second = bk::Record::make();
    second->set("pk", bk::Value(12));
    second->set("Price1", bk::Value(8.0));
    // The second product has only Price1, whose list exists already. That adds one price row and
    // no list, hence two lists and three rows in all.
    EXPECT_TRUE(pos->syncProdPriceLists(second));
    EXPECT_EQ(value("select count(*) from PRICELIST").toInt(), 2);
    EXPECT_EQ(value("select count(*) from PRICELIST where rtrim(name) in ('Price1', 'Price3')").toInt(), 2);
    EXPECT_DOUBLE_EQ(value("select price from PRICELISTPRICE p join PRICELIST l on l.pk = p.fkPriceList "
                           "where p.fkProduct = 11 and rtrim(l.name) = 'Price3'")
                         .toDouble(),
                     7.25);
    EXPECT_EQ(value("select count(*) from PRICELISTPRICE").toInt(), 3);
    // The same prices again change nothing; a new price is saved.
    EXPECT_FALSE(pos->syncProdPriceLists(first));
    // Changes the same record, so key and list still match a stored row. The step answers true
    // when it saved something, and the price goes from 9.5 to 10.0.
    first->set("Price1", bk::Value(10.0));
    EXPECT_TRUE(pos->syncProdPriceLists(first));
    EXPECT_DOUBLE_EQ(value("select price from PRICELISTPRICE p join PRICELIST l on l.pk = p.fkPriceList "
                           "where p.fkProduct = 11 and rtrim(l.name) = 'Price1'")
                         .toDouble(),
                     10.0);
}

TEST_F(ListPull, ALegacySubcategoryPathIsMadeAlongTheWayWithTheImportFlagAndLinkedOnce)
{
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    // The flag says whether missing levels may be made. With false an unknown path answers 0.
    EXPECT_EQ(pos->getSubCategoryPK(QStringLiteral("Shoes:Running:Trail"), false), 0);
    // A path of one level names a category, not a subcategory, so there is no subcategory key to
    // answer even with creation allowed.
    EXPECT_EQ(pos->getSubCategoryPK(QStringLiteral("Shoes"), true), 0);
    const qint64 trail = pos->getSubCategoryPK(QStringLiteral("Shoes:Running:Trail"), true);
    ASSERT_GT(trail, 0);
    EXPECT_EQ(value("select count(*) from category where rtrim(name) = 'Shoes' and impFlag").toInt(), 1);
    const int64_t shoes = value("select pk from category where rtrim(name) = 'Shoes'").toInt();
    // Running sits directly under the category, so it holds the category's key, and its parent
    // text is the path above it, Shoes.
    EXPECT_EQ(value("select fkCategory from SUBCATEGORY where rtrim(name) = 'Running' and rtrim(parent) = 'Shoes'").toInt(),
              shoes);
    const int64_t running = value("select pk from SUBCATEGORY where rtrim(name) = 'Running'").toInt();
    // Trail sits one level deeper and points to the Running subcategory instead. Its parent text
    // is the whole path above it, Shoes:Running.
    EXPECT_EQ(value("select fkSubcategory from SUBCATEGORY where pk = ?1", {bk::Value(static_cast<int64_t>(trail))}).toInt(),
              running);
    EXPECT_EQ(value("select rtrim(parent) from SUBCATEGORY where pk = ?1", {bk::Value(static_cast<int64_t>(trail))}),
              bk::Value("Shoes:Running"));
    // Found again by path, ignoring case; nothing more is made.
    EXPECT_EQ(pos->getSubCategoryPK(QStringLiteral("shoes:RUNNING:trail"), true), trail);
    // Running and Trail are the two rows. Shoes is in the category table and isn't counted here.
    EXPECT_EQ(value("select count(*) from SUBCATEGORY").toInt(), 2);

    // Key 0 is what a failed lookup answers, and no link is made for it.
    EXPECT_FALSE(pos->linkSubcategory(5, 0, QStringLiteral("Shoes")));
    EXPECT_TRUE(pos->linkSubcategory(5, trail, QStringLiteral("Shoes")));
    // The answer tells whether a link was added, so repeating the same pair gives false and leaves
    // one row.
    EXPECT_FALSE(pos->linkSubcategory(5, trail, QStringLiteral("Shoes")));
    EXPECT_EQ(value("select count(*) from SubcatLink where fkParent = 5 and rtrim(parent) = 'PRODUCT'").toInt(), 1);
}

} // namespace

namespace {

// Stands for the ARS course reader: the sections of the course nItemID
// from a table the test fills; a course in failing answers -1.
class StandInCourses : public bkwBackOfficeCursorAdapter {
public:
    // The alias matters to the tests: it is the name that appears in the engine's message when the
    // query fails.
    StandInCourses() { m_name = QStringLiteral("bkwCourseCursorAdapter"); m_alias = QStringLiteral("arscourse"); }
    int query() override
    {
        // The course is expected as a property on the reader, set before query() runs.
        const int course = property("nItemID").toInt();
        // A negative answer means failure and differs from 0, an empty schedule. The engine keeps
        // a course's members in the first case and removes them in the second.
        if (failing().count(course)) return -1;
        auto c = bk::Cursor::create("posPK C(38),sku C(80),name C(240),attributeText1 C(135),quantity I");
        // Values must follow the column order of the schema above. Asking for a course the test
        // didn't fill creates an empty list, so it answers 0 rows.
        for (const auto& [posPK, when] : sections()[course])
            c->append({bk::Value(posPK), bk::Value("S-" + posPK), bk::Value("Section " + when), bk::Value(when), bk::Value(4)});
        openCursor(c);
        // Back to the first row after the appends, so that a reader of the cursor starts at the
        // top.
        goTop();
        return int(c->reccount());
    }
    // The engine creates the reader through the factory, so a test has no instance to fill. The
    // table is static instead, shared by all instances and kept until it is cleared.
    static std::map<int, std::vector<std::pair<std::string, std::string>>>& sections()
    {
        static std::map<int, std::vector<std::pair<std::string, std::string>>> s;
        return s;
    }
    static std::set<int>& failing()
    {
        static std::set<int> f;
        return f;
    }
};

// Pulls single courses under the ARS profile. The family helpers are tied to course 101, so a test
// that uses them has to pull that number.
class CoursePull : public ListPull {
protected:
    void SetUp() override
    {
        ListPull::SetUp();
        bkObjectFactory::registerClass<StandInCourses>(QStringLiteral("bkwCourseCursorAdapter"));
        app.setProperty("cPOSSystem", QStringLiteral("ARS"));
        // The static tables survive a test, so both are emptied here; otherwise sections or
        // failures of one test would show up in the next.
        StandInCourses::sections().clear();
        StandInCourses::failing().clear();
    }
    // The course record as the ARS product reader delivers it.
    void pullCourse(bkwSyncPOS& pos, int id)
    {
        // The course flag is set and the number goes in as the key in text form: 101 gives posPK
        // 101 and SKU CRS-101. No sections are included, because the engine fetches them through
        // the course reader.
        auto record = bk::Record::make();
        record->set("posPK", bk::Value(std::to_string(id)));
        record->set("sku", bk::Value("CRS-" + std::to_string(id)));
        record->set("name", bk::Value("Knife skills"));
        record->set("course", bk::Value(true));
        pos.syncCourse(record);
    }
    bk::Value family(const std::string& field)
    {
        return value("select \"" + field + "\" from family where rtrim(posPK) = '101'");
    }
    // Counts the products linked to the course's family. Without a family the subquery is null,
    // which equals nothing, so the count is 0.
    int64_t members() { return count("fkFamily = (select pk from family where rtrim(posPK) = '101')"); }
};

TEST_F(CoursePull, SectionsByDateAndUniqueMemberSkusFollowTheProfiles)
{
    StandInCourses::sections()[101] = {{"S1", "2027-01-05"}, {"S2", "2027-01-12"}};
    // This setting changes the option's label from Section to Available Dates. The switch for
    // unique SKUs is on another object, webApp.
    app.setProperty("lSyncCourseDateAsSection", true);
    webApp->setProperty("lMakeFamilyMemberSKUUnique", true);
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    pullCourse(*pos, 101);
    EXPECT_EQ(family("attribute1Label"), bk::Value("Available Dates"));
    // Each member's SKU is the course's with a suffix of its own.
    EXPECT_EQ(count("rtrim(sku) like 'CRS-101.%' and rtrim(posPK) in ('S1', 'S2')"), 2);
    // No product may keep the bare course SKU when member SKUs have to be unique.
    EXPECT_EQ(count("rtrim(sku) = 'CRS-101'"), 0);
    EXPECT_NE(value("select sku from product where rtrim(posPK) = 'S1'"),
              value("select sku from product where rtrim(posPK) = 'S2'"));
}

TEST_F(CoursePull, ACourseBecomesAFamilyOfItsSectionsAndLosesThemOnlyWhenTheScheduleSaysSo)
{
    // Tuesday is delivered first, yet the family's values read Monday,Tuesday, so they don't
    // simply follow the order of delivery.
    StandInCourses::sections()[101] = {{"S2", "Tuesday"}, {"S1", "Monday"}};
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    pullCourse(*pos, 101);
    EXPECT_EQ(family("attribute1Label"), bk::Value("Section"));
    EXPECT_EQ(family("attribute1Values"), bk::Value("Monday,Tuesday"));
    EXPECT_EQ(family("availability"), bk::Value("available"));
    EXPECT_EQ(members(), 2);
    // The quantity 4 is the one the course reader gives to every section, so it shows that the
    // section's own data reached the product.
    EXPECT_EQ(count("rtrim(posPK) = 'S1' and not purge and quantity = 4"), 1);

    // The section reader fails: the members and the family's values stay.
    StandInCourses::failing().insert(101);
    pos = make();
    pullCourse(*pos, 101);
    EXPECT_EQ(counter("nErrors"), 1);
    EXPECT_TRUE(messages(1).contains(QStringLiteral("arscourse query failed.")));
    // After a failed query the engine can't know the schedule, so unlinking the members here would
    // lose valid sections.
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(family("availability"), bk::Value("available"));

    // Nothing scheduled any more.
    StandInCourses::failing().clear();
    // The query now succeeds with no rows, which is a real answer: the course has no sections.
    StandInCourses::sections()[101].clear();
    pos = make();
    pullCourse(*pos, 101);
    EXPECT_EQ(members(), 0);
    EXPECT_EQ(family("availability"), bk::Value("disabled"));
    EXPECT_EQ(family("availabilityDescription"), bk::Value("No sections scheduled at this time"));
    // The family row stays, disabled and with a reason, instead of being deleted or made a second
    // time.
    EXPECT_EQ(value("select count(*) from family").toInt(), 1);
}

} // namespace

namespace {

// A category reader whose rows the test gives.
class StandInCategories : public bkwBackOfficeCursorAdapter {
public:
    StandInCategories() { m_name = QStringLiteral("StandInCategories"); m_alias = QStringLiteral("poscategory"); }
    int query() override
    {
        auto c = bk::Cursor::create("posPK C(38),name C(85),posName C(50),hideOnStorefront L");
        // Each row needs its four values in the order of the schema; the last is the hidden flag.
        for (const auto& row : rows()) c->append(row);
        openCursor(c);
        goTop();
        return int(c->reccount());
    }
    // Static for the same reason as the course table: the factory makes the reader, and the test
    // can reach only the class.
    static std::vector<std::vector<bk::Value>>& rows()
    {
        static std::vector<std::vector<bk::Value>> r;
        return r;
    }
};

TEST_F(ListPull, AHiddenCategoryIsNotCreatedButAKnownOneIsStillUpdated)
{
    bkObjectFactory::registerClass<StandInCategories>(QStringLiteral("boappCategory"));
    // One row for each outcome: H1 is hidden and unknown and so skipped, H2 is hidden but stored
    // and so updated, V1 is visible and new and so added.
    StandInCategories::rows() = {{bk::Value("H1"), bk::Value("Hidden new"), bk::Value("new"), bk::Value(true)},
                                 {bk::Value("H2"), bk::Value("Hidden known"), bk::Value("renamed"), bk::Value(true)},
                                 {bk::Value("V1"), bk::Value("Shown"), bk::Value("shown"), bk::Value(false)}};
    // The stored row has its own name, Ours, next to the old posName. The update may replace only
    // posName, which shows that a name given in the shop survives.
    insert("category2", {{"name", bk::Value("Ours")}, {"posPK", bk::Value("H2")}, {"posName", bk::Value("old")},
                         {"fkParent", bk::Value(0)}, {"webFKTree", bk::Value(1)}});
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    EXPECT_TRUE(pos->syncCategories());
    EXPECT_EQ(rows("category2", "rtrim(posPK) = 'H1'"), 0);
    EXPECT_EQ(value("select rtrim(posName) from category2 where rtrim(posPK) = 'H2'"), bk::Value("renamed"));
    EXPECT_EQ(value("select rtrim(name) from category2 where rtrim(posPK) = 'H2'"), bk::Value("Ours")); // names kept
    EXPECT_EQ(rows("category2", "rtrim(posPK) = 'V1'"), 1);
    // H1 is counted neither as added nor as updated, which leaves one of each.
    EXPECT_EQ(counter("nCategoriesAdd"), 1);
    EXPECT_EQ(counter("nCategoriesUpd"), 1);
}

} // namespace

namespace {

// A reader of one kind whose schema and rows the test gives.
template <int Kind>
class StandInList : public bkwBackOfficeCursorAdapter {
public:
    // The template number does nothing but make separate classes. Each gets its own static schema
    // and rows, so the sales reps and customers of one test don't overwrite each other.
    StandInList() { m_name = QStringLiteral("StandInList"); m_alias = QStringLiteral("poslist"); }
    int query() override
    {
        // The schema must be set before the query runs, and each row must match it column by
        // column.
        auto c = bk::Cursor::create(schema());
        for (const auto& row : rows()) c->append(row);
        openCursor(c);
        goTop();
        return int(c->reccount());
    }
    static std::string& schema()
    {
        static std::string s;
        return s;
    }
    static std::vector<std::vector<bk::Value>>& rows()
    {
        static std::vector<std::vector<bk::Value>> r;
        return r;
    }
};
using StandInReps = StandInList<1>;
using StandInCustomers = StandInList<2>;

TEST_F(ListPull, SalesRepsComeBeforeTheCustomersThatPointAtThem)
{
    // Here the sales-rep key does get a reader, and the customer key's QuickBooks reader is
    // replaced so that its rows can refer to the reps.
    bkObjectFactory::registerClass<StandInReps>(QStringLiteral("boappSalesRep"));
    bkObjectFactory::registerClass<StandInCustomers>(QStringLiteral("boappCustomer"));
    StandInReps::schema() = "posPK C(38),name C(100),active L";
    StandInReps::rows() = {{bk::Value("R1"), bk::Value("Rita"), bk::Value(true)},
                           {bk::Value("R2"), bk::Value("Ray"), bk::Value(true)}};
    StandInCustomers::schema() = "posPK C(38),lastName C(50),email C(50),posFKSalesRep C(38)";
    // C1 names R2, the second rep, so a lookup that merely took the first one would fail. C2 has a
    // blank reference and must end up with no rep.
    StandInCustomers::rows() = {{bk::Value("C1"), bk::Value("Smith"), bk::Value("a@x"), bk::Value("R2")},
                                {bk::Value("C2"), bk::Value("Jones"), bk::Value("b@x"), bk::Value("")}};
    backOffice.setProperty("lSyncSaleRepsFromPOS", true);
    ASSERT_TRUE(run()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows("salesrep"), 2);
    // The customer stores the rep's key in the store, not the back-office key R2. The rep must
    // therefore have been saved before the customer is handled.
    EXPECT_EQ(value("select fkSalesRep from CUSTOMER where rtrim(posPK) = 'C1'").toInt(),
              value("select pk from salesrep where rtrim(posPK) = 'R2'").toInt());
    EXPECT_EQ(value("select coalesce(fkSalesRep, 0) from CUSTOMER where rtrim(posPK) = 'C2'").toInt(), 0);
}

} // namespace
