// Whole runs of the back-office engine with the real readers and order
// writers of each back office, against our stand-ins for those back offices:
// the pull fills the catalogue, and the orders step writes every unsynced web
// order once, so that a second run sends nothing.

#include "../../backoffice/QbPosTestSupport.h"
#include "ProductPullTestSupport.h"

#include "BigCommerceFake.h"
#include "FakeControl.h"
#include "FakeServer.h"
#include "QbPosSim.h"
#include "QbPosSimCompany.h"
#include "bkQBPOSMasterObject.h"
#include "bkwKeystrokeInvoice.h"
#include "bkwQBPOSCategoryCursorAdapter.h"
#include "bkwQBPOSCustomerCursorAdapter.h"
#include "bkwQBPOSInvoice.h"
#include "bkwQBPOSOEMCursorAdapter.h"
#include "bkwQBPOSProductCursorAdapter.h"
#include "bkwQBPOSSubCategoryCursorAdapter.h"
#include "ksProduct.h"
#include "ksSalesOrder.h"
#include "registerDataClasses.h"
#include "registerQbPosClasses.h"
#include "registerWebApiClasses.h"
#include "textutils.h"
#include "wxQBOInvoice.h"
#include "wxQBOItem.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

using namespace pulltest;

namespace {

// The engine's keys that the class lookup answers per back office; each
// test registers its own and leaves none behind for the next.
const char* const kBackOfficeKeys[] = {"boappCategory", "boappSubCategory", "boappOEM", "boappCustomer",
                                       "boappProduct",  "boappSalesRep",    "boappInvoice"};

// The catalogue and engine of the product pull, with web orders written as
// the store's order sync writes them.
class BackOfficeRun : public ProductPull {
protected:
    void TearDown() override
    {
        engine.reset();
        for (const char* key : kBackOfficeKeys)
            bkObjectFactory::registerClass(QLatin1String(key), [](const QVariantList&) -> QObject* { return nullptr; });
        ProductPull::TearDown();
    }

