#pragma once

// A web order of the native catalogue with Sports South, AcuSport and
// directly shipped lines and their drop-ship rows, the supplier feeds in the
// shared supplier catalogue on the test PostgreSQL, the supplier's fake and
// the fake store: what a drop-ship order object needs for one sync.

#include "../../catalog/base/NativeCatalog.h"
#include "../../catalog/orders/ServerFeeds.h"
#include "../SupplierServer.h"
#include "../services/SupplierFakes.h"

#include "CatalogSettings.h"
#include "bkwInvoiceCursorAdapter.h"
#include "bkwInvoiceDetailCursorAdapter.h"
#include "bkwInvoiceDropShipCursorAdapter.h"
#include "ssObjects.h"
#include "registerClasses.h"
#include "registerCatalogClasses.h"
#include "wxDSOrderBizObj.h"

namespace dsordertest {

using nlohmann::json;
using suppliertest::kCustomer;
using suppliertest::kPassword;
using suppliertest::kUser;
using catalogtest::Owned;

inline bk::Value text(const std::string& s) { return bk::Value(s); }
inline bk::Value num(int64_t n) { return bk::Value(n); }

// The store's view of web order 512: its two shipping addresses and lines
// 901..904 as the catalogue's lines name them.
inline json storeOrder()
{
    json lines = json::array();
    for (int id : {901, 902, 903, 904})
        lines.push_back({{"id", id}, {"product_id", id - 400}, {"sku", "S" + std::to_string(id)}, {"quantity", 1},
                         {"base_price", "10.0000"}, {"order_address_id", 41}, {"applied_discounts", json::array()},
                         {"product_options", json::array()}});
    const json address = {{"first_name", "Ann"}, {"last_name", "Lee"}, {"street_1", "1 Main St"}, {"city", "Austin"},
                          {"state", "Texas"}, {"zip", "78751"}, {"country", "United States"}, {"phone", "5125550100"},
                          {"email", "ann@example.test"}, {"company", ""}};
    json ship = address;
    ship["id"] = 41;
    ship["shipping_method"] = "Ground";
    return json::array({{{"id", 512}, {"status_id", 11}, {"status", "Awaiting Fulfillment"}, {"customer_id", 7},
                         {"billing_address", address}, {"products", lines},
                         {"shipping_addresses", json::array({ship})}}});
}

class DropShipOrders : public catalogtest::CatalogBase {
protected:
    static constexpr int64_t kOrder = 1;
    static constexpr int64_t kSSRow = 10;
    static constexpr int64_t kAcuRow = 11;

    void SetUp() override
    {
        CatalogBase::SetUp();
        suppliertest::ensureClasses();
        bk::catalog::registerClasses();
        const std::string why = suppliers.open();
        if (!why.empty()) GTEST_SKIP() << why;
        world.emplace(*this, std::make_unique<ordertest::ServerFeeds>(suppliers));
        remote = world->remote;
        suppliers.addFeed(1, "AcuSport", "Acu");
        suppliers.addFeed(2, "Sports South", "SS");
        suppliers.addFeed(3, "ParkDesigns", "PD");
        ASSERT_TRUE(ss.start(QStringLiteral("sportssouth_fake.py"),
                             {QStringLiteral("--customer"), kCustomer, QStringLiteral("--user"), kUser,
                              QStringLiteral("--password"), kPassword}))
            << ss.why().toStdString();
        ASSERT_TRUE(web.start()) << web.why().toStdString();
        host.setAPIHost(web.base());
        web.control("seed/v2/orders", storeOrder());
        dropShipSettings()->setProperty("cSportsSouthAPIPath", bk::Value(ssRoot().toStdString()));
        remote->set("cFeedSSCustomerNumber", bk::Value(kCustomer.toStdString()));
        remote->set("cFeedSSUsername", bk::Value(kUser.toStdString()));
        remote->set("cFeedSSPassword", bk::Value(kPassword.toStdString()));
        writeOrder();
    }
    void TearDown() override
    {
        world.reset();
        suppliers.close();
        CatalogBase::TearDown();
    }

