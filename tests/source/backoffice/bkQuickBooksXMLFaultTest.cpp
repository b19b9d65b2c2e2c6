/*
 * Checks what the qbXML objects do when a request fails, is answered with a warning, loses its
 * answer or breaks the message format. A test tells the simulated company which coming request is
 * to go wrong, sends it through save or processRequest, and then compares the result, error text,
 * logs and the company's records. Further tests turn to the simulator and its message schema,
 * because the others can show that requests are well formed only if malformed ones are refused.
 */
#include "QbMessageSchema.h"
#include "QbTestSupport.h"
#include "bkQBXCustomer.h"
#include "bkQBXItemInventory.h"
#include "bkQBXSalesReceipt.h"

#include <pugixml.hpp>

using namespace qbtest;

namespace {

class QbFault : public QbTest {
protected:
    // A record with nothing but a name, which is enough for the list objects here to build an add
    // request.
    static bk::RecordPtr named(const char* name)
    {
        auto r = bk::Record::make();
        r->set("Name", bk::Value(name));
        return r;
    }
    // A sales receipt as the order writer sends it, for a fixture customer.
    QString receiptRequest(bkQBXSalesReceipt& receipts, const char* ref)
    {
        pugi::xml_document doc;
        // Set before the request is built, so that Save is prepared as an add and not as a change.
        receipts.lAdd_assign(true);
        // The elements below follow the order of the message description. The simulator refuses a
        // request whose elements are out of order, so a new one has to go in at its described
        // place.
        pugi::xml_node add = receipts.getXMLRequest(QStringLiteral("Save"), doc).append_child("SalesReceiptAdd");
        add.append_child("CustomerRef").append_child("FullName").text() = "Garden Shop";
        add.append_child("TxnDate").text() = "2026-03-01";
        add.append_child("RefNumber").text() = ref;
        pugi::xml_node line = add.append_child("SalesReceiptLineAdd");
        line.append_child("ItemRef").append_child("FullName").text() = "Bikes:Road Bike";
        line.append_child("Quantity").text() = "1";
        line.append_child("Amount").text() = "899.0000";
        return bkQuickBooksXML::documentText(doc);
    }
};

} // namespace

TEST_F(QbFault, ProcessorExceptionWhileAddingIsLoggedAndAnswersFalse)
{
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    // The blanks at the end of this message are absent from the text expected below, which shows
    // that the error text is trimmed.
    company->throwOnCall(1, "The request processor stopped unexpectedly.      ");
    items->new_();
    items->setRecord(named("Trail Helmet"));
    EXPECT_FALSE(items->save());
    EXPECT_TRUE(bk::QObjectAdapter::readProperty(items, "lErrorOccurred").toBool());
    const QString text = QStringLiteral("The request processor stopped unexpectedly.");
    EXPECT_EQ(items->cErrorText(), text);
    // The response file receives the error text when there is no answer to write, so it does not
    // keep the answer of an earlier request.
    EXPECT_EQ(profile.read(QStringLiteral("QBItemInventoryAddResponse.xml")), text);
    // The record still counts as new after the failure, so another save would add it again. After
    // a successful add the flag is false.
    EXPECT_TRUE(items->lAdd());
    EXPECT_EQ(requests().size(), 1u); // no custom fields after a failed add

    const auto procedures = logColumn("procedure");
    const auto messages = logColumn("message");
    // One failure leaves two entries: first the processor's fault from processRequest, then the
    // failed operation, with the same text behind the XML name.
    ASSERT_EQ(procedures.size(), 2u);
    EXPECT_EQ(procedures[0], "processRequest (Non-Fatal)");
    EXPECT_EQ(messages[1], "QuickBooks ItemInventory query failed: " + text.toStdString());
}

TEST_F(QbFault, WarnedAnswerWithItsRecordIsASuccess)
{
    auto* customers = make<bkQBXCustomer>(QStringLiteral("QBCustomer"));
    // The answer has a status other than zero but also brings the saved record. The record
    // decides: save succeeds, the ID is filled, and the warning goes to the trace only.
    company->warnOnRequest(1, 530, "The customer was saved, but its sales tax code is not set up.");
    customers->new_();
    customers->setRecord(named("Warned Buyer"));
    EXPECT_TRUE(customers->save()) << customers->cErrorText().toStdString();
    EXPECT_FALSE(customers->cID().isEmpty());
    EXPECT_FALSE(customers->lAdd());
    EXPECT_EQ(services.traced(QStringLiteral("QuickBooks warning: The customer was saved")), 1);
}

