/*
 * Plants web orders through OrderWorld and checks how the invoice class splits them into parts,
 * numbers the parts and shares out tax and shipping. Further cases cover the scopes of the line
 * and drop-ship tables, brands with on-demand suppliers, the unsynced selection and the claim on a
 * drop-ship row. Each case takes the catalogue and the order world from its caller, so the same
 * body serves several back ends. Rows are written straight into the tables before the first query;
 * the table under test is then positioned on an order, since parts and counters answer for the
 * current one. Stored values are mostly read after the cursor is closed.
 */
#pragma once

// The order tables' cases, run on each back end.

#include "OrderWorld.h"

#include <numeric>

namespace ordertest {

// Order 1234: two firearm lines (the second drop-shipped by AcuSport and
// picked up in the store), a line of each supplier, a direct line and the
// tax line; sub-total 100.00, tax 8.25, shipping 9.95.
inline void plantSplitOrder(OrderWorld& o)
{
    // The total is the sum of the parts: 100.00 + 8.25 + 9.95 = 118.20. The first five lines add
    // up to the sub-total (30 + 20 + 15 + 10 + 25); the tax line comes on top and must not be
    // counted in it.
    o.order(1, {{"invoiceNumber", num(1234)}, {"subTotal", money(100)}, {"tax", money(8.25)}, {"shipping", money(9.95)},
                {"total", money(118.20)}, {"firstName", text("Ann")}, {"lastName", text("Oakley")},
                {"recipient", text("Ann Oakley Smith")}, {"billToState", text("Texas")}, {"shipToState", text("tx")}});
    o.dropShip(11, 1, 7);
    o.dropShip(12, 1, 8);
    // The dealer data has a padded name, keys in mixed case and a zip code given as a number. The
    // two raw literals join into one JSON text.
    o.line(1, 1, {{"sku", text("RIFLE-1")}, {"isFFLShipOnly", flag(true)}, {"price", money(30)}, {"extended", money(30)},
                  {"fflJSON", text(R"({"fflDealerName":" Big Guns ","Phone":"5125550100","address1":"1 Main",)"
                                   R"("city":"Austin","STATE":"TX","zip":78701})")}});
    o.line(2, 1, {{"sku", text("PISTOL-2")}, {"isFFLShipOnly", flag(true)}, {"fkInvoiceDropShip", num(11)},
                  {"price", money(20)}, {"extended", money(20)}});
    o.line(3, 1, {{"sku", text("AMMO-3")}, {"upc", text("0123")}, {"name", text("Ammo box")}, {"fkInvoiceDropShip", num(11)},
                  {"price", money(15)}, {"extended", money(15)}});
    o.line(4, 1, {{"sku", text("SCOPE-4")}, {"fkInvoiceDropShip", num(12)}, {"price", money(10)}, {"extended", money(10)}});
    // Extended is planted as price times quantity, 12.50 times 2, and it is the 25.00 that the
    // direct part's sub-total shows.
    o.line(5, 1, {{"sku", text("CAP-5")}, {"price", money(12.5)}, {"quantity", num(2)}, {"extended", money(25)}});
    o.line(6, 1, {{"sku", text("WebTax")}, {"price", money(8.25)}, {"extended", money(8.25)}});
}

inline std::vector<std::string> numbers(const std::vector<pugi::xml_node>& parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts) out.push_back(childText(p, "InvoiceNumber"));
    return out;
}
inline std::vector<std::string> column(const std::vector<pugi::xml_node>& parts, const char* path)
{
    std::vector<std::string> out;
    for (const auto& p : parts) out.push_back(childText(p, path));
    return out;
}
// Rounds instead of cutting off: 2.05 times 100 comes out just under 205 in binary and would
// otherwise lose a cent. An empty text makes stod throw, so a missing amount fails the case.
inline int64_t cents(const std::string& money) { return std::llround(std::stod(money) * 100); }

