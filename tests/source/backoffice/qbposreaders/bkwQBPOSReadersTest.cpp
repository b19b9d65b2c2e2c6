/*
 * Runs the QuickBooks POS readers on a store loaded from readers.xml and checks the rows they hand
 * to the catalogue. Tests set properties on the application or back-office object, make a reader
 * by class name through queried(), and compare its cursor field by field, with the padding where
 * it counts. The settings have to be in place before the query, since they decide which items are
 * taken and how the columns are built. The last two tests cover a company name with quotes in it
 * and a store that cannot be reached.
 */
#include "../QbPosBackOfficeSupport.h"
#include "bkwQBPOSProductCursorAdapter.h"

#include <functional>
#include <map>
#include <set>

using namespace qbtest;

namespace {

class QbPosReaders : public QbPosBackOffice {
protected:
    void SetUp() override
    {
        setUpStore("readers.xml");
        // The readers' selects run on the catalogue's connection, empty here.
        QFile catalogue(services.cDatabase() + QStringLiteral(".wxdb"));
        // Opening for writing creates the file with no content, and SQLite takes an empty file as
        // an empty database. The file is closed when SetUp() ends.
        ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
        // The name is part of each product's search description, as in "Wexmora Store features
        // TRAIL helmet."
        app.setProperty("cCompanyName", QStringLiteral("Wexmora Store"));
        app.setProperty("lAutoProperCaseProductName", true);
    }

