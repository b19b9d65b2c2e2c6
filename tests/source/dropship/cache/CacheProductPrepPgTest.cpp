// Supplier products of the cache made ready as catalogue products, over the
// catalogue and the supplier catalogue on the test PostgreSQL.

#include "../CacheCatalog.h"

#include "Globals.h"
#include "bkwCacheCost.h"
#include "bkwCacheProductCursorAdapter.h"

using bk::Value;

namespace {

// The lookup of a supplier of the tests' own (short name "TS"): it answers a
// fixed cost and keeps the record it was asked with.
class TestSupplierCost : public bkwCacheCost {
public:
    // Keeps the record before answering, so a test can see which fields were already filled when
    // the cost was looked up. The fixed 4.25 is then expected both in the product record and in
    // its link.
    double getCost(const bk::RecordPtr& record) override
    {
        asked = record;
        return 4.25;
    }
    // Static because the factory makes the instance and the tests never hold it. It outlives a
    // test, so SetUp resets it; otherwise a record from an earlier test could pass for this one's.
    static inline bk::RecordPtr asked;
};

const QString kTab = QStringLiteral("\t");
// Tabs and line breaks are part of the expected text, since the blocks are compared character by
// character. Changing the whitespace here breaks the table cases.
const QString kHead = QStringLiteral("\r\n\r\n<table>\t<tr>\t\t<td><em><strong>Attribute</strong></em></td>\t\t"
                                     "<td><em><strong>Value</strong></em></td>\t</tr>\t");

// Does no escaping: callers pass the value as it must appear in the HTML, such as &lt;b&gt;. Both
// texts go into one arg() call, so a %1 or %2 inside a name or value is not replaced again.
QString tableRow(const char* name, const char* value)
{
    return QStringLiteral("<tr>\t<td>%1</td>\t<td>%2</td></tr>").arg(QString::fromUtf8(name), QString::fromUtf8(value));
}
QString item(const char* name, const char* value)
{
    return QStringLiteral("<li><strong>%1:</strong> %2</li>").arg(QString::fromUtf8(name), QString::fromUtf8(value));
}

// A null value gives an empty string, so this cannot tell null from empty text. Where that matters
// the tests ask hasProperty() as well.
std::string textOf(const bk::RecordPtr& r, const char* name)
{
    const Value v = r->get(name);
    return v.isNull() ? std::string() : v.isText() ? v.text() : v.toString();
}
// Golden strings are compared as UTF-8, which a failure prints.
std::string u8(const QString& s) { return s.toStdString(); }

// Fixture with one test supplier, feed 4, and its two categories. A test first adds products and
// changes settings, then calls at() for an adapter standing on one product, and last compares the
// record that buildSpecs() or prepRecord() filled.
class CacheProductPrep : public cachetest::CacheCatalog {
protected:
    void SetUp() override
    {
        CacheCatalog::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the databases are used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The name ends in the short name of feed 4, "TS", which is how the cost lookup of that
        // supplier is found.
        bkObjectFactory::registerClass<TestSupplierCost>(QStringLiteral("cacheCostTS"));
        TestSupplierCost::asked.reset();
        // This is the very record held by the global, not a copy, so a later set() changes what
        // the code under test reads. The values below are the defaults a test starts from.
        settings = std::dynamic_pointer_cast<bk::Record>(bk::Globals::get("oConfigDropShip").object());
        ASSERT_TRUE(settings);
        set("cCreateSpecsAs", Value(std::string("Table")));
        set("lSpecsAsWarranty", Value(false));
        set("lCreateAsActive", Value(false));
        set("nThresholdPercentage", Value(50.0));
        set("cTextTemplatePosition", Value(std::string("BOTTOM")));
        set("cAvailabilityDescription", Value(std::string()));
        // The short name TS must stay in step with the class name registered above.
        cacheDb().exec("INSERT INTO feed (pk, name, shortName, active) VALUES (3, 'ParkDesigns', 'PD', true), "
                       "(4, 'Test supplier', 'TS', true)");
        // Both categories belong to feed 4 and differ in use: 40 is the default of cacheProduct(),
        // while 41 serves the case that relies on a map row the test does not insert.
        cacheDb().exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES "
                       "(40, 0, 4, 'Rifles', 'Rifles'), (41, 0, 4, 'Cases', 'Cases')");
    }
    void set(const char* name, const Value& v) { settings->set(name, v); }

