#include "AppServices.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "bkwInvoice.h"
#include "bkwInvoiceMulti.h"
#include "bkwInvoiceSingle.h"
#include "registerClasses.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kStamp = QStringLiteral("12/20/2026 08:45:46 AM");

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bk::core::registerClasses();
        bkwInvoice::setClock([] { return QDateTime(QDate(2026, 12, 20), QTime(8, 45, 46)); });
        app.setProperty("cPOSSystem", QStringLiteral("QuickBooks"));
        app.setProperty("cMatchProductsBy", QStringLiteral("Sku"));
        backOffice.setProperty("cShippingItem", QStringLiteral("SHIP-UPS"));
        m_app = std::make_unique<bk::GlobalScope>("oApp", bk::QObjectAdapter::wrap(&app));
        m_bo = std::make_unique<bk::GlobalScope>("oBackOfficeApp", bk::QObjectAdapter::wrap(&backOffice));
    }
    void TearDown() override
    {
        m_bo.reset();
        m_app.reset();
        bkwInvoice::setClock({});
    }

    // One Invoice element per number; "lines" InvoiceDetail elements each.
    static QString invoices(const std::vector<std::pair<const char*, int>>& orders)
    {
        QString xml = QStringLiteral("<InvoicesXML>");
        for (const auto& [number, lines] : orders) {
            xml += QStringLiteral("<Invoice><InvoiceNumber>%1</InvoiceNumber><Details>").arg(QLatin1String(number));
            for (int i = 0; i < lines; ++i)
                xml += QStringLiteral("<InvoiceDetail><SKU>S%1</SKU><Product><ProductNumber>%2</ProductNumber></Product>"
                                      "</InvoiceDetail>")
                           .arg(i)
                           .arg(100 + i);
            xml += QStringLiteral("</Details></Invoice>");
        }
        return xml + QStringLiteral("</InvoicesXML>");
    }
    static pugi::xml_node load(pugi::xml_document& doc, const char* xml)
    {
        EXPECT_TRUE(doc.load_string(xml));
        return doc.document_element();
    }

    // oApp and oBackOfficeApp as the writers read them by name.
    QObject app, backOffice;

private:
    std::unique_ptr<bk::GlobalScope> m_app, m_bo;
};

class CountingBatch : public bkwInvoiceMulti {
public:
    void addInvoice(const pugi::xml_node& invoice) override
    {
        bkwInvoiceMulti::addInvoice(invoice);
        added << getNodeValue(invoice, QStringLiteral("InvoiceNumber"));
    }
    bool sendInvoices() override
    {
        ++sends;
        return true;
    }
    int sends = 0;
    QStringList added;
};

// Fails the orders it is told to, with a reason, and logs every exchange.
class OneByOne : public bkwInvoiceSingle {
public:
    bool sendInvoice(const pugi::xml_node& invoice) override
    {
        const QString number = getNodeValue(invoice, QStringLiteral("InvoiceNumber"));
        m_cRequestMarkup = QStringLiteral("<add>") + number + QStringLiteral("</add>");
        m_cResponseMarkup = QStringLiteral("<ok/>");
        if (!failing.contains(number)) return true;
        m_cErrorText = QStringLiteral("Customer is missing");
        return false;
    }
    QStringList failing;
};

} // namespace

TEST(InvoiceNumbers, NumberAndReceiptOfEachKindOfOrderNumber)
{
    const struct {
        const char* text;
        qint64 number;
        const char* receipt;
    } cases[] = {
        {"1234", 1234, ""},       {"1234-FFL2", 1234, ""},   {"1234-DS-ACU", 1234, ""},
        {"R1234", 0, "R1234"},    {"R1234-FFL", 0, "R1234-FFL"},
        {"0123", 0, "0123"},  // a leading zero is not a number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bkwInvoice::getInvoiceNumber(QString::fromLatin1(c.text)), c.number);
        EXPECT_EQ(bkwInvoice::getInvoiceReceipt(QString::fromLatin1(c.text)), QString::fromLatin1(c.receipt));
    }
}

