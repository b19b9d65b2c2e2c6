/*
 * Checks the smaller ARS readers: categories, classes, brands, customers, sales reps, course
 * sections and the order lookups, and then the table that maps engine keys to reader classes. Two
 * fixtures fill the shop and people tables, while the course, lookup and table tests start from
 * the plain base fixture. Each reader is made by its class name and queried, and its rows are
 * compared by unpadded key. Key widths matter throughout, because one reader's foreign key must
 * equal another reader's posPK character for character.
 */
#include "ArsTestSupport.h"
#include "bkwARSReaders.h"

#include "ReferenceTable.h"

#include <QDate>

#include <tuple>

using namespace arstest;

namespace {

// Fills s with blanks on the left, as the readers do with their keys: right("D12", 30) is 27
// blanks and "D12". s must not be longer than width, because the unsigned difference would wrap to
// a huge count.
std::string right(const std::string& s, std::size_t width) { return std::string(width - s.size(), ' ') + s; }
// Dates relative to today keep the course test valid on whatever day it runs; a negative number
// gives a past day.
std::string iso(int daysFromToday) { return QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate).toStdString(); }

// Each department stands for one state: 12 has a web item, 13 has only items not for the web, and
// 14 has a class with no items at all.
class ArsLists : public ArsTest {
protected:
    void SetUp() override
    {
        ArsTest::SetUp();
        // Department 12: notes empty, a web item in class 7.
        insert("DEPT", {{"id_dept", num(12)}, {"desc", text("Knives")}, {"deptUDFC2", text("Blades")}, {"arswebd", yes()}});
        // desc and classUDFC1 differ so that the test can tell which field the name setting chose.
        insert("CLASS", {{"id_class", num(7)}, {"id_dept", num(12)}, {"desc", text("Chef knives")},
                         {"classUDFC1", text("Chef")}, {"arswebc", yes()}});
        // The vendor text starts with the code ACMEVENDOR and runs on past it; the vendor reader
        // must still link the item to vendor 21.
        insert("ITEM", {{"id_item", num(1)}, {"id_class", num(7)}, {"id_mfg", num(3)}, {"arsweb", yes()},
                        {"itemUDFC5", text("ACMEVENDORX-rest")}});
        // Shares class 7 with the web item but has no web flag, so the class must count 1 and not
        // 2, and maker 4 must not become a brand.
        insert("ITEM", {{"id_item", num(2)}, {"id_class", num(7)}, {"id_mfg", num(4)}});
        // Department 13: notes win; its class holds only items not for the web.
        insert("DEPT", {{"id_dept", num(13)}, {"notes", text("Pots and pans")}, {"desc", text("Cookware")},
                        {"arswebd", yes()}});
        insert("CLASS", {{"id_class", num(8)}, {"id_dept", num(13)}, {"notes", text("Skillets")}, {"arswebc", yes()}});
        insert("ITEM", {{"id_item", num(5)}, {"id_class", num(8)}, {"id_mfg", num(4)}});
        // Department 14: a class without items.
        insert("DEPT", {{"id_dept", num(14)}, {"desc", text("Empty")}});
        insert("CLASS", {{"id_class", num(9)}, {"id_dept", num(14)}, {"desc", text("Nothing yet")}, {"arswebc", yes()}});
        insert("MFG", {{"id_mfg", num(3)}, {"mfg", text("ACME")}, {"lname", text("Acme Blades Inc")}});
        insert("MFG", {{"id_mfg", num(4)}, {"mfg", text("NOWEB")}});
        // No item uses this maker yet. The brand test adds one later, and the missing long name
        // then shows the fallback.
        insert("MFG", {{"id_mfg", num(6)}, {"mfg", text("SHORT")}});
        insert("VENDOR", {{"id_vend", num(21)}, {"vendor", text("ACMEVENDOR")}});
        // No item names this vendor, so the vendor reader must leave it out.
        insert("VENDOR", {{"id_vend", num(22)}, {"vendor", text("OTHER")}, {"lname", text("Other Supply")}});
    }
};