// The split, numbering, shipping and tax of an order of every kind of line.
inline void splitOrderParts(CatalogWorld& w, OrderWorld& o)
{
    plantSplitOrder(o);
    auto t = o.invoices();
    t->goTop();
    EXPECT_EQ(t->nFFLDetails(), 2);
    EXPECT_EQ(t->nDropShipOrders(), 2);
    EXPECT_EQ(t->nDirectFulfillDetails(), 2) << "the tax line ships directly";
    // Each firearm line is a part, each drop-ship order is a part, and the direct lines share one:
    // 2 + 2 + 1. The two direct lines, the cap and the tax line, therefore add one and not two.
    EXPECT_EQ(t->nTotalOrders(), 5);
    pugi::xml_document doc;
    const auto parts = o.partNodes(*t, doc);
    // Firearm parts come first, then the suppliers, then the direct part under the plain number.
    // AcuSport's short name gets "DS-" before it, the other supplier's stands alone.
    EXPECT_EQ(numbers(parts), (std::vector<std::string>{"1234-FFL1", "1234-FFL2", "1234-DS-Acu", "1234-SS", "1234"}));
    // Shipping is charged once per order, on the direct part when there is one.
    EXPECT_EQ(column(parts, "Shipping"), (std::vector<std::string>{"0.0000", "0.0000", "0.0000", "0.0000", "9.9500"}));
    EXPECT_EQ(column(parts, "isFFLOrder"), (std::vector<std::string>{"Y", "Y", "N", "N", "N"}));
    EXPECT_EQ(column(parts, "SubTotal"), (std::vector<std::string>{"30.0000", "20.0000", "15.0000", "10.0000", "25.0000"}))
        << "each line in one part only; the tax line is not summed";
    // The rate is 8.25 / 100.00. The first four shares are rounded, for instance 30.00 gives 2.475
    // and so 2.48, and they sum to 6.20. The last part takes the remaining 2.05, not its own
    // rounded 2.06, so that the cents still add up to 8.25.
    EXPECT_EQ(column(parts, "Tax"), (std::vector<std::string>{"2.4800", "1.6500", "1.2400", "0.8300", "2.0500"}));
    int64_t tax = 0;
    for (const auto& p : parts) tax += cents(childText(p, "Tax"));
    EXPECT_EQ(tax, 825);
    EXPECT_EQ(t->nTaxRemaining(), 0);
    EXPECT_EQ(childText(parts[4], "Total"), "37.0000") << "25.00 + 2.05 tax + 9.95 shipping";
    // The direct part lists the tax line beside the cap, although its amount is not in the
    // sub-total.
    EXPECT_EQ(std::distance(parts[4].child("Details").children().begin(), parts[4].child("Details").children().end()), 2);

    // Supplier feeds that cannot be read give their parts no suffix.
    o.feeds->failReads(true);
    // The order is queried again after the feeds start to fail. The supplier parts are still made,
    // under the bare number, so three parts now share 1234.
    ASSERT_GE(t->query(), 1);
    t->goTop();
    pugi::xml_document again;
    EXPECT_EQ(numbers(o.partNodes(*t, again)),
              (std::vector<std::string>{"1234-FFL1", "1234-FFL2", "1234", "1234", "1234"}));
    o.feeds->failReads(false);
    (void)w;
}

// The worked example of the tax share: 30.00 and 70.00 of 100.00 with 8.25 tax.
inline void workedTaxExample(CatalogWorld&, OrderWorld& o)
{
    // The first share is 30.00 times 0.0825 = 2.475, rounded to 2.48. The last part gets 8.25 -
    // 2.48 = 5.77; rounding its own 5.775 up as well would bring the tax to 8.26.
    o.order(1, {{"invoiceNumber", num(77)}, {"subTotal", money(100)}, {"tax", money(8.25)}});
    o.line(1, 1, {{"isFFLShipOnly", flag(true)}, {"extended", money(30)}});
    o.line(2, 1, {{"extended", money(70)}});
    auto t = o.invoices();
    t->goTop();
    pugi::xml_document doc;
    const auto parts = o.partNodes(*t, doc);
    EXPECT_EQ(numbers(parts), (std::vector<std::string>{"77-FFL", "77"})) << "one firearm line has no ordinal";
    EXPECT_EQ(column(parts, "Tax"), (std::vector<std::string>{"2.4800", "5.7700"}));
}