    // Makes a reader, runs it and checks its row count. ASSERT cannot be used in a function that
    // returns a value, so a missing class gives null and the caller has to assert on the result. A
    // wrong count is reported, but the reader is still returned.
    bkwBackOfficeCursorAdapter* queried(const char* className, int expected)
    {
        auto* r = make<bkwBackOfficeCursorAdapter>(className);
        EXPECT_NE(r, nullptr) << className;
        if (!r) return nullptr;
        EXPECT_EQ(r->query(), expected) << className << ": " << r->cErrorText().toStdString();
        return r;
    }
    // Every row of a queried reader by its trimmed posPK.
    static std::map<std::string, bk::RecordPtr> rows(bkwBackOfficeCursorAdapter& r)
    {
        std::map<std::string, bk::RecordPtr> out;
        // Rows with the same key overwrite each other and the last one stays, so the map can be
        // smaller than the cursor. That is why queried() checks the row count separately.
        for (r.goTop(); !r.eof(); r.skip()) out[trimmed(r.getRecord()->getProperty("posPK"))] = r.getRecord();
        return out;
    }
    static std::set<std::string> keys(bkwBackOfficeCursorAdapter& r)
    {
        std::set<std::string> out;
        for (const auto& [k, v] : rows(r)) out.insert(k);
        return out;
    }
};

// Reads categories, subcategories, brands and customers from one store, each with an exact row
// count, so a row that should have been left out fails the test as surely as a missing one.
TEST_F(QbPosReaders, ListReadersFillTheirPullCursorsFromTheStore)
{
    bkwBackOfficeCursorAdapter* categories = queried("bkwQBPOSCategoryCursorAdapter", 1);
    // The && keeps alias() from being called when queried() returned null.
    ASSERT_TRUE(categories && categories->alias() == QStringLiteral("poscategory"));
    const bk::RecordPtr acc = categories->getRecord();
    EXPECT_EQ(trimmed(acc->getProperty("posPK")), "D-ACC");
    EXPECT_EQ(trimmed(acc->getProperty("name")), "Accessories");
    EXPECT_EQ(trimmed(acc->getProperty("posName")), "ACC - Accessories");

    // Only items for the web count; the same text under two departments is
    // two rows with one key, and twice under one department is one row.
    bkwBackOfficeCursorAdapter* subcategories = queried("bkwQBPOSSubCategoryCursorAdapter", 2);
    ASSERT_TRUE(subcategories);
    // Both rows have the key Helmets, so only the pair with the department tells them apart.
    // Together with the count of 2 the set shows that each pair occurs once.
    std::set<std::pair<std::string, std::string>> pairs;
    for (subcategories->goTop(); !subcategories->eof(); subcategories->skip()) {
        const bk::RecordPtr r = subcategories->getRecord();
        // Seven letters and 23 blanks make the full key width of 30, the same width as the
        // product's posFKSubcategory.
        EXPECT_EQ(r->getProperty("posPK").toString(), "Helmets" + std::string(23, ' '));
        EXPECT_EQ(trimmed(r->getProperty("name")), "Helmets");
        EXPECT_EQ(r->getProperty("parent").toString(), " ");
        pairs.emplace(trimmed(r->getProperty("posPK")), trimmed(r->getProperty("posFKCategory")));
    }
    EXPECT_EQ(pairs, (std::set<std::pair<std::string, std::string>>{{"Helmets", "D-ACC"}, {"Helmets", "D-SYS"}}));

    bkwBackOfficeCursorAdapter* brands = queried("bkwQBPOSOEMCursorAdapter", 1);
    ASSERT_TRUE(brands);
    EXPECT_EQ(trimmed(brands->getRecord()->getProperty("posPK")), "V-TREK");
    EXPECT_EQ(trimmed(brands->getRecord()->getProperty("name")), "Trek Wholesale");
    EXPECT_EQ(trimmed(brands->getRecord()->getProperty("description")), "Trek Wholesale");

    // The Retail customer is left out.
    bkwBackOfficeCursorAdapter* customers = queried("bkwQBPOSCustomerCursorAdapter", 1);
    ASSERT_TRUE(customers);
    const bk::RecordPtr web = customers->getRecord();
    const std::map<const char*, std::string> expected{
        {"posPK", "C-WEB"},       {"firstName", "Gail"},       {"lastName", "Green"},      {"fullName", "Garden Shop"},
        {"email", "buyer@garden.example"}, {"phone", "555-0101"}, {"street", "12 Elm St"}, {"street2", "Suite 4"},
        {"city", "Portland"},     {"state", "OR"},             {"postalCode", "97201"},    {"country", "US"},
        {"customNumber", "4711"}, {"posFKSalesRep", ""}};
    for (const auto& [field, value] : expected) EXPECT_EQ(trimmed(web->getProperty(field)), value) << field;
    // Only the type letter of lastSave is checked, not its value.
    EXPECT_EQ(web->getProperty("lastSave").typeLetter(), 'T');
    // The key is given without padding and must still be found.
    EXPECT_TRUE(customers->seek(bk::Value(std::string("C-WEB")), QStringLiteral("posPK")));
}

// Which items the product reader takes under each cPOSSelectProductsBy.
TEST_F(QbPosReaders, ProductSelectionFollowsTheWebItemRule)
{
    // Each set grows out of the one before: five items for the web, seven when I-FALSE and I-EMPTY
    // join them under Exclusion, and nine when All takes in I-NO and I-N as well.
    const std::set<std::string> web{"I-YES", "I-Y", "I-X", "I-TRUE", "I-T"};
    std::set<std::string> exclusion = web;
    exclusion.insert({"I-FALSE", "I-EMPTY"});
    std::set<std::string> all = exclusion;
    all.insert({"I-NO", "I-N"});
    const struct {
        const char* selectBy;
        std::set<std::string> taken;
    } cases[] = {{"Inclusion", web}, {"", web}, {"Exclusion", exclusion}, {"All", all}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selectBy);
        // Set before queried() makes the next reader, so each case is read under its own rule.
        app.setProperty("cPOSSelectProductsBy", QString::fromLatin1(c.selectBy));
        bkwBackOfficeCursorAdapter* products = queried("bkwQBPOSProductCursorAdapter", int(c.taken.size()));
        ASSERT_TRUE(products);
        EXPECT_EQ(keys(*products), c.taken);
    }
}

// The product columns under the settings of each case, for the first item
// (empty ALU, item number 1042, WebPrice 0, Price1 19.99, Attribute
// "Red,Long", Size "M", 10 on hand and 3 on customer order) and the second
// (ALU GL-2, WebPrice 5, no Attribute, Size "M").
struct ColumnCase {
    const char* title;
    // Changes the two objects made for this case; an empty function leaves the defaults.
    std::function<void(QObject& app, QObject& backOffice)> settings;
    const char* item;
    // A value that ends in a blank is compared at its full width, the others after trimming.
    std::map<std::string, std::string> texts; // field -> value as the row holds it
};