    // One supplier product of the test supplier.
    void cacheProduct(int64_t pk, const std::string& sku, const std::string& attributes, const std::string& mpn = "MPN-1",
                      const std::string& oem = "ACME ARMS", const std::string& description = "Rifle", int64_t category = 40)
    {
        // UPC, name and both prices are the same for every product, and the tests compare with
        // them literally. Empty attributes are stored as NULL rather than as an empty text.
        cacheDb().exec("INSERT INTO Product (pk, fkFeed, fkCategory, active, sku, upc, name, description, retailPrice, "
                       "MAPPrice, mpn, oemName, attributeJSON) VALUES (?1, 4, ?2, true, ?3, '012345678905', "
                       "'Supplier name', ?4, 499.99, 450, ?5, ?6, ?7)",
                       {Value(pk), Value(category), Value(sku), Value(description), Value(mpn), Value(oem),
                        attributes.empty() ? Value() : Value(attributes)});
    }
    // Writes to the shop's catalogue, not to the cache. A family or collection type other than 0
    // makes the row a family member or a collection, which must block a SKU just as a plain
    // product does.
    void catalogueProduct(const std::string& sku, int64_t family = 0, int64_t collectionType = 0)
    {
        insertRow("product", {"sku", "name", "fkfamily", "fkcollectiontype"},
                  {Value(sku), Value("Catalogue " + sku), Value(family), Value(collectionType)});
    }
    // The adapter on the supplier product with the key.
    cachetest::Adapter<bkwCacheProductCursorAdapter> at(int64_t pk)
    {
        // The cast gives null when the factory makes nothing or another type; the empty adapter is
        // then returned. ASSERT macros cannot be used in a function that returns a value, so
        // callers must check the result themselves.
        auto* o = qobject_cast<bkwCacheProductCursorAdapter*>(bkObjectFactory::instance().make(QStringLiteral("cacheProduct")));
        cachetest::Adapter<bkwCacheProductCursorAdapter> p(o);
        EXPECT_TRUE(p);
        if (!p) return p;
        p->setLAllFeeds(true);
        // The rows are read here, so the product has to be inserted before at() is called.
        EXPECT_GT(p->query(), 0) << p->cErrorText().toStdString();
        EXPECT_TRUE(p->seek(Value(pk), QStringLiteral("PK")));
        return p;
    }

    std::shared_ptr<bk::Record> settings;
};

} // namespace

