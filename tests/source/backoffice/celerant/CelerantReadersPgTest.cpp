/*
 * Fills a fresh Celerant database with a few styles, SKUs, sales and receipts, then runs the
 * product and receipt readers over ODBC and compares the rows they return with values worked out
 * by hand. The fixture connects and fills before each test body. Each test sets properties on the
 * profile, the application object or the reader, makes a reader, queries it and looks up rows in
 * its cursor. The expected values depend on the fill data, so a change to one inserted row can
 * alter the result of several tests.
 */
#include "CelerantPgSupport.h"

#include "Cursor.h"
#include "ServerKeepAlive.h"
#include "wxCelerantProductCursorAdapter.h"
#include "wxCelerantReceiptCursorAdapter.h"

#include <QDate>

#include <map>

using namespace celeranttest;
using bk::celerant::wxProductCursorAdapter;
using bk::celerant::wxReceiptCursorAdapter;

namespace {

// Lets a unique_ptr hold a reader that is given up through its own release() and not by delete.
// unique_ptr calls it for a non-null pointer only, so no null check is needed.
template <typename T>
struct Released {
    void operator()(T* a) const { a->release(); }
};
// A reader held this way in a test body is released when the body ends, which comes before
// TearDown closes the session and drops the database.
template <typename T>
using ReaderPtr = std::unique_ptr<T, Released<T>>;

// Strips trailing blanks only, so that padded character columns compare equal to plain literals.
// Leading blanks stay, and a string of blanks becomes empty.
std::string rtrim(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The sales that must be current end next year, counted from the day of the run, so the tests
// don't expire. With a run in 2030, nextYear("07-01") gives "2031-07-01".
const int kNextYear = QDate::currentDate().year() + 1;
std::string nextYear(const char* monthDay) { return std::to_string(kNextYear) + "-" + monthDay; }

// Styles and SKUs, each made for one rule:
//   JKT100 / 552  three current web sales (24.99; 19.99 ending 1 June; 19.99
//                 ending 1 July), a cheaper expired one and a cheaper one not
//                 for the web; no web name, so the style's description
//   PANT200 / 600 store price 29.99 and a sale of 15; 601 store price 0
//   HAT300 / 700, 701  a sale of 5 for attr1 entry 7 only and one of 6 for all
//   LOOK400 / 800, 801, 802  prime lookups 12345678901, FBA-JKT and ABC
//   OFF900 / 900  not a web product
void fill(CelerantDatabase& db)
{
    // The inserts name no columns, so the values follow the column order of the tables in dbo.sql;
    // a column moved there must be moved here too.
    db.exec("insert into dbo.tb_Styles values "
            "(1, 'JKT100 ', 'RED RAIN JACKET', 'Stormline', 'Y', 'N', 1, 'N', 10, 20, 3, 2.5, 'amazon'), "
            "(2, 'PANT200', 'Trail pant', 'Stormline', 'Y', 'Y', 2, 'Y', null, null, null, null, null), "
            "(3, 'HAT300', 'hat', 'Capworks', 'Y', 'N', 2, 'N', 0, 0, 0, 0, null), "
            "(4, 'LOOK400', 'Lookup tee', 'Capworks', 'Y', 'N', 2, 'N', 0, 0, 0, 0, null), "
            "(9, 'OFF900', 'Shop only', 'Capworks', 'N', 'N', 2, 'N', 0, 0, 0, 0, null)");
    // Three cases for the name: style 3 has a web name, style 2 an empty one and style 1 no row.
    // The last two fall back to the style's description, as with "Trail pant".
    db.exec("insert into dbo.tb_Ecomm_Product_Info values (3, 'Red RAIN jacket', 'Keeps the rain out'), "
            "(2, '', null)");
    db.exec("insert into dbo.tb_Attr1_Entries values (7, 'Blue'), (8, 'Green')");
    db.exec("insert into dbo.tb_Attr2_Entries values (3, 'Long')");
    db.exec("insert into dbo.tb_Size_Entries values (1, 'M')");
    db.exec("insert into dbo.tb_SKUs values (552, 1, 7, null, 1, 'OLD-552'), (600, 2, null, 3, null, null), "
            "(601, 2, null, null, 1, null), (700, 3, 7, 3, 1, null), (701, 3, 8, null, null, null), "
            "(800, 4, null, null, null, null), (801, 4, null, null, null, null), (802, 4, null, null, null, null), "
            "(900, 9, null, null, null, null)");
    // The last two numbers of a row add up to the expected QUANTITY: 4 + 1 = 5 for SKU 552 in
    // store 1, and 100 + 100 = 200 in store 2. The store 2 row shows whether the inventory store
    // setting is followed. Where the store price is 0, as for 552, BASEPRICE comes from the price
    // before it, 39.99.
    db.exec("insert into dbo.tb_SKU_Buckets values (552, 1, 39.99, 0, 49.99, 12.5, 4, 1), "
            "(552, 2, 1, 1, 1, 1, 100, 100), (600, 1, 35, 29.99, 40, null, 2, 0), (601, 1, 25, 0, 30, 3, 1, 0), "
            "(700, 1, 10, 0, 12, 2, 5, 0), (701, 1, 10, 0, 12, 2, 5, 0), (800, 1, 8, 0, 9, 1, 1, 0), "
            "(801, 1, 8, 0, 9, 1, 1, 0), (802, 1, 8, 0, 9, 1, 1, 0), (900, 1, 8, 0, 9, 1, 1, 0)");
    // SKU 552 has three lookups to choose from, of 5, 12 and 13 digits, the last marked prime.
    // SKUs 800 to 802 have a prime lookup alone, so under the normal rule they get no UPC from it.
    db.exec("insert into dbo.tb_SKU_Lookups values (552, '12345', 'N'), (552, '012345678905', 'N'), "
            "(552, '0000000000017', 'Y'), (600, '400000000017', 'N'), (601, '400000000024', 'N'), "
            "(700, '400000000031', 'N'), (701, '400000000048', 'N'), (800, '12345678901', 'Y'), "
            "(801, 'FBA-JKT', 'Y'), (802, 'ABC', 'Y'), (900, '400000000055', 'N')");
    // Sales 10 to 14 belong to style 1, 20 to style 2, and 30 and 31 to style 3. Sale 13 is over
    // and 14 is not for the web.
    db.exec("insert into dbo.tb_Term_Sale_Setting values "
            "(10, 'Y', '2020-01-01', '" + nextYear("07-01") + "'), (11, 'Y', '2021-02-02', '" + nextYear("06-01") +
            "'), (12, 'Y', '2022-03-03', '" + nextYear("07-01") + "'), (13, 'Y', '2020-01-01', '2020-02-01'), "
            "(14, 'N', '2020-01-01', '" + nextYear("08-01") + "'), (20, 'Y', '2023-04-04', '" + nextYear("09-01") +
            "'), (30, 'Y', '2023-05-05', '" + nextYear("09-01") + "'), (31, 'Y', '2023-06-06', '" +
            nextYear("09-01") + "')");
    // Sales 13 and 14 cost 1 and 2, so a reader that ignored the dates or the web flag would show
    // one of these prices. Sales 11 and 12 tie at 19.99, and the later end date decides for 12.
    db.exec("insert into dbo.tb_Term_Sale_Entries values (10, 1, null, null, 24.99), (11, 1, null, null, 19.99), "
            "(12, 1, null, null, 19.99), (13, 1, null, null, 1), (14, 1, null, null, 2), (20, 2, null, null, 15), "
            "(30, 3, 7, null, 5), (31, 3, null, null, 6)");
}

class CelerantReaders : public CelerantPgTest {
protected:
    void SetUp() override
    {
        CelerantPgTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so it must
        // be checked here. Without this, fill would run its inserts on a database that was never
        // opened.
        if (IsSkipped() || HasFatalFailure()) return;
        fill(database);
    }

    // Uses EXPECT because the ASSERT macros return without a value and this function has one to
    // return. A failed init is recorded as a test failure with the reader's error text, and the
    // reader is still returned.
    template <typename T>
    ReaderPtr<T> make()
    {
        ReaderPtr<T> r(new T);
        EXPECT_TRUE(r->init()) << r->cErrorText().toStdString();
        return r;
    }

    // The rows read, by SKU, each as column -> value.
    using Rows = std::map<std::string, std::map<std::string, bk::Value>>;
    // Runs the query and copies the cursor into maps keyed by the trimmed SKU. Rows count from 1
    // and fields from 0. Without a cursor the map is empty; if two rows had the same SKU, the
    // later one would overwrite the values of the first. A column that the reader leaves out has
    // no key in the row.
    Rows products(wxProductCursorAdapter& reader)
    {
        Rows out;
        EXPECT_GE(reader.query(), 0) << reader.cErrorText().toStdString();
        const bk::CursorPtr c = reader.cursor();
        if (!c) return out;
        const auto& fields = c->schema().fields();
        for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
            auto& row = out[rtrim(c->value(r, c->fieldIndex("SKU")).toString())];
            for (std::size_t i = 0; i < fields.size(); ++i) row[fields[i].name] = c->value(r, int(i));
        }
        return out;
    }
};

// Turns a date value into year-month-day text, so "07/01/2031" becomes "2031-07-01". Null gives
// "null" and an empty date gives "", which keeps the two apart in the expectations.
std::string day(const bk::Value& v)
{
    if (v.isNull()) return "null";
    if (v.isDateTime()) {
        if (v.dateTime().isEmpty()) return "";
        const std::string mdy = v.toString(); // MM/DD/YYYY
        return mdy.substr(6, 4) + "-" + mdy.substr(0, 2) + "-" + mdy.substr(3, 2);
    }
    return v.toString();
}

} // namespace