    // An unsynced web order of one customer; fields override the defaults.
    void order(int64_t pk, int64_t number, const std::map<std::string, bk::Value>& fields = {})
    {
        std::map<std::string, bk::Value> row{
            {"pk", bk::Value(pk)},
            {"invoiceNumber", bk::Value(number)},
            {"enterDate", bk::Value(at(1))},
            {"status", bk::Value(std::string("Awaiting Fulfillment"))},
            {"synced", bk::Value(false)},
            {"syncError", bk::Value(false)},
            {"merchantNotes", bk::Value(std::string())},
            {"email", bk::Value(std::string("pat@example.com"))},
            {"firstName", bk::Value(std::string("Pat"))},
            {"lastName", bk::Value(std::string("Doe"))},
            {"creditCardHolderName", bk::Value(std::string("Pat Doe"))},
            {"billToStreet", bk::Value(std::string("1 Main St"))},
            {"billToCity", bk::Value(std::string("Dayton"))},
            {"billToState", bk::Value(std::string("OH"))},
            {"billToPostalCode", bk::Value(std::string("45402"))},
            {"billToCountry", bk::Value(std::string("US"))},
            {"billToPhone", bk::Value(std::string("555-0100"))},
            {"recipient", bk::Value(std::string("Pat Doe"))},
            {"shipToStreet", bk::Value(std::string("1 Main St"))},
            {"shipToCity", bk::Value(std::string("Dayton"))},
            {"shipToState", bk::Value(std::string("OH"))},
            {"shipToPostalCode", bk::Value(std::string("45402"))},
            {"shipToCountry", bk::Value(std::string("US"))},
            {"channelName", bk::Value(std::string("BigCommerce"))},
            {"shipping", bk::Value(0.0)}};
        for (const auto& [k, v] : fields) row[k] = v;
        insert("invoice", row);
    }
    void line(int64_t pk, int64_t invoice, const std::string& sku, int64_t quantity, double price)
    {
        insert("invoiceDetail", {{"pk", bk::Value(pk)}, {"fkInvoice", bk::Value(invoice)}, {"quantity", bk::Value(quantity)},
                                 {"price", bk::Value(price)}, {"name", bk::Value(sku)},
                                 {"fkInvoiceDropShip", bk::Value(int64_t(0))}, {"isFFLShipOnly", bk::Value(false)},
                                 {"sku", bk::Value(sku)}});
    }
    // The orders step of a new engine; its answer.
    bool sendOrders()
    {
        bkwSyncPOS* pos = make();
        return pos && pos->syncInvoices();
    }
    bk::Value orderField(int64_t pk, const std::string& name)
    {
        return value("select \"" + name + "\" from invoice where pk = ?1", {bk::Value(pk)});
    }
    bool synced(int64_t pk) { return orderField(pk, "synced").toBool(); }
    std::string notes(int64_t pk) { return orderField(pk, "merchantNotes").toString(); }
    int64_t rows(const std::string& table) { return value("select count(*) from " + table).toInt(); }
};

// ---- QuickBooks Point of Sale ---------------------------------------------

class PointOfSaleRun : public BackOfficeRun {
protected:
    void SetUp() override
    {
        BackOfficeRun::SetUp();
        bk::backoffice::registerPointOfSaleClasses();
        bkObjectFactory::registerClass<bkwQBPOSCategoryCursorAdapter>(QStringLiteral("boappCategory"));
        bkObjectFactory::registerClass<bkwQBPOSSubCategoryCursorAdapter>(QStringLiteral("boappSubCategory"));
        bkObjectFactory::registerClass<bkwQBPOSOEMCursorAdapter>(QStringLiteral("boappOEM"));
        bkObjectFactory::registerClass<bkwQBPOSCustomerCursorAdapter>(QStringLiteral("boappCustomer"));
        bkObjectFactory::registerClass<bkwQBPOSProductCursorAdapter>(QStringLiteral("boappProduct"));
        bkObjectFactory::registerClass<bkwQBPOSInvoice>(QStringLiteral("boappInvoice"));
        qbProfile.posConnectionString = QStringLiteral("Computer Name=POS1;Company Data=Wexmora Store");
        computer.emplace("COMPUTERNAME", "POS1");
        pos = std::make_shared<QbPosSimCompany>(qbtest::tablesFolder());
        ASSERT_TRUE(pos->loadFixture(qbtest::posFixture("company.xml")));
        posRegistration.emplace(pos);
        app.setProperty("cPOSSystem", QStringLiteral("QuickBooks POS"));
        app.setProperty("lSyncCustomers", true);
        app.setProperty("lSyncCustomersToPOS", true);
        app.setProperty("cHomeState", QStringLiteral("OH"));
        app.cXMLPath = qbProfile.xmlPath;
        backOffice.setProperty("cShippingItem", QStringLiteral("SHIP"));
    }
    void TearDown() override
    {
        engine.reset();
        bkQBPOSMasterObject::releaseGlobal();
        posRegistration.reset();
        computer.reset();
        BackOfficeRun::TearDown();
    }
    // The sales orders the store was sent, by number, over all requests.
    std::vector<std::string> sentSalesOrders() const
    {
        std::vector<std::string> numbers;
        for (const std::string& text : pos->requests()) {
            pugi::xml_document d;
            d.load_string(text.c_str());
            for (pugi::xml_node rq : d.child("QBPOSXML").child("QBPOSXMLMsgsRq").children("SalesOrderAddRq"))
                numbers.push_back(rq.child("SalesOrderAdd").child("SalesOrderNumber").text().get());
        }
        return numbers;
    }
    // How many request documents carried sales orders to add.
    int addDocuments() const
    {
        int n = 0;
        for (const std::string& text : pos->requests())
            if (text.find("<SalesOrderAddRq") != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<QbPosSimCompany> pos;
    std::optional<QbPosSim::Registration> posRegistration;
    std::optional<qbtest::EnvScope> computer;
};

// The products and customers come from the store by the pull; the orders
// step then adds the web orders in one document, the order already in the
// store being marked without a second sales order, and a second run sends
// nothing at all.
TEST_F(PointOfSaleRun, OrdersArePostedInOneBatchAndMarkedOnce)
{
    bkwSyncPOS* puller = make();
    ASSERT_NE(puller, nullptr);
    ASSERT_TRUE(puller->syncCustomers());
    ASSERT_TRUE(puller->syncProducts()) << messages(1).join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(field("RB-100", "posPK").toString(), "100000000000000031");
    // The shipping item is no web item: it is set up in the catalogue by hand.
    product({{"sku", bk::Value(std::string("SHIP"))}, {"posPK", bk::Value(std::string("100000000000000033"))}});

    order(1, 1001); // already in the store as W1001
    line(11, 1, "RB-100", 1, 899.0);
    order(2, 2001, {{"shipping", bk::Value(12.5)}});
    line(21, 2, "RB-100", 2, 880.0);
    order(3, 2002, {{"email", bk::Value(std::string("buyer@garden.example"))},
                    {"creditCardHolderName", bk::Value(std::string("Garden Shop"))},
                    {"shipToState", bk::Value(std::string("NY"))}});
    line(31, 3, "RB-100", 1, 899.0);
    const std::size_t before = pos->records().size();

    ASSERT_TRUE(sendOrders()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(addDocuments(), 1) << pos->lastRefusal();
    EXPECT_EQ(sentSalesOrders(), (std::vector<std::string>{"W2001", "W2002"}));
    for (int64_t pk : {1, 2, 3}) {
        SCOPED_TRACE(pk);
        EXPECT_TRUE(synced(pk)) << notes(pk);
        EXPECT_FALSE(orderField(pk, "syncError").toBool());
    }
    EXPECT_EQ(counter("nInvoiceAdd"), 3);
    EXPECT_EQ(counter("nInvoiceErrors"), 0);

    // The new customer was added to the store, the known one found by its
    // address; the shipping went in as a line of the shipping item.
    const QbPosSimCompany::Record* first = pos->find("SalesOrder", "SalesOrderNumber", "W2001");
    const QbPosSimCompany::Record* second = pos->find("SalesOrder", "SalesOrderNumber", "W2002");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->fields.at("CustomerListID"), "100000000000000021");
    EXPECT_EQ(second->fields.at("TaxCategory"), "Out of State");
    const std::string added = first->fields.at("CustomerListID");
    ASSERT_NE(pos->find("Customer", "ListID", added), nullptr);
    EXPECT_EQ(pos->find("Customer", "ListID", added)->fields.at("EMail"), "pat@example.com");
    EXPECT_EQ(first->fields.at("TaxCategory"), "Local Sales Tax");
    ASSERT_EQ(first->lines.size(), 2u);
    EXPECT_EQ(first->lines[0].at("ListID"), "100000000000000031");
    EXPECT_EQ(first->lines[0].at("Qty"), "2");
    EXPECT_EQ(first->lines[1].at("ListID"), "100000000000000033");
    EXPECT_EQ(bk::val(first->lines[1].at("Price")), 12.5);
    EXPECT_EQ(pos->records().size(), before + 3); // two sales orders and one customer

    const std::size_t requestsBefore = pos->requests().size();
    ASSERT_TRUE(sendOrders());
    EXPECT_EQ(pos->requests().size(), requestsBefore);
    EXPECT_EQ(pos->records().size(), before + 3);
}

// An order the store refuses stays due with its reason in its notes, while
// the others of the batch are marked; the next run sends only that order.
TEST_F(PointOfSaleRun, AnOrderWithAnUnknownProductStaysDueAndOnlyItIsSentAgain)
{
    bkwSyncPOS* puller = make();
    ASSERT_NE(puller, nullptr);
    ASSERT_TRUE(puller->syncProducts()) << messages(1).join(QLatin1Char('\n')).toStdString();
    order(1, 2001);
    line(11, 1, "RB-100", 1, 899.0);
    order(2, 2002);
    line(21, 2, "XX-404", 1, 10.0);

    ASSERT_TRUE(sendOrders());
    EXPECT_EQ(sentSalesOrders(), std::vector<std::string>{"W2001"});
    EXPECT_TRUE(synced(1));
    EXPECT_FALSE(synced(2));
    EXPECT_TRUE(orderField(2, "syncError").toBool());
    EXPECT_NE(notes(2).find("SKU XX-404 not found in Wexmora."), std::string::npos) << notes(2);

    // The product appears in the catalogue with its store key.
    product({{"sku", bk::Value(std::string("XX-404"))}, {"posPK", bk::Value(std::string("100000000000000032"))}});
    store->exec("update invoice set syncError = 0 where pk = 2", {});
    ASSERT_TRUE(sendOrders());
    EXPECT_EQ(sentSalesOrders(), (std::vector<std::string>{"W2001", "W2002"}));
    EXPECT_TRUE(synced(2));
    EXPECT_EQ(pos->find("SalesOrder", "SalesOrderNumber", "W2002")->lines.at(0).at("ListID"), "100000000000000032");
}

// ---- QuickBooks Online ------------------------------------------------------

class OnlineRun : public BackOfficeRun {
protected:
    static constexpr const char* kRealm = "9130350";
    static constexpr const char* kToken = "qbo-token-77e1";

    void SetUp() override
    {
        BackOfficeRun::SetUp();
        bk::data::registerClasses();
        bk::webapi::registerClasses();
        bkObjectFactory::registerClass<wxQBOItem>(QStringLiteral("boappProduct"));
        bkObjectFactory::registerClass<wxQBOInvoice>(QStringLiteral("boappInvoice"));
        ASSERT_TRUE(tls.isValid());
        ASSERT_TRUE(fake.start(QStringLiteral("qbo_fake.py"), {QStringLiteral("--tls-dir"), tls.path(),
                                                               QStringLiteral("--realm"), QString::fromLatin1(kRealm)}))
            << fake.why().toStdString();
        control("tokens", {kToken});
        // Web items carry the mark "^" in their name; the office chair is not
        // sold on the web, and the shipping item is a web item of its own.
        control("seed/Item",
                {{{"Id", "31"}, {"Name", "^CAP-1"}, {"UnitPrice", 12.5}, {"Taxable", true}, {"Active", true}},
                 {{"Id", "32"}, {"Name", "^MUG-2"}, {"UnitPrice", 8.0}, {"Taxable", false}, {"Active", true}},
                 {{"Id", "33"}, {"Name", "Office Chair"}, {"UnitPrice", 150.0}, {"Active", true}},
                 {{"Id", "90"}, {"Name", "^SHIPPING"}, {"UnitPrice", 0.0}, {"Active", true}}});
        control("seed/Customer", {{{"Id", "58"}, {"DisplayName", "Web Sales"}}});
        control("seed/PaymentMethod", {{{"Id", "3"}, {"Name", "Visa"}}});

        app.setProperty("cPOSSystem", QStringLiteral("QuickBooks Online"));
        app.setProperty("lSyncCategoriesFromPOS", false);
        app.setProperty("lSyncOEMsFromPOS", false);
        app.setProperty("cSalesOrderPrefix", QStringLiteral("W"));
        app.setProperty("cCustTax", QStringLiteral("Web Sales"));
        app.setProperty("cMatchProductsBy", QStringLiteral("SKU"));
        app.setProperty("lEnableFFLFeatures", true);
        app.cXMLPath = host.xmlFolder.path() + QLatin1Char('/');
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"cAccessToken", QString::fromLatin1(kToken)},
                 {"cCompanyID", QString::fromLatin1(kRealm)},
                 {"cQBOAPIURL", QStringLiteral("https://127.0.0.1:%1").arg(fake.port())},
                 {"cQBOCAFile", tls.filePath(QStringLiteral("ca.pem"))},
                 {"lUseSandboxAPI", false},
                 {"cPOSUPC", QString()},
                 {"cShippingItem", QStringLiteral("SHIPPING")},
                 {"cTaxCodeId", QString()}})
            backOffice.setProperty(name, value);
    }
    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(fake.port(), tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    // The document numbers of the receipts posted, in order.
    std::vector<std::string> postedReceipts()
    {
        std::vector<std::string> numbers;
        for (const auto& r : control("records/SalesReceipt")) numbers.push_back(r.value("DocNumber", std::string()));
        return numbers;
    }
    int posts()
    {
        int n = 0;
        for (const auto& r : control("requests")) n += r["method"] == "POST";
        return n;
    }
    int64_t pkOf(const std::string& sku) { return field(sku, "pk").toInt(); }

    bigcommercetest::TestHost host;
    QTemporaryDir tls;
    FakeServer fake;
};

// The pull writes the web items, by their name without the mark, with
// their prices, ids and tax flags; the other items stay out.
TEST_F(OnlineRun, APullFillsTheCatalogueWithTheWebItems)
{
    ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(counter("nErrors"), 0) << messages(1).join(QLatin1Char('\n')).toStdString();
    struct Expected {
        const char* sku;
        const char* posPK;
        double price;
        bool taxable;
    };
    const Expected rowsExpected[] = {{"CAP-1", "31", 12.5, true}, {"MUG-2", "32", 8.0, false}, {"SHIPPING", "90", 0.0, false}};
    EXPECT_EQ(count(), 3) << messages(1).join(QLatin1Char('\n')).toStdString();
    for (const Expected& e : rowsExpected) {
        SCOPED_TRACE(e.sku);
        EXPECT_EQ(field(e.sku, "posPK").toString(), e.posPK);
        EXPECT_DOUBLE_EQ(field(e.sku, "basePrice").toDouble(), e.price);
        EXPECT_EQ(field(e.sku, "taxable").toBool(), e.taxable);
    }
    EXPECT_EQ(count("rtrim(sku) = 'Office Chair' or rtrim(name) = 'Office Chair'"), 0);

    // The reader delivers its keys right-aligned in their width; the next
    // pull still finds every product by its key, adding and deactivating none.
    ASSERT_TRUE(pull());
    EXPECT_EQ(counter("nProductsAdd"), 0);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(count("active = 1"), 3);
}

// After the pull, every part of an order is posted as a receipt of its own
// with its document number, each order is marked, and a second run posts
// no receipt.
TEST_F(OnlineRun, OrdersArePostedAsOneReceiptPerPartAndNeverTwice)
{
    ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
    order(1, 2001, {{"paymentMethod", bk::Value(std::string("Visa"))}, {"shipping", bk::Value(7.5)}});
    line(11, 1, "CAP-1", 2, 12.5);
    line(12, 1, "MUG-2", 1, 8.0);
    order(2, 2002, {{"paymentMethod", bk::Value(std::string("Visa"))}});
    line(21, 2, "MUG-2", 3, 8.0);
    for (const auto& [detail, sku] : std::vector<std::pair<int64_t, std::string>>{{11, "CAP-1"}, {12, "MUG-2"}, {21, "MUG-2"}})
        store->exec("update invoiceDetail set fkProduct = ?1, extended = price * quantity where pk = ?2",
                    {bk::Value(pkOf(sku)), bk::Value(detail)});
    // The cap is shipped to a dealer: a part of its own.
    store->exec("update invoiceDetail set isFFLShipOnly = 1 where pk = 11", {});

    ASSERT_TRUE(sendOrders()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(postedReceipts(), (std::vector<std::string>{"W2001-FFL", "W2001", "W2002"}));
    for (int64_t pk : {1, 2}) {
        SCOPED_TRACE(pk);
        EXPECT_TRUE(synced(pk)) << notes(pk);
        EXPECT_FALSE(orderField(pk, "syncError").toBool()) << notes(pk);
    }
    // Each receipt carries its own lines, for the catalogue's item ids, with
    // the customer of web sales and the payment method by name.
    const nlohmann::json receipts = control("records/SalesReceipt");
    ASSERT_EQ(receipts.size(), 3u);
    std::vector<std::vector<std::string>> items;
    for (const auto& r : receipts) {
        EXPECT_EQ(r["CustomerRef"]["value"], "58");
        EXPECT_EQ(r["PaymentMethodRef"]["value"], "3");
        items.emplace_back();
        for (const auto& l : r["Line"])
            if (l.value("DetailType", std::string()) == "SalesItemLineDetail")
                items.back().push_back(l["SalesItemLineDetail"]["ItemRef"]["value"].get<std::string>());
    }
    EXPECT_EQ(items, (std::vector<std::vector<std::string>>{{"31"}, {"32", "90"}, {"32"}}));

    const int before = posts();
    ASSERT_TRUE(sendOrders());
    EXPECT_EQ(posts(), before);
    EXPECT_EQ(postedReceipts().size(), 3u);
}

// A part whose receipt was posted but whose answer was lost is due again:
// the writer finds the receipt by its document number and posts none.
TEST_F(OnlineRun, AnOrderSentAgainAfterALostAnswerIsMarkedWithoutASecondReceipt)
{
    ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
    order(1, 2001, {{"paymentMethod", bk::Value(std::string("Visa"))}});
    line(11, 1, "CAP-1", 1, 12.5);
    store->exec("update invoiceDetail set fkProduct = ?1, extended = price * quantity", {bk::Value(pkOf("CAP-1"))});
    control("seed/SalesReceipt", {{{"DocNumber", "W2001"}, {"CustomerRef", {{"value", "58"}}}}});

    ASSERT_TRUE(sendOrders()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(posts(), 0);
    EXPECT_TRUE(synced(1)) << notes(1);
    EXPECT_EQ(postedReceipts(), std::vector<std::string>{"W2001"});
}

// ---- Keystroke ------------------------------------------------------------------

// Keystroke's two programs are our stand-ins (tests/fakes), started through
// small scripts: the report runner writes the matrix export of the fixture,
// the import program takes each transaction file and keeps a copy.
class KeystrokeRun : public BackOfficeRun {
protected:
    void SetUp() override
    {
        BackOfficeRun::SetUp();
        bk::data::registerClasses();
        // The programs run detached; a stand-in answers at once, so the
        // waits get many short attempts (a guard of ten seconds each).
        bkObjectFactory::registerClass(QStringLiteral("boappProduct"), [](const QVariantList& values) -> QObject* {
            auto* reader = new ksProduct();
            if (!reader->init(values)) {
                delete reader;
                return nullptr;
            }
            reader->setProperty("nWaitInterval", 50);
            reader->setProperty("nTimeoutSeconds", 200);
            return reader;
        });
        bkObjectFactory::registerClass(QStringLiteral("boappInvoice"), [](const QVariantList& values) -> QObject* {
            auto* writer = new bkwDataKeystroke::bkwInvoice();
            if (!writer->init(values)) {
                delete writer;
                return nullptr;
            }
            writer->oKSSalesOrder()->setProperty("nWaitInterval", 50);
            writer->oKSSalesOrder()->setProperty("nTimeoutSeconds", 200);
            return writer;
        });
        ksFolder = folder() + QStringLiteral("keystrok/");
        QDir().mkpath(ksFolder);
        app.setProperty("cPOSSystem", QStringLiteral("Keystroke"));
        app.setProperty("cSalesOrderPrefix", QStringLiteral("W"));
        app.cXMLPath = qbProfile.xmlPath;
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"lLinkCategoriesByName", true},
                 {"lLinkBrandsByName", true},
                 {"cKeystrokePath", ksFolder},
                 {"cKeystrokeData", QStringLiteral("data")},
                 {"cKSTaxTable", QStringLiteral("O")},
                 {"cKSTranType", QStringLiteral("WebOrder")},
                 {"cMatrixCodeSeparator", QStringLiteral(".")},
                 {"cSKUField", QStringLiteral("posPK")},
                 {"nClerkNumber", 0.0},
                 {"cShippingItem", QStringLiteral("SHIPPING")},
                 {"lUseHeaderShipping", false}})
            backOffice.setProperty(name, value);
        standIn("cKSReportProgram", "keystroke_ksr.py",
                "--fixture '" WEXMORA_FIXTURES_DIR "/keystroke/matrix-export.txt'");
        standIn("cKSImportProgram", "keystroke_imptrn.py", "--delay 0");
    }
    void standIn(const char* setting, const char* fake, const char* options)
    {
        const QString wrapper = folder() + QString::fromLatin1(setting) + QStringLiteral(".sh");
        QFile script(wrapper);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QByteArray("#!/bin/sh\nexec /usr/bin/python3 '" WEXMORA_FAKES_DIR "/") + fake + "' " + options +
                     " -- \"$@\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        backOffice.setProperty(setting, wrapper);
    }
    // The transaction files the import program took, in order.
    QStringList taken() const
    {
        QStringList out;
        for (int n = 1;; ++n) {
            QFile f(ksFolder + QStringLiteral("taken/%1.txt").arg(n));
            if (!f.open(QIODevice::ReadOnly)) return out;
            out << QString::fromUtf8(f.readAll());
        }
    }