TEST_P(CacheProductPrep, SpecsBlocksToTheCharacter)
{
    // Zeta stands before Alpha to show that the order of the JSON is kept, not sorted. The empty
    // value gets no row, the number 3 comes out as text, and the markup in Alpha must be escaped.
    const std::string zetaAlpha = R"({"Zeta":"last letter","Alpha":"<b>&","Empty":"","Count":3})";
    struct Case {
        const char* title;
        const char* form;
        bool warranty;
        std::string attributes;
        std::string mpn;
        const char* description; // of the record; null: the record lacks it
        const char* warrantyText;
        QString block;
        QString expectedDescription;
        const char* expectedWarranty; // null: left out of the record
    };
    // The part number is not among the attributes: it comes from the product's mpn and is added as
    // the last row.
    const QString table = kHead + tableRow("Zeta", "last letter") + tableRow("Alpha", "&lt;b&gt;&amp;") +
                          tableRow("Count", "3") + tableRow("Manufacturer Part Number", "MPN-1") + QStringLiteral("</table>");
    const QString list = QStringLiteral("<ul>") + item("Zeta", "last letter") + item("Alpha", "&lt;b&gt;&amp;") +
                         item("Count", "3") + item("Manufacturer Part Number", "MPN-1") + QStringLiteral("</ul>");
    // Stands before the list only when the specs go into the description; as warranty text the
    // list comes without it.
    const QString heading = QStringLiteral("<p><strong>Attributes</strong></p>");
    const Case cases[] = {
        {"table", "Table", false, zetaAlpha, "MPN-1", "Rifle", nullptr, table, QStringLiteral("<p>Rifle</p>") + table, nullptr},
        {"table, any case", "tABLE", false, zetaAlpha, "MPN-1", "", nullptr, table, table, nullptr},
        {"list", "Bulleted List", false, zetaAlpha, "MPN-1", "Rifle", nullptr, heading + list,
         QStringLiteral("<p>Rifle</p>") + heading + list, nullptr},
        {"list as warranty, no warranty yet", "bulleted list", true, zetaAlpha, "MPN-1", "Rifle", nullptr, list,
         QStringLiteral("Rifle"), ""},
        {"table as warranty", "Table", true, zetaAlpha, "MPN-1", "Rifle", "1 year", table, QStringLiteral("Rifle"),
         "<p>1 year</p>"},
        {"no MPN row", "Table", false, R"({"Zeta":"z"})", "", "", nullptr,
         kHead + tableRow("Zeta", "z") + QStringLiteral("</table>"), kHead + tableRow("Zeta", "z") + QStringLiteral("</table>"),
         nullptr},
        {"no attributes, no MPN row either", "Table", false, "", "MPN-1", "Rifle", nullptr, QString(),
         QStringLiteral("<p>Rifle</p>"), nullptr},
        {"attributes that are no object", "Table", false, R"(["a","b"])", "MPN-1", "Rifle", nullptr, QString(),
         QStringLiteral("<p>Rifle</p>"), nullptr},
        {"none", "None", false, zetaAlpha, "MPN-1", "Rifle", nullptr, QString(), QStringLiteral("<p>Rifle</p>"), nullptr},
        {"record without description", "Table", false, R"({"Zeta":"z"})", "", nullptr, nullptr,
         kHead + tableRow("Zeta", "z") + QStringLiteral("</table>"), kHead + tableRow("Zeta", "z") + QStringLiteral("</table>"),
         nullptr},
    };
    int64_t pk = 100;
    // Each case gets a product of its own, with keys from 101 on, so the attributes of one case
    // cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        cacheProduct(++pk, "S" + std::to_string(pk), c.attributes, c.mpn);
        set("cCreateSpecsAs", Value(std::string(c.form)));
        set("lSpecsAsWarranty", Value(c.warranty));
        auto p = at(pk);
        ASSERT_TRUE(p);
        // The record starts empty instead of being read from the adapter, so a case can leave out
        // the description or warranty. The product row always says "Rifle", yet a record with an
        // empty description ends up with the table alone: the text comes from the record.
        auto record = bk::Record::make();
        if (c.description) record->set("description", Value(std::string(c.description)));
        if (c.warrantyText) record->set("warranty", Value(std::string(c.warrantyText)));
        // The call does two things: it returns the block and also writes it into the record, so
        // both are checked.
        EXPECT_EQ(u8(p->buildSpecs(record)), u8(c.block));
        EXPECT_EQ(textOf(record, "description"), u8(c.expectedDescription));
        // The block is appended to the expected start: "1 year" gives <p>1 year</p> followed by
        // the table, and a record without a warranty gets the block alone. The description then
        // stays as it was, without paragraph tags.
        if (c.expectedWarranty)
            EXPECT_EQ(textOf(record, "warranty"), c.expectedWarranty + u8(c.block));
        else
            EXPECT_FALSE(record->hasProperty("warranty"));
    }
}