// An empty batch still goes to sendInvoices, once; an order without lines
// is never added, and its row says why behind the date and time.
TEST_F(WriterTest, BatchWriterSendsOnceAndFailsAnOrderWithoutLines)
{
    {
        CountingBatch empty;
        EXPECT_TRUE(empty.sync(invoices({})));
        EXPECT_EQ(empty.sends, 1);
        EXPECT_TRUE(empty.aProcessed().empty());
    }
    CountingBatch batch;
    int progress = 0;
    QObject::connect(&batch, &bkwInvoice::progressUpdate, [&] { ++progress; });
    EXPECT_TRUE(batch.sync(invoices({{"1001", 2}, {"1002", 0}, {"R77", 1}})));
    EXPECT_EQ(batch.sends, 1);
    EXPECT_EQ(batch.added, (QStringList{"1001", "R77"}));
    EXPECT_EQ(progress, 2);
    ASSERT_EQ(batch.aProcessed().size(), 1u);
    EXPECT_EQ(batch.aProcessed(1, cnInvoiceNumber), QVariant(qint64(1002)));
    EXPECT_EQ(batch.aProcessed(1, cnInvoiceSuccess), QVariant(false));
    EXPECT_EQ(batch.aProcessed(1, cnInvoiceErrorMsg).toString(),
              kStamp + QStringLiteral(": Invoice has no line items. Unable to sync to QuickBooks."));
    EXPECT_EQ(batch.oWebInvoices().size(), 3u);
}

// A failed order is a row, not a failed sync; the rows keep the list order.
TEST_F(WriterTest, OneByOneWriterAnswersTrueWithAFailedRow)
{
    OneByOne writer;
    writer.failing = {QStringLiteral("R1234-FFL")};
    EXPECT_TRUE(writer.sync(invoices({{"1234", 1}, {"R1234-FFL", 2}, {"1235", 0}})));
    ASSERT_EQ(writer.aProcessed().size(), 3u);
    EXPECT_EQ(writer.nProcessed(), 1);
    const struct {
        qint64 number;
        const char* receipt;
        bool success;
        QString message;
        bool markup;
    } rows[] = {
        {1234, "", true, "", true},
        {0, "R1234-FFL", false, kStamp + ": Customer is missing", true},
        {1235, "", false, kStamp + ": Invoice has no line items. Unable to sync to QuickBooks.", false},
    };
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        const auto& want = rows[r - 1];
        EXPECT_EQ(writer.aProcessed(r, cnInvoiceNumber).toLongLong(), want.number);
        EXPECT_EQ(writer.aProcessed(r, cnInvoiceReceipt).toString(), QString::fromLatin1(want.receipt));
        EXPECT_EQ(writer.aProcessed(r, cnInvoiceSuccess), QVariant(want.success));
        EXPECT_EQ(writer.aProcessed(r, cnInvoiceWarning), QVariant(false));
        EXPECT_EQ(writer.aProcessed(r, cnInvoiceErrorMsg).toString(), want.message);
        EXPECT_EQ(writer.aProcessed(r, cnInvoiceMarkup).toString().isEmpty(), !want.markup);
    }
}

TEST_F(WriterTest, EmptyListLeavesNoRowsInEitherFlavour)
{
    OneByOne single;
    EXPECT_TRUE(single.sync(invoices({})));
    EXPECT_TRUE(single.aProcessed().empty());
    EXPECT_EQ(single.nProcessed(), 0);
}

// The markup goes to the last row once, with where and when; a second call
// after it was consumed, or with nothing to log, changes nothing.
TEST_F(WriterTest, SetMarkupTwice)
{
    qputenv("COMPUTERNAME", "WS-7");
    qputenv("USERNAME", "clerk");
    bk::AppServices::current().setSessionId(QStringLiteral("S-42"));
    bkwInvoice writer;
    pugi::xml_document doc;
    const pugi::xml_node order = load(doc, "<Invoice><InvoiceNumber>1234</InvoiceNumber></Invoice>");
    writer.setProcessed(order);
    EXPECT_EQ(writer.aProcessed(1, cnInvoiceMarkup).toString(), QString());
    writer.setProperty("cRequestMarkup", QStringLiteral("<req/>"));
    writer.setProperty("cResponseMarkup", QStringLiteral("<resp/>"));
    writer.setMarkup();
    const QString markup = kStamp + QStringLiteral(" @ WS-7|clerk\r\nSession: S-42\r\n\r\n\r\nRequest:\r\n\r\n<req/>"
                                                   "\r\n\r\n\r\nResponse:\r\n\r\n<resp/>");
    EXPECT_EQ(writer.aProcessed(1, cnInvoiceMarkup).toString(), markup);
    writer.setMarkup();
    EXPECT_EQ(writer.aProcessed(1, cnInvoiceMarkup).toString(), markup);
    EXPECT_TRUE(writer.property("cRequestMarkup").toString().isEmpty());
    qunsetenv("COMPUTERNAME");
    qunsetenv("USERNAME");
}