// Orders that are not split, and what the order's part count says.
inline void partCounts(CatalogWorld& w, OrderWorld& o)
{
    // One firearm line, two lines of one supplier, one direct line.
    o.order(1, {{"invoiceNumber", num(2000)}, {"subTotal", money(40)}});
    o.dropShip(21, 1, 7);
    o.line(1, 1, {{"isFFLShipOnly", flag(true)}, {"extended", money(10)}});
    o.line(2, 1, {{"fkInvoiceDropShip", num(21)}, {"extended", money(10)}});
    o.line(3, 1, {{"fkInvoiceDropShip", num(21)}, {"extended", money(10)}});
    o.line(4, 1, {{"extended", money(10)}});
    // Drop-ship lines of two suppliers only: the first part carries the shipping.
    o.order(2, {{"invoiceNumber", num(2001)}, {"subTotal", money(20)}, {"shipping", money(5)}});
    // Sports South has the lower drop-ship key here, which puts its part first and gives it the
    // shipping, unlike the other order where AcuSport leads.
    o.dropShip(22, 2, 8);
    o.dropShip(23, 2, 7);
    o.line(5, 2, {{"fkInvoiceDropShip", num(22)}, {"extended", money(10)}});
    o.line(6, 2, {{"fkInvoiceDropShip", num(23)}, {"extended", money(10)}});
    // Firearm lines while only drop ship is on: not split, one part with the whole tax.
    o.order(3, {{"invoiceNumber", num(2002)}, {"subTotal", money(50)}, {"tax", money(4.13)}});
    o.line(7, 3, {{"isFFLShipOnly", flag(true)}, {"extended", money(20)}});
    o.line(8, 3, {{"isFFLShipOnly", flag(true)}, {"extended", money(20)}});
    // The lines add up to 45.00 while the order says 50.00. The gap is needed: a share by rate
    // would be 45.00 times 4.13 / 50.00 = 3.72, so 4.13 shows that an unsplit order keeps its
    // whole tax.
    o.line(9, 3, {{"extended", money(5)}});
    // A firearm line that is the only line of its drop-ship order makes no drop-ship part.
    o.order(4, {{"invoiceNumber", num(2003)}, {"subTotal", money(10)}, {"tax", money(0.83)}});
    o.dropShip(24, 4, 8);
    o.line(10, 4, {{"isFFLShipOnly", flag(true)}, {"fkInvoiceDropShip", num(24)}, {"extended", money(10)}});
    // A supplier whose name only begins with AcuSport's is another one.
    o.feeds->add(9, "AcuSport Wholesale", "AW");
    o.order(5, {{"invoiceNumber", num(2004)}, {"subTotal", money(10)}});
    o.dropShip(25, 5, 9);
    o.line(11, 5, {{"fkInvoiceDropShip", num(25)}, {"extended", money(10)}});

    auto t = o.invoices();
    ASSERT_TRUE(t->seek(num(2000), QStringLiteral("invoiceNo")));
    EXPECT_EQ((std::vector<int>{t->nFFLDetails(), t->nDropShipOrders(), t->nDirectFulfillDetails(), t->nTotalOrders()}),
              (std::vector<int>{1, 1, 1, 3}));

    ASSERT_TRUE(t->seek(num(2001), QStringLiteral("invoiceNo")));
    EXPECT_EQ(t->nTotalOrders(), 2);
    pugi::xml_document doc;
    // The document is used again for the later orders and collects their elements, but the
    // returned list holds the parts of this call alone.
    auto parts = o.partNodes(*t, doc);
    EXPECT_EQ(numbers(parts), (std::vector<std::string>{"2001-SS", "2001-DS-Acu"}));
    EXPECT_EQ(column(parts, "Shipping"), (std::vector<std::string>{"5.0000", "0.0000"}));

    // Turned off only for order 2002 and on again before the next one, which needs its firearm
    // part.
    o.w.oApp->set("lEnableFFLFeatures", bk::Value(false));
    ASSERT_TRUE(t->seek(num(2002), QStringLiteral("invoiceNo")));
    EXPECT_FALSE(t->lSplit());
    EXPECT_EQ(t->nTotalOrders(), 1);
    parts = o.partNodes(*t, doc);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(childText(parts[0], "SubTotal"), "45.0000");
    EXPECT_EQ(childText(parts[0], "Tax"), "4.1300") << "the whole tax, not 45.00 times the rate";
    o.w.oApp->set("lEnableFFLFeatures", bk::Value(true));

    ASSERT_TRUE(t->seek(num(2003), QStringLiteral("invoiceNo")));
    parts = o.partNodes(*t, doc);
    EXPECT_EQ(numbers(parts), (std::vector<std::string>{"2003-FFL"}));
    EXPECT_EQ(childText(parts[0], "Tax"), "0.8300");
    // The line was planted without a SKU and belongs to drop-ship order 24; its detail answers
    // this fixed text.
    EXPECT_EQ(childText(parts[0], "Details/InvoiceDetail/SKU"), "DropShipItem");

    ASSERT_TRUE(t->seek(num(2004), QStringLiteral("invoiceNo")));
    parts = o.partNodes(*t, doc);
    EXPECT_EQ(numbers(parts), (std::vector<std::string>{"2004-AW"}));
    (void)w;
}

