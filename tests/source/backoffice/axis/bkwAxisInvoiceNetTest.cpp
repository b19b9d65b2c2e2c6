#include "AxisTestSupport.h"
#include "axisSalesOrder.h"
#include "bkwAxisInvoice.h"

using namespace axistest;

namespace {

struct Line {
    const char* sku;
    const char* quantity;
    const char* price;
    const char* notes;
};

struct Order {
    const char* number;
    const char* suffix;
    const char* billToPhone;
    std::vector<Line> lines;
    const char* shipTo = "Lee"; // empty: no ship-to person at all
};

std::string element(const char* name, const std::string& value)
{
    return "<" + std::string(name) + ">" + value + "</" + name + ">";
}

std::string document(const std::vector<Order>& orders)
{
    std::string xml = "<?xml version=\"1.0\"?><Invoices>";
    for (const Order& o : orders) {
        xml += "<Invoice>" + element("FirstName", "Pat") + element("LastName", "Doe") +
               element("Email", "pat@example.com") + element("BillToPhone", o.billToPhone) +
               element("BillToStreet", "1 Main St") + element("BillToCountry", element("Name", "US")) +
               element("ShipToFirstName", o.shipTo) + element("ShipToLastName", *o.shipTo ? "Smith" : "") +
               element("ShipToStreet", *o.shipTo ? "2 Side St" : "") + element("ShipToCountry", element("Name", "")) +
               element("ShipToPhone", *o.shipTo ? "(555) 123-4567 ext. 12" : "") + element("InvoiceNumber", o.number) +
               element("BONumberSuffix", o.suffix) + "<Details>";
        for (const Line& l : o.lines)
            xml += "<InvoiceDetail>" + element("SKU", l.sku) + element("Quantity", l.quantity) +
                   element("Price", l.price) + element("notes", l.notes) + "</InvoiceDetail>";
        xml += "</Details></Invoice>";
    }
    return xml + "</Invoices>";
}

class AxisWriter : public AxisFake {
protected:
    // The sales orders the fake took, in order.
    nlohmann::json sent() { return control("records/orders"); }
    bool write(const std::vector<Order>& orders)
    {
        writer.emplace(bkObjectFactory::instance().make(QStringLiteral("boaxis_Invoice")));
        return *writer && (*writer)->sync(QString::fromStdString(document(orders)));
    }
    std::optional<Owned<bkwDataAxis::bkwInvoice>> writer;
};

TEST_F(AxisWriter, EachOrderIsOneSalesOrderNumberedWithPrefixSuffixAndNumber)
{
    ASSERT_TRUE(write({{"123-FFL", "", "5551234567", {{"CAP-1", "1", "9.99", ""}}},
                       {"123-FFL", "B", "5551234567", {{"CAP-1", "2", "9.99", ""}}}}));
    const nlohmann::json orders = sent();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0]["salesordernumber"], "W123-FFL");
    EXPECT_EQ(orders[1]["salesordernumber"], "WB123-FFL");
    for (const auto& o : orders) {
        EXPECT_EQ(o["storeid"], 1);
        EXPECT_EQ(o["billtoperson"]["firstname"], "Pat");
        EXPECT_EQ(o["billtoperson"]["country"], "US");
        EXPECT_EQ(o["shiptoperson"]["emailaddress"], "pat@example.com");
        // The extension is no part of the number.
        EXPECT_EQ(o["shiptoperson"]["phonenumber"], "5551234567");
        EXPECT_EQ(o["salesorderdetails"][0]["itemnmbr"], "CAP-1");
    }
    EXPECT_EQ((*writer)->aProcessed().size(), 2u);
    EXPECT_TRUE((*writer)->aProcessed(1, cnInvoiceSuccess).toBool());
    EXPECT_EQ(requestsTo("/token").size(), 1u); // one token serves the run
}

TEST_F(AxisWriter, CreditLinesGoOutAsNegativeQuantities)
{
    struct Case { const char* quantity; const char* price; double sentQuantity; double sentPrice; };
    const Case cases[] = {
        {"1", "-5.00", -1, 5.0},
        {"-1", "-5.00", -1, -5.0},
        {"2", "5.00", 2, 5.0},
    };
    std::vector<Line> lines;
    for (const auto& c : cases) lines.push_back({"CR-1", c.quantity, c.price, ""});
    ASSERT_TRUE(write({{"200", "", "5551234567", lines}}));
    const nlohmann::json details = sent()[0]["salesorderdetails"];
    ASSERT_EQ(details.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(details[i]["quantity"].get<double>(), cases[i].sentQuantity);
        EXPECT_DOUBLE_EQ(details[i]["price"].get<double>(), cases[i].sentPrice);
    }
}

TEST_F(AxisWriter, LineNotesAreJoinedIntoTheOrderNotes)
{
    ASSERT_TRUE(write({{"300", "", "5551234567", {{"A-1", "1", "1", "A"}, {"B-1", "1", "1", ""}, {"C-1", "1", "1", "B"}}}}));
    EXPECT_EQ(sent()[0]["notes"], "A\r\n" + std::string(30, '-') + "\r\nB");
}

TEST_F(AxisWriter, PhonesAndShipToAreCompletedBeforeTheOrderIsSent)
{
    struct Case { const char* billToPhone; const char* shipTo; std::string billPhone; std::string shipFirst; std::string shipPhone; };
    const Case cases[] = {
        {"555-0100", "Lee", "9999999999", "Lee", "5551234567"},
        {"(555) 123-4567", "Lee", "5551234567", "Lee", "5551234567"},
        // Nothing supplied for the ship-to person: the bill-to person's copy.
        {"(555) 123-4567", "", "5551234567", "Pat", "5551234567"},
        {"555-0100", "", "9999999999", "Pat", "9999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.billToPhone) + "/" + c.shipTo);
        control("reset");
        ASSERT_TRUE(write({{"400", "", c.billToPhone, {{"A-1", "1", "1", ""}}, c.shipTo}}));
        const nlohmann::json o = sent()[0];
        EXPECT_EQ(o["billtoperson"]["phonenumber"], c.billPhone);
        EXPECT_EQ(o["shiptoperson"]["firstname"], c.shipFirst);
        EXPECT_EQ(o["shiptoperson"]["phonenumber"], c.shipPhone);
        if (!*c.shipTo) EXPECT_EQ(o["shiptoperson"]["address1"], "1 Main St");
    }
}

TEST_F(AxisWriter, ARefusedOrderFailsAloneWithAxisReasons)
{
    control("options", {{"refuse", {"W501"}}});
    ASSERT_TRUE(write({{"501", "", "5551234567", {{"A-1", "1", "1", ""}}},
                       {"502", "", "5551234567", {{"A-1", "1", "1", ""}}}}));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0]["salesordernumber"], "W502");
    auto& w = *writer;
    EXPECT_FALSE(w->aProcessed(1, cnInvoiceSuccess).toBool());
    EXPECT_TRUE(w->aProcessed(1, cnInvoiceErrorMsg).toString().endsWith(
        QStringLiteral("Validation failed: The number W501 is taken")))
        << w->aProcessed(1, cnInvoiceErrorMsg).toString().toStdString();
    EXPECT_TRUE(w->aProcessed(2, cnInvoiceSuccess).toBool());
}

} // namespace