TEST_P(CacheProductPrep, SkuCandidatesSkipEveryKindOfCatalogueProduct)
{
    catalogueProduct("A");
    catalogueProduct("B");
    catalogueProduct("B-DS", 7);     // a family member
    catalogueProduct("C");
    catalogueProduct("C-DS", 7);
    catalogueProduct("C-DS2", 0, 1); // a collection
    struct Case {
        const char* sku;
        const char* expected;
    };
    // For B, both B and the family member B-DS are taken, so B-DS2 is next. C also loses C-DS2 to
    // the collection and gets C-DS3. The small a collides with A, so case is ignored in the
    // search, but the result keeps the supplier's spelling.
    const Case cases[] = {{"FREE", "FREE"}, {"A", "A-DS"}, {"B", "B-DS2"}, {"C", "C-DS3"}, {"a", "a-DS"}};
    int64_t pk = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        cacheProduct(++pk, c.sku, "");
        auto p = at(pk);
        ASSERT_TRUE(p);
        const bk::RecordPtr record = p->prepRecord(p->getRecord(), {}, false);
        ASSERT_TRUE(record) << p->cErrorText().toStdString();
        EXPECT_EQ(textOf(record, "sku"), c.expected);
    }
    // The numbers count up from 2 and every candidate fits the catalogue's SKU.
    EXPECT_EQ(bkwCacheProductCursorAdapter::skuCandidate(QStringLiteral("X  "), 1), QStringLiteral("X  "));
    // The first candidate is the SKU untouched, blanks included; from the second on, trailing
    // blanks go before the suffix is added. Candidate n above 2 ends in n - 1, so the third is
    // X-DS2.
    EXPECT_EQ(bkwCacheProductCursorAdapter::skuCandidate(QStringLiteral("X  "), 2), QStringLiteral("X-DS"));
    EXPECT_EQ(bkwCacheProductCursorAdapter::skuCandidate(QStringLiteral("X"), 3), QStringLiteral("X-DS2"));
    // Candidate 1000 ends in -DS999: 20 characters and 6 more make 26.
    EXPECT_EQ(bkwCacheProductCursorAdapter::skuCandidate(QString(20, QLatin1Char('Z')), 1000).size(), 26);
}

TEST_P(CacheProductPrep, NoProductWhenEveryCandidateIsTaken)
{
    store().exec("insert into product (sku, name) select 'E', 'E'");
    store().exec("insert into product (sku, name) select 'E-DS', 'E'");
    // Together with E and E-DS this takes candidates 1 to 1000. A search that went one further
    // would find E-DS1000 free, and the test would fail.
    store().exec("insert into product (sku, name) select 'E-DS' || g, 'E' from generate_series(2, 999) g");
    // The brand is not in the catalogue, so a brand step run before the SKU search would leave a
    // row in oem.
    cacheProduct(300, "E", R"({"A":"1"})", "M", "ZED ARMS");
    auto p = at(300);
    ASSERT_TRUE(p);
    const bk::RecordPtr record = p->getRecord();
    EXPECT_FALSE(p->prepRecord(record, QStringLiteral("@templateTest@"), false));
    EXPECT_TRUE(p->cErrorText().contains(QStringLiteral("No unique SKU"))) << p->cErrorText().toStdString();
    // Nothing was begun: no brand added, the record as it was.
    EXPECT_EQ(stored("select count(*) from oem").toInt(), 0);
    // A successful call in this mode removes pk and adds oCacheLink, so these two show that the
    // record was not half converted.
    EXPECT_TRUE(record->hasProperty("pk"));
    EXPECT_FALSE(record->hasProperty("oCacheLink"));
}

