/*
 * Runs the QuickBooks readers for categories, subcategories, brands, products and customers
 * against a simulated company and checks the rows they return. The fixture loads pull.xml into the
 * simulator, registers it as the desktop connection and publishes two plain objects as oApp and
 * oBackOfficeApp, whose dynamic properties are the settings the readers see. A test adjusts the
 * settings, makes a reader by class name and calls query(), which answers the row count, or -1 on
 * failure. The link columns are then compared with the list ids held by the simulator.
 */
#include "../QbTestSupport.h"
#include "QbSimCompany.h"
#include "bkwQBCursorAdapter.h"
#include "bkwQBOEMCursorAdapter.h"
#include "bkwQBProductCursorAdapter.h"

#include <functional>
#include <map>
#include <set>

using namespace qbtest;

namespace {

// Application services that keep every posted message.
class MessageServices : public TraceServices {
public:
    int postMessage(const QString& text, bool, int, int, bool) override
    {
        // The text alone is kept, and the call returns at once with -1, so a reader that reports a
        // failure never waits for an answer during a test.
        posted << text;
        return -1;
    }
    QStringList posted;
};

// The pull company under the simulator, with the application object and the
// desktop profile as plain objects whose properties the readers read.
class QbReaders : public QbTestBase {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below read the database path from its
        // services.
        QbTestBase::SetUp();
        bk::AppServices::install(&messages);
        messages.setDatabase(services.cDatabase());
        // The readers' selects run on the catalogue's connection, empty here.
        QFile catalogue(services.cDatabase() + QStringLiteral(".wxdb"));
        // Opening for writing creates the file with no content, and the local QFile closes it when
        // SetUp ends.
        ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
        company = std::make_shared<QbSimCompany>(tablesFolder());
        ASSERT_TRUE(company->loadFixture(fixture("pull.xml")));
        // Registered after the fixture is loaded, so a reader that connects finds a filled
        // company.
        registration.emplace(company);
        app.setProperty("lSyncCategoriesFromPOS", true);
        app.setProperty("lSyncOEMsFromPOS", true);
        app.setProperty("cPOSName", QStringLiteral("Name"));
        // Name serves both the product name and the sku, yet the results differ while categories
        // come from QuickBooks: the name column holds the full name Hats:Caps:Red Cap and the sku
        // column the bare Red Cap.
        app.setProperty("cPOSsku", QStringLiteral("Name"));
        app.setProperty("cPOSDescription", QString());
        app.setProperty("lAutoProperCaseProductName", false);
        profile.setProperty("cExcludePrefix", QString());
        appScope.emplace("oApp", bk::QObjectAdapter::wrap(&app));
        profileScope.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
    }
    void TearDown() override
    {
        // A QPointer turns null once its object is deleted, so a reader that is already gone is
        // passed over here instead of being released twice.
        for (auto& r : readers)
            if (r) r->release();
        readers.clear();
        // The readers go before the shared master object, and that goes before the registration,
        // so that no user of the connection outlives the simulator behind it.
        bkQBXMasterObject::releaseGlobal();
        registration.reset();
        profileScope.reset();
        appScope.reset();
        QbTestBase::TearDown();
    }