// The line table's scopes, counters and lists.
inline void lineScopesAndCounters(CatalogWorld& w, OrderWorld& o)
{
    plantSplitOrder(o);
    o.order(2, {{"invoiceNumber", num(99)}});
    o.line(20, 2, {{"fkInvoiceDropShip", num(11)}});
    auto lines = w.make<bkwInvoiceDetailCursorAdapter>();
    lines->setNFKInvoiceDropShip(11);
    lines->setNFKInvoice(1);
    EXPECT_EQ(lines->query(), 6) << "the order set last";
    EXPECT_EQ((std::vector<int>{lines->nFFLDetails(), lines->nDropShipDetails(), lines->nDirectFulfillDetails()}),
              (std::vector<int>{2, 2, 2}))
        << "the drop-shipped firearm counts as a firearm line";
    EXPECT_EQ(lines->getFFLArray(), (std::vector<int64_t>{1, 2}));
    // Collecting the firearm keys walks the lines, and the cursor must be back on its first row
    // afterwards.
    EXPECT_EQ(lines->recno(), 1);
    lines->setNFKInvoiceDropShip(11);
    // Setting one scope clears the other, which is why the one set last decides the next query.
    EXPECT_EQ(lines->nFKInvoice(), 0);
    EXPECT_EQ(lines->query(), 3) << "the drop-ship order set last: its lines of every order";
    EXPECT_EQ(lines->getValue(QStringLiteral("isDropShip")).toBool(), true);
    lines->setFilter(QStringLiteral("pk = 3 OR pk = 20"));
    lines->goBottom();
    const QVariantList shipment = lines->getShipmentCollection();
    ASSERT_EQ(shipment.size(), 2);
    EXPECT_EQ(shipment[0].toMap().value(QStringLiteral("order_product_id")).toLongLong(), 903);
    EXPECT_EQ(shipment[1].toMap().value(QStringLiteral("quantity")).toLongLong(), 1);
    EXPECT_EQ(lines->getPK(), 20) << "the current line is kept";
}

inline void dropShipSelectionsAndLog(CatalogWorld& w, OrderWorld& o)
{
    o.order(1, {{"invoiceNumber", num(1)}});
    o.order(2, {{"invoiceNumber", num(2)}});
    o.dropShip(11, 1, 7);
    o.dropShip(12, 1, 8);
    o.dropShip(13, 2, 7);
    auto ds = w.make<bkwInvoiceDropShipCursorAdapter>();
    struct Case {
        bool allFeeds, allInvoices;
        // Supplier 7 and order 1 are set in each round, and a switch that is on makes its key
        // count for nothing. Order 1 has rows 11 and 12, supplier 7 has rows 11 and 13, and both
        // together leave row 11.
        int rows;
    } cases[] = {{true, true, 3}, {true, false, 2}, {false, true, 2}, {false, false, 1}};
    for (const Case& c : cases) {
        ds->setLAllFeeds(c.allFeeds);
        ds->setLAllInvoices(c.allInvoices);
        ds->setNFKFeed(7);
        ds->setNFKInvoice(1);
        EXPECT_EQ(ds->query(), c.rows) << c.allFeeds << c.allInvoices;
    }
    // The last round selected row 11 alone, so the answers below are written to that row.
    ds->goTop();
    const auto answer = [&](const std::string& text) {
        auto r = bk::Record::make();
        r->set("acknowledgment", bk::Value(text));
        r->set("status", bk::Value("Order acknowledged"));
        ds->setRecord(r);
        EXPECT_TRUE(ds->save());
    };
    // A new answer is put before the older ones and followed by its separator line. The empty
    // answer and the blank one add neither text nor separator.
    answer("received");
    answer("");
    answer("shipped");
    answer("   ");
    ds->cursorClose();
    const std::string line = "\r\n" + std::string(30, '-') + "\r\n";
    // The first answer carries its separator too.
    EXPECT_EQ(w.stored("select acknowledgment from invoiceDropShip where pk = 11").toString(),
              "shipped" + line + "received" + line);

    ds->new_();
    EXPECT_TRUE(ds->getValue(QStringLiteral("active")).toBool());
    ds->cancel();
}