TEST_P(CacheProductPrep, CreateModeMakesTheCatalogueRecord)
{
    // The supplier writes ACME ARMS. The differing case shows that an existing brand is found and
    // linked all the same.
    insertRow("OEM", {"name"}, {Value("Acme Arms")});
    // Carries the firearm flag for category 40 of feed 4, expected below as isFFLShipOnly.
    insertRow("CATEGORYCACHEMAP", {"fkcachefeed", "fkcachecategory", "fkcategory", "isfflshiponly"},
              {Value(int64_t(4)), Value(int64_t(40)), Value(int64_t(0)), Value(true)});
    set("cAvailabilityDescription", Value(std::string("Ships from the supplier")));
    cacheProduct(400, "R-1", R"({"Caliber":"308"})", "BR-1", "ACME ARMS");
    auto p = at(400);
    ASSERT_TRUE(p);
    const bk::RecordPtr record = p->prepRecord(p->getRecord(), QStringLiteral("@templateTest Feed@"), false);
    ASSERT_TRUE(record) << p->cErrorText().toStdString();
    // The key read from the cache must not be taken for a catalogue key, so it leaves pk and lives
    // on as fkCacheProduct.
    EXPECT_FALSE(record->hasProperty("pk"));
    EXPECT_EQ(record->get("fkCacheProduct").toInt(), 400);
    EXPECT_FALSE(record->get("active").toBool());
    EXPECT_TRUE(record->get("isDropShip").toBool());
    EXPECT_TRUE(record->get("isFFLShipOnly").toBool());
    EXPECT_DOUBLE_EQ(record->get("basePrice").toDouble(), 499.99);
    EXPECT_EQ(textOf(record, "inventoryThresholdType"), "Percentage");
    EXPECT_DOUBLE_EQ(record->get("inventoryThresholdPercentage").toDouble(), 50.0);
    EXPECT_EQ(textOf(record, "sku"), "R-1");
    EXPECT_EQ(record->get("fkOEM").toInt(), stored("select pk from oem where name = 'Acme Arms'").toInt());
    // Shows the order of the parts: the supplier's text in a paragraph, the specs table, then the
    // template, which the BOTTOM setting puts last after two line breaks.
    EXPECT_EQ(textOf(record, "description"), u8(QStringLiteral("<p>Rifle</p>") + kHead + tableRow("Caliber", "308") +
                                                  tableRow("Manufacturer Part Number", "BR-1") +
                                                  QStringLiteral("</table>\r\n\r\n<p>@templateTest Feed@</p>")));
    EXPECT_EQ(textOf(record, "availabilityDescription"), "Ships from the supplier");
    // The supplier's lookup by its short name, asked with the record.
    ASSERT_TRUE(TestSupplierCost::asked);
    // The stored UPC may come back padded with blanks, hence the trim.
    EXPECT_EQ(bk::rtrim(textOf(TestSupplierCost::asked, "upc")), "012345678905");
    EXPECT_DOUBLE_EQ(record->get("cost").toDouble(), 4.25);
    const auto link = std::dynamic_pointer_cast<bk::Record>(record->get("oCacheLink").object());
    ASSERT_TRUE(link);
    // fkProduct is 0 because the product is not saved yet and has no key to link to.
    const std::vector<std::pair<const char*, Value>> expected{
        {"fkProduct", Value(int64_t(0))}, {"fkCacheProduct", Value(int64_t(400))}, {"cost", Value(4.25)},
        {"Cents", Value(int64_t(0))},     {"Margin", Value(int64_t(0))},          {"RoundUp", Value(true)},
        {"useMAPIfLower", Value(false)}};
    // Compared as text, so the numeric type a value is held in does not matter; the two prices
    // below are compared as doubles instead.
    for (const auto& [name, value] : expected) EXPECT_EQ(link->get(name).toString(), value.toString()) << name;
    EXPECT_DOUBLE_EQ(link->get("Price").toDouble(), 499.99);
    EXPECT_DOUBLE_EQ(link->get("MAPPrice").toDouble(), 450.0);
    // Nothing of the product is saved.
    EXPECT_EQ(stored("select count(*) from product").toInt(), 0);
}

