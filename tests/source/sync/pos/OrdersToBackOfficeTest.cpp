/*
 * Runs the orders step against a scripted writer and checks three things: the parts it hands over,
 * what it writes back to the invoice rows, and what it counts. A test inserts orders and lines,
 * sets an outcome per part number, calls run(), then reads the writer's static records and the
 * stored row. The step makes the writer itself, so those statics carry everything between test and
 * writer and are cleared before each test. Some tests run the step again to show which parts are
 * still due.
 */
#include "OrdersTestSupport.h"

#include "bkwInvoice.h"

#include <QFileInfo>

using namespace pulltest;

namespace {

// The back office's order writer as a script: each part's InvoiceNumber
// text names its outcome ("fail" or "warn"; written otherwise), and every
// run keeps the part numbers it was handed.
class ScriptedWriter : public bkwInvoice {
public:
    // Keyed by the full part number, such as 1234-FFL1, so one part of an order can fail while the
    // others are written.
    static inline std::map<std::string, std::string> outcomes;
    // One inner list per sync call, in the order handed over; an unchanged size after a run means
    // the writer was given nothing.
    static inline std::vector<std::vector<std::string>> runs;
    static inline int made = 0;
    // What sync returns, whatever the outcomes of the parts: the rows are filled in even when it
    // is false.
    static inline bool answer = true;

    ScriptedWriter() { ++made; }
    bool sync(const NodeList& invoices) override
    {
        runs.emplace_back();
        for (const pugi::xml_node& n : invoices) {
            const std::string number = n.child("InvoiceNumber").text().get();
            runs.back().push_back(number);
            // count goes first so that looking up an unlisted number does not add it to the shared
            // map.
            const std::string outcome = outcomes.count(number) ? outcomes[number] : std::string();
            m_cRequestMarkup = QString::fromStdString("<request>" + number + "</request>");
            if (outcome == "fail") {
                setFailed(n, QStringLiteral("refused ") + QString::fromStdString(number));
            } else {
                setProcessed(n);
                if (outcome == "warn") {
                    // A warned part starts as a processed row and is then turned: success off,
                    // warning on, message set. The column constants count from one, hence the
                    // minus 1.
                    lastRow()[cnInvoiceSuccess - 1] = false;
                    lastRow()[cnInvoiceWarning - 1] = true;
                    lastRow()[cnInvoiceErrorMsg - 1] = QStringLiteral("checked ") + QString::fromStdString(number);
                }
            }
        }
        m_cErrorText = QStringLiteral("the company file is closed");
        return answer;
    }
};

const std::string kCRLF = "\r\n";

class OrdersToBackOffice : public OrdersRun {
protected:
    void SetUp() override
    {
        OrdersRun::SetUp();
        ScriptedWriter::outcomes.clear();
        ScriptedWriter::runs.clear();
        ScriptedWriter::made = 0;
        ScriptedWriter::answer = true;
        // Done for every test, because one test below registers a maker of null under this same
        // name.
        bkObjectFactory::registerClass<ScriptedWriter>(QStringLiteral("boappInvoice"));
        // The closing slash matters: copyFile() appends the file name directly.
        app.cXMLPath = folder() + QStringLiteral("qbxml/");
        app.setProperty("lEnableFFLFeatures", true);
    }

