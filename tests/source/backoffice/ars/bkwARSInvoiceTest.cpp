/*
 * Runs XML invoices through the ARS writer and checks the orders document it builds, the saved
 * copy, the outcome kept for the invoices and the rows in the container. Invoices are assembled as
 * text: generic() gives a full order, and with() changes single fields. The fixture supplies the
 * settings and item codes, and synced() makes a fresh writer for a batch. Some tests swap the
 * import step through setImportMaker, which TearDown undoes. The last two need no writer: they
 * check the outside command and the parsing of amounts.
 */
#include "ArsSalesOrderImport.h"
#include "ArsTestSupport.h"
#include "bkwARSInvoice.h"

#include <QDate>
#include <QFile>

#include <sstream>

using namespace arstest;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// One Invoice element: the header fields given, then the lines (SKU, quantity, price, total).
struct Line {
    // Kept as text so that a test decides the exact digits the writer has to parse.
    std::string sku, quantity, price, total;
};
// Values are inserted without escaping, so they must not contain markup characters such as & or <.
std::string invoice(const Fields& fields, const std::vector<Line>& lines)
{
    std::string x = "<Invoice>";
    for (const auto& [name, value] : fields) {
        // A name with a slash becomes a child in a parent element: "Customer/repCode" with "C5"
        // gives <Customer><repCode>C5</repCode></Customer>. Such a field opens a parent of its
        // own, so several Customer fields give several Customer elements. One level is supported,
        // as the name is split at the first slash.
        const auto slash = name.find('/');
        if (slash == std::string::npos)
            x += "<" + name + ">" + value + "</" + name + ">";
        else
            x += "<" + name.substr(0, slash) + "><" + name.substr(slash + 1) + ">" + value + "</" +
                 name.substr(slash + 1) + "></" + name.substr(0, slash) + ">";
    }
    // Written even without lines, which is how the tests make an invoice that has no items.
    x += "<Details>";
    for (const Line& l : lines)
        x += "<InvoiceDetail><SKU>" + l.sku + "</SKU><Quantity>" + l.quantity + "</Quantity><Price>" + l.price +
             "</Price><Total>" + l.total + "</Total></InvoiceDetail>";
    return x + "</Details></Invoice>";
}

// The total fits goods worth 50.00: 50.00 + 5.00 shipping + 1.50 tax - 2.00 credit = 54.50. Tests
// with other lines leave it unmatched, which matters once lCheckOrderTotals is set. There is no
// customer number, so the order counts as one from a generic customer.
Fields generic(const std::string& number)
{
    return {{"InvoiceNumber", number},
            {"EnterDate", "2026-12-20T08:45:00"},
            {"PaymentMethod", "Visa"},
            {"CreditCard", "American Express Gold"},
            {"Recipient", "Mary Ann Smith"},
            {"isFFLOrder", "N"},
            {"ShipMethodDescription", "UPS Ground"},
            {"Notes", "Leave at door"},
            {"merchantNotes", "Gift"},
            {"Email", "mary@example.com"},
            {"FirstName", "Mary"},
            {"LastName", "Smith"},
            {"BillToStreet", "12 Elm St"},
            {"BillToStreet2", ""},
            {"BillToCity", "Bend"},
            {"BillToState", "OR"},
            {"BillToPostalCode", "97701"},
            {"BillToCountry/Name", "United States"},
            {"BillToPhone", "(541) 555-0101"},
            {"ShipToStreet", "9 Oak Ave"},
            {"ShipToStreet2", "Unit 2"},
            {"ShipToCity", "Salem"},
            {"ShipToState", "OR"},
            {"ShipToPostalCode", "97301"},
            {"ShipToCountry/Name", "United States"},
            {"ShipToPhone", "541.555.0199"},
            {"Shipping", "5.00"},
            {"Tax", "1.50"},
            {"Credit", "2.00"},
            {"Total", "54.50"},
            {"Customer/CreditCardNumber", "4111 1111 1111 1234"},
            {"Customer/CreditCardExpiration", "12/29"}};
}

// Takes the list by value, so the caller's copy stays as it was. A changed field keeps its place
// and a new one goes to the end. Names are compared whole, including the parent, as in
// "Customer/repCode".
Fields with(Fields f, const Fields& changes)
{
    for (const auto& [name, value] : changes) {
        bool found = false;
        for (auto& [n, v] : f)
            if (n == name) v = value, found = true;
        if (!found) f.emplace_back(name, value);
    }
    return f;
}