TEST_P(CacheProductPrep, CreateModeSettingsAndBrands)
{
    insertRow("OEM", {"name"}, {Value("Acme Arms")});
    struct Case {
        const char* title;
        bool active;
        double threshold;
        const char* position;
        const char* oem;
        int64_t category;
        const char* expectedBrand; // the brand linked, as stored
        QString descriptionEnd;
    };
    // The first case finds the stored brand despite its small letters, the second has to add one.
    // The empty descriptionEnd of the first is never compared, since TOP has its own expected
    // text.
    const Case cases[] = {
        {"active, no threshold, link on top", true, 0, "TOP", "acme arms", 41, "Acme Arms", QString()},
        {"new brand in proper case", false, 25, "NONE", "ZED arms co", 40, "Zed Arms Co", QStringLiteral("<p>Rifle</p>")},
    };
    int64_t pk = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        set("lCreateAsActive", Value(c.active));
        set("nThresholdPercentage", Value(c.threshold));
        set("cTextTemplatePosition", Value(std::string(c.position)));
        // Without attributes and part number there is no specs block, so the description shows
        // only where the template went.
        cacheProduct(++pk, "P" + std::to_string(pk), "", "", c.oem, "Rifle", c.category);
        auto p = at(pk);
        ASSERT_TRUE(p);
        const bk::RecordPtr record = p->prepRecord(p->getRecord(), QStringLiteral("@templateTS@"), false);
        ASSERT_TRUE(record) << p->cErrorText().toStdString();
        EXPECT_EQ(record->get("active").toBool(), c.active);
        // A threshold of 0 leaves both properties out of the record instead of storing a zero.
        EXPECT_EQ(record->hasProperty("inventoryThresholdType"), c.threshold > 0);
        EXPECT_EQ(record->hasProperty("inventoryThresholdPercentage"), c.threshold > 0);
        // Category 41 has a map row made by the refresh, without the firearm flag.
        EXPECT_FALSE(record->get("isFFLShipOnly").toBool());
        // Read back through the linked key, so a link to the wrong brand fails as well as a wrong
        // spelling.
        const Value brand = stored("select name from oem where pk = " + std::to_string(record->get("fkOEM").toInt()));
        EXPECT_EQ(brand.toString(), c.expectedBrand);
        if (std::string(c.position) == "TOP")
            EXPECT_EQ(textOf(record, "description"), "<p>@templateTS@</p><p>Rifle</p>");
        else
            EXPECT_EQ(textOf(record, "description"), u8(c.descriptionEnd));
    }
    // One brand inserted above and one added by the second case; a duplicate of Acme Arms would
    // make three.
    EXPECT_EQ(stored("select count(*) from oem").toInt(), 2);
    // A brand added on the way is marked with impFlag, while one that was already there is left
    // unmarked. The coalesce below covers a flag that is null.
    EXPECT_TRUE(stored("select impFlag from oem where name = 'Zed Arms Co'").toBool());
    EXPECT_FALSE(stored("select coalesce(impFlag, false) from oem where name = 'Acme Arms'").toBool());
}

TEST_P(CacheProductPrep, EnhanceOnlyPutsTheSupplierTextIntoAPulledProduct)
{
    cacheProduct(600, "Q-1", R"({"Blade":"3 in"})", "FK", "ACME ARMS", "Folding knife");
    // No description, attributes or part number: the supplier has nothing to offer here but the
    // name.
    cacheProduct(601, "Q-2", "", "", "ACME ARMS", "");
    struct Case {
        int64_t pk;
        const char* ownDescription;
        QString description;
    };
    const Case cases[] = {
        {600, "Back-office text", QStringLiteral("<p>Folding knife</p>") + kHead + tableRow("Blade", "3 in") +
                                      tableRow("Manufacturer Part Number", "FK") + QStringLiteral("</table>")},
        // An empty supplier description keeps the product's own.
        {601, "Back-office text", QStringLiteral("<p>Back-office text</p>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pk);
        auto p = at(c.pk);
        ASSERT_TRUE(p);
        // This record does not come from the adapter. The adapter's current row supplies the
        // texts, and the record stands for a product pulled from elsewhere.
        auto pulled = bk::Record::make();
        pulled->set("name", Value(std::string("BO NAME")));
        pulled->set("sku", Value(std::string("BO-1")));
        pulled->set("description", Value(std::string(c.ownDescription)));
        // The same pointer comes back: the record is changed in place, not replaced by a new one.
        EXPECT_EQ(p->prepRecord(pulled, {}, true), pulled);
        EXPECT_EQ(textOf(pulled, "name"), "Supplier name");
        // The SKU stays the product's own; only the name and description are taken from the
        // supplier.
        EXPECT_EQ(textOf(pulled, "sku"), "BO-1");
        EXPECT_EQ(textOf(pulled, "description"), u8(c.description));
        // Brand and cost belong to making a new product and are left out in this mode.
        EXPECT_FALSE(pulled->hasProperty("fkOEM"));
        EXPECT_FALSE(pulled->hasProperty("cost"));
    }
    // ACME ARMS has no row in this test, so any brand lookup that adds missing names would show
    // here.
    EXPECT_EQ(stored("select count(*) from oem").toInt(), 0);
}

// Runs every test of the fixture once with each Qt driver, so results must not depend on how a
// driver returns its values.
INSTANTIATE_TEST_SUITE_P(Drivers, CacheProductPrep, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