    // Makes a reader through the object factory. The cast gives null both when the factory makes
    // nothing and when the object is of another type; any other result is noted for release in
    // TearDown, so a test need not release it.
    bkwBackOfficeCursorAdapter* reader(const char* className)
    {
        auto* r = qobject_cast<bkwBackOfficeCursorAdapter*>(bkObjectFactory::instance().make(QLatin1String(className)));
        if (r) readers.emplace_back(r);
        return r;
    }
    std::string listID(const char* type, const char* fullName) const
    {
        const QbSimCompany::Record* r = company->find(type, fullName);
        // The question mark stands for a record the company does not hold. An empty string here
        // could match a blank link column and hide a missing fixture record.
        return r ? r->fields.at("ListID") : std::string("?");
    }
    // Every row of a queried reader: trimmed name -> the row.
    static std::map<std::string, bk::RecordPtr> rows(bkwBackOfficeCursorAdapter& r)
    {
        std::map<std::string, bk::RecordPtr> out;
        // Two rows with the same trimmed name would leave the later one alone in the map, so tests
        // compare the count from query() as well.
        for (r.goTop(); !r.eof(); r.skip()) out[text(r.getRecord(), "name")] = r.getRecord();
        return out;
    }
    static std::string text(const bk::RecordPtr& rec, const char* field)
    {
        // Character columns arrive padded to their full width, such as 25 for firstName, so
        // trailing blanks are cut; leading ones stay and would fail a comparison.
        std::string s = rec->getProperty(field).toString();
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    MessageServices messages;
    std::shared_ptr<QbSimCompany> company;
    // Optional, so that TearDown can end the registration at a chosen point instead of leaving it
    // to the destruction of the members.
    std::optional<QbDesktopSim::Registration> registration;
    QObject app, profile;
    std::optional<bk::GlobalScope> appScope, profileScope;
    std::vector<QPointer<bkwBackOfficeCursorAdapter>> readers;
};

// Each reader finds one row in the fixture: Hats at the top, and Hats:Caps below it, joined by
// posFKCategory. The caps one level further down belong to the product reader.
TEST_F(QbReaders, CategoriesAreTopLevelItemsAndSubcategoriesTheirBarePriceLessChildren)
{
    auto* categories = reader("bkwQBCategoryCursorAdapter");
    ASSERT_NE(categories, nullptr);
    ASSERT_EQ(categories->query(), 1) << categories->property("cErrorText").toString().toStdString();
    EXPECT_EQ(text(categories->getRecord(), "posPK"), listID("ItemInventory", "Hats"));
    EXPECT_EQ(text(categories->getRecord(), "posName"), "Hats - Hats");

    auto* subcategories = reader("bkwQBSubCategoryCursorAdapter");
    ASSERT_EQ(subcategories->query(), 1);
    const bk::RecordPtr caps = subcategories->getRecord();
    EXPECT_EQ(text(caps, "posPK"), listID("ItemInventory", "Hats:Caps"));
    EXPECT_EQ(text(caps, "posFKCategory"), listID("ItemInventory", "Hats"));
    EXPECT_EQ(text(caps, "name"), "Caps");
    // The value is compared untrimmed on purpose: an empty parent must still be 50 blanks, the
    // width of the column.
    EXPECT_EQ(caps->getProperty("parent").toString(), std::string(50, ' '));
}

// The product reader's selection and columns under the settings of each case.
struct ProductCase {
    const char* title;
    // Runs on copies of the fixture's settings, so what one case changes does not reach the next.
    std::function<void(QObject& app, QObject& profile)> settings;
    std::set<std::string> pulled; // trimmed names
    // The count query() answers. It may exceed the size of pulled, because rows with equal names
    // fall together in the set.
    int rows;
};

TEST_F(QbReaders, ProductSelectionFollowsWebMarkersPrefixHierarchyAndKinds)
{
    const std::vector<ProductCase> cases{
        {"categories from QuickBooks: items below a subcategory, by full name, WebItem \"No\" and \"none\" left out",
         [](QObject&, QObject&) {},
         {"Hats:Caps:Red Cap", "Hats:Caps:White Cap", "Hats:Caps:Old Cap", "Hats:Caps:Plain Cap"},
         4},
        {"exclude prefix X-: the purchase description decides, WebItem does not; an empty description passes",
         [](QObject&, QObject& p) {
             // Compared with the first case, Old Cap and Plain Cap leave while Blue Cap and Green
             // Cap enter, since another field now decides. Gift Wrap is expected with
             // lIncludeNonInventory set.
             p.setProperty("cExcludePrefix", QStringLiteral("X-"));
             p.setProperty("lIncludeNonInventory", true);
         },
         {"Hats:Caps:Red Cap", "Hats:Caps:White Cap", "Hats:Caps:Blue Cap", "Hats:Caps:Green Cap", "Gift Wrap"},
         5},
        {"no categories from QuickBooks: every level, plain names, with groups",
         [](QObject& a, QObject& p) {
             // Hats and Caps now count as products themselves, so the 7 rows are these two levels,
             // the four caps and the group Cap Bundle, and the names lose their path.
             a.setProperty("lSyncCategoriesFromPOS", false);
             p.setProperty("lIncludeGroup", true);
         },
         {"Hats", "Caps", "Red Cap", "White Cap", "Old Cap", "Plain Cap", "Cap Bundle"},
         7},
        {"sales description as name, proper case",
         [](QObject& a, QObject&) {
             // The four rows share two names, one of them empty. The set therefore has 2 entries,
             // and the row count of 4 is what shows that no row was dropped.
             a.setProperty("cPOSName", QStringLiteral("salesDesc"));
             a.setProperty("lAutoProperCaseProductName", true);
         },
         {"Red Cap, One Size", ""},
         4},
    };
    for (const ProductCase& c : cases) {
        SCOPED_TRACE(c.title);
        QObject freshApp, freshProfile;
        // A QObject cannot be copied, so the dynamic properties are carried over one by one before
        // the case changes its own.
        for (const QByteArray& n : app.dynamicPropertyNames()) freshApp.setProperty(n, app.property(n));
        for (const QByteArray& n : profile.dynamicPropertyNames()) freshProfile.setProperty(n, profile.property(n));
        c.settings(freshApp, freshProfile);
        // Declared after the objects they wrap, the scopes end before those objects do at the
        // close of each iteration.
        bk::GlobalScope a("oApp", bk::QObjectAdapter::wrap(&freshApp));
        bk::GlobalScope p("oBackOfficeApp", bk::QObjectAdapter::wrap(&freshProfile));
        auto* products = reader("bkwQBProductCursorAdapter");
        ASSERT_NE(products, nullptr);
        const int n = products->query();
        ASSERT_GE(n, 0) << products->property("cErrorText").toString().toStdString();
        std::set<std::string> names;
        for (products->goTop(); !products->eof(); products->skip()) names.insert(text(products->getRecord(), "name"));
        EXPECT_EQ(names, c.pulled);
        EXPECT_EQ(n, c.rows);
        // Released inside the iteration, while this case's settings objects still exist; a reader
        // left to TearDown would outlive them.
        products->release();
    }
}

TEST_F(QbReaders, ProductColumnsCarryLinksCostAndKindFlags)
{
    profile.setProperty("lIncludeGroup", true);
    auto* products = reader("bkwQBProductCursorAdapter");
    // Five rows are the four caps of the default selection plus Cap Bundle, which lIncludeGroup
    // lets in.
    ASSERT_EQ(products->query(), 5) << products->property("cErrorText").toString().toStdString();
    auto all = rows(*products);
    const bk::RecordPtr red = all.at("Hats:Caps:Red Cap");
    EXPECT_EQ(text(red, "posPK"), listID("ItemInventory", "Hats:Caps:Red Cap"));
    EXPECT_EQ(text(red, "categoryName"), "Hats:Caps");
    EXPECT_EQ(text(red, "posFKSubCategory"), listID("ItemInventory", "Hats:Caps"));
    EXPECT_EQ(text(red, "posFKOEM"), listID("Vendor", "Acme"));
    EXPECT_EQ(text(red, "oem"), "Acme");
    EXPECT_EQ(text(red, "sku"), "Red Cap");
    EXPECT_EQ(text(red, "upc"), "01234567890");
    EXPECT_EQ(red->getProperty("cost").toDouble(), 0.0);
    EXPECT_EQ(red->getProperty("basePrice").toDouble(), 12.0);
    EXPECT_EQ(red->getProperty("quantity").toDouble(), 5.0);
    EXPECT_TRUE(red->getProperty("taxable").toBool());
    EXPECT_FALSE(red->getProperty("isQBGroup").toBool());
    // The name keeps its full column width: 17 characters of text followed by 223 blanks.
    EXPECT_EQ(red->getProperty("name").toString().size(), 240u);
    EXPECT_DOUBLE_EQ(all.at("Hats:Caps:White Cap")->getProperty("cost").toDouble(), 4.25);
    EXPECT_EQ(text(all.at("Hats:Caps:Old Cap"), "posFKOEM"), "");

    const bk::RecordPtr group = all.at("Cap Bundle");
    EXPECT_TRUE(group->getProperty("isQBGroup").toBool());
    EXPECT_TRUE(group->getProperty("taxable").toBool());
    EXPECT_TRUE(group->getProperty("doNotHideZeroQty").toBool());
    // The group reads 0 for both quantity and price, with doNotHideZeroQty set beside the zero
    // quantity.
    EXPECT_EQ(group->getProperty("quantity").toDouble(), 0.0);
    EXPECT_EQ(group->getProperty("basePrice").toDouble(), 0.0);
    // The index is asked for as POSPK although the column is read as posPK elsewhere, so this also
    // checks that case does not matter in the name.
    EXPECT_TRUE(products->seek(bk::Value(listID("ItemInventory", "Hats:Caps:Red Cap")), QStringLiteral("POSPK")));
}

// The brand reader carries a product reader of its own, under the alias qbItem. Its one row has
// the key that Red Cap holds in posFKOEM, which is how a product and its brand are joined.
TEST_F(QbReaders, BrandsAreTheNamedPreferredVendorsEachOnce)
{
    auto* brands = qobject_cast<bkwQBOEMCursorAdapter*>(reader("bkwQBOEMCursorAdapter"));
    ASSERT_NE(brands, nullptr);
    ASSERT_NE(brands->oPOSProduct(), nullptr);
    EXPECT_EQ(brands->oPOSProduct()->property("alias").toString(), QStringLiteral("qbItem"));
    ASSERT_EQ(brands->query(), 1);
    EXPECT_EQ(text(brands->getRecord(), "posPK"), listID("Vendor", "Acme"));
    EXPECT_EQ(text(brands->getRecord(), "name"), "Acme");
    EXPECT_EQ(text(brands->getRecord(), "Description"), "Acme Headwear Inc");
}

// The two customers cover both sources of a person's name: the first has it split out of the
// customer name at the blank, while Garden Shop shows a contact unlike its own name.
TEST_F(QbReaders, CustomersTakeMissingNamesFromNameAndLowerCaseMail)
{
    auto* customers = reader("bkwQBCustomerCursorAdapter");
    ASSERT_EQ(customers->query(), 2);
    auto all = rows(*customers);
    const bk::RecordPtr john = all.at("John Smith");
    EXPECT_EQ(text(john, "firstName"), "John");
    EXPECT_EQ(text(john, "lastName"), "Smith");
    EXPECT_EQ(john->getProperty("firstName").toString().size(), 25u);
    EXPECT_EQ(text(john, "email"), "john@example.com");
    EXPECT_EQ(text(john, "street"), "1 Main St");
    EXPECT_EQ(text(john, "city"), "Portland");
    EXPECT_EQ(text(john, "postalCode"), "97201");
    EXPECT_EQ(text(john, "customerNumber"), "John Smith");
    EXPECT_EQ(text(john, "posFKSalesRep"), "");
    const bk::RecordPtr shop = all.at("Garden Shop");
    EXPECT_EQ(text(shop, "firstName"), "Mary");
    EXPECT_EQ(text(shop, "lastName"), "Jones");
    EXPECT_EQ(text(shop, "company"), "Garden Shop LLC");
    EXPECT_EQ(text(shop, "phone"), "555-0101");
    EXPECT_TRUE(customers->seek(bk::Value(listID("Customer", "John Smith")), QStringLiteral("posPK")));
}

TEST_F(QbReaders, AClosedCompanyFailsEveryReaderAfterTheConnectionMessage)
{
    // The failure stays in force for the whole loop, so each of the five classes meets it.
    company->failBeginSession("Could not start QuickBooks.");
    for (const char* className : {"bkwQBCategoryCursorAdapter", "bkwQBSubCategoryCursorAdapter",
                                  "bkwQBOEMCursorAdapter", "bkwQBProductCursorAdapter", "bkwQBCustomerCursorAdapter"}) {
        SCOPED_TRACE(className);
        // Cleared for each class, so the count of 1 below belongs to this reader alone.
        messages.posted.clear();
        auto* r = reader(className);
        // The reader itself is still made; the failure shows in query() answering -1 and in the
        // absent cursor.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->query(), -1);
        EXPECT_EQ(r->cursor(), nullptr);
        ASSERT_EQ(messages.posted.size(), 1);
        EXPECT_TRUE(messages.posted[0].startsWith(QStringLiteral("QuickBooks connection failed: ")))
            << messages.posted[0].toStdString();
        // A text longer than the prefix shows that a reason follows it.
        EXPECT_GT(messages.posted[0].size(), int(std::strlen("QuickBooks connection failed: ")));
    }
}

} // namespace