// Two of the three departments are expected, without department 14, but all three classes. An
// entry without web items stays in the list with a count of 0 and the hide flag, so the flag and
// not the row's absence tells that it is not shown.
TEST_F(ArsLists, CategoriesCountWebItemsAndHideDepartmentsWithoutThem)
{
    bkwBackOfficeCursorAdapter* categories = queried("bkwDataARS.bkwCategoryCursorAdapter", 2);
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->alias(), QStringLiteral("poscategory"));
    auto got = rows(*categories);
    ASSERT_EQ(got.size(), 2u);
    const bk::RecordPtr knives = got["D12"];
    ASSERT_TRUE(knives);
    EXPECT_EQ(knives->getProperty("posPK").toString(), right("D12", 30));
    // Department 12 has no notes, so desc gives the name; department 13 below has notes, and these
    // come before its desc "Cookware".
    EXPECT_EQ(trimmed(knives->getProperty("name")), "Knives");
    EXPECT_EQ(trimmed(knives->getProperty("posName")), "Knives");
    EXPECT_EQ(knives->getProperty("count").toInt(), 1);
    EXPECT_FALSE(knives->getProperty("hideOnStorefront").toBool());
    // Shown on the web by its flag, but no web item: hidden.
    const bk::RecordPtr cookware = got["D13"];
    ASSERT_TRUE(cookware);
    EXPECT_EQ(trimmed(cookware->getProperty("name")), "Pots and pans");
    EXPECT_EQ(cookware->getProperty("count").toInt(), 0);
    EXPECT_TRUE(cookware->getProperty("hideOnStorefront").toBool());
    // The search value needs the full padding, since the index holds the 30-character key and not
    // "D12".
    EXPECT_TRUE(categories->seek(bk::Value(right("D12", 30)), QStringLiteral("posPK")));

    bkwBackOfficeCursorAdapter* classes = queried("bkwDataARS.bkwSubCategoryCursorAdapter", 3);
    ASSERT_TRUE(classes);
    got = rows(*classes);
    const bk::RecordPtr chef = got["C7"];
    ASSERT_TRUE(chef);
    EXPECT_EQ(chef->getProperty("posPK").toString(), right("C7", 30));
    // This equality ties a class to its category; a different width or prefix in either reader
    // would break the link.
    EXPECT_EQ(chef->getProperty("posFKCategory").toString(), knives->getProperty("posPK").toString());
    EXPECT_EQ(trimmed(chef->getProperty("name")), "Chef knives");
    EXPECT_EQ(trimmed(chef->getProperty("parent")), "Knives");
    EXPECT_EQ(trimmed(chef->getProperty("classUDFC1")), "Chef");
    EXPECT_EQ(chef->getProperty("count").toInt(), 1);
    EXPECT_FALSE(chef->getProperty("hideOnStorefront").toBool());
    EXPECT_EQ(trimmed(got["C8"]->getProperty("name")), "Skillets");
    EXPECT_TRUE(got["C8"]->getProperty("hideOnStorefront").toBool());
    // A class without items is still read, hidden.
    ASSERT_TRUE(got["C9"]);
    EXPECT_EQ(got["C9"]->getProperty("count").toInt(), 0);
    EXPECT_TRUE(got["C9"]->getProperty("hideOnStorefront").toBool());
}