TEST_F(CelerantReaders, ProductRowsCarryTheCheapestCurrentWebSaleAndTheColumnsInOrder)
{
    auto reader = make<wxProductCursorAdapter>();
    ASSERT_TRUE(reader);
    Rows rows = products(*reader);
    ASSERT_TRUE(rows.count("JKT100-552"));
    const auto& jacket = rows["JKT100-552"];
    EXPECT_DOUBLE_EQ(jacket.at("SALEPRICE").toDouble(), 19.99);
    EXPECT_EQ(day(jacket.at("SALEENDDATE")), nextYear("07-01")) << "the one of two equal sales ending last";
    EXPECT_EQ(day(jacket.at("SALESTARTDATE")), "2022-03-03");
    // The key is right-aligned to 38 characters, here 35 blanks and 3 digits, so it is compared
    // without trimming.
    EXPECT_EQ(jacket.at("POSPK").toString(), std::string(35, ' ') + "552");
    EXPECT_DOUBLE_EQ(jacket.at("BASEPRICE").toDouble(), 39.99) << "price when the store price is 0";
    EXPECT_EQ(rtrim(jacket.at("UPC").toString()), "012345678905") << "the 12-digit lookup, not the prime one";
    EXPECT_EQ(rtrim(jacket.at("ATTRIBUTETEXT1").toString()), "Blue");
    EXPECT_EQ(rtrim(jacket.at("ATTRIBUTETEXT2").toString()), "M");
    EXPECT_EQ(rtrim(jacket.at("NAME").toString()), "RED RAIN JACKET") << "proper case is off";
    EXPECT_DOUBLE_EQ(jacket.at("QUANTITY").toDouble(), 5);
    EXPECT_DOUBLE_EQ(jacket.at("RETAILPRICE").toDouble(), 49.99);
    EXPECT_FALSE(jacket.at("TAXABLE").toBool());
    EXPECT_EQ(rtrim(jacket.at("MARKETPLACE").toString()), "amazon");
    EXPECT_FALSE(rows.count("OFF900-900")) << "web products only";

    // The order is part of the check, since the names are joined into one string.
    EXPECT_EQ(reader->columns().join(QLatin1Char(',')).toStdString(),
              "posPK,style_ID,isWeb,basePrice,salePrice,saleStartDate,saleEndDate,attributeText1,attributeText2,"
              "attributeText3,cost,description,name,backOfficeName,OEM,doNotHideZeroQty,quantity,retailPrice,SKU,UPC,"
              "taxable,isFFLShipOnly,length,width,height,weight,marketplace");
    for (const char* tag : {"sku", "upc", "POSPK"}) EXPECT_TRUE(reader->isTag(QLatin1String(tag)).toBool()) << tag;
    EXPECT_FALSE(reader->isTag(QStringLiteral("oldPOSPK")).toBool());
}