TEST_F(QbFault, FailedStatusIsTheErrorText)
{
    auto* customers = make<bkQBXCustomer>(QStringLiteral("QBCustomer"));
    // Here the status comes without a record, so its message becomes the error text and nothing is
    // written to the company.
    company->failStatusOnRequest(1, 3175, "This list has been modified by another user.");
    customers->new_();
    customers->setRecord(named("Locked Buyer"));
    EXPECT_FALSE(customers->save());
    EXPECT_EQ(customers->cErrorText(), QStringLiteral("This list has been modified by another user."));
    EXPECT_EQ(company->find("Customer", "Locked Buyer"), nullptr);
}

TEST_F(QbFault, MessageSetStopsAtTheFirstFailureAndSeveralRecordsLeaveNoID)
{
    auto* customers = make<bkQBXCustomer>(QStringLiteral("QBCustomer"));
    // Building both requests into the same document collects them in one message set. It is sent
    // with processRequest, as save would build a request for the current record alone.
    const auto twoAdds = [&](const char* first, const char* second) {
        pugi::xml_document doc;
        customers->new_();
        customers->setRecord(named(first));
        customers->getXMLRequest(QStringLiteral("Save"), doc);
        customers->new_();
        customers->setRecord(named(second));
        customers->getXMLRequest(QStringLiteral("Save"), doc);
        customers->setCXMLRequest(bkQuickBooksXML::documentText(doc));
        return customers->processRequest();
    };
    EXPECT_TRUE(twoAdds("Buyer One", "Buyer Two"));
    // The answer held two records, so no single ID would be right and cID is left empty.
    EXPECT_TRUE(customers->cID().isEmpty());
    EXPECT_NE(company->find("Customer", "Buyer Two"), nullptr);

    // Garden Shop exists already, so the second add fails. The first one is not rolled back: Buyer
    // Three stays in the company although the call as a whole answers false.
    EXPECT_FALSE(twoAdds("Buyer Three", "Garden Shop"));
    EXPECT_EQ(customers->cErrorText(), QStringLiteral("The name \"Garden Shop\" of the list element is already in use."));
    EXPECT_NE(company->find("Customer", "Buyer Three"), nullptr);
}

TEST_F(QbFault, IsInQBOnlyForAReceiptOfThatNumber)
{
    auto* receipts = make<bkQBXSalesReceipt>(QStringLiteral("QBSalesReceipt"));
    EXPECT_TRUE(receipts->isInQB(QStringLiteral("W2001")));
    EXPECT_FALSE(receipts->isInQB(QStringLiteral("W9999")));
    // A number that is not found also sets the error text, so a filled cErrorText after isInQB
    // does not by itself mean a fault.
    EXPECT_EQ(receipts->cErrorText(), QString::fromLatin1(QbSimCompany::kNoMatch));
    pugi::xml_document doc;
    doc.load_string(requests().back().c_str());
    const pugi::xml_node rq = doc.child("QBXML").child("QBXMLMsgsRq").child("SalesReceiptQueryRq");
    // A transaction is asked for by its number alone. The ActiveStatus that the item list query
    // sends must not appear in this request.
    EXPECT_STREQ(rq.first_child().name(), "RefNumber");
    EXPECT_FALSE(rq.child("ActiveStatus"));
}

TEST_F(QbFault, AnAnswerLostAfterTheCommitIsFoundByIsInQB)
{
    auto* receipts = make<bkQBXSalesReceipt>(QStringLiteral("QBSalesReceipt"));
    receipts->setCXMLRequest(receiptRequest(*receipts, "W3001"));
    // The company carries out the request and only the answer is lost, so the caller sees false
    // although the receipt exists.
    company->loseAnswerOnCall(1);
    EXPECT_FALSE(receipts->processRequest());
    EXPECT_EQ(receipts->cErrorText(), QString::fromLatin1(QbSimCompany::kAnswerLost));
    // QuickBooks wrote it all the same: the next run must not send it again.
    EXPECT_TRUE(receipts->isInQB(QStringLiteral("W3001")));

    // A second receipt with a new number goes through on the same object, so the lost answer
    // leaves nothing behind that blocks later requests.
    receipts->setCXMLRequest(receiptRequest(*receipts, "W3002"));
    EXPECT_TRUE(receipts->processRequest()) << receipts->cErrorText().toStdString();
    EXPECT_FALSE(receipts->cID().isEmpty());
    EXPECT_EQ(company->find("SalesReceipt", "W3002")->lines, 1);
}