TEST_F(WriterTest, ShippingLineOnlyForShippingAboveZero)
{
    const struct {
        const char* shipping;  // null: no Shipping element
        bool line;
    } cases[] = {{"0.0000", false}, {nullptr, false}, {"12.5000", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shipping ? c.shipping : "missing");
        bkwInvoice writer;
        pugi::xml_document doc;
        const std::string xml = std::string("<Invoice><InvoiceNumber>1</InvoiceNumber>") +
                                (c.shipping ? std::string("<Shipping>") + c.shipping + "</Shipping>" : "") + "</Invoice>";
        const pugi::xml_node line = writer.getShippingObject(load(doc, xml.c_str()));
        ASSERT_EQ(bool(line), c.line);
        if (!line) continue;
        EXPECT_STREQ(line.name(), "InvoiceDetail");
        const char* children[] = {"SKU", "Quantity", "Total"};
        int i = 0;
        for (pugi::xml_node child : line.children()) {
            ASSERT_LT(i, 3);
            EXPECT_STREQ(child.name(), children[i++]);
        }
        EXPECT_STREQ(line.child_value("SKU"), "SHIP-UPS");
        EXPECT_STREQ(line.child_value("Quantity"), "1");
        EXPECT_STREQ(line.child_value("Total"), "12.5000");
    }
    app.setProperty("cMatchProductsBy", QStringLiteral("UPC"));
    bkwInvoice writer;
    pugi::xml_document doc;
    EXPECT_STREQ(writer.getShippingObject(load(doc, "<Invoice><Shipping>3</Shipping></Invoice>")).child_value("UPC"),
                 "SHIP-UPS");
}

// The value is decoded before it is cut: an escaped ampersand is one character.
TEST_F(WriterTest, NodeValueIsDecodedThenCut)
{
    const QString value = QStringLiteral("Smith &amp; Wesson M&amp;P 9mm Shield Plus, two magazines 15");
    const QString decoded = QStringLiteral("Smith & Wesson M&P 9mm Shield Plus, two magazines 15");
    ASSERT_EQ(value.size(), 60);
    const QString xml = QStringLiteral("<Invoice><Customer><FullName>") + value.toHtmlEscaped() +
                        QStringLiteral("</FullName></Customer></Invoice>");
    bkwInvoice writer;
    EXPECT_EQ(writer.getNodeValue(xml, QStringLiteral("Customer/FullName"), 41), decoded.left(41));
    EXPECT_EQ(writer.getNodeValue(xml, QStringLiteral("Customer/FullName")), decoded);
    EXPECT_EQ(writer.getNodeValue(xml, QStringLiteral("customer/FullName")), QString());
    EXPECT_EQ(writer.getNodeValue(xml, QStringLiteral("Customer/Missing")), QString());
}

TEST_F(WriterTest, InvoiceNodeMatchesTheWholeNumber)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<InvoicesXML>"
                                "<Invoice><InvoiceNumber>1234-FFL</InvoiceNumber><Tag>ffl</Tag></Invoice>"
                                "<Invoice><InvoiceNumber>12340</InvoiceNumber><Tag>other</Tag></Invoice>"
                                "<Invoice><InvoiceNumber>1234  </InvoiceNumber><Tag>own</Tag></Invoice>"
                                "</InvoicesXML>"));
    bkbackofficebizobj::NodeList nodes;
    for (pugi::xml_node n : doc.document_element().children("Invoice")) nodes.push_back(n);
    bkwInvoice writer;
    EXPECT_STREQ(writer.getInvoiceNode(nodes, QStringLiteral("1234")).child_value("Tag"), "own");
    EXPECT_FALSE(writer.getInvoiceNode(nodes, QStringLiteral("123")));
}

TEST_F(WriterTest, WebKeysOfALine)
{
    pugi::xml_document doc;
    const pugi::xml_node detail = load(doc, "<InvoiceDetail><Product><ProductNumber>77</ProductNumber></Product>"
                                            "<ProductAttribute><AttributeId>5</AttributeId></ProductAttribute>"
                                            "</InvoiceDetail>");
    bkwInvoice writer;
    EXPECT_EQ(writer.getWebPK(detail), 77);
    EXPECT_EQ(writer.getWebAttributeID(detail), 5);
    pugi::xml_document bare;
    EXPECT_EQ(writer.getWebPK(load(bare, "<InvoiceDetail/>")), 0);
    EXPECT_EQ(writer.getWebAttributeID(bare.document_element()), 0);
}