// Settings and switches against the rows they change.
struct ProductCase {
    const char* what;
    std::map<std::string, QVariant> settings; // profile, or "oApp." for the application
    // Set as lAllProducts, lIncludeOldPOSPK and lAllowBlankUPCs on the reader itself, after init
    // and before the query.
    bool allProducts, includeOld, allowBlank;
    const char* sku;                          // empty: the row must be missing
    // A value of "-" means that the column must not be in the row at all.
    std::map<std::string, std::string> expect; // column -> value (dates as days)
    const char* missingSku = nullptr;
};

TEST_F(CelerantReaders, SettingsAndSwitchesChooseSalesKeysSkusUpcsAndNames)
{
    const std::string farEnd = nextYear("09-01");
    // The check digit case by hand: in 12345678901 the digits at odd places add up to 26, times 3
    // is 78, plus 20 for the even places is 98, and 2 more reach 100, so the UPC is 123456789012.
    // The old key is 23 blanks and then "OLD-552" padded to 15, again 38 characters.
    const ProductCase cases[] = {
        {"setting on: the sale overrides a store price", {}, false, false, false, "PANT200-600",
         {{"SALEPRICE", "15"}, {"SALEENDDATE", farEnd}, {"BASEPRICE", "29.99"}, {"NAME", "Trail pant"},
          {"ATTRIBUTETEXT1", "Long"}, {"DONOTHIDEZEROQTY", "true"}, {"ISFFLSHIPONLY", "true"}, {"LENGTH", "0"},
          {"COST", "0"}}},
        {"setting off with store price 29.99: no sale", {{"lTermSaleOverridesWebPrice", false}}, false, false, false,
         "PANT200-600", {{"SALEPRICE", "0"}, {"SALESTARTDATE", ""}, {"SALEENDDATE", ""}}},
        {"setting off with store price 0: the sale applies", {{"lTermSaleOverridesWebPrice", false}}, false, false,
         false, "PANT200-601", {{"SALEPRICE", "15"}, {"BASEPRICE", "25"}, {"ATTRIBUTETEXT1", "M"}}},
        {"a sale for attr1 entry 7 applies to that SKU", {}, false, false, false, "HAT300-700",
         {{"SALEPRICE", "5"}, {"ATTRIBUTETEXT1", "Blue"}, {"ATTRIBUTETEXT2", "M"}, {"ATTRIBUTETEXT3", "Long"}}},
        {"and not to another entry, which gets the sale for all", {}, false, false, false, "HAT300-701",
         {{"SALEPRICE", "6"}, {"ATTRIBUTETEXT1", "Green"}, {"ATTRIBUTETEXT2", ""}}},
        {"no sale at all: 0 and empty dates", {}, true, false, false, "OFF900-900",
         {{"SALEPRICE", "0"}, {"SALESTARTDATE", ""}, {"SALEENDDATE", ""}}},
        {"11-digit SKU without UPC gets its check digit; ABC without UPC is dropped", {{"cSKU", "Prime Lookup"}}, false,
         false, false, "12345678901", {{"UPC", "123456789012"}}, "ABC"},
        {"the prime lookup as UPC", {{"cSKU", "Prime Lookup"}, {"cUPCMap", "Prime Lookup"}}, false, false, false, "ABC",
         {{"UPC", "ABC"}}},
        {"FBA-JKT stays with an empty UPC", {{"cSKU", "Prime Lookup"}}, false, false, false, "FBA-JKT", {{"UPC", ""}},
         "ABC"},
        {"blank UPCs allowed: ABC stays, nothing repaired", {{"cSKU", "Prime Lookup"}}, false, false, true, "ABC",
         {{"UPC", ""}}},
        {"blank UPCs allowed: the 11 digits stay as read", {{"cSKU", "Prime Lookup"}}, false, false, true,
         "12345678901", {{"UPC", ""}}},
        {"SKU from the UPC rule", {{"cSKU", "UPC"}}, false, false, false, "012345678905", {{"UPC", "012345678905"}}},
        {"proper case for a name in capitals", {{"oApp.lAutoProperCaseProductName", true}}, false, false, false,
         "JKT100-552", {{"NAME", "Red Rain Jacket"}, {"BACKOFFICENAME", "RED RAIN JACKET"}}},
        {"a mixed-case name stays", {{"oApp.lAutoProperCaseProductName", true}}, false, false, false, "HAT300-700",
         {{"NAME", "Red RAIN jacket"}, {"DESCRIPTION", "Keeps the rain out"}}},
        {"old keys on request", {}, false, true, false, "JKT100-552",
         {{"OLDPOSPK", std::string(38 - 15, ' ') + "OLD-552        "}}},
        {"retail price off", {{"lSyncRetailPrice", false}}, false, false, false, "JKT100-552", {{"RETAILPRICE", "-"}}},
        {"another inventory store", {{"nInventoryStoreID", 2.0}}, false, false, false, "JKT100-552",
         {{"QUANTITY", "200"}, {"BASEPRICE", "1"}}},
    };
    for (const ProductCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The part after the dot is the property name. Without a dot, rfind gives npos, and npos +
        // 1 wraps to 0, so the whole name is used and goes to the profile.
        for (const auto& [name, value] : c.settings)
            (name.rfind("oApp.", 0) == 0 ? app : profile).setProperty(name.substr(name.rfind('.') + 1).c_str(), value);
        auto reader = make<wxProductCursorAdapter>();
        ASSERT_TRUE(reader);
        reader->setProperty("lAllProducts", c.allProducts);
        reader->setProperty("lIncludeOldPOSPK", c.includeOld);
        reader->setProperty("lAllowBlankUPCs", c.allowBlank);
        Rows rows = products(*reader);
        ASSERT_TRUE(rows.count(c.sku)) << c.sku;
        for (const auto& [column, value] : c.expect) {
            const auto& row = rows[c.sku];
            if (value == "-") {
                EXPECT_FALSE(row.count(column)) << column;
                continue;
            }
            ASSERT_TRUE(row.count(column)) << column;
            const bk::Value& v = row.at(column);
            // Brings each kind of value to the text form of the table: dates as days, logicals as
            // true or false, and integers and decimals alike through double. Other text loses its
            // trailing blanks, except OLDPOSPK, whose padding is under test.
            std::string got = v.isDateTime() ? day(v) : v.isLogical() ? (v.toBool() ? "true" : "false")
                                                     : v.isNumeric() || v.kind() == bk::Value::Kind::Integer
                                                         ? bk::Value(v.toDouble()).toString()
                                                         : column == "OLDPOSPK" ? v.toString() : rtrim(v.toString());
            EXPECT_EQ(got, value) << column;
        }
        if (c.missingSku) EXPECT_FALSE(rows.count(c.missingSku)) << c.missingSku << " is dropped";
        if (c.includeOld) EXPECT_TRUE(reader->isTag(QStringLiteral("oldPOSPK")).toBool());
        // An invalid QVariant removes a dynamic property, so the next case starts without this
        // setting.
        for (const auto& [name, value] : c.settings)
            (name.rfind("oApp.", 0) == 0 ? app : profile).setProperty(name.substr(name.rfind('.') + 1).c_str(), QVariant());
        // Needed after the removal above: the last case takes nInventoryStoreID away, and reach
        // puts back 1 with the other connection settings.
        CelerantDatabase::reach(profile);
    }
}