struct RefusedCase {
    const char* name;
    const char* body;
    // A part of the simulator's own refusal text. The object reports the same general parse error
    // for all three rows, so only this tells whether the request was refused for the intended
    // reason.
    const char* why;
};
const RefusedCase kRefused[] = {
    {"out of order", "<CustomerAdd><IsActive>true</IsActive><Name>Late Name</Name></CustomerAdd>", "Name out of order"},
    {"unknown element", "<CustomerAdd><Name>X</Name><Nickname>Y</Nickname></CustomerAdd>", "unknown element Nickname"},
    {"value with children", "<CustomerAdd><Name><First>X</First></Name></CustomerAdd>", "First inside a value element"},
};

TEST_F(QbFault, SimulatorRefusesWhatTheDescriptionsDoNotAllow)
{
    auto* customers = make<bkQBXCustomer>(QStringLiteral("QBCustomer"));
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.name);
        // Written out as text and handed to save, which sends it as given. In this way the request
        // can hold elements that break the description.
        const QString request = QStringLiteral("<?xml version=\"1.0\"?>\r\n<?qbxml version=\"7.0\"?>\r\n<QBXML><QBXMLMsgsRq "
                                               "onError=\"stopOnError\"><CustomerAddRq requestID=\"_1\">") +
                                QString::fromLatin1(c.body) + QStringLiteral("</CustomerAddRq></QBXMLMsgsRq></QBXML>");
        EXPECT_FALSE(customers->save(request));
        EXPECT_EQ(customers->cErrorText(), QString::fromLatin1(QbSimCompany::kParseError));
        EXPECT_NE(company->lastRefusal().find(c.why), std::string::npos) << company->lastRefusal();
    }
    // X is the name in the second row; the refusal came before anything was stored.
    EXPECT_EQ(company->find("Customer", "X"), nullptr);
}

// A transaction's lines are a choice that repeats: lines and group lines
// come in any order, while everything else keeps the described order.
TEST_F(QbFault, SimulatorTakesTheMembersOfARepeatingChoiceInAnyOrder)
{
    // Reads the description of version 7.0 from the tables folder and answers null when there is
    // none, hence the check before its use.
    const std::shared_ptr<const QbMessageSchema> schema = QbMessageSchema::forVersion(tablesFolder(), "7.0");
    ASSERT_NE(schema, nullptr);
    const struct {
        const char* name;
        const char* lines;
        const char* why; // empty: taken
    } cases[] = {
        {"lines and group lines mixed",
         "<SalesOrderLineAdd/><SalesOrderLineGroupAdd/><SalesOrderLineAdd/><SalesOrderLineGroupAdd/>", ""},
        {"a header element after the lines", "<SalesOrderLineAdd/><Memo>late</Memo>", "Memo out of order"},
        {"a line's own elements out of order",
         "<SalesOrderLineGroupAdd/><SalesOrderLineAdd><Amount>1.0000</Amount><ItemRef><ListID>1</ListID></ItemRef>"
         "</SalesOrderLineAdd>",
         "ItemRef out of order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document d;
        ASSERT_TRUE(d.load_string((std::string("<SalesOrderAddRq><SalesOrderAdd><CustomerRef><ListID>1</ListID>"
                                               "</CustomerRef><IsToBePrinted>false</IsToBePrinted>") +
                                   c.lines + "</SalesOrderAdd></SalesOrderAddRq>")
                                      .c_str()));
        // The answer is empty for an allowed request and otherwise says what is wrong. The wrapper
        // puts header elements before the lines, so the Memo in the second case comes too late,
        // while mixed lines and group lines pass.
        const std::string why = schema->check(d.first_child());
        if (*c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        } else {
            EXPECT_EQ(why, "");
        }
    }
}

TEST_F(QbFault, NewerVersionIsCheckedAgainstItsOwnDescription)
{
    // The major version is sent as 13.0, and the simulator then checks the request against the
    // description of that version.
    profile.major = 13;
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    EXPECT_EQ(items->query(), 3);
    EXPECT_NE(requests().back().find("<?qbxml version=\"13.0\"?>"), std::string::npos);

    // No description exists for this version: the query answers 0 rows, and the reason is found
    // only in the error text. A new object is made after each change of the profile.
    profile.major = 99;
    auto* unknown = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    EXPECT_EQ(unknown->query(), 0);
    EXPECT_TRUE(unknown->cErrorText().contains(QLatin1String("version of QBXML")));
}