// Name settings are checked against a list of offered fields before the query runs, since the name
// becomes part of the select. The match ignores case, so "DEPTudfc2" finds deptUDFC2.
TEST_F(ArsLists, NameSettingsChooseAnOfferedFieldAndRefuseAnyOther)
{
    backOffice.setProperty("cCategoryName", QStringLiteral("DEPTudfc2"));
    bkwBackOfficeCursorAdapter* categories = queried("bkwDataARS.bkwCategoryCursorAdapter", 2);
    ASSERT_TRUE(categories);
    EXPECT_EQ(trimmed(rows(*categories)["D12"]->getProperty("name")), "Blades");
    // Notes win over every setting.
    EXPECT_EQ(trimmed(rows(*categories)["D13"]->getProperty("name")), "Pots and pans");

    // The select is built at each query: a changed setting counts at once.
    const struct {
        const char* setting;
        const char* value;
        const char* reader;
    } refused[] = {
        {"cCategoryName", "desc) or (1=1", "bkwDataARS.bkwCategoryCursorAdapter"},
        {"cCategoryName", "notes", "bkwDataARS.bkwSubCategoryCursorAdapter"},
        {"cSubcategoryName", "deptUDFC1", "bkwDataARS.bkwSubCategoryCursorAdapter"},
    };
    // The class reader checks both settings, because it also gives the parent category's name.
    // "notes" is refused as a setting although notes are used for the name by themselves, and a
    // department field is refused for a class name.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.value);
        // Both settings return to a good value first, so that the one set below is the only cause
        // of the error.
        backOffice.setProperty("cCategoryName", QStringLiteral("desc"));
        backOffice.setProperty("cSubcategoryName", QStringLiteral("desc"));
        backOffice.setProperty(c.setting, QString::fromLatin1(c.value));
        bkwBackOfficeCursorAdapter* r = make(c.reader);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->query(), -1);
        EXPECT_EQ(r->cErrorText(), QStringLiteral("ARS setting ") + QLatin1String(c.setting) +
                                       QStringLiteral(" names no offered field: ") + QLatin1String(c.value));
        EXPECT_TRUE(r->eof());
    }
    backOffice.setProperty("cCategoryName", QStringLiteral("desc"));
    backOffice.setProperty("cSubcategoryName", QStringLiteral("classUDFC1"));
    bkwBackOfficeCursorAdapter* classes = queried("bkwDataARS.bkwSubCategoryCursorAdapter", 3);
    ASSERT_TRUE(classes);
    EXPECT_EQ(trimmed(rows(*classes)["C7"]->getProperty("name")), "Chef");
}

// A maker or vendor becomes a brand only through a web item. Maker 3 qualifies by item 1, while
// maker 4, used by items 2 and 5 off the web, does not.
TEST_F(ArsLists, BrandsComeFromManufacturersOrVendorsOfWebItems)
{
    bkwBackOfficeCursorAdapter* brands = queried("bkwDataARS.bkwOEMCursorAdapter", 1);
    ASSERT_TRUE(brands);
    // The reader stands on its only row after the query, so the record can be taken without a
    // search.
    const bk::RecordPtr acme = brands->getRecord();
    EXPECT_EQ(acme->getProperty("posPK").toString(), right("3", 30));
    EXPECT_EQ(trimmed(acme->getProperty("description")), "Acme Blades Inc");
    EXPECT_EQ(trimmed(acme->getProperty("name")), "ACME");

    // A second web item of the same maker gives no second row; a maker
    // without a long name is described by its code.
    insert("ITEM", {{"id_item", num(9)}, {"id_class", num(7)}, {"id_mfg", num(3)}, {"arsweb", yes()}});
    insert("ITEM", {{"id_item", num(10)}, {"id_class", num(7)}, {"id_mfg", num(6)}, {"arsweb", yes()}});
    brands = queried("bkwDataARS.bkwOEMCursorAdapter", 2);
    ASSERT_TRUE(brands);
    EXPECT_EQ(trimmed(rows(*brands)["6"]->getProperty("description")), "SHORT");

    // Reads vendors through the item text in itemUDFC5 instead of the maker id. Item 1 is the only
    // one with such a text, so the two web items added above give no further row.
    bkwBackOfficeCursorAdapter* vendors = queried("bkwDataARS.bkwOEMVendorCursorAdapter", 1);
    ASSERT_TRUE(vendors);
    EXPECT_TRUE(vendors->alias().startsWith(QStringLiteral("posoem")));
    // Vendor keys are 38 characters wide, unlike the 30 of the maker keys above.
    EXPECT_EQ(vendors->getValue(QStringLiteral("posPK")).toString(), right("21", 38));
    EXPECT_EQ(trimmed(vendors->getValue(QStringLiteral("name"))), "ACMEVENDOR");
    // Vendor 21 has no long name, so its code serves as the description too.
    EXPECT_EQ(trimmed(vendors->getValue(QStringLiteral("description"))), "ACMEVENDOR");
}