    // Inserts an order that is due, being neither synced nor flagged. There is no default number,
    // so a test can give either an invoice number or a receipt number.
    void order(int64_t pk, const std::map<std::string, bk::Value>& fields)
    {
        std::map<std::string, bk::Value> row{
            {"pk", bk::Value(pk)},
            {"enterDate", bk::Value(at(1))},
            {"status", bk::Value(std::string("Awaiting Fulfillment"))},
            {"synced", bk::Value(false)},
            {"syncError", bk::Value(false)},
            {"merchantNotes", bk::Value(std::string())}};
        // Given fields replace the defaults of the same name and add the columns not listed above.
        for (const auto& [k, v] : fields) row[k] = v;
        insert("invoice", row);
    }
    void line(int64_t pk, int64_t invoice, bool ffl)
    {
        insert("invoiceDetail", {{"pk", bk::Value(pk)}, {"fkInvoice", bk::Value(invoice)}, {"quantity", bk::Value(int64_t(1))},
                                 {"fkInvoiceDropShip", bk::Value(int64_t(0))}, {"isFFLShipOnly", bk::Value(ffl)},
                                 {"sku", bk::Value("L" + std::to_string(pk))}});
    }
    QString copyFile() const { return app.cXMLPath + QStringLiteral("WXInvoicesToPOS.xml"); }
};

// Both orders have lines, so it is their flags alone that keep them back: one is already synced,
// the other is flagged with an error.
TEST_F(OrdersToBackOffice, WithoutUnsyncedOrdersNoWriterIsMadeAndNoCopyWritten)
{
    order(1, {{"invoiceNumber", bk::Value(int64_t(1001))}, {"synced", bk::Value(true)}});
    order(2, {{"invoiceNumber", bk::Value(int64_t(1002))}, {"syncError", bk::Value(true)}});
    line(11, 1, false);
    line(12, 2, false);
    EXPECT_TRUE(run());
    EXPECT_EQ(ScriptedWriter::made, 0);
    EXPECT_FALSE(QFileInfo::exists(copyFile()));
    EXPECT_EQ(counter("nInvoiceAdd"), 0);
    EXPECT_EQ(counter("nInvoiceErrors"), 0);
}

TEST_F(OrdersToBackOffice, OnlyCancelledAndRefundedOrdersAreMarkedWithoutBeingSent)
{
    struct Case {
        const char* status;
        bool sent;
        const char* trimmed;
    };
    // The status is matched whole, after trimming and without regard to case: " refunded " counts,
    // while "Partially Refunded" contains the word and is still sent.
    const std::vector<Case> cases{{"Cancelled", false, "Cancelled"}, {" refunded ", false, "refunded"},
                                  {"Partially Refunded", true, ""}, {"Awaiting Fulfillment", true, ""}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        order(int64_t(i + 1), {{"invoiceNumber", bk::Value(int64_t(2001 + i))}, {"status", bk::Value(std::string(cases[i].status))},
                               {"merchantNotes", bk::Value(std::string("Leave at door"))}});
        line(int64_t(10 + i), int64_t(i + 1), false);
    }
    ASSERT_TRUE(run());
    ASSERT_EQ(ScriptedWriter::runs.size(), 1u);
    EXPECT_EQ(ScriptedWriter::runs[0], (std::vector<std::string>{"2003", "2004"}));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].status);
        const int64_t pk = int64_t(i + 1);
        EXPECT_TRUE(flagOf(pk, "synced"));
        // A sent order's note just gains a line end. An unsent one gets the reason and a blank
        // line in front, and its own text stays as it was.
        const std::string expected =
            cases[i].sent ? "Leave at door" + kCRLF
                          : "Not synced because status is " + std::string(cases[i].trimmed) + kCRLF + kCRLF + "Leave at door";
        EXPECT_EQ(notes(pk), expected);
    }
    EXPECT_TRUE(QFileInfo::exists(copyFile()));
    // Counts the two orders written; the two merely marked are left out.
    EXPECT_EQ(counter("nInvoiceAdd"), 2);
}

TEST_F(OrdersToBackOffice, ASingleOrderIsMarkedFromItsRowAndAFormerBlockIsReplaced)
{
    const std::string oldBlock = "{WXError" + kCRLF + std::string(30, '=') + kCRLF + "old refusal}";
    struct Case {
        const char* title;
        std::string notes;
        const char* outcome;
        bool synced, error;
        std::string block; // after "Gift wrap" CR LF
        int errors, warnings;
    };
    const std::vector<Case> cases{
        {"written", "Gift wrap", "", true, false, "", 0, 0},
        {"failed before, written now", "Gift wrap" + kCRLF + oldBlock, "", true, false, "", 0, 0},
        {"failed before, fails again", "Gift wrap" + kCRLF + kCRLF + oldBlock, "fail", false, true,
         "{WXError" + kCRLF + std::string(30, '=') + kCRLF + "<stamp>: refused 1234}", 1, 0},
        {"warned", "Gift wrap", "warn", false, false,
         "{WXWarning" + kCRLF + std::string(30, '-') + kCRLF + "checked 1234}", 0, 1},
    };
    // With the time fixed, the stamp read here equals the one written into the error block during
    // the run.
    bkwInvoice::setClock([] { return QDateTime(QDate(2026, 12, 2), QTime(9, 0)); });
    const std::string stamp = bkwInvoice::stamp().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case uses the same keys again, so the rows of the case before must go first.
        store->exec("delete from invoice", {});
        store->exec("delete from invoiceDetail", {});
        order(1, {{"invoiceNumber", bk::Value(int64_t(1234))}, {"merchantNotes", bk::Value(c.notes)}});
        line(11, 1, false);
        ScriptedWriter::outcomes = {{"1234", c.outcome}};
        ASSERT_TRUE(run());
        EXPECT_EQ(flagOf(1, "synced"), c.synced);
        EXPECT_EQ(flagOf(1, "syncError"), c.error);
        std::string block = c.block;
        if (const auto at = block.find("<stamp>"); at != std::string::npos) block.replace(at, 7, stamp);
        // The third case starts with two line ends before its old block and must end with one, so
        // blank lines do not pile up over repeated failures.
        EXPECT_EQ(notes(1), "Gift wrap" + kCRLF + block);
        EXPECT_EQ(orderField(1, "lastSync").dateTime(), clock);
        EXPECT_NE(orderField(1, "lastSyncXML").text().find("<request>1234</request>"), std::string::npos);
        // The counts belong to the latest run: the warned case expects 0 errors right after a case
        // that had 1.
        EXPECT_EQ(counter("nInvoiceErrors"), c.errors);
        EXPECT_EQ(counter("nInvoiceWarnings"), c.warnings);
    }
    bkwInvoice::setClock(nullptr);
}