class ArsOrders : public ArsTest {
protected:
    void SetUp() override
    {
        ArsTest::SetUp();
        // The base SetUp has already made this folder for the profile, so it exists before the
        // writer saves.
        xmlPath = dir.path() + QStringLiteral("/xml");
        app.setProperty("cXMLPath", xmlPath);
        app.setProperty("cHomeState", QStringLiteral("OR"));
        app.setProperty("cCreditItem", QStringLiteral("WEBCREDIT"));
        backOffice.setProperty("cClerk", QStringLiteral("WEB"));
        // The last code has 15 characters. BatchOutcomesPerOrder orders longsku-12345678, one
        // character longer and in lower case, and expects it to be accepted as this item.
        for (const char* code : {"KNIFE-8", "SHIPPING", "LONGSKU-1234567"}) insert("ITEMCODE", {{"itemcode", text(code)}});
    }
    void TearDown() override
    {
        // The maker outlives the test, and a test's lambda may refer to its local variables, so it
        // must not stay set for the next test.
        bk::ars::setImportMaker({});
        ArsTest::TearDown();
    }
    // Null when the writer refuses to be made, which one test relies on.
    bk::ars::bkwInvoice* writer() { return make<bk::ars::bkwInvoice>("bkwDataARS.bkwInvoice"); }
    // The writer after a sync of the invoices; the answer of sync in ok.
    bk::ars::bkwInvoice* synced(const std::vector<std::string>& invoices, bool* ok = nullptr)
    {
        // A new writer for each call, so the results of an earlier batch stay readable until
        // TearDown. When no writer can be made, ok keeps the value it had.
        bk::ars::bkwInvoice* w = writer();
        EXPECT_TRUE(w);
        if (!w) return nullptr;
        std::string doc = "<Invoices>";
        for (const std::string& i : invoices) doc += i;
        const bool answer = w->sync(QString::fromStdString(doc + "</Invoices>"));
        if (ok) *ok = answer;
        return w;
    }
    QString saved() const
    {
        // A missing file gives an empty string, which tests take as proof that nothing was saved.
        QFile f(xmlPath + QStringLiteral("/ARSInvoices.xml"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static std::string attr(const pugi::xml_node& n, const char* name) { return n.attribute(name).as_string(); }
    static std::vector<std::string> attributeNames(const pugi::xml_node& n)
    {
        std::vector<std::string> out;
        for (pugi::xml_attribute a : n.attributes()) out.emplace_back(a.name());
        return out;
    }

    QString xmlPath;
};

TEST_F(ArsOrders, TheSavedDocumentMatchesTheGoldenFileAndTheContainerHoldsTheOrders)
{
    app.setProperty("cWebApp", QStringLiteral("BigCommerce"));
    webApp.setProperty("lUseAutoTax", true);
    // The store's tax goes out as an order line with this item code.
    insert("ITEMCODE", {{"itemcode", text("BCAutoTax")}});
    // Its total fits its own line: 20.00 + 5.00 shipping + 1.50 tax, without credit, is 26.50.
    const std::string specific =
        invoice(with(generic("1235"), {{"Customer/customerNumber", "AR40"}, {"Customer/repCode", ""},
                                       {"Customer/mailNumber", "M-8"}, {"PaymentMethod", "PayPal Express"},
                                       {"Credit", "0"}, {"Total", "26.50"}}),
                {{"KNIFE-8", "1", "20.00", "20.00"}});
    bool ok = false;
    bk::ars::bkwInvoice* w = synced({invoice(generic("1234"), {{"knife-8", "2", "25.00", "50.00"}}), specific}, &ok);
    ASSERT_TRUE(w);
    EXPECT_TRUE(ok) << w->cErrorText().toStdString();
    EXPECT_EQ(w->nProcessed(), 2);

    QFile golden(QStringLiteral(WEXMORA_FIXTURES_DIR) + QStringLiteral("/ars/ARSInvoices.xml"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QString expected = QString::fromUtf8(golden.readAll());
    // Formatted by the builder's own textOf, so the date in the golden file follows the builder's
    // format.
    const std::string today = bkXMLBuilder::textOf(bk::Value(bk::Date::fromYmd(
        QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day())));
    expected.replace(QStringLiteral("{today}"), QString::fromStdString(today));
    EXPECT_EQ(saved().toStdString(), expected.toStdString());

    // ARS holds both orders with their lines; a second run adds none.
    EXPECT_EQ(count("select count(*) from SOCTLG"), 2);
    EXPECT_EQ(count("select count(*) from SALEHDR"), 2);
    // Order 1234 gives four lines: item, shipping, tax and credit. Order 1235 has no credit and
    // gives three.
    EXPECT_EQ(count("select count(*) from SODTL"), 7);
    bk::ars::bkwInvoice* again =
        synced({invoice(generic("1234"), {{"knife-8", "2", "25.00", "50.00"}}), specific}, &ok);
    ASSERT_TRUE(again);
    EXPECT_TRUE(ok);
    // Orders that ARS already holds count as processed and successful. The empty markup is what
    // shows that nothing was sent for them.
    EXPECT_EQ(again->nProcessed(), 2);
    EXPECT_EQ(again->aProcessed(1, cnInvoiceSuccess), QVariant(true));
    EXPECT_TRUE(again->aProcessed(1, cnInvoiceMarkup).toString().isEmpty());
    EXPECT_EQ(count("select count(*) from SOCTLG"), 2);
    EXPECT_EQ(count("select count(*) from SODTL"), 7);
    EXPECT_TRUE(saved().contains(QStringLiteral("<orders />")));
}

// The cases pin down how values are derived. "Mary Ann Smith" is split at the last blank into
// sfname and sname, unless the order is an FFL one. Shipping to the home state OR gives the
// account WEBTAX and to WA gives WEBNOTAX, while an empty home state gives WEBTAX again. A
// customer number replaces that account and drops the name, address and email attributes.
TEST_F(ArsOrders, HeaderAttributesFollowTheOrderAndTheSettings)
{
    // An empty attribute and a missing one are different results: without phones, mailno must be
    // present and empty, while phone and sphone must not exist.
    const struct {
        const char* title;
        Fields changes;
        std::vector<std::pair<const char*, QVariant>> settings; // "app."/"bo." + name
        std::map<std::string, std::string> present;              // attribute -> value
        std::vector<std::string> absent;
    } cases[] = {
        {"three words, not FFL", {}, {}, {{"sfname", "Mary Ann"}, {"sname", "Smith"}, {"arno", "WEBTAX"}}, {}},
        {"three words, FFL", {{"isFFLOrder", "Y"}}, {}, {{"sname", "Mary Ann Smith"}}, {"sfname"}},
        {"bad FFL data", {{"isFFLOrder", "Y"}, {"Recipient", "Bad FFL data 7"}}, {},
         {{"sname", "Bad FFL data 7 (see UDF notes)"}}, {}},
        {"another state", {{"ShipToState", "WA"}}, {}, {{"arno", "WEBNOTAX"}}, {}},
        {"empty home state", {{"ShipToState", "WA"}}, {{"app.cHomeState", QString()}}, {{"arno", "WEBTAX"}}, {}},
        {"PayPal in any case", {{"PaymentMethod", "paypal Express"}}, {}, {{"terms", "PAYPAL EXPRESS"}}, {}},
        {"other payment", {}, {}, {{"terms", "Web Payment"}, {"ccno", "XXXXXXXXXXXX1234"}, {"cctype", "AMEX"}},
         {"ccexpdate", "avsaddress", "avszip"}},
        {"card terms", {}, {{"bo.cTerms", QStringLiteral("CREDIT CARD")}},
         {{"ccno", "4111111111111234"}, {"ccexpdate", "12/29"}, {"avsaddress", "12 Elm St"}, {"avszip", "97701"}}, {}},
        {"no card number", {{"Customer/CreditCardNumber", ""}}, {}, {}, {"ccno"}},
        {"header shipping on, zero", {{"Shipping", "0"}}, {{"bo.lUseHeaderShipping", true}}, {{"freight", "0"}}, {}},
        {"header shipping off, zero", {{"Shipping", "0"}}, {}, {}, {"freight"}},
        {"phones", {}, {}, {{"phone", "541-555-0101"}, {"sphone", "541-555-0199"}, {"mailno", "5415550199"}}, {}},
        {"no phones", {{"BillToPhone", ""}, {"ShipToPhone", ""}}, {}, {{"mailno", ""}}, {"phone", "sphone"}},
        {"known customer", {{"Customer/customerNumber", "AR40"}, {"Customer/repCode", "C5"}, {"Customer/mailNumber", "M-8"}},
         {}, {{"arno", "AR40"}, {"clerkno", "C5"}, {"mailno", "M-8"}}, {"shipdate", "email", "sname", "saddr1", "phone"}},
        {"known customer, no clerk", {{"Customer/customerNumber", "AR40"}}, {}, {{"clerkno", "WEB"}}, {}},
        {"notes without order notes", {{"Notes", ""}}, {}, {{"notes", "Gift"}}, {}},
        {"notes", {}, {}, {{"notes", "Leave at door\r\n\r\nGift"}, {"orderno", "W7"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The setting objects outlive a case, so what an earlier case may have changed is put back
        // first. An invalid QVariant removes the dynamic property cTerms instead of leaving it
        // empty.
        app.setProperty("cHomeState", QStringLiteral("OR"));
        backOffice.setProperty("cTerms", QVariant());
        backOffice.setProperty("lUseHeaderShipping", false);
        for (const auto& [name, value] : c.settings) {
            // The prefix chooses the object and the rest names the property: "app.cHomeState" sets
            // cHomeState on app, and "bo.cTerms" sets cTerms on backOffice.
            const std::string n(name);
            (n.rfind("app.", 0) == 0 ? app : backOffice).setProperty(n.substr(n.find('.') + 1).c_str(), value);
        }
        bk::ars::bkwInvoice* w = synced({invoice(with(generic("7"), c.changes), {{"KNIFE-8", "1", "5", "5"}})});
        ASSERT_TRUE(w);
        const pugi::xml_node order = w->document().child("orders").child("order");
        ASSERT_TRUE(order);
        for (const auto& [name, value] : c.present) EXPECT_EQ(attr(order, name.c_str()), value) << name;
        for (const std::string& name : c.absent) EXPECT_FALSE(order.attribute(name.c_str())) << name;
        // True for the two cases whose first change is Shipping. Both set it to 0, so no SHIPPING
        // line may appear, whether header shipping is on or off. The check for an empty list
        // protects the index.
        const bool shippingLine = !c.changes.empty() && c.changes[0].first == "Shipping";
        bool hasShipping = false;
        for (pugi::xml_node item : order.child("items").children("item"))
            hasShipping = hasShipping || attr(item, "itemcode") == "SHIPPING";
        if (shippingLine) EXPECT_FALSE(hasShipping);
        // Remove what this order wrote, so the next case is a new order again.
        db().execScript("delete from SOCTLG; delete from SALEHDR; delete from SODTL");
    }
}

// One batch with four outcomes: already in ARS, accepted, unknown SKU and no lines. Refused orders
// do not fail the batch, so sync still answers true and the reasons are read for each order,
// counting from 1.
TEST_F(ArsOrders, BatchOutcomesPerOrder)
{
    // Already there: W1234. Not the same order: W12355, the prefix, 1235 and one digit more.
    insert("SOCTLG", {{"id_SOCtlg", num(1)}, {"orderno", text("W1234")}});
    insert("SALEHDR", {{"orderno", text("W12355")}});
    bool ok = false;
    bk::ars::bkwInvoice* w =
        synced({invoice(generic("1234"), {{"KNIFE-8", "1", "5", "5"}}),
                invoice(generic("1235"), {{"longsku-12345678", "1", "5", "5"}}),
                invoice(generic("1236"), {{"KNIFE-8", "1", "5", "5"}, {"NOPE-1", "1", "5", "5"}}),
                invoice(generic("1237"), {})},
               &ok);
    ASSERT_TRUE(w);
    EXPECT_TRUE(ok);
    ASSERT_EQ(w->aProcessed().size(), 4u);
    EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(true));
    EXPECT_TRUE(w->aProcessed(1, cnInvoiceMarkup).toString().isEmpty());
    EXPECT_EQ(w->aProcessed(2, cnInvoiceSuccess), QVariant(true));
    // The markup handed back hides the card number except for its last four digits.
    EXPECT_FALSE(w->aProcessed(2, cnInvoiceMarkup).toString().contains(QLatin1String("4111111111111234")));
    EXPECT_TRUE(w->aProcessed(2, cnInvoiceMarkup).toString().contains(QLatin1String("XXXXXXXXXXXX1234")));
    // One unknown SKU refuses the whole order, although its other line is valid.
    EXPECT_EQ(w->aProcessed(3, cnInvoiceSuccess), QVariant(false));
    EXPECT_TRUE(w->aProcessed(3, cnInvoiceErrorMsg).toString().endsWith(
        QStringLiteral(": SKU NOPE-1 not present in ARS item table.")));
    EXPECT_EQ(w->aProcessed(4, cnInvoiceSuccess), QVariant(false));
    EXPECT_TRUE(w->aProcessed(4, cnInvoiceErrorMsg).toString().endsWith(
        QStringLiteral(": Invoice has no line items. Unable to sync to ARS.")));
    // The first two orders: the one already present counts as well as the new one.
    EXPECT_EQ(w->nProcessed(), 2);
    // Only 1235 went in, its long SKU written whole.
    const pugi::xml_node orders = w->document().child("orders");
    ASSERT_EQ(std::distance(orders.children("order").begin(), orders.children("order").end()), 1);
    EXPECT_EQ(attr(orders.child("order"), "orderno"), "W1235");
    EXPECT_EQ(attr(orders.child("order").child("items").child("item"), "itemcode"), "longsku-12345678");
    EXPECT_EQ(count("select count(*) from SOCTLG where orderno = 'W1235'"), 1);
}

// With both orders refused, the batch still succeeds but must stop before the import.
TEST_F(ArsOrders, NothingProcessedRunsNoImport)
{
    bool ok = false;
    bool imported = false;
    // The flag is set when the maker is called, so it would show even an import that was made and
    // then not run.
    bk::ars::setImportMaker([&](const QString&) {
        imported = true;
        return std::make_unique<bk::ars::ArsContainerImport>(QString());
    });
    bk::ars::bkwInvoice* w = synced({invoice(generic("1"), {{"NOPE", "1", "5", "5"}}), invoice(generic("2"), {})}, &ok);
    ASSERT_TRUE(w);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(imported);
    // Differs from a batch whose orders are all in ARS already, which does save a document with an
    // empty orders element.
    EXPECT_TRUE(saved().isEmpty());
    EXPECT_EQ(w->aProcessed().size(), 2u);
}

// Refuses any document and sets no error text of its own.
class RefusingImport : public bk::ars::ArsSalesOrderImport {
public:
    bool processXml(const pugi::xml_document&) override { return false; }
};

TEST_F(ArsOrders, ARefusedImportFailsTheBatchWithItsText)
{
    bk::ars::setImportMaker([](const QString&) { return std::make_unique<RefusingImport>(); });
    // Starts as true, so the false expected below must come from sync.
    bool ok = true;
    bk::ars::bkwInvoice* w = synced({invoice(generic("1"), {{"KNIFE-8", "1", "5", "5"}})}, &ok);
    ASSERT_TRUE(w);
    EXPECT_FALSE(ok);
    EXPECT_EQ(w->cErrorText(), QStringLiteral("ARS sales-order import failed."));
    EXPECT_FALSE(saved().isEmpty()) << "the document is saved before the import";
}

// The tax item is checked when the writer is made, so the factory answers null. An empty cTaxItem
// is not the same as one left unset: the golden-file test never sets it and does get a writer.
TEST_F(ArsOrders, TheWriterIsRefusedWhileNoItemCanCarryTheStoresTax)
{
    app.setProperty("cWebApp", QStringLiteral("BigCommerce"));
    webApp.setProperty("lUseAutoTax", true);
    backOffice.setProperty("cTaxItem", QString());
    EXPECT_EQ(writer(), nullptr);
    EXPECT_TRUE(arsServices.posted.contains(QStringLiteral("AutoTax item for ARS/V6 is not configured. Unable to sync orders.")));
    // Turning the automatic tax off is enough, even though cTaxItem is still empty.
    webApp.setProperty("lUseAutoTax", false);
    EXPECT_NE(writer(), nullptr);
}

// The first order claims 100.00 but its line adds up to 99.99, so one cent decides. The second
// agrees at 2 x 25 = 50.00. The tax of 1.50 from generic() is in neither total, as no tax line is
// written while lUseAutoTax is unset.
TEST_F(ArsOrders, AnOrderWhoseTotalDiffersIsTakenOutOfArs)
{
    backOffice.setProperty("lCheckOrderTotals", true);
    bool ok = false;
    bk::ars::bkwInvoice* w = synced(
        {invoice(with(generic("1234"), {{"Shipping", "0"}, {"Credit", "0"}, {"Total", "100.00"}}), {{"KNIFE-8", "1", "99.99", "99.99"}}),
         invoice(with(generic("1240"), {{"Shipping", "0"}, {"Credit", "0"}, {"Total", "50.00"}}), {{"KNIFE-8", "2", "25", "50.00"}})},
        &ok);
    ASSERT_TRUE(w);
    EXPECT_TRUE(ok);
    // The order was imported before the totals were compared, so it ends as a failure with a
    // warning, and its rows have to be deleted again.
    EXPECT_EQ(w->aProcessed(1, cnInvoiceSuccess), QVariant(false));
    EXPECT_EQ(w->aProcessed(1, cnInvoiceWarning), QVariant(true));
    EXPECT_EQ(w->aProcessed(1, cnInvoiceErrorMsg).toString(),
              QStringLiteral("Failed order total verification:\r\n  Wexmora total: 100.0000\r\n  V6 total: 99.9900"));
    EXPECT_EQ(w->aProcessed(2, cnInvoiceSuccess), QVariant(true));
    EXPECT_EQ(w->nProcessed(), 1);
    EXPECT_EQ(arsServices.sysLog,
              QStringList{QStringLiteral("Deleted incomplete ARS SO W1234: WXTotal = 100.0000; V6Total = 99.9900")});
    EXPECT_EQ(count("select count(*) from SOCTLG where orderno = 'W1234'"), 0);
    // The refused order was the first one written, so its lines carry the id 1.
    EXPECT_EQ(count("select count(*) from SODTL where id_soCtlg = 1"), 0);
    EXPECT_EQ(count("select count(*) from SOCTLG where orderno = 'W1240'"), 1);
    // What remains is the single line of order 1240.
    EXPECT_EQ(count("select count(*) from SODTL"), 1);
}

TEST_F(ArsOrders, APlugInMayNameTheCustomerAndSendTheTaxAsZero)
{
    app.setProperty("cWebApp", QStringLiteral("BigCommerce"));
    webApp.setProperty("lUseAutoTax", true);
    // The callback can be called for other plug-in points too, so it acts on the header step
    // alone. It answers through properties of the caller, because runPlugin returns nothing
    // useful.
    arsServices.onPlugin = [](const QString& identity, QObject* caller) {
        if (identity != QLatin1String("bkwDataARS.bkwInvoice.fillInvoiceHeader") || !caller) return;
        caller->setProperty("cARNo", QStringLiteral("PLUG-7"));
        caller->setProperty("lNoTax", true);
    };
    bk::ars::bkwInvoice* w = synced({invoice(generic("7"), {{"KNIFE-8", "1", "5", "5"}})});
    ASSERT_TRUE(w);
    const pugi::xml_node order = w->document().child("orders").child("order");
    EXPECT_EQ(attr(order, "arno"), "PLUG-7");
    EXPECT_TRUE(order.attribute("email")) << "a customer named by a plug-in is still a generic one";
    // Collected by item code, so the check does not depend on the order of the lines.
    std::map<std::string, std::string> netsales;
    for (pugi::xml_node item : order.child("items").children("item"))
        netsales[attr(item, "itemcode")] = attr(item, "netsale");
    // A missing tax line would read as an empty string here, so "0" also proves that the line was
    // written.
    EXPECT_EQ(netsales["BCAutoTax"], "0");
}

// Exit status 0 is what counts as success. grep -q gives 0 when it finds the order number, so the
// first case also proves that the document reached the command as a file. After sh -c, the
// argument that follows the script becomes $0.
TEST_F(ArsOrders, AnOutsideCommandImportsByItsExitCode)
{
    pugi::xml_document doc;
    doc.append_child("orders").append_child("order").append_attribute("orderno").set_value("W1");
    const struct {
        const char* script;
        bool ok;
    } cases[] = {
        {"grep -q 'orderno=\"W1\"' \"$0\"", true}, // the document's file is the last argument
        {"exit 3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        bk::ars::ArsCommandImport command(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)});
        EXPECT_EQ(command.processXml(doc), c.ok) << command.errorText().toStdString();
    }
}

// Amounts are whole ten-thousandths, so "99.99" is 999900. Further digits are rounded, not cut:
// "0.00005" gives 1 and "12.34567" gives 123457. A leading blank is accepted, and text that is
// empty or not a number gives 0.
TEST(ArsAmounts, TextAmountsAreExactToFourDecimals)
{
    const struct {
        const char* text;
        int64_t units;
    } cases[] = {{"100.00", 1000000}, {"99.99", 999900}, {"-2.5", -25000}, {" 7", 70000}, {"0.00005", 1},
                 {"abc", 0},          {"", 0},           {"12.34567", 123457}};
    for (const auto& c : cases) EXPECT_EQ(bk::ars::amount(c.text).units, c.units) << c.text;
}

} // namespace