// Customers and clerks take part of their data from ADDRESS. The four customers cover the web mark
// in two different fields, a missing clerk and mail record, no web mark, and an address id that
// leads nowhere.
class ArsPeople : public ArsTest {
protected:
    void SetUp() override
    {
        ArsTest::SetUp();
        insert("ADDRESS", {{"id_addr", num(1)}, {"city", text("Bend")}, {"country", text("US")},
                           {"email", text("Gail@Garden.Example")}, {"lName", text("Garden Shop")}, {"zip", text("97701")},
                           {"state", text("OR")}, {"address1", text("12 Elm St")}, {"address2", text("Suite 4")},
                           {"phone", text("541-555-0101")}});
        // Only a phone number is stored here, so the sales rep's phone must come from the clerk's
        // address, as the clerk rows hold none.
        insert("ADDRESS", {{"id_addr", num(2)}, {"phone", text("541-555-0199")}});
        insert("CLERK", {{"id_clerk", num(5)}, {"id_addr", num(2)}, {"clerkNo", text("C5")}, {"fName", text(" Ann")},
                         {"lName", text("Lee")}, {"clrkUDFC1", text("ann@shop.example")}});
        // Has no clrkUDFC1, the field that holds a clerk's email address, and so must not be read
        // as a sales rep.
        insert("CLERK", {{"id_clerk", num(6)}, {"id_addr", num(2)}, {"clerkNo", text("C6")}, {"fName", text("No")},
                         {"lName", text("Mail")}});
        insert("MAIL", {{"id_mail", num(8)}, {"mailNo", text("M-8")}});
        // Web only in arUDFC3, in capitals; with a clerk and a mail record.
        insert("AR", {{"id_ar", num(40)}, {"id_addr", num(1)}, {"id_clerk", num(5)}, {"id_mail", num(8)},
                      {"arno", text("AR40")}, {"cardType", text("VISA")}, {"cardExp", text("12/29")},
                      {"cardNo", text("4111")}, {"priceCode", text("2")}, {"fname", text("Gail ")},
                      {"mname", text("Green")}, {"phone", text("555-0101")}, {"arUDFC3", text("My WEB shop")},
                      {"arUDFC5", text("secret")}});
        // Web, but no clerk and no mail record.
        insert("AR", {{"id_ar", num(41)}, {"id_addr", num(1)}, {"arno", text("AR41")}, {"arUDFC1", text("web")}});
        // Not for the web.
        insert("AR", {{"id_ar", num(42)}, {"id_addr", num(1)}, {"arno", text("AR42")}, {"arUDFC2", text("store")}});
        // For the web but without an address.
        insert("AR", {{"id_ar", num(43)}, {"id_addr", num(99)}, {"arno", text("AR43")}, {"arUDFC1", text("web")}});
    }
};

// Customers 40 and 41 are expected. The mark "web" is found in any case and inside longer text, as
// in "My WEB shop". Customer 42 has no such mark, and 43 drops out because there is no address 99.
TEST_F(ArsPeople, CustomersAreThoseMarkedWebWithTheirAddress)
{
    bkwBackOfficeCursorAdapter* customers = queried("bkwDataARS.bkwCustomerCursorAdapter", 2);
    ASSERT_TRUE(customers);
    auto got = rows(*customers);
    const bk::RecordPtr gail = got["40"];
    ASSERT_TRUE(gail);
    // The key is filled on the left to 30 characters and then on the right to 38. The sales rep
    // key is filled on the left to the full 38, the exact form the sales rep reader gives as
    // posPK.
    EXPECT_EQ(gail->getProperty("posPK").toString(), right("40", 30) + std::string(8, ' '));
    EXPECT_EQ(gail->getProperty("posFKSalesRep").toString(), right("5", 38));
    // Several sources meet here: the last name comes from mname, the company from the address's
    // lName, and the phone from the customer and not the address. The email is put in lower case,
    // and price code 2 becomes "Price2". The map sorts by literal address, so the order of the
    // checks is arbitrary; each one stands alone.
    const std::map<const char*, std::string> expected{
        {"customerNumber", "AR40"}, {"mailNumber", "M-8"}, {"city", "Bend"}, {"country", "US"},
        {"creditCard", "VISA"}, {"creditCardExpiration", "12/29"}, {"creditCardNumber", "4111"},
        {"priceList", "Price2"}, {"email", "gail@garden.example"}, {"firstname", "Gail"}, {"lastname", "Green"},
        {"fullname", "Gail Green"}, {"company", "Garden Shop"}, {"password", "secret"}, {"phone", "555-0101"},
        {"postalCode", "97701"}, {"state", "OR"}, {"street", "12 Elm St"}, {"street2", "Suite 4"},
        {"salesRepEmail", "ann@shop.example"}};
    for (const auto& [field, value] : expected) EXPECT_EQ(trimmed(gail->getProperty(field)), value) << field;
    // Checked untrimmed, because the loop above cannot see whether the field keeps its fixed width
    // of 31.
    EXPECT_EQ(gail->getProperty("fullname").toString().size(), 31u);
    const bk::RecordPtr alone = got["41"];
    ASSERT_TRUE(alone);
    // Without a clerk or mail record the fields come as blanks in full width, not as missing
    // values, and the customer itself is still read.
    EXPECT_EQ(alone->getProperty("salesRepEmail").toString(), std::string(30, ' '));
    EXPECT_EQ(alone->getProperty("mailNumber").toString(), std::string(20, ' '));
    // No price code leaves just the word "Price", with no digit after it.
    EXPECT_EQ(trimmed(alone->getProperty("priceList")), "Price");
}