// Drop-ship orders made for the current order, once per supplier; brands
// whose supplier takes orders on demand.
// The candidate brands are always the current order's: none past the last
// order, and none while drop ship is switched off.
inline void onDemandBrandsFollowTheCurrentOrder(CatalogWorld&, OrderWorld& o)
{
    o.order(1, {{"invoiceNumber", num(1)}});
    o.product(31, 41);
    o.brand(41, "Ruger", 7);
    o.line(1, 1, {{"fkProduct", num(31)}});
    auto t = o.invoices();
    t->goTop();
    // With no brand the answer is not an empty list but one row of two false values, and callers
    // must be ready for that row.
    const QVariantList none{QVariantList{false, false}};
    ASSERT_EQ(t->aOnDemandDropShippers(), (QVariantList{QVariantList{QStringLiteral("Ruger"), qint64(41)}}));
    // Past the end no order is current. The earlier answer for Ruger must not be given again.
    t->skip(1);
    ASSERT_TRUE(t->eof());
    EXPECT_EQ(t->aOnDemandDropShippers(), none) << "no order, no brand";
    o.remote->set("lDropShipEnabled", bk::Value(false));
    t->goTop();
    EXPECT_EQ(t->aOnDemandDropShippers(), none) << "drop ship switched off";
}

inline void dropShipOrdersAndOnDemandBrands(CatalogWorld& w, OrderWorld& o)
{
    o.order(1, {{"invoiceNumber", num(1)}});
    o.product(31, 41);
    o.product(32, 41);
    o.product(33, 42);
    o.product(34, 43);
    o.product(35, 44, 61);
    o.brand(41, "Ruger  ", 7);
    o.brand(42, "NoFeed", 0);
    o.brand(44, "Henry", 8);
    o.line(1, 1, {{"fkProduct", num(31)}});
    o.line(2, 1, {{"fkProduct", num(32)}});
    o.line(3, 1, {{"fkProduct", num(33)}});
    o.line(4, 1, {{"fkProduct", num(34)}});
    o.line(5, 1, {{"fkProduct", num(0)}});
    o.line(6, 1, {{"fkProduct", num(35)}});
    auto t = o.invoices();
    t->goTop();
    EXPECT_EQ(t->aOnDemandDropShippers(), (QVariantList{QVariantList{QStringLiteral("Ruger"), qint64(41)},
                                                        QVariantList{QStringLiteral("Henry"), qint64(44)}}))
        << "two lines of one brand give one row; a family member's line counts by its own brand";

    // The first call creates the row for the current order and supplier, and the second finds it
    // again, so callers may ask once per line without making duplicates.
    const qint64 acu = t->getInvoiceDropShipPK(7);
    EXPECT_GT(acu, 0);
    EXPECT_EQ(t->getInvoiceDropShipPK(7), acu) << "one drop-ship order per order and supplier";
    // Supplier 99 is not among the feeds. The row is made all the same, with an empty supplier
    // name.
    const qint64 unknown = t->getInvoiceDropShipPK(99);
    EXPECT_NE(unknown, acu);
    o.feeds->failReads(true);
    const qint64 unread = t->getInvoiceDropShipPK(8);
    o.feeds->failReads(false);
    EXPECT_GT(unread, 0) << "made also when the supplier file cannot be read";
    t->oInvoiceDropShip()->cursorClose();
    EXPECT_EQ(w.stored("select feedName from invoiceDropShip where pk = " + std::to_string(acu)).toString(), "AcuSport");
    EXPECT_EQ(w.stored("select feedName from invoiceDropShip where pk = " + std::to_string(unknown)).toString(), "");
    EXPECT_EQ(w.stored("select feedName from invoiceDropShip where pk = " + std::to_string(unread)).toString(), "");
    EXPECT_TRUE(w.stored("select active from invoiceDropShip where pk = " + std::to_string(acu)).toBool());

    // Deleting the order takes its lines and drop-ship orders with it.
    o.order(2, {{"invoiceNumber", num(2)}});
    // Order 2 and its line are there to survive: the counts at the end show that the delete stays
    // within order 1.
    o.line(9, 2, {});
    ASSERT_TRUE(t->seek(num(1), QStringLiteral("invoiceNo")));
    ASSERT_TRUE(t->delete_());
    t->cursorClose();
    EXPECT_EQ(w.stored("select count(*) from invoiceDetail").toInt(), 1);
    EXPECT_EQ(w.stored("select count(*) from invoiceDropShip").toInt(), 0);
    EXPECT_EQ(w.stored("select count(*) from INVOICE").toInt(), 1);
}