// Each case reads the same store under its own settings and looks at one item. The search texts
// are built from the name as the store has it, TRAIL helmet, while the name column shows the
// proper-case form Trail Helmet.
TEST_F(QbPosReaders, ProductColumnsFollowTheSettings)
{
    // The attribute texts are 135 wide. With families linked, "Red,Long" is split at the comma:
    // Red comes first, size M second and Long third. Without an Attribute the size moves to the
    // first place with its label, and the other two texts are all blanks.
    const std::string blank135(135, ' ');
    // resize() also cuts, so a text longer than n would lose its end here.
    const auto pad = [](std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    };
    const std::vector<ColumnCase> cases{
        {"defaults: ALU empty gives the padded item number; WebPrice 0 falls back to Price1; proper case",
         [](QObject&, QObject&) {},
         "I-YES",
         {{"sku", pad("1042", 20)},
          {"name", "Trail Helmet"},
          {"backOfficeName", "TRAIL helmet"},
          {"brief", pad("Red,Long/M", 50)},
          {"description", "Vented shell"},
          {"categoryName", "Helmets"},
          {"posFKOEM", "V-TREK"},
          {"posFKSubcategory", std::string(30, ' ')},
          {"naturalSearchDescription", pad("Wexmora Store features TRAIL helmet.", 254)},
          {"naturalSearchKeywords", pad("TRAIL helmet,Vented shell", 254)}}},
        {"ALU present; no Attribute gives the bare size",
         [](QObject&, QObject&) {},
         "I-Y",
         {{"sku", "GL-2"}, {"mpn", "GL-2"}, {"brief", pad("M", 50)}, {"naturalSearchKeywords", pad("gloves", 254)}}},
        {"SKU by item number, name by description, no proper case",
         [](QObject& a, QObject& b) {
             // The two settings live on different objects: cSKU on the back office, cPOSName on
             // the application. With ItemNumber the sku is the padded 1043 although the item has
             // the ALU GL-2, and without proper case the name stays "gloves".
             b.setProperty("cSKU", QStringLiteral("ItemNumber"));
             a.setProperty("cPOSName", QStringLiteral("Description"));
             a.setProperty("lAutoProperCaseProductName", false);
         },
         "I-Y",
         {{"sku", pad("1043", 20)}, {"name", "gloves"}}},
        {"name by description with Desc2 present",
         [](QObject& a, QObject&) { a.setProperty("cPOSName", QStringLiteral("Description")); },
         "I-YES",
         {{"name", "Vented Shell"}, {"backOfficeName", "Vented shell"}}},
        {"families linked: Red,Long / M",
         [](QObject& a, QObject&) { a.setProperty("lAutoLinkFamilies", true); },
         "I-YES",
         {{"attributeText1", pad("Red", 135)},
          {"attributeText2", pad("M", 135)},
          {"attributeText3", pad("Long", 135)},
          {"attribute1Label", "Color"},
          {"attribute2Label", "Size "},
          {"attribute3Label", "Attrib3"}}},
        {"families linked: no Attribute / M",
         [](QObject& a, QObject&) { a.setProperty("lAutoLinkFamilies", true); },
         "I-Y",
         {{"attributeText1", pad("M", 135)},
          {"attributeText2", blank135},
          {"attributeText3", blank135},
          {"attribute1Label", "Size "},
          {"attribute2Label", "Color"},
          {"attribute3Label", "Attrib3"}}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.title);
        QObject caseApp, caseBackOffice;
        // A new application object starts from the fixture's properties, so the changes of one
        // case do not reach the next. The back-office object starts empty.
        for (const QByteArray& n : app.dynamicPropertyNames()) caseApp.setProperty(n, app.property(n));
        c.settings(caseApp, caseBackOffice);
        // The two scopes put this case's objects behind the global names. Declared after the
        // objects, they end before them, so the names do not outlive what they point to.
        bk::GlobalScope a("oApp", bk::QObjectAdapter::wrap(&caseApp));
        bk::GlobalScope b("oBackOfficeApp", bk::QObjectAdapter::wrap(&caseBackOffice));
        // No case sets cPOSSelectProductsBy, so the five web items are expected each time.
        bkwBackOfficeCursorAdapter* products = queried("bkwQBPOSProductCursorAdapter", 5);
        ASSERT_TRUE(products);
        ASSERT_TRUE(products->seek(bk::Value(std::string(c.item)), QStringLiteral("posPK")));
        const bk::RecordPtr row = products->getRecord();
        for (const auto& [field, value] : c.texts) {
            const bk::Value v = row->getProperty(field);
            // Padded values are compared whole; the others as trimmed text.
            const bool padded = !value.empty() && value.back() == ' ' && value != "Size ";
            // "Size " is left out of padded but let back in here, so its blank is compared too.
            // The || binds tighter than the ?:, so both tests together choose the form.
            EXPECT_EQ(padded || value == "Size " ? v.toString() : trimmed(v), value) << field;
        }
        // The numbers are checked in every case, as none of the settings above touches them.
        if (std::string(c.item) == "I-YES") {
            // WebPrice is 0 for this item, so the base price comes from Price1.
            EXPECT_DOUBLE_EQ(row->getProperty("basePrice").toDouble(), 19.99);
            EXPECT_DOUBLE_EQ(row->getProperty("retailPrice").toDouble(), 29.99);
            EXPECT_DOUBLE_EQ(row->getProperty("cost").toDouble(), 8.5);
            // 10 on hand less 3 on customer order.
            EXPECT_DOUBLE_EQ(row->getProperty("quantity").toDouble(), 7.0);
            EXPECT_DOUBLE_EQ(row->getProperty("weight").toDouble(), 1.25);
            EXPECT_TRUE(row->getProperty("taxable").toBool());
        } else {
            // This item has a WebPrice of 5, which is taken as it is.
            EXPECT_DOUBLE_EQ(row->getProperty("basePrice").toDouble(), 5.0);
            EXPECT_FALSE(row->getProperty("taxable").toBool());
        }
    }
}