    QString ksFolder;
};

// The pull reads the report runner's export into the catalogue; the orders
// step then writes one transaction file per order, each taken by the import
// program, marks both orders, and the next run writes none.
TEST_F(KeystrokeRun, APullFillsTheCatalogueAndEachOrderIsOneTransactionOnce)
{
    ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(), 5) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_DOUBLE_EQ(field("SHIRT.BL", "basePrice").toDouble(), 21.5);
    EXPECT_DOUBLE_EQ(field("SHIRT.RD", "basePrice").toDouble(), 19.99); // the matrix head's price
    // The export's keys are padded to their width; a second pull finds them.
    ASSERT_TRUE(pull());
    EXPECT_EQ(counter("nProductsAdd"), 0);
    EXPECT_EQ(count(), 5);

    order(1, 3001, {{"shipping", bk::Value(5.0)}, {"paymentMethod", bk::Value(std::string("Visa"))}});
    line(11, 1, "SHIRT.BL", 2, 21.5);
    order(2, 3002, {{"recipient", bk::Value(std::string("Lee\nSmith"))}});
    line(21, 2, "CAP", 1, 9.99);
    line(22, 2, "MUG", 3, 5.0);

    ASSERT_TRUE(sendOrders()) << messages(1).join(QLatin1Char('\n')).toStdString();
    for (int64_t pk : {1, 2}) {
        SCOPED_TRACE(pk);
        EXPECT_TRUE(synced(pk)) << notes(pk);
        EXPECT_FALSE(orderField(pk, "syncError").toBool()) << notes(pk);
    }
    EXPECT_EQ(counter("nInvoiceAdd"), 2);
    const QStringList files = taken();
    ASSERT_EQ(files.size(), 2);
    struct Expected {
        const char* number;
        QStringList items;
    };
    const Expected expected[] = {{"W3001", {"SHIRT.BL", "SHIPPING"}}, {"W3002", {"CAP", "MUG"}}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].number);
        const QStringList keys = files[i].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(keys.first(), QStringLiteral("**START TRANSACTION"));
        EXPECT_EQ(keys.last(), QStringLiteral("**END TRANSACTION"));
        EXPECT_EQ(keys.filter(QStringLiteral("Order Number=")), QStringList{QStringLiteral("Order Number=") + expected[i].number});
        QStringList items;
        for (const QString& k : keys)
            if (k.startsWith(QLatin1String("Item Number=")) || k.startsWith(QLatin1String("UPC=")))
                items << k.mid(k.indexOf(QLatin1Char('=')) + 1);
        EXPECT_EQ(items, expected[i].items) << files[i].toStdString();
        // A line break in a value stays inside its key.
        EXPECT_FALSE(files[i].contains(QLatin1Char('\n') + QStringLiteral("Smith")));
    }
    EXPECT_TRUE(QFileInfo::exists(qbProfile.xmlPath + QStringLiteral("KeystrokeSalesOrder.txt")));

    ASSERT_TRUE(sendOrders());
    EXPECT_EQ(taken().size(), 2);
}