inline void unsyncedOrders(CatalogWorld&, OrderWorld& o)
{
    o.order(1, {{"invoiceNumber", num(1)}});
    o.order(2, {{"invoiceNumber", num(2)}, {"synced", flag(true)}});
    o.order(3, {{"invoiceNumber", num(3)}, {"syncError", flag(true)}});
    // Both flags are null here and count as not set, so the order is still waiting. Order 3 is
    // left out because an order with a sync error is not offered again by this selection.
    o.order(4, {{"invoiceNumber", num(4)}, {"synced", bk::Value()}, {"syncError", bk::Value()}});
    auto t = o.invoices();
    EXPECT_EQ(t->reccount(), 4);
    // The switch changes what the next query selects; the four rows already read are not touched
    // by it.
    t->setLUnsyncedOnly(true);
    EXPECT_EQ(t->query(), 2);
    std::vector<int64_t> found;
    for (t->goTop(); !t->eof(); t->skip()) found.push_back(t->getValue(QStringLiteral("invoiceNumber")).toInt());
    EXPECT_EQ(found, (std::vector<int64_t>{1, 4}));
}

} // namespace ordertest

namespace ordertest {

// The placing's claim on a drop-ship row: one conditional write that only
// one caller wins, taken over once stale, given back only while held.
inline void dropShipClaims(CatalogWorld& w, OrderWorld& o)
{
    o.order(1, {{"invoiceNumber", num(1)}});
    o.dropShip(11, 1, 8);
    auto ds = w.make<bkwInvoiceDropShipCursorAdapter>();
    const bk::DateTime now = w.clock;
    // A claim whose stamp is older than this time counts as given up. The caller works it out,
    // here 15 minutes back, so the lifetime is not fixed in the table class.
    const bk::DateTime staleBefore{now.secs - 15 * 60};
    // Both helpers read the table afresh at each call, so they see what was written and not what
    // the cursor holds.
    const auto status = [&] { return w.stored("select status from invoiceDropShip where pk = 11"); };
    const auto ordered = [&] { return w.storedTime("select ordered from invoiceDropShip where pk = 11"); };

    EXPECT_TRUE(ds->claim(11, now, staleBefore));
    EXPECT_EQ(status().toString(), "Placing order...");
    EXPECT_EQ(ordered(), now);
    // A second caller, at once or a little later, loses.
    EXPECT_FALSE(ds->claim(11, now, staleBefore));
    // At 14 minutes the limit is one minute before the first claim's stamp, so that claim still
    // holds. At 16 minutes, below, the limit is one minute after the stamp and the claim can be
    // taken over.
    EXPECT_FALSE(ds->claim(11, bk::DateTime{now.secs + 14 * 60}, bk::DateTime{now.secs - 60}));
    EXPECT_FALSE(ds->claim(99, now, staleBefore));
    // Past its lifetime the claim is taken over and stamped anew.
    const bk::DateTime later{now.secs + 16 * 60};
    EXPECT_TRUE(ds->claim(11, later, bk::DateTime{later.secs - 15 * 60}));
    EXPECT_EQ(ordered(), later);

    EXPECT_TRUE(ds->releaseClaim(11));
    EXPECT_EQ(status().toString(), "");
    EXPECT_TRUE(ordered().isEmpty());
    // The first release emptied the status and the stamp, so there is nothing left to give back.
    EXPECT_FALSE(ds->releaseClaim(11));

    // A row that moved on is neither claimed nor given back.
    EXPECT_TRUE(ds->claim(11, now, staleBefore));
    w.store().exec("update invoiceDropShip set status = ?1 where pk = 11", {bk::Value(std::string("Order submitted"))});
    // The limit is an hour after the stamp, so age alone would allow a takeover. The status
    // decides: it no longer says that an order is being placed, and the row keeps its new text.
    EXPECT_FALSE(ds->claim(11, bk::DateTime{now.secs + 3600}, bk::DateTime{now.secs + 3600}));
    EXPECT_FALSE(ds->releaseClaim(11));
    EXPECT_EQ(status().toString(), "Order submitted");
}

} // namespace ordertest