// The item I-Y has WebPrice 5 and would have a base price of 5.0 by default; with cBasePrice set
// to Price1 the 7.0 of that field is taken.
TEST_F(QbPosReaders, BasePriceByPrice1IgnoresTheWebPrice)
{
    backOffice.setProperty("cBasePrice", QStringLiteral("Price1"));
    bkwBackOfficeCursorAdapter* products = queried("bkwQBPOSProductCursorAdapter", 5);
    ASSERT_TRUE(products);
    ASSERT_TRUE(products->seek(bk::Value(std::string("I-Y")), QStringLiteral("posPK")));
    EXPECT_DOUBLE_EQ(products->getRecord()->getProperty("basePrice").toDouble(), 7.0);
}

// The company name is a bound value: a quote in it is text, not SQL.
TEST_F(QbPosReaders, CompanyNameEntersTheSelectAsAValue)
{
    // Pasted into the select, this name would end the string early and change the statement.
    // Bound, it comes back letter for letter in the search description, quotes and bars included.
    app.setProperty("cCompanyName", QStringLiteral("Bob's ' || 'x"));
    auto* products = make<bkwQBPOSProductCursorAdapter>("bkwQBPOSProductCursorAdapter");
    ASSERT_NE(products, nullptr);
    // The statement text is checked as well as the result, so a name that was merely escaped into
    // it would also fail.
    EXPECT_FALSE(products->productSelect().contains(QLatin1String("Bob")));
    ASSERT_EQ(products->query(), 5) << products->cErrorText().toStdString();
    ASSERT_TRUE(products->seek(bk::Value(std::string("I-YES")), QStringLiteral("posPK")));
    EXPECT_EQ(trimmed(products->getRecord()->getProperty("naturalSearchDescription")),
              "Bob's ' || 'x features TRAIL helmet.");
}

// A store that cannot be reached: the reader answers no rows and says the
// request failed, and the engine's failure rule takes it from there.
TEST_F(QbPosReaders, AnUnreachableStoreGivesNoRowsAndAFailedRequest)
{
    // Changed before the reader is made and queried, so its request goes to the other computer
    // name.
    profile.posConnectionString = QStringLiteral("Computer Name=ELSEWHERE;Company Data=Wexmora Store");
    auto* categories = make<bkwBackOfficeCursorAdapter>("bkwQBPOSCategoryCursorAdapter");
    ASSERT_NE(categories, nullptr);
    // The count of 0 is also what an empty store would give, so lRequestFailed() is what tells a
    // failure from a store without categories.
    EXPECT_EQ(categories->query(), 0);
    EXPECT_TRUE(categories->lRequestFailed());
}

} // namespace