TEST_F(CelerantReaders, APasswordHoldingASemicolonConnectsAndAddsNoKeyword)
{
    // Unbraced, the text after ";" would name another database, which has no
    // Celerant tables.
    profile.setProperty("cSQLPassword", QStringLiteral("pa;Database=postgres"));
    auto reader = make<wxProductCursorAdapter>();
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->buildConnectionString().contains(QLatin1String("Pwd={pa;Database=postgres};")));
    // A positive row count shows that the connection reached the celerant database and its tables.
    EXPECT_GT(reader->query(), 0) << reader->cErrorText().toStdString();
    // Kept alive every five minutes; the fields are the cursor's.
    ASSERT_TRUE(reader->keepAlive());
    EXPECT_EQ(reader->keepAlive()->interval(), 300000);
    EXPECT_TRUE(reader->keepAlive()->isActive());
    EXPECT_TRUE(reader->getFieldList().startsWith(QLatin1String("POSPK,STYLE_ID,ISWEB"), Qt::CaseInsensitive))
        << reader->getFieldList().toStdString();
}

TEST_F(CelerantReaders, AMissingDriverIsReportedAndNoReaderIsMade)
{
    profile.setProperty("cSQLDriver", QStringLiteral("No Such Driver 9"));
    // Made by hand because make() expects init to succeed.
    ReaderPtr<wxProductCursorAdapter> reader(new wxProductCursorAdapter);
    EXPECT_FALSE(reader->init());
    EXPECT_TRUE(reader->cErrorText().contains(QLatin1String("No Such Driver 9"))) << reader->cErrorText().toStdString();
    EXPECT_FALSE(reader->serverBackend());
}