// A transaction the import program never takes fails its order with the
// reason, the other order of the run is still written, and only the failed
// order is written again once its error is cleared.
TEST_F(KeystrokeRun, AnOrderTheImportProgramDoesNotTakeStaysDueAndOnlyItIsWrittenAgain)
{
    standIn("cKSImportProgram", "keystroke_imptrn.py", "--delay 0 --refuse 'Order Number=W3001'");
    order(1, 3001);
    line(11, 1, "CAP", 1, 9.99);
    order(2, 3002);
    line(21, 2, "MUG", 1, 5.0);

    ASSERT_TRUE(sendOrders());
    EXPECT_FALSE(synced(1));
    EXPECT_TRUE(orderField(1, "syncError").toBool());
    EXPECT_NE(notes(1).find("Keystroke did not take the transaction file within 200 seconds."), std::string::npos)
        << notes(1);
    EXPECT_TRUE(synced(2));
    ASSERT_EQ(taken().size(), 1);
    EXPECT_TRUE(taken()[0].contains(QStringLiteral("Order Number=W3002\r\n")));

    standIn("cKSImportProgram", "keystroke_imptrn.py", "--delay 0");
    store->exec("update invoice set syncError = 0 where pk = 1", {});
    ASSERT_TRUE(sendOrders());
    EXPECT_TRUE(synced(1)) << notes(1);
    ASSERT_EQ(taken().size(), 2);
    EXPECT_TRUE(taken()[1].contains(QStringLiteral("Order Number=W3001\r\n")));
}

} // namespace
