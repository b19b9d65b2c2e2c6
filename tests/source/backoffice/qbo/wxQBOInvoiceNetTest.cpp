/*
 * Sends web orders as XML through the order writer and checks the sales receipts that arrive at
 * the fake. The fixture seeds a customer, a payment method and items with fixed Ids, and adds
 * catalogue products whose posPK names those items, so an order's product number can be followed
 * to the item on the receipt line. sync() reports each order as a row of aProcessed(), where a
 * failed order is a row without success while sync() itself still returns true. The tests cover
 * new receipts, updates, repeated orders and orders that are refused.
 */
#include "QboTestSupport.h"
#include "wxQBOInvoice.h"
#include "wxQBOSalesReceipt.h"
#include "wxQBOSalesReceiptLine.h"

#include <pugixml.hpp>

using namespace qbotest;

namespace {

// One order part of the web-order document, with its lines and shipping.
std::string order(const std::string& number, const std::string& payment, const std::string& shipping,
                  const std::vector<std::pair<int, double>>& lines)
{
    // The invoice number is set between blanks, so the document numbers checked below also show
    // that it is trimmed. The values are joined in without escaping and must be free of markup
    // characters.
    std::string xml = "<Invoices><Invoice><FirstName>Pat</FirstName><LastName>Lee</LastName>"
                      "<PaymentMethod>" + payment + "</PaymentMethod><Shipping>" + shipping +
                      "</Shipping><InvoiceNumber> " + number + " </InvoiceNumber><Details>";
    // The quantity is fixed at 2, so a price of 10.0 gives a line total of 20.0. SKU and fkProduct
    // come from the same number: product 1 is S1.
    for (const auto& [product, price] : lines)
        xml += "<InvoiceDetail><SKU>S" + std::to_string(product) + "</SKU><fkProduct>" + std::to_string(product) +
               "</fkProduct><Name>Item</Name><Quantity>2</Quantity><Price>" + std::to_string(price) +
               "</Price><Total>" + std::to_string(2 * price) + "</Total></InvoiceDetail>";
    return xml + "</Details></Invoice></Invoices>";
}

class QboWriter : public QboFake {
protected:
    void SetUp() override
    {
        QboFake::SetUp();
        // An ASSERT in the base SetUp() returns from that function only. Without this check the
        // seeding would go on against a fake that may not be running.
        if (HasFatalFailure()) return;
        seed();
        // The third value must be the Id of a seeded item: product 1 leads to item 31. The taxable
        // flag decides between the tax codes TAX and NON.
        product(1, "S1", "31", true);
        product(2, "S2", "32", false);
        product(3, "S3", "33", true);
        product(9, "SHIPPING", "90", false, "Shipping");
    }
    // The company's customer, payment method and items, afresh.
    void seed()
    {
        // The Ids are given in the seeds, so the tests can expect literal values such as 58 for
        // the customer.
        control("reset");
        control("tokens", {kToken});
        control("seed/Customer", {{{"Id", "58"}, {"DisplayName", "Web Sales"}}});
        control("seed/PaymentMethod", {{{"Id", "3"}, {"Name", "Visa"}}});
        control("seed/Item", {{{"Id", "31"}, {"Name", "Cap"}}, {{"Id", "32"}, {"Name", "Hat"}},
                              {{"Id", "33"}, {"Name", "Bag"}}, {{"Id", "90"}, {"Name", "Shipping"}}});
    }
    Owned<wxQBOInvoice> writer() { return make<wxQBOInvoice>("boqbo_Invoice"); }
    // The receipts the fake holds.
    nlohmann::json receipts() { return control("records/SalesReceipt"); }
};

// An order line becomes a receipt line through its product: product 2 is item 32, not taxable, and
// 2 at 4.0 make 8.0 with code NON. Shipping above zero adds one more line at the end, so order
// 1002 has three details and four lines, while order 1001 with 0.0000 has just its one.
TEST_F(QboWriter, LinesCarryItemIdsTaxCodesAndTheShippingLineLast)
{
    struct Case {
        const char* label;
        std::string xml;
        std::vector<std::tuple<int, std::string, std::string, double>> lines; // LineNum, item, tax code, amount
    };
    const Case cases[] = {
        {"one line, a single detail object", order("1001", "Visa", "0.0000", {{1, 10.0}}), {{1, "31", "TAX", 20.0}}},
        {"three lines and shipping 7.50", order("1002", "Visa", "7.5000", {{1, 10.0}, {2, 4.0}, {3, 1.5}}),
         {{1, "31", "TAX", 20.0}, {2, "32", "NON", 8.0}, {3, "33", "TAX", 3.0}, {4, "90", "", 7.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The seed comes before writer(), because the writer has already looked up its customer
        // when it is made: m_cCustomerId is checked before sync().
        seed();
        auto w = writer();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->m_cCustomerId.toStdString(), "58");
        ASSERT_TRUE(w->sync(QString::fromStdString(c.xml)));
        ASSERT_EQ(w->aProcessed().size(), 1u);
        // Rows are counted from 1, and the second argument picks the column.
        EXPECT_TRUE(w->aProcessed(1, cnInvoiceSuccess).toBool()) << w->aProcessed(1, cnInvoiceErrorMsg).toString().toStdString();
        const auto saved = receipts();
        ASSERT_EQ(saved.size(), 1u);
        const auto& r = saved[0];
        EXPECT_EQ(r["CustomerRef"]["value"], "58");
        EXPECT_EQ(r["PaymentMethodRef"]["value"], "3");
        EXPECT_EQ(r["BillAddr"]["Line1"], "Pat Lee");
        ASSERT_EQ(r["Line"].size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const auto& [num, item, tax, amount] = c.lines[i];
            const auto& line = r["Line"][i];
            EXPECT_EQ(line["LineNum"], num);
            EXPECT_EQ(line["DetailType"], "SalesItemLineDetail");
            EXPECT_EQ(line["SalesItemLineDetail"]["ItemRef"]["value"], item);
            EXPECT_FALSE(line["SalesItemLineDetail"]["ItemRef"].contains("name"));
            // The shipping line must have no TaxCodeRef at all, not an empty one.
            if (tax.empty()) EXPECT_FALSE(line["SalesItemLineDetail"].contains("TaxCodeRef")) << line.dump();
            else EXPECT_EQ(line["SalesItemLineDetail"]["TaxCodeRef"]["value"], tax);
            EXPECT_DOUBLE_EQ(line["Amount"].get<double>(), amount);
        }
        // The markup holds what was sent and what came back.
        const QString markup = w->aProcessed(1, cnInvoiceMarkup).toString();
        EXPECT_TRUE(markup.contains(QLatin1String("\"Line\""))) << markup.toStdString();
        EXPECT_TRUE(markup.contains(QLatin1String("\"SyncToken\""))) << markup.toStdString();
    }
}

TEST_F(QboWriter, DocumentNumbersArePrefixedAndKeepThePartSuffix)
{
    auto w = writer();
    ASSERT_TRUE(w->sync(QString::fromStdString(order("1234-DS-ACU", "Visa", "0", {{1, 5.0}}))));
    ASSERT_EQ(receipts().size(), 1u) << w->aProcessed(1, cnInvoiceErrorMsg).toString().toStdString();
    EXPECT_EQ(receipts()[0]["DocNumber"], "W1234-DS-ACU");
}

TEST_F(QboWriter, TheTaxCodeAndAPlugInsDepositAccountReachTheReceipt)
{
    profile->set("cTaxCodeId", text("TAX7"));
    // The tax code is set in the profile before the writer is made, the deposit account on the
    // writer itself before sync().
    auto w = writer();
    w->setProperty("cDepositToAccountId", QStringLiteral("35"));
    ASSERT_TRUE(w->sync(QString::fromStdString(order("5001", "Visa", "0", {{1, 5.0}}))));
    ASSERT_EQ(receipts().size(), 1u) << w->aProcessed(1, cnInvoiceErrorMsg).toString().toStdString();
    EXPECT_EQ(receipts()[0]["TxnTaxDetail"]["TxnTaxCodeRef"]["value"], "TAX7");
    EXPECT_EQ(receipts()[0]["DepositToAccountRef"]["value"], "35");
}

// Books an order, reads its receipt back, changes one field and saves again. The save must update
// the same receipt: the request carries its Id and sparse, the fake still holds one receipt, and
// the SyncToken has moved to "1".
TEST_F(QboWriter, AReceiptReadBackIsSavedAsASparseUpdateWithItsLines)
{
    {
        auto w = writer();
        ASSERT_TRUE(w->sync(QString::fromStdString(order("6001", "Visa", "0", {{1, 5.0}, {2, 3.0}}))));
    }
    auto receipt = make<wxQBOSalesReceipt>("qboSalesReceipt");
    ASSERT_EQ(receipt->queryByDocNumber(QStringLiteral("W6001")), 1);
    receipt->replace(QStringLiteral("BillToCity"), text("Dayton"));
    ASSERT_TRUE(receipt->save()) << receipt->cErrorText().toStdString();
    const auto sent = nlohmann::json::parse(receipt->m_cRequest.toStdString());
    EXPECT_EQ(sent["sparse"], true);
    EXPECT_EQ(sent["Id"], receipts()[0]["Id"]);
    // Only the city was changed, yet both lines are sent along with it.
    ASSERT_EQ(sent["Line"].size(), 2u);
    EXPECT_EQ(sent["Line"][1]["SalesItemLineDetail"]["ItemRef"]["value"], "32");
    EXPECT_EQ(receipts().size(), 1u);
    EXPECT_EQ(receipts()[0]["BillAddr"]["City"], "Dayton");
    EXPECT_EQ(receipts()[0]["SyncToken"], "1");
    // The lines now belong to the saved receipt.
    receipt->oSRLine()->goTop();
    // Compared from the start only, so blanks that pad the field after the Id do not matter.
    EXPECT_EQ(receipt->oSRLine()->getValue(QStringLiteral("IdSalesReceipt")).toString().find(
                  receipts()[0]["Id"].get<std::string>()),
              0u);
}

// Both refusals must come before the POST, so that no half-right receipt is left in the books. The
// reason stands in the row's message and the markup stays empty, as nothing was sent.
TEST_F(QboWriter, OrdersThatCannotBeBookedFailBeforeAnyReceiptIsSent)
{
    struct Case { const char* label; std::string xml; const char* message; };
    const Case cases[] = {
        {"unknown payment method", order("2001", "Bitcoin", "0", {{1, 5.0}}), "Unknown Payment Method: Bitcoin"},
        // Without its shipping line the receipt would be booked with a wrong total.
        {"shipping item missing", order("2002", "Visa", "4.0000", {{1, 5.0}}), "Shipping item NOSUCH not found."},
    };
    // The missing item is set for both cases. The first order has no shipping, so its failure
    // comes from the payment method alone.
    profile->set("cShippingItem", text("NOSUCH"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto w = writer();
        ASSERT_TRUE(w->sync(QString::fromStdString(c.xml)));
        ASSERT_EQ(w->aProcessed().size(), 1u);
        EXPECT_FALSE(w->aProcessed(1, cnInvoiceSuccess).toBool());
        const QString message = w->aProcessed(1, cnInvoiceErrorMsg).toString();
        // Only the end of the message is compared; what stands before the colon is left open.
        EXPECT_TRUE(message.endsWith(QStringLiteral(": ") + QLatin1String(c.message))) << message.toStdString();
        EXPECT_TRUE(w->aProcessed(1, cnInvoiceMarkup).toString().isEmpty());
        // The log is not reset between the cases, so this counts the POSTs of both orders.
        EXPECT_EQ(posts(), 0);
    }
}

// Sending an order twice must not book it twice. The second writer asks for the document number
// W3001-FFL, finds the receipt and reports success, so the count of POSTs stays at 1.
TEST_F(QboWriter, APartSentAgainFindsItsReceiptAndPostsNothing)
{
    const QString xml = QString::fromStdString(order("3001-FFL", "Visa", "0", {{1, 5.0}}));
    {
        auto first = writer();
        ASSERT_TRUE(first->sync(xml));
        EXPECT_TRUE(first->aProcessed(1, cnInvoiceSuccess).toBool());
    }
    ASSERT_EQ(posts(), 1);
    // A new writer, so the receipt can be recognised only through the fake and not from what the
    // first writer remembered.
    auto again = writer();
    ASSERT_TRUE(again->sync(xml));
    EXPECT_TRUE(again->aProcessed(1, cnInvoiceSuccess).toBool());
    EXPECT_EQ(again->nProcessed(), 1);
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(receipts().size(), 1u);
    EXPECT_EQ(queries().back(), "select * from SalesReceipt where DocNumber = 'W3001-FFL' StartPosition 1 MaxResults 100");
}

TEST_F(QboWriter, ARejectedReceiptFailsItsRowWithTheAnswer)
{
    // No body is given for this fault, so the fake answers with one of its own, which the markup
    // is searched for below.
    control("faults", {{{"method", "POST"}, {"path", "salesreceipt"}, {"status", 400}}});
    auto w = writer();
    ASSERT_TRUE(w->sync(QString::fromStdString(order("4001", "Visa", "0", {{1, 5.0}}))));
    EXPECT_FALSE(w->aProcessed(1, cnInvoiceSuccess).toBool());
    const QString message = w->aProcessed(1, cnInvoiceErrorMsg).toString();
    // The row's message is a lead text, a colon and then the save's error text, which itself
    // begins with two line breaks.
    EXPECT_TRUE(message.contains(QLatin1String(": \r\n\r\nResponse code: 400\r\n\r\n"))) << message.toStdString();
    EXPECT_TRUE(w->aProcessed(1, cnInvoiceMarkup).toString().contains(QLatin1String("ValidationFault")));
    EXPECT_FALSE(w->aProcessed(1, cnInvoiceMarkup).toString().contains(QLatin1String(kToken)));
}

} // namespace