    // Order 512: two Sports South lines, one AcuSport line, one shipped
    // from the store; the drop-ship rows of both suppliers start empty.
    void writeOrder()
    {
        world->order(kOrder, {{"invoiceNumber", num(512)}, {"firstName", text("Ann")}, {"lastName", text("Lee")}, {"recipient", text("Ann Lee")},
                           {"email", text("ann@example.test")}, {"shipToStreet", text("1 Main St")},
                           {"shipToCity", text("Austin")}, {"shipToState", text("TX")},
                           {"shipToPostalCode", text("78751-1234")}, {"status", text("Awaiting Fulfillment")}});
        line(1, "SS-1", 2, kSSRow);
        line(2, "SS-2", 1, kSSRow);
        line(3, "ACU-1", 1, kAcuRow);
        line(4, "HOUSE-1", 3, 0);
        dropShip(kSSRow, 2, "Sports South");
        dropShip(kAcuRow, 1, "AcuSport");
    }
    void line(int64_t pk, const std::string& sku, int64_t quantity, int64_t dropShipRow)
    {
        world->line(pk, kOrder, {{"sku", text(sku)}, {"name", text("Item " + sku)}, {"quantity", num(quantity)},
                                 {"fkInvoiceDropShip", num(dropShipRow)}, {"webFKShipToAddress", num(41)}});
    }
    void dropShip(int64_t pk, int64_t feed, const std::string& name)
    {
        world->dropShip(pk, kOrder, feed);
        setRow(pk, "feedName", text(name));
        setRow(pk, "completed", bk::Value(false));
    }
    void setRow(int64_t pk, const std::string& field, const bk::Value& value)
    {
        store().exec("update invoiceDropShip set " + field + " = ?1 where pk = ?2", {value, num(pk)});
    }
    bk::Value rowValue(int64_t pk, const std::string& field)
    {
        return stored("select " + field + " from invoiceDropShip where pk = " + std::to_string(pk));
    }

    static bk::Object* dropShipSettings() { return bk::Globals::get("oConfigDropShip").object().get(); }
    QString ssRoot() const { return QStringLiteral("http://127.0.0.1:%1/smart/").arg(ss.port()); }
    json ssControl(const std::string& route, const json& body = nullptr)
    {
        return suppliertest::control(ss.port(), route, body);
    }
    // The order operations the supplier was asked for, in order (the cost
    // look-ups that price the lines left out).
    std::vector<std::string> ssOperations()
    {
        std::vector<std::string> out;
        for (const json& r : ssControl("requests"))
            if (r["operation"] != "OnhandInquiry") out.push_back(r["operation"].get<std::string>());
        return out;
    }
    json ssRequests(const std::string& operation)
    {
        json out = json::array();
        for (const json& r : ssControl("requests"))
            if (r["operation"] == operation) out.push_back(r);
        return out;
    }

    // A new order object of the supplier, as the console makes one per Sync,
    // its messages kept.
    suppliertest::Owned<wxDSOrderBizObj> orderObject(const QString& shortName)
    {
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("dsOrder") + shortName);
        auto* order = qobject_cast<wxDSOrderBizObj*>(o);
        EXPECT_NE(order, nullptr) << shortName.toStdString();
        if (!order) delete o;
        else
            QObject::connect(order, &wxDSOrderBizObj::postMessage, order,
                             [this](const QString& text, bool, int, int, bool) { messages << text; });
        return suppliertest::Owned<wxDSOrderBizObj>(order);
    }

    // The result copied onto the drop-ship row by name and saved, as the
    // console stores a successful step.
    void storeResult(wxDSOrderBizObj& order, int64_t pk)
    {
        auto rows = make<bkwInvoiceDropShipCursorAdapter>();
        rows->setLAllFeeds(true);
        rows->setLAllInvoices(true);
        ASSERT_GT(rows->query(), 0);
        ASSERT_TRUE(rows->locate(QStringLiteral("pk = %1").arg(pk)));
        rows->setRecord(order.oResult());
        ASSERT_TRUE(rows->save()) << rows->cErrorText().toStdString();
    }

    cachetest::SupplierServer suppliers;
    suppliertest::TestHost host;
    FakeServer ss;
    bigcommercetest::FakeStore web;
    bk::RecordPtr remote;
    QStringList messages;

    std::optional<ordertest::OrderWorld> world;
};

} // namespace dsordertest