// Clerk 6 has no email address, so one row is left. Its key is filled to 38 characters to match
// the posFKSalesRep of the customers.
TEST_F(ArsPeople, SalesRepsAreClerksWithAnEmailAddress)
{
    bkwBackOfficeCursorAdapter* reps = queried("bkwDataARS.wxSalesRepCursorAdapter", 1);
    ASSERT_TRUE(reps);
    EXPECT_EQ(reps->alias(), QStringLiteral("possalesrep"));
    const bk::RecordPtr ann = reps->getRecord();
    EXPECT_EQ(ann->getProperty("posPK").toString(), right("5", 38));
    EXPECT_EQ(trimmed(ann->getProperty("repCode")), "C5");
    EXPECT_EQ(trimmed(ann->getProperty("name")), "Ann Lee");
    EXPECT_EQ(trimmed(ann->getProperty("phone")), "541-555-0199");
    EXPECT_EQ(trimmed(ann->getProperty("email")), "ann@shop.example");
}

// A section counts from today on, so course 32 with today's date is in. Course 33 falls out by its
// own date of yesterday, 34 by its training date and 35 by its item, which leaves two rows.
TEST_F(ArsTest, CourseSectionsFromTodayOnWithTheirSectionText)
{
    // The trailing blanks in the two time texts must go, or the section text would not read "from
    // 9am to noon". Allowed 12 less committed 5 gives the expected quantity of 7.
    insert("COURSE", {{"id_course", num(31)}, {"id_item", num(100)}, {"course", text("Knife skills")},
                      {"traindate", text(iso(10).c_str())}, {"courseudfc2", text("9am   ")}, {"courseudfc3", text("noon ")},
                      {"price", num(45)}, {"allowed", num(12)}, {"committed", num(5)}});
    insert("COURSE", {{"id_course", num(32)}, {"id_item", num(100)}, {"course", text("Gift")},
                      {"traindate", text(iso(0).c_str())}, {"courseudfc2", text("GIFT CARD 50")}});
    // Its own date lies behind, though the training date is ahead.
    insert("COURSE", {{"id_course", num(33)}, {"id_item", num(100)}, {"course", text("Moved")},
                      {"traindate", text(iso(20).c_str())}, {"courseudfd1", text(iso(-1).c_str())}});
    insert("COURSE", {{"id_course", num(34)}, {"id_item", num(100)}, {"course", text("Past")},
                      {"traindate", text(iso(-3).c_str())}});
    insert("COURSE", {{"id_course", num(35)}, {"id_item", num(101)}, {"course", text("Other item")},
                      {"traindate", text(iso(5).c_str())}});

    const struct {
        bool dateAsSection;
        std::string knife, gift;
    } cases[] = {
        {false, "Knife skills", "Gift"},
        {true, iso(10) + " from 9am to noon", "Gift Card"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateAsSection);
        app.setProperty("lSyncCourseDateAsSection", c.dateAsSection);
        // Made and queried in separate steps, because the item id must be set before the query
        // picks the courses.
        auto* courses = make("bkwCourseCursorAdapter");
        ASSERT_TRUE(courses);
        courses->setProperty("nItemID", 100);
        ASSERT_EQ(courses->query(), 2) << courses->cErrorText().toStdString();
        auto got = rows(*courses);
        // Course keys have a prefix and are filled with zeros, not with blanks like the other
        // keys.
        const bk::RecordPtr knife = got["COURSE000000000000000000000031"];
        ASSERT_TRUE(knife);
        EXPECT_TRUE(knife->getProperty("active").toBool());
        // The course name stays the same under both settings; only attributeText1 changes. With
        // the date setting on, a text starting "GIFT CARD" gives "Gift Card" in place of a date
        // and times.
        EXPECT_EQ(trimmed(knife->getProperty("name")), "Knife skills");
        EXPECT_EQ(trimmed(knife->getProperty("attributeText1")), c.knife);
        EXPECT_EQ(knife->getProperty("basePrice").toDouble(), 45);
        EXPECT_EQ(knife->getProperty("quantity").toInt(), 7);
        EXPECT_EQ(trimmed(got["COURSE000000000000000000000032"]->getProperty("attributeText1")), c.gift);
    }
}