// The two firearm lines become numbered parts of their own, while the two ordinary lines share the
// part with the plain number.
TEST_F(OrdersToBackOffice, AFailedPartFlagsItsOrderAndOnlyThatPartIsSentAgain)
{
    order(1, {{"invoiceNumber", bk::Value(int64_t(1234))}, {"merchantNotes", bk::Value(std::string("Gift wrap"))}});
    line(11, 1, true);
    line(12, 1, true);
    line(13, 1, false);
    line(14, 1, false);
    ScriptedWriter::outcomes = {{"1234-FFL1", "fail"}};
    ASSERT_TRUE(run());
    ASSERT_EQ(ScriptedWriter::runs.size(), 1u);
    EXPECT_EQ(ScriptedWriter::runs[0], (std::vector<std::string>{"1234-FFL1", "1234-FFL2", "1234"}));
    EXPECT_FALSE(flagOf(1, "synced"));
    EXPECT_TRUE(flagOf(1, "syncError"));
    const std::string flagged = notes(1);
    // rfind with position 0 can match only at the start, so this tests that the notes begin with
    // the text.
    EXPECT_EQ(flagged.rfind("Gift wrap" + kCRLF + "{WXError", 0), 0u) << flagged;
    EXPECT_NE(flagged.find("1234-FFL1: "), std::string::npos) << flagged;
    EXPECT_NE(flagged.find("Written parts: 1234-FFL2, 1234}"), std::string::npos) << flagged;

    // Still flagged: not taken again.
    ASSERT_TRUE(run());
    EXPECT_EQ(ScriptedWriter::runs.size(), 1u);

    // Clearing the flag makes the order due again. The notes keep their list of written parts,
    // which is how the next engine, a new one, can leave those out.
    store->exec("update invoice set syncError = 0 where pk = 1", {});
    ScriptedWriter::outcomes.clear();
    ASSERT_TRUE(run());
    ASSERT_EQ(ScriptedWriter::runs.size(), 2u);
    EXPECT_EQ(ScriptedWriter::runs[1], (std::vector<std::string>{"1234-FFL1"}));
    EXPECT_TRUE(flagOf(1, "synced"));
    EXPECT_FALSE(flagOf(1, "syncError"));
    EXPECT_EQ(notes(1), "Gift wrap" + kCRLF);
}

// A single firearm line gives the suffix -FFL without a digit, unlike FFL1 and FFL2 above.
TEST_F(OrdersToBackOffice, PartsOfAReceiptNumberedOrderFindTheirOrder)
{
    order(1, {{"receiptNumber", bk::Value(std::string("R77"))}});
    line(11, 1, true);
    line(12, 1, false);
    ScriptedWriter::outcomes = {{"R77-FFL", "warn"}};
    ASSERT_TRUE(run());
    ASSERT_EQ(ScriptedWriter::runs.size(), 1u);
    EXPECT_EQ(ScriptedWriter::runs[0], (std::vector<std::string>{"R77-FFL", "R77"}));
    // Warned: due again, with the written part listed so it is not resent.
    EXPECT_FALSE(flagOf(1, "synced"));
    EXPECT_FALSE(flagOf(1, "syncError"));
    EXPECT_NE(notes(1).find("Written parts: R77}"), std::string::npos) << notes(1);

    ScriptedWriter::outcomes.clear();
    ASSERT_TRUE(run());
    ASSERT_EQ(ScriptedWriter::runs.size(), 2u);
    EXPECT_EQ(ScriptedWriter::runs[1], (std::vector<std::string>{"R77-FFL"}));
    EXPECT_TRUE(flagOf(1, "synced"));
}

// The writer records the part as processed but answers false. That answer outweighs the row: no
// flag, no count, and the note does not even gain its line end.
TEST_F(OrdersToBackOffice, AWriterAnsweringFalseMarksNothing)
{
    order(1, {{"invoiceNumber", bk::Value(int64_t(1234))}, {"merchantNotes", bk::Value(std::string("Gift wrap"))}});
    line(11, 1, false);
    ScriptedWriter::answer = false;
    ASSERT_TRUE(run());
    EXPECT_FALSE(flagOf(1, "synced"));
    EXPECT_FALSE(flagOf(1, "syncError"));
    EXPECT_EQ(notes(1), "Gift wrap");
    EXPECT_TRUE(posted.contains(QStringLiteral("Invoice sync failed: the company file is closed")));
    EXPECT_EQ(counter("nInvoiceAdd"), 0);
}

// Order 1 is cancelled and would be marked without any writer, yet it must stay unmarked, so a
// missing writer has to stop the step before any marking.
TEST_F(OrdersToBackOffice, WithoutAWriterTheStepEndsFalseAndMarksNothing)
{
    bkObjectFactory::registerClass(QStringLiteral("boappInvoice"), [](const QVariantList&) -> QObject* { return nullptr; });
    order(1, {{"invoiceNumber", bk::Value(int64_t(1234))}, {"status", bk::Value(std::string("Cancelled"))}});
    order(2, {{"invoiceNumber", bk::Value(int64_t(1235))}});
    line(11, 2, false);
    EXPECT_FALSE(run());
    EXPECT_FALSE(flagOf(1, "synced"));
    EXPECT_FALSE(flagOf(2, "synced"));
}

} // namespace
