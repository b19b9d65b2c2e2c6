#include "BigCommerceFake.h"
#include "ProgramRun.h"
#include "QbSimCompany.h"
#include "SqliteBackend.h"
#include "SyncRunLock.h"
#include "WebDavFake.h"
#include "bkHTTP.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>

namespace {

const QStringList kSyncAllLines{"---SyncAll complete---",      "Completed web sync.",
                                "Completed back office sync.", "Completed back office invoice sync.",
                                "Completed web invoice sync.", "---SyncAll begins---"};

QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shipped program with the QuickBooks simulator for its processor, run
// cycle after cycle as a scheduler runs it, over one simulated company file
// that each run leaves for the next.
class FullCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(WEXMORA_FIXTURES_DIR "/qbdesktop/cycle.xml"), companyFile()));
        QFile::setPermissions(companyFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A first start writes the option files; the back office is then set
        // as a user would in the options dialog.
        ASSERT_EQ(run({}).code, 0);
        setOption(globalPath() + QStringLiteral("WexmoraGlobal.xml"), "possystem", "QuickBooks");
        setOption(globalPath() + QStringLiteral("WexmoraGlobal.xml"), "possku", "Name");
        setOption(globalPath() + QStringLiteral("WexmoraGlobal.xml"), "synccustomers", "Y");
        // The back office's own options are written by the next start. The
        // shipping and gift-certificate items the orders name are
        // non-inventory items.
        ASSERT_EQ(run({}).code, 0);
        setOption(globalPath() + QStringLiteral("quickbooks.xml"), "includenoninventory", "Y");
        setOption(root.filePath(QStringLiteral("user/Wexmora/Wexmora.xml")), "qbfilename",
                  "C:\\QuickBooks\\Wexmora Sample.qbw");
    }

    shelltest::Outcome run(const QStringList& args)
    {
        std::map<QString, QString> env = environment;
        env[QStringLiteral("WEXMORA_QBSIM_COMPANY")] = companyFile();
        // No run reaches a real store: without a store of the test's, the
        // store's API is a closed port of this machine.
        env.try_emplace(QStringLiteral("WEXMORA_BIGCOMMERCE_API_HOST"), QStringLiteral("http://127.0.0.1:1/"));
        return shelltest::runProgram(QStringLiteral(WEXMORA_CYCLE_PROGRAM), root, args, {}, env);
    }
    // One Sync All, with what every cycle must leave behind.
    void cycle(const char* title)
    {
        SCOPED_TRACE(title);
        QFile::remove(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt")));
        const shelltest::Outcome r = run({QStringLiteral("/SyncAll")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The daily chain runs between the pull and the push once a day: in
        // the first cycle always (nothing is stamped yet).
        QStringList lines = autoRunLines();
        // The web push notes each of its steps as it completes it.
        pushSteps.clear();
        for (const QString& l : lines)
            if (l.startsWith(QLatin1Char('-')) && l.endsWith(QLatin1String(" complete."))) pushSteps << l;
        for (const QString& l : std::as_const(pushSteps)) lines.removeAll(l);
        for (const char* step : {"Daily Photo Maintenance completed.", "Daily Text Template Maintenance completed.",
                                 "Daily Product Maintenance completed."}) {
            const qsizetype chain = lines.removeAll(QString::fromLatin1(step));
            EXPECT_LE(chain, 1) << step;
            if (m_firstCycle) EXPECT_EQ(chain, 1) << step;
        }
        m_firstCycle = false;
        EXPECT_EQ(lines, kSyncAllLines);
        const QString json = QString::fromUtf8(readAll(globalPath() + QStringLiteral("Wexmora.json")));
        for (const char* stamp : {"tlastpossync", "tlastwebinvoicesync"})
            EXPECT_TRUE(json.contains(QRegularExpression(QStringLiteral("\"%1\"\\s*:\\s*\"20\\d\\d-").arg(stamp)))) << stamp;
        // The run lock was given back.
        bk::sync::SyncRunLock::Place place;
        place.logBase = globalPath() + QStringLiteral("SyncLog");
        EXPECT_EQ(bk::sync::SyncRunLock::holder(place), bk::sync::SyncRunLock::Holder::Nobody);
    }

    QString companyFile() const { return root.filePath(QStringLiteral("company.xml")); }
    bool m_firstCycle = true;
    // Set before SetUp: the deployment's variables of every run.
    std::map<QString, QString> environment;
    QStringList pushSteps; // of the last cycle, in the log's order (latest first)
    QString globalPath() const { return root.filePath(QStringLiteral("shared/Documents/Wexmora/")); }
    std::string catalogue() const { return (globalPath() + QStringLiteral("data/riRadUdira.wxdb")).toStdString(); }

    QStringList autoRunLines() const
    {
        QStringList lines;
        for (const QString& l : QString::fromUtf8(readAll(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt"))))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << l.section(QStringLiteral("] "), 1);
        return lines;
    }
    static void setOption(const QString& file, const char* name, const char* value)
    {
        QString text = QString::fromUtf8(readAll(file));
        const QString tag = QString::fromLatin1(name);
        const QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>|<%1 */>").arg(tag));
        ASSERT_TRUE(text.contains(element)) << file.toStdString() << " " << name;
        text.replace(element, QStringLiteral("<%1>%2</%1>").arg(tag, QString::fromLatin1(value).toHtmlEscaped()));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // The company as the last run left it.
    std::shared_ptr<QbSimCompany> company() const
    {
        auto c = std::make_shared<QbSimCompany>(std::string(WEXMORA_FAKES_DIR) + "/tables");
        EXPECT_TRUE(c->loadFixture(companyFile().toStdString()));
        return c;
    }
    std::map<std::string, int> salesOrders() const
    {
        std::map<std::string, int> out;
        const std::shared_ptr<QbSimCompany> c = company();
        for (const auto& r : c->records())
            if (r.type == "SalesOrder") out[r.fields.at("RefNumber")] += 1;
        return out;
    }

    bk::Value stored(const std::string& sql, const std::vector<bk::Value>& args = {}) const
    {
        bk::SqliteBackend db(catalogue());
        bk::CursorPtr c = db.select(sql, args);
        return c && c->reccount() ? c->value(1, 0) : bk::Value();
    }
    // A web order as the orders step stores it: completed, sent to nobody yet.
    void webOrder(int64_t number, const std::vector<std::pair<std::string, double>>& lines, double shipping)
    {
        bk::SqliteBackend db(catalogue());
        double subTotal = 0;
        for (const auto& l : lines) subTotal += l.second;
        db.exec("insert into invoice (invoiceNumber, enterDate, status, channelName, recipient, shipToStreet, shipToCity, "
                "shipToState, shipToPostalCode, shipping, subTotal, tax, synced, syncError, merchantNotes) values "
                "(?1, ?2, 'Completed', 'BigCommerce', 'Pat Doe', '2 Side St', 'Austin', 'TX', '78701', ?3, ?4, 0, 0, 0, "
                "'Gift wrap')",
                {bk::Value(number), bk::Value(bk::DateTime::fromParts(2026, 12, 20, 9, 0, 0)), bk::Value(shipping),
                 bk::Value(subTotal)});
        const int64_t pk = db.select("select pk from invoice where invoiceNumber = ?1", {bk::Value(number)})->value(1, 0).toInt();
        for (const auto& [sku, amount] : lines)
            db.exec("insert into invoiceDetail (fkInvoice, sku, name, quantity, price, extended, isFFLShipOnly, "
                    "fkInvoiceDropShip) values (?1, ?2, ?2, 1, ?3, ?3, 0, 0)",
                    {bk::Value(pk), bk::Value(sku), bk::Value(amount)});
    }

    QTemporaryDir root;
};

} // namespace

TEST_F(FullCycle, EachStoredWebOrderReachesQuickBooksOnceOverFourCycles)
{
    cycle("1: the pull");
    const std::shared_ptr<QbSimCompany> pulled = company();
    // The caps on the web are in the catalogue, linked to their items; the
    // one kept off the web is not.
    for (const auto& [type, item] : std::vector<std::pair<std::string, std::string>>{
             {"ItemInventory", "Hats:Caps:Red Cap"}, {"ItemInventory", "Hats:Caps:Green Cap"},
             {"ItemInventory", "Hats:Caps:White Cap"}, {"ItemNonInventory", "SHIPPING"}}) {
        SCOPED_TRACE(item);
        const QbSimCompany::Record* r = pulled->find(type, item);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(stored("select count(*) from product where rtrim(posPK) = ?1", {bk::Value(r->fields.at("ListID"))}).toInt(), 1);
    }
    EXPECT_EQ(stored("select count(*) from product where rtrim(name) like '%blue cap'").toInt(), 0);
    EXPECT_EQ(stored("select rtrim(upc) from product where rtrim(posPK) = ?1",
                     {bk::Value(pulled->find("ItemInventory", "Hats:Caps:Red Cap")->fields.at("ListID"))})
                  .toString(),
              "012345678905");
    EXPECT_EQ(stored("select rtrim(posPK) from customer where rtrim(customerNumber) = 'WEBNOTAX'").toString(),
              pulled->find("Customer", "WEBNOTAX")->fields.at("ListID"));
    EXPECT_TRUE(salesOrders().empty());

    webOrder(101, {{"Red Cap", 12}, {"Green Cap", 14}}, 5.5);
    cycle("2: the first order");
    EXPECT_EQ(salesOrders(), (std::map<std::string, int>{{"W101", 1}}));
    const std::shared_ptr<QbSimCompany> first = company();
    const QbSimCompany::Record* w101 = first->find("SalesOrder", "W101");
    ASSERT_NE(w101, nullptr);
    EXPECT_EQ(w101->fields.at("CustomerRef/ListID"), first->find("Customer", "WEBNOTAX")->fields.at("ListID"));
    EXPECT_EQ(w101->lines, 3) << "two caps and the shipping";
    EXPECT_EQ(stored("select synced from invoice where invoiceNumber = 101").toInt(), 1);
    EXPECT_EQ(stored("select syncError from invoice where invoiceNumber = 101").toInt(), 0);
    EXPECT_EQ(stored("select merchantNotes from invoice where invoiceNumber = 101").toString(), "Gift wrap\r\n");

    webOrder(102, {{"White Cap", 11}}, 0);
    cycle("3: the second order");
    EXPECT_EQ(salesOrders(), (std::map<std::string, int>{{"W101", 1}, {"W102", 1}}));
    EXPECT_EQ(stored("select count(*) from invoice where synced = 1").toInt(), 2);

    // Nothing new: the company is left exactly as it was.
    const QByteArray before = readAll(companyFile());
    cycle("4: nothing new");
    EXPECT_EQ(readAll(companyFile()), before);
}

namespace {

using nlohmann::json;

// The same cycles with the web store: the fake store and its WebDAV share,
// which the store's option file and the deployment's variables point at.
// The store already sells one of the caps; a product made in the catalogue
// before the first pull carries another cap's SKU, a category of its own
// and a photo over one of two pictures of the source folder.
class StoreCycle : public FullCycle {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        ASSERT_TRUE(share.start()) << share.why().toStdString();
        environment[QStringLiteral("WEXMORA_BIGCOMMERCE_API_HOST")] = store.base();
        environment[QStringLiteral("WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE")] = share.ca();
        FullCycle::SetUp();
        if (HasFatalFailure()) return;
        const QString profile = globalPath() + QStringLiteral("bigcommerce.xml");
        setOption(profile, "storehash", "fakestore");
        setOption(profile, "clientid", "fake-client");
        setOption(profile, "accesstoken", "fake-token");
        setOption(profile, "webdavurl", (share.base() + QStringLiteral("dav")).toUtf8().constData());
        setOption(profile, "userwebdav", "dav-user");
        setOption(profile, "password", share.password().toUtf8().constData());

        sold = store.control("seed/v2/products", json::array({{{"name", "Green Cap"}, {"sku", "Green Cap"}}}))[0];
        const QString sources = globalPath() + QStringLiteral("Source Images/");
        ASSERT_TRUE(QDir().mkpath(sources));
        for (const auto& [name, colour] : {std::pair{"white-cap.jpg", Qt::white}, std::pair{"spare.jpg", Qt::gray}}) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(colour);
            ASSERT_TRUE(picture.save(sources + QString::fromLatin1(name), "JPG")) << name;
        }
        // Saved yesterday, as the catalogue's forms stamp what they save.
        const bk::Value saved(QDateTime::currentDateTime().addDays(-1).toString(u"yyyy-MM-dd HH:mm:ss").toStdString());
        bk::SqliteBackend db(catalogue());
        db.exec("insert into category2 (pk, fkParent, webFKTree, name, fullName, firstSave, lastSave) "
                "values (50, 0, 1, 'Sale', 'Sale', ?1, ?1)",
                {saved});
        db.exec("insert into product (pk, sku, name, active, categoryCount, firstSave, lastSave) "
                "values (60, 'White Cap', 'White Cap', 1, 1, ?1, ?1)",
                {saved});
        db.exec("insert into CatLink (parent, fkParent, fkCategory, categoryName, firstSave, lastSave) "
                "values ('PRODUCT', 60, 50, 'Sale', ?1, ?1)",
                {saved});
        db.exec("insert into photo (parent, fk, ordinal, imageSource, changed, firstSave, lastSave) "
                "values ('PRODUCT', 60, 1, 'white-cap.jpg', 1, ?1, ?1)",
                {saved});
    }

    // The requests that changed the store since the last call, as "VERB
    // path" after the store's hash, sorted.
    std::vector<std::string> newStoreWrites()
    {
        const json log = store.requests();
        std::vector<std::string> out;
        for (std::size_t i = m_seen; i < log.size(); ++i) {
            const std::string verb = log[i]["method"], path = log[i]["path"];
            if (verb != "GET") out.push_back(verb + " " + path.substr(path.find("/v")));
        }
        m_seen = log.size();
        std::sort(out.begin(), out.end());
        return out;
    }
    // The bodies of the store's log sent with that verb to exactly that path.
    std::vector<json> bodies(const std::string& verb, const std::string& path)
    {
        std::vector<json> out;
        for (const auto& r : store.requests())
            if (r["method"] == verb && r["path"] == "/stores/fakestore" + path)
                out.push_back(json::parse(r["body"].get<std::string>()));
        return out;
    }
    // An order put on the store as a shopper leaves it.
    static json order(int id, int status, const char* statusName, json lines, json more = json::object())
    {
        const json billTo = {{"first_name", "Ann"},   {"last_name", "Lee"},   {"street_1", "1 Main St"},
                             {"street_2", ""},        {"city", "Sacramento"}, {"state", "California"},
                             {"zip", "95814"},        {"country", "United States"},
                             {"phone", "9165550100"}, {"email", "ann@example.test"}, {"company", ""}};
        json shipTo = billTo;
        shipTo.update({{"id", id}, {"first_name", "Pat"}, {"last_name", "Doe"}, {"street_1", "2 Side St"},
                       {"city", "Austin"}, {"state", "Texas"}, {"zip", "78701"}});
        double subTotal = 0;
        for (json& l : lines) {
            subTotal += std::stod(l["base_price"].get<std::string>());
            l.update({{"quantity", 1}, {"base_total", l["base_price"]}, {"upc", ""}, {"order_address_id", id},
                      {"applied_discounts", json::array()}, {"product_options", json::array()}});
        }
        json o = {{"id", id},
                  {"status_id", status},
                  {"status", statusName},
                  {"customer_id", 0},
                  {"external_source", nullptr},
                  {"subtotal_ex_tax", std::to_string(subTotal)},
                  {"coupon_discount", "0.0000"},
                  {"total_tax", "0.0000"},
                  {"total_inc_tax", std::to_string(subTotal)},
                  {"shipping_cost_ex_tax", "0.0000"},
                  {"payment_method", "Credit Card"},
                  {"billing_address", billTo},
                  {"products", lines},
                  {"shipping_addresses", json::array({shipTo})}};
        o.update(more);
        return o;
    }
    static json line(int id, const char* sku, const char* price)
    {
        return {{"id", id}, {"product_id", id}, {"sku", sku}, {"name", sku}, {"base_price", price}};
    }
    // What the program sent QuickBooks in its last sales-order batch, as
    // its copy of the request shows it.
    QString salesOrderRequest() const
    {
        return QString::fromUtf8(readAll(root.filePath(QStringLiteral("user/Wexmora/Logs/QBSalesOrderAddRequest.xml"))));
    }
    static QStringList listIDs(const QString& request, const QString& element)
    {
        QStringList out;
        const QRegularExpression ref(QStringLiteral("<%1>\\s*<ListID>([^<]*)</ListID>").arg(element));
        for (auto it = ref.globalMatch(request); it.hasNext();) out << it.next().captured(1);
        return out;
    }

    bigcommercetest::FakeStore store;
    webdavtest::Share share;
    int64_t sold = 0;

private:
    std::size_t m_seen = 0;
};

} // namespace

TEST_F(StoreCycle, TheStoreIsFilledAndEachOfItsOrdersReachesQuickBooksOnceOverFourCycles)
{
    cycle("1: the pull and the push");
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(pushSteps.contains(QStringLiteral("-syncProducts complete."))) << pushSteps.join(u'|').toStdString();
    const std::shared_ptr<QbSimCompany> pulled = company();
    const auto listID = [&](const char* type, const char* name) { return pulled->find(type, name)->fields.at("ListID"); };
    EXPECT_EQ(stored("select rtrim(posPK) from product where pk = 60").toString(),
              listID("ItemInventory", "Hats:Caps:White Cap"))
        << "the catalogue's own product is linked to its item by its SKU";

    // The two categories of the items and the product's own, the items'
    // vendor as the brand, the cap the store sells updated, the other two
    // added; the cap kept off the web is not sent.
    const std::string soldPath = "/v2/products/" + std::to_string(sold);
    const std::vector<std::string> writes = newStoreWrites();
    std::vector<std::string> added;
    for (const json& p : bodies("POST", "/v2/products")) added.push_back(p["sku"]);
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, (std::vector<std::string>{"Red Cap", "White Cap"}));
    ASSERT_EQ(bodies("PUT", soldPath).size(), 1u);
    EXPECT_EQ(bodies("PUT", soldPath)[0]["sku"], "Green Cap");
    for (const json& p : bodies("POST", "/v2/products"))
        if (p["sku"] == "Red Cap") EXPECT_EQ(p["upc"], "012345678905") << "the 11-digit UPC with its check digit";
    ASSERT_EQ(bodies("POST", "/v3/catalog/brands").size(), 1u);
    EXPECT_EQ(bodies("POST", "/v3/catalog/brands")[0]["name"], "Acme");
    // The photo went through the share and was linked to its product.
    const int64_t whiteCap = stored("select productNumber from product where pk = 60").toInt();
    ASSERT_GT(whiteCap, 0);
    const std::string imagesPath = "/v2/products/" + std::to_string(whiteCap) + "/images.json";
    std::vector<std::string> expected{"POST /v2/categories", "POST /v2/categories", "POST /v2/categories",
                                      "POST /v2/products",   "POST /v2/products",   "POST " + imagesPath,
                                      "POST /v3/catalog/brands", "PUT " + soldPath};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(writes, expected);
    const std::vector<json> images = bodies("POST", imagesPath);
    ASSERT_EQ(images.size(), 1u);
    // The store fetches the picture from the share while it links it; the
    // share then holds it no more.
    std::vector<std::string> puts;
    for (const json& r : share.control("requests"))
        if (r["method"] == "PUT" && r["length"].get<int64_t>() > 0) puts.push_back(r["path"]);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].substr(puts[0].rfind('/') + 1), images[0]["image_file"].get<std::string>().substr(8))
        << images[0].dump();
    EXPECT_FALSE(stored("select changed from photo where fk = 60").toBool());

    // A completed order of the three caps with a dollar coupon, paid partly
    // by gift certificate and shipped to another address; a pending one.
    store.control("seed/v2/orders",
                  json::array({order(101, 10, "Completed",
                                     json::array({line(1, "Red Cap", "12.0000"), line(2, "Green Cap", "14.0000"),
                                                  line(3, "White Cap", "11.0000")}),
                                     {{"coupon_discount", "5.0000"},
                                      {"total_inc_tax", "37.5000"},
                                      {"shipping_cost_ex_tax", "5.5000"},
                                      {"gift_certificate_amount", "10.0000"},
                                      {"coupons", json::array({{{"id", 1}, {"code", "FIVE"}, {"type", 2}, {"discount", 5}}})}}),
                               order(102, 1, "Pending", json::array({line(4, "White Cap", "11.0000")}))}));
    cycle("2: the completed order");
    EXPECT_EQ(salesOrders(), (std::map<std::string, int>{{"W101", 1}}));
    const QString batch = salesOrderRequest();
    EXPECT_EQ(batch.count(QStringLiteral("<SalesOrderAddRq")), 1) << "one order, one request";
    EXPECT_TRUE(batch.contains(QStringLiteral("<RefNumber>W101</RefNumber>")));
    EXPECT_EQ(listIDs(batch, QStringLiteral("CustomerRef")), QStringList{QString::fromStdString(listID("Customer", "WEBNOTAX"))});
    QStringList items;
    for (const char* item : {"Hats:Caps:Red Cap", "Hats:Caps:Green Cap", "Hats:Caps:White Cap"})
        items << QString::fromStdString(listID("ItemInventory", item));
    items << QString::fromStdString(listID("ItemNonInventory", "WebGift"))
          << QString::fromStdString(listID("ItemNonInventory", "SHIPPING"));
    // The caps in any order, then the gift certificate and the shipping.
    QStringList sent = listIDs(batch, QStringLiteral("ItemRef"));
    ASSERT_EQ(sent.size(), items.size()) << sent.join(u' ').toStdString();
    std::sort(sent.begin(), sent.begin() + 3);
    std::sort(items.begin(), items.begin() + 3);
    EXPECT_EQ(sent, items);
    EXPECT_EQ(stored("select synced from invoice where invoiceNumber = 101").toInt(), 1);
    EXPECT_EQ(stored("select syncError from invoice where invoiceNumber = 101").toInt(), 0);
    EXPECT_EQ(stored("select merchantNotes from invoice where invoiceNumber = 101").toString().find("{WX"), std::string::npos);
    EXPECT_EQ(stored("select count(*) from invoice where invoiceNumber = 102").toInt(), 0) << "pending: not yet stored";
    newStoreWrites();

    // The shopper's payment clears.
    bkHTTP http;
    http.addHeader("X-Auth-Client", "fake-client");
    http.addHeader("X-Auth-Token", "fake-token");
    http.cContentType = "application/json";
    http.cHTTPVerb = "PUT";
    http.cPostBuffer = json{{"status_id", 10}}.dump();
    ASSERT_FALSE(http.httpPost(store.base().toStdString() + "stores/fakestore/v2/orders/102").empty());
    newStoreWrites();
    cycle("3: the order completed since");
    EXPECT_EQ(salesOrders(), (std::map<std::string, int>{{"W101", 1}, {"W102", 1}}));
    EXPECT_EQ(stored("select count(*) from invoice where synced = 1").toInt(), 2);
    newStoreWrites();

    const QByteArray before = readAll(companyFile());
    cycle("4: nothing new");
    EXPECT_EQ(newStoreWrites(), std::vector<std::string>{}) << "nothing sent to the store";
    EXPECT_EQ(readAll(companyFile()), before) << "nothing added to QuickBooks";
}