// The lookups read their rows when first searched or counted. Only the order reader is expected to
// accept a delete, which must remove the order, its lines and its sale header together.
TEST_F(ArsTest, LookupsReadOnFirstUseAndTheOrderDeleteTakesItsLines)
{
    insert("ITEMCODE", {{"itemcode", text("knife-8")}});
    insert("SALEHDR", {{"orderno", text("W1001")}});
    // A header without an order number must not be read: two headers with numbers are inserted
    // besides this one, and two are expected.
    insert("SALEHDR", {{"orderno", text("")}});
    insert("SOCTLG", {{"id_SOCtlg", num(1)}, {"orderno", text("W1234")}});
    insert("SOCTLG", {{"id_SOCtlg", num(2)}, {"orderno", text("W1235")}});
    // The two lines of order 1 add up to 60.5 + 39.49 = 99.99, the total looked up under W1234.
    // Order 2 has one line and order 3 none.
    insert("SODTL", {{"id_soCtlg", num(1)}, {"netSale", num(60.5)}});
    insert("SODTL", {{"id_soCtlg", num(1)}, {"netSale", num(39.49)}});
    insert("SODTL", {{"id_soCtlg", num(2)}, {"netSale", num(10)}});
    insert("SOCTLG", {{"id_SOCtlg", num(3)}, {"orderno", text("W1236")}});
    insert("SALEHDR", {{"orderno", text("W1234")}});

    // No query asked for: the first look reads.
    auto* items = make("bkwItemcodeCursorAdapter");
    ASSERT_TRUE(items);
    // Stored as "knife-8" but sought in capitals, so the item code lookup must work regardless of
    // the stored case.
    EXPECT_TRUE(items->seek(bk::Value(std::string("KNIFE-8")), QStringLiteral("itemcode")));
    auto* sales = make("bkwSaleHdrCursorAdapter");
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->reccount(), 2);
    EXPECT_TRUE(sales->seek(bk::Value(std::string("W1001")), QStringLiteral("orderno")));
    auto* totals = make("bkwSOtotalCursorAdapter");
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->reccount(), 2) << "an order without lines has no total";
    ASSERT_TRUE(totals->seek(bk::Value(std::string("W1234")), QStringLiteral("orderNo")));
    // Compared with a tolerance, since the sum of two binary fractions need not equal 99.99
    // exactly.
    EXPECT_NEAR(totals->getValue(QStringLiteral("total")).toDouble(), 99.99, 1e-9);

    auto* orders = make("bkwSOCtlgCursorAdapter");
    ASSERT_TRUE(orders);
    // The delete works on the record the search stopped at, so the test must not go on if W1234
    // was not found.
    ASSERT_TRUE(orders->seek(bk::Value(std::string("W1234")), QStringLiteral("orderno")));
    EXPECT_TRUE(orders->delete_());
    EXPECT_EQ(count("select count(*) from SOCTLG where orderno = 'W1234'"), 0);
    EXPECT_EQ(count("select count(*) from SODTL where id_soCtlg = 1"), 0) << "no line stays behind its order";
    // The line left belongs to order 2, which shows that the delete was limited to the order's own
    // id.
    EXPECT_EQ(count("select count(*) from SODTL"), 1);
    EXPECT_EQ(count("select count(*) from SALEHDR where orderno = 'W1234'"), 0) << "its sale header went with it";
    // The header of W1001 and the one with the empty number remain.
    EXPECT_EQ(count("select count(*) from SALEHDR"), 2);
    // The reader itself must also forget the deleted order, without a new query, and still find
    // its neighbour W1235.
    EXPECT_FALSE(orders->seek(bk::Value(std::string("W1234")), QStringLiteral("orderno")));
    EXPECT_TRUE(orders->seek(bk::Value(std::string("W1235")), QStringLiteral("orderno")));
    // Every other write is refused.
    EXPECT_FALSE(items->replace(QStringLiteral("itemcode"), bk::Value(std::string("X"))));
}

} // namespace

