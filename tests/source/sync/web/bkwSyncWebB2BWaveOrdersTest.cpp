// The web engine's order download with a B2B Wave profile against the fake
// B2B Wave store: the orders of the days since the last download come in
// with their lines, and a second run stores none of them again.

#include "WaveStoreSupport.h"

#include "Globals.h"

#include <QDateTime>

using namespace wavepushtest;
using bk::Value;

namespace {

class WaveOrdersIn : public WavePush, protected webpushtest::OrderSettings {
protected:
    void SetUp() override
    {
        WavePush::SetUp();
        webApp->setProperty("cGetInvoicesBy", QStringLiteral("Modified Since Last Sync"));
        webApp->setProperty("tLastInvoiceSyncStart", QDateTime(QDate(2026, 12, 24), QTime(8, 30)));
        webApp->setProperty("nLastOrder", 0.0);
        installOrderSettings();
    }
    void TearDown() override
    {
        releaseOrderSettings();
        WavePush::TearDown();
    }
    webpushtest::WebEnginePtr run()
    {
        webpushtest::WebEnginePtr engine(make());
        EXPECT_NE(engine, nullptr);
        if (engine) engine->sync(QStringLiteral("invoices"));
        return engine;
    }
    int64_t count(const std::string& sql) { return stored(sql).toInt(); }
    static json line(int id, int order, const char* sku, int quantity)
    {
        return {{"id", id}, {"order_id", order}, {"product_code", sku}, {"product_name", std::string("Item ") + sku},
                {"quantity", quantity}, {"final_price", 12.5}};
    }
};

TEST_F(WaveOrdersIn, OrdersSinceTheLastDownloadComeInWithTheirLinesAndASecondRunStoresNoneAgain)
{
    plantProduct(1, "CAP1");
    control("seed/orders",
            json::array({{{"id", 300}, {"submitted_at", "2026-12-20T10:00:00Z"}, {"payment_method", "Invoice"},
                          {"order_products", json::array({line(1, 300, "CAP1", 1)})}},
                         {{"id", 301}, {"submitted_at", "2026-12-24T10:00:00Z"}, {"payment_method", "Invoice"},
                          {"status_order_id", 2},
                          {"order_products", json::array({line(2, 301, "CAP1", 2), line(3, 301, "GONE", 1)})}},
                         {{"id", 302}, {"submitted_at", "2026-12-25T16:00:00Z"},
                          {"order_products", json::array({line(4, 302, "CAP1", 3)})}},
                         // On the day the run starts: asked for again by the next run.
                         {{"id", 303}, {"submitted_at", "2026-12-26T09:00:00Z"},
                          {"order_products", json::array({line(5, 303, "HAT1", 1)})}}}));
    webpushtest::WebEnginePtr first = run();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(waveLines("orders"), std::vector<std::string>{"GET orders?submitted_at_gteq=2026-12-24"});
    EXPECT_EQ(first->property("nInvoiceAdd").toInt(), 3);
    EXPECT_EQ(count("select count(*) from invoice"), 3) << "the order before the window stays out";
    const int64_t o301 = count("select pk from invoice where invoiceNumber = 301");
    const int64_t o302 = count("select pk from invoice where invoiceNumber = 302");
    ASSERT_GT(o301, 0);
    ASSERT_GT(o302, 0);
    EXPECT_EQ(stored("select paymentMethod from invoice where pk = " + std::to_string(o302)).toString(), "Cash");
    // The store's status id is kept as the order's status text.
    EXPECT_EQ(stored("select status from invoice where pk = " + std::to_string(o301)).toString(), "2");
    // Each order's own lines, matched to the catalogue by SKU where it can be.
    const struct {
        int64_t invoice;
        const char* sku;
        int64_t quantity;
        int64_t product;
    } lines[] = {{o301, "CAP1", 2, 1}, {o301, "GONE", 1, 0}, {o302, "CAP1", 3, 1}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.sku);
        const std::string where =
            " from invoiceDetail where fkInvoice = " + std::to_string(l.invoice) + " and sku = '" + l.sku + "'";
        EXPECT_EQ(count("select count(*)" + where), 1);
        EXPECT_EQ(count("select quantity" + where), l.quantity);
        EXPECT_EQ(count("select fkProduct" + where), l.product);
    }
    EXPECT_EQ(count("select count(*) from invoiceDetail"), 4);
    // The next window opens on the day the run started.
    EXPECT_EQ(webApp->property("tLastInvoiceSyncStart").toDateTime().date(), QDate(2026, 12, 26));
    first.reset(); // the run lock goes with the run

    webpushtest::WebEnginePtr second = run();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(waveLines("orders").back(), "GET orders?submitted_at_gteq=2026-12-26");
    EXPECT_EQ(second->property("nInvoiceAdd").toInt(), 0);
    EXPECT_EQ(count("select count(*) from invoice where invoiceNumber = 303"), 1) << "fetched again, stored once";
    EXPECT_EQ(count("select count(*) from invoice"), 3);
    EXPECT_EQ(count("select count(*) from invoiceDetail"), 4);
    EXPECT_FALSE(anyFileHolds(QString::fromLatin1(kKey)));
}

} // namespace
