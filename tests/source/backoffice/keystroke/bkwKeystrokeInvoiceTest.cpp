#include "KeystrokeTestSupport.h"

#include "bkwKeystrokeInvoice.h"
#include "ksSalesOrder.h"
#include "ksSalesOrderDetail.h"

#include <QFileInfo>

using namespace kstest;

namespace {

// One web order as the orders step hands it over.
QString invoice(const QString& number, const QString& header, const QString& lines)
{
    // The amounts agree: 30.00 for the goods, 5.00 shipping and 2.10 tax make 37.10. The texts go
    // in unescaped, so a caller writes a line break as a character reference.
    return QStringLiteral("<Invoice><InvoiceNumber>") + number +
           QStringLiteral("</InvoiceNumber><EnterDate>2026-12-20T08:45:46</EnterDate>"
                          "<PaymentMethod>Visa</PaymentMethod><Recipient>Ann Lee</Recipient>"
                          "<Email>ann@example.com</Email><FirstName>Ann</FirstName><LastName>Lee</LastName>"
                          "<BillToStreet>1 Main St</BillToStreet><BillToStreet2/><BillToCity>Dayton</BillToCity>"
                          "<BillToState>OH</BillToState><BillToPostalCode>45402</BillToPostalCode>"
                          "<BillToCountry><Name>United States</Name></BillToCountry><BillToPhone>937-555-0100</BillToPhone>"
                          "<ShipToFirstName>Ann</ShipToFirstName><ShipToLastName>Lee</ShipToLastName>"
                          "<ShipToStreet>1 Main St</ShipToStreet><ShipToCity>Dayton</ShipToCity><ShipToState>OH</ShipToState>"
                          "<ShipToPostalCode>45402</ShipToPostalCode><ShipMethodDescription>Ground</ShipMethodDescription>"
                          "<Shipping>5.00</Shipping><Tax>2.10</Tax><SubTotal>30.00</SubTotal><Total>37.10</Total>"
                          "<Customer><customerNumber>77</customerNumber></Customer>") +
           header + QStringLiteral("<Details>") + lines + QStringLiteral("</Details></Invoice>");
}

QString line(const QString& sku, const QString& upc, const QString& more = {})
{
    return QStringLiteral("<InvoiceDetail><SKU>") + sku + QStringLiteral("</SKU><UPC>") + upc +
           QStringLiteral("</UPC><Name>Tee Shirt</Name><Quantity>2</Quantity><Price>15.00</Price><Total>30.00</Total>") +
           more + QStringLiteral("<Product><ProductNumber>12</ProductNumber></Product></InvoiceDetail>");
}

// SKU and UPC are the same here, so this line gives an Item Number and no UPC.
const QString kOneLine = line(QStringLiteral("A1"), QStringLiteral("A1"));

class KeystrokeOrders : public KeystrokeTest {
protected:
    void SetUp() override
    {
        KeystrokeTest::SetUp();
        // The refused-order test expects this moment, written as 12/21/2026 09:30:00 AM, at the
        // head of its error message.
        bkwInvoice::setClock([] { return QDateTime(QDate(2026, 12, 21), QTime(9, 30, 0)); });
        importProgram(QStringLiteral("--delay 0"));
    }
    void TearDown() override
    {
        // The clock is set through the class and not on a writer, so it would stay fixed for later
        // tests if it were not reset.
        bkwInvoice::setClock(nullptr);
        KeystrokeTest::TearDown();
    }
    std::unique_ptr<bkwDataKeystroke::bkwInvoice> make()
    {
        auto writer = std::make_unique<bkwDataKeystroke::bkwInvoice>();
        EXPECT_TRUE(writer->init());
        // A guard of ten seconds for a stand-in that takes the file at once.
        writer->oKSSalesOrder()->setProperty("nTimeoutSeconds", 200);
        writer->oKSSalesOrder()->setProperty("nWaitInterval", 50);
        return writer;
    }
    // The transaction text of one order that the import program took.
    QString send(const QString& order)
    {
        auto writer = make();
        EXPECT_TRUE(writer->sync(QStringLiteral("<Invoices>") + order + QStringLiteral("</Invoices>")));
        // nProcessed() counts the orders that were taken, while aProcessed() also has rows for
        // those that failed; its rows count from 1.
        EXPECT_EQ(writer->nProcessed(), 1) << writer->aProcessed(1, cnInvoiceErrorMsg).toString().toStdString();
        return writer->oKSSalesOrder()->cRequest();
    }
    // Splits at the full CR LF pair only, so a lone CR or LF left in a value stays in its line and
    // makes the comparison fail.
    static QStringList lines(const QString& text) { return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
};

struct GoldenCase {
    const char* title;
    bool headerShipping;
    const char* golden;
};
const GoldenCase kGolden[] = {
    // Shipping as a line of its own: a second block, no shipping header key.
    {"header shipping off", false, "one-line-shipping-as-item.txt"},
    {"header shipping on", true, "one-line-shipping-in-header.txt"},
};

TEST_F(KeystrokeOrders, OneOrderIsWrittenCopiedAndTakenByTheImportProgram)
{
    for (const GoldenCase& c : kGolden) {
        SCOPED_TRACE(c.title);
        // The second pass needs an empty folder: calls.log and the taken files would otherwise
        // carry over, and the check for one call would find two. The wrapper script lies in the
        // folder above and survives.
        QDir(ksFolder).removeRecursively();
        QDir().mkpath(ksFolder);
        profile.setProperty("lUseHeaderShipping", c.headerShipping);
        auto writer = make();
        ASSERT_TRUE(writer->sync(QStringLiteral("<Invoices>") + invoice(QStringLiteral("1001"), {}, kOneLine) +
                                 QStringLiteral("</Invoices>")));
        ASSERT_EQ(writer->aProcessed().size(), 1u);
        EXPECT_TRUE(writer->aProcessed(1, cnInvoiceSuccess).toBool())
            << writer->aProcessed(1, cnInvoiceErrorMsg).toString().toStdString();
        const QByteArray golden = readAll(fixture(QString::fromLatin1(c.golden)));
        // readAll() gives empty bytes for a file it cannot open, so without this check the
        // comparisons below could pass on nothing.
        ASSERT_FALSE(golden.isEmpty());
        EXPECT_EQ(writer->oKSSalesOrder()->cRequest().toUtf8(), golden);
        EXPECT_EQ(readAll(ksFolder + QStringLiteral("taken/1.txt")), golden);
        EXPECT_EQ(readAll(xmlFolder + QStringLiteral("KeystrokeSalesOrder.txt")), golden);
        EXPECT_TRUE(QFileInfo::exists(ksFolder + QStringLiteral("wxWebOrder.tmp")));
        EXPECT_TRUE(writer->aProcessed(1, cnInvoiceMarkup).toString().contains(QString::fromUtf8(golden)));
        const QList<QJsonObject> runs = calls();
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(QDir(runs[0][QStringLiteral("cwd")].toString()), QDir(ksFolder));
        EXPECT_EQ(runs[0][QStringLiteral("args")].toVariant().toStringList(),
                  (QStringList{"/d", "data", "/NOP", "DISPLAY=0", "/FILENAME=wxWebOrder.txt"}));
    }
}

TEST_F(KeystrokeOrders, LinesDropTheTaxSkuOrTheUpcTheirSkuRepeatsAndKeepNotesOnOneLine)
{
    const QString text = send(invoice(
        QStringLiteral("1002"), {},
        line(QStringLiteral("WEBTAX-OH"), QStringLiteral("WEBTAX-OH")) + line(QStringLiteral("A1"), QStringLiteral("A1")) +
            line(QStringLiteral("B2"), QStringLiteral("0001234"),
                 QStringLiteral("<Notes>Gift wrap&#13;&#10;No card</Notes><AttributeText>Red</AttributeText>"))));
    SCOPED_TRACE(text.toStdString());
    // mid(1) drops the transaction header before the first marker. The last block also holds
    // whatever follows the shipping line.
    const QStringList blocks = text.split(QStringLiteral("**START LINE ITEM\r\n")).mid(1);
    ASSERT_EQ(blocks.size(), 4); // three lines and the shipping line
    // has lists whole lines; lacks lists the starts of keys that must not appear.
    struct Case { int block; QStringList has; QStringList lacks; };
    // WEBTAX-OH begins with the cSalesTaxSKU setting, WEBTAX-, so it goes out under UPC alone. A1
    // repeats its SKU as UPC and loses the UPC. For B2 the CR and the LF each become a blank,
    // hence the two blanks in the note.
    const Case cases[] = {
        {0, {"UPC=WEBTAX-OH"}, {"Item Number="}},
        {1, {"Item Number=A1"}, {"UPC="}},
        {2, {"Item Number=B2", "UPC=0001234", "Notes=Gift wrap  No card", "Item Option=Red"}, {}},
        {3, {"UPC=SHIPPING", "Quantity=1", "Price=5.00"}, {"Item Number="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const QStringList got = lines(blocks[c.block]);
        for (const QString& want : c.has) EXPECT_TRUE(got.contains(want)) << want.toStdString();
        for (const QString& key : c.lacks)
            EXPECT_TRUE(got.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(key))).isEmpty())
                << key.toStdString();
    }
}

TEST_F(KeystrokeOrders, WithWebStoreTaxTheTaxKeysGoButThePaymentStillIncludesTheTax)
{
    web.setProperty("lUseAutoTax", true);
    const QStringList got = lines(send(invoice(QStringLiteral("1003"), {}, kOneLine)));
    EXPECT_TRUE(got.filter(QStringLiteral("Tax Amount")).isEmpty());
    // 37.10 is 30.00 for the goods, 5.00 shipping and 2.10 tax.
    EXPECT_TRUE(got.contains(QStringLiteral("Payment Loop - Amount=37.10")));
    EXPECT_TRUE(got.contains(QStringLiteral("Order Number=W1003")));
}

TEST_F(KeystrokeOrders, ALineBreakInAnyValueStaysInsideItsKey)
{
    // The notes hold text that would end the transaction and start a refund if its line feeds were
    // written out as line breaks.
    const QString text = send(invoice(
        QStringLiteral("1004"),
        QStringLiteral("<ShipToStreet2>Suite 5&#13;&#10;Back door</ShipToStreet2>"
                       "<Notes>Leave at door&#10;**END TRANSACTION&#10;TypeName=Refund</Notes>"),
        kOneLine));
    SCOPED_TRACE(text.toStdString());
    const QStringList got = lines(text);
    EXPECT_TRUE(got.contains(QStringLiteral("Ship To Address 2=Suite 5  Back door")));
    EXPECT_TRUE(got.contains(QStringLiteral("Comments=Leave at door **END TRANSACTION TypeName=Refund")));
    // count() matches whole lines, so the marker inside the Comments value is not counted.
    EXPECT_EQ(got.count(QStringLiteral("**END TRANSACTION")), 1);
    EXPECT_EQ(got.filter(QRegularExpression(QStringLiteral("^TypeName="))).size(), 1);
}

TEST_F(KeystrokeOrders, AnOrderTheImportProgramNeverTakesFailsWhileTheNextIsStillSent)
{
    importProgram(QStringLiteral("--delay 0 --refuse 'Order Number=W2001'"));
    auto writer = make();
    ASSERT_TRUE(writer->sync(QStringLiteral("<Invoices>") + invoice(QStringLiteral("2001"), {}, kOneLine) +
                             invoice(QStringLiteral("2002"), {}, kOneLine) + QStringLiteral("</Invoices>")));
    ASSERT_EQ(writer->aProcessed().size(), 2u);
    EXPECT_FALSE(writer->aProcessed(1, cnInvoiceSuccess).toBool());
    EXPECT_EQ(writer->aProcessed(1, cnInvoiceErrorMsg).toString(),
              QStringLiteral("12/21/2026 09:30:00 AM: Keystroke did not take the transaction file within 200 seconds."));
    EXPECT_TRUE(writer->aProcessed(1, cnInvoiceMarkup).toString().contains(QStringLiteral("Order Number=W2001\r\n")));
    EXPECT_TRUE(writer->aProcessed(2, cnInvoiceSuccess).toBool());
    EXPECT_EQ(writer->nProcessed(), 1);
    // The taken files are numbered by what was taken, so the second order lands in 1.txt.
    EXPECT_TRUE(readAll(ksFolder + QStringLiteral("taken/1.txt")).contains("Order Number=W2002\r\n"));
    EXPECT_FALSE(QFileInfo::exists(ksFolder + QStringLiteral("taken/2.txt")));
    EXPECT_EQ(waitForCalls(2).size(), 2); // the import program was started once per order
}

} // namespace