TEST_F(CelerantReaders, ReceiptsAreWebReceiptsAndOurNumIsABoundValue)
{
    // Four of the five numbers begin with W and count as web receipts; '1001' does not, and is not
    // found even when asked for by its exact number. W2002 occurs in two stores, so it must give
    // two rows.
    database.exec("insert into dbo.tb_Receipt (receipt_Num, store_id, our_num, total) values "
                  "(1, 2, 'W1001', 10), (2, 3, 'W2002', 20), (3, 4, 'W2002', 20), (4, 1, '1001', 5), (5, 1, 'W3003', 7)");
    // Links store 2 and receipt 1 to store receipt 5001, and so on. Receipt 5 (W3003) gets no row
    // here, to test a web receipt without a store receipt.
    database.exec("insert into dbo.tb_Store_Receipts values (2, 1, 5001), (3, 2, 6002), (4, 3, 6003)");
    struct Case {
        const char* ourNum;
        int rows;
        // Null skips the check, and an empty string means that the row must be flagged as having
        // no store receipt.
        const char* storeReceipt;
    } cases[] = {{"", 4, nullptr}, {"W1001", 1, "5001"}, {"W2002", 2, nullptr}, {"W3003", 1, ""},
                 {"1001", 0, nullptr}, {"W1001' or '1'='1", 0, nullptr}, {"W'; delete from dbo.tb_Receipt; --", 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ourNum);
        auto reader = make<wxReceiptCursorAdapter>();
        ASSERT_TRUE(reader);
        reader->setProperty("cOurNum", QString::fromLatin1(c.ourNum));
        ASSERT_EQ(reader->query(), c.rows) << reader->cErrorText().toStdString();
        if (c.storeReceipt) {
            const bk::CursorPtr rows = reader->cursor();
            const bk::Value v = rows->value(1, rows->fieldIndex("store_receipt_num"));
            // The flag is read first, so that a missing store receipt compares as "" whatever
            // number the other column holds.
            const bool missing = rows->value(1, rows->fieldIndex("no_store_receipt")).toDouble() != 0;
            EXPECT_EQ(missing ? std::string() : bk::Value(v.toDouble()).toString(), c.storeReceipt);
        }
    }
    // Reads again without setting cOurNum, after the case whose text holds a delete statement; a
    // count of 4 shows that this text was matched as a value and not run.
    auto all = make<wxReceiptCursorAdapter>();
    EXPECT_EQ(all->query(), 4) << "nothing was changed";
    EXPECT_TRUE(all->isTag(QStringLiteral("our_num")).toBool());
}