namespace {

// The class lookup answers the engine's keys with these classes while the
// ARS profile (prefix "bov6") is active; a site swaps the brand readers by
// the conditions of the two brand rows.
TEST_F(ArsTest, TheShippedLookupRowsNameClassesTheArsRegistrationMakes)
{
    const bk::CursorPtr t = bk::loadReferenceTable(std::string(WEXMORA_FIXTURES_DIR) + "/../../tables/classFactory.csv");
    ASSERT_TRUE(t);
    // This local name hides the rows() helper for the rest of the test.
    std::vector<std::tuple<std::string, std::string, std::string>> rows;
    // Record numbers start at 1, and the last one equals reccount().
    for (bk::RecNo r = 1; r <= t->reccount(); ++r) {
        // Searching from position 0 only makes rfind a test for the prefix, so rows of other
        // profiles are passed over.
        const std::string key = trimmed(t->value(r, "searchKey"));
        if (key.rfind("bov6_", 0) == 0)
            rows.emplace_back(key, trimmed(t->value(r, "condition")), trimmed(t->value(r, "class")));
    }
    // The order counts, since whole vectors are compared. bov6_OEM stands twice: the maker reader
    // has no condition, and the vendor reader has .F., a false condition that keeps it off until a
    // site changes it.
    const std::vector<std::tuple<std::string, std::string, std::string>> expected{
        {"bov6_Category", "", "bkwDataARS.bkwCategoryCursorAdapter"},
        {"bov6_SubCategory", "", "bkwDataARS.bkwSubCategoryCursorAdapter"},
        {"bov6_OEM", "", "bkwDataARS.bkwOEMCursorAdapter"},
        {"bov6_OEM", ".F.", "bkwDataARS.bkwOEMVendorCursorAdapter"},
        {"bov6_Customer", "", "bkwDataARS.bkwCustomerCursorAdapter"},
        {"bov6_SalesRep", "", "bkwDataARS.wxSalesRepCursorAdapter"},
        {"bov6_Product", "", "bkwDataARS.bkwProductCursorAdapter"},
        {"bov6_Invoice", "", "bkwDataARS.bkwInvoice"},
        {"bov6_Itemcode", "", "bkwItemcodeCursorAdapter"},
        {"bov6_SaleHdr", "", "bkwSaleHdrCursorAdapter"},
        {"bov6_SOCtlg", "", "bkwSOCtlgCursorAdapter"},
        {"bov6_SOTotal", "", "bkwSOtotalCursorAdapter"},
    };
    EXPECT_EQ(rows, expected);
    // Makes each class named in the table itself, so a name spelled differently there and in the
    // registration shows up here.
    for (const auto& [key, condition, className] : rows) {
        SCOPED_TRACE(className);
        EXPECT_NE(make<bkCustom>(className.c_str()), nullptr);
    }
    // No lookup row names the course reader, so the loop above does not reach it and it is checked
    // by itself.
    EXPECT_NE(make<bkCustom>("bkwCourseCursorAdapter"), nullptr);
}

} // namespace
