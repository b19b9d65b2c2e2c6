/*
 * Checks the AcuSport cost lookup against a local SOAP server, from the factory-made lookup object
 * down to the logged request. The fixture starts the server, then writes its address, namespace
 * and account into the configuration records, so the server has to be running before the settings
 * are filled. Most checks go through costOf(), which asks for a price by UPC as the application
 * would; the rounding and failure tests call AcuSoapClient directly. Failures must show as a cost
 * of 0 or an error text that does not repeat the password.
 */
#include "SupplierFakes.h"

#include "AcuSoapClient.h"
#include "bkErrorMgr.h"
#include "bkException.h"
#include "bkwCacheCost.h"

#include <QObjectAdapter.h>

using namespace suppliertest;
using json = nlohmann::json;

namespace {

const QString kNamespace = QStringLiteral("urn:test:acu");
const QString kAcuUser = QStringLiteral("acu user");
// Contains characters that XML reserves, so it arrives intact only if the client escapes it when
// building the envelope.
const QString kAcuPassword = QStringLiteral("Acu&Pw<1>");

class AcuSport : public SupplierFakes {
protected:
    void SetUp() override
    {
        SupplierFakes::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_acu.start(QStringLiteral("acusport_fake.py"),
                                {QStringLiteral("--namespace"), kNamespace, QStringLiteral("--user"), kAcuUser,
                                 QStringLiteral("--password"), kAcuPassword}))
            << m_acu.why().toStdString();
        m_dropShip->set("cAcuSportWebServiceRootURL", bk::Value(root().toStdString()));
        m_dropShip->set("cAcuSportSoapNamespace", bk::Value(kNamespace.toStdString()));
        m_remote->set("cFeedACUUsername", bk::Value(kAcuUser.toStdString()));
        m_remote->set("cFeedACUPassword", bk::Value(kAcuPassword.toStdString()));
        // The prices lie around the half cent: 12.3456 and 12.345 must both become 12.35, 12.344
        // must become 12.34, and 7 has no decimals at all.
        acu("setup", {{"items",
                       {{"012345678905", {{"price", "12.3456"}, {"qty", "4"}}},
                        {"036000291452", {{"price", "12.345"}}},
                        {"111111111117", {{"price", "12.344"}}},
                        {"222222222224", {{"price", "7"}}}}}});
    }
    QString root() const { return QStringLiteral("http://127.0.0.1:%1/acu/service.asmx").arg(m_acu.port()); }
    json acu(const std::string& route, const json& body = nullptr) { return control(m_acu.port(), route, body); }

    // Makes a new lookup for each call, so a setting changed by a test beforehand is seen. Without
    // a lookup the answer is -1, which no test expects and which differs from the 0 of a failed
    // inquiry.
    double costOf(const char* upc)
    {
        auto lookup = make<bkwCacheCost>("cacheCostAcu");
        EXPECT_TRUE(qobject_cast<bkwCacheCostAcu*>(lookup.get()));
        auto record = bk::Record::make();
        record->set("upc", bk::Value(std::string(upc)));
        record->set("sku", bk::Value(std::string("ACU-1")));
        return lookup ? lookup->getCost(record) : -1;
    }

    FakeServer m_acu;
};

TEST_F(AcuSport, PricesAreRoundedToCentsHalfAwayFromZero)
{
    const std::pair<const char*, double> cases[] = {
        {"012345678905", 12.35}, {"036000291452", 12.35}, {"111111111117", 12.34},
        {"222222222224", 7.0},   {"012345678905   ", 12.35}, // the UPC goes without trailing blanks
        {"999999999999", 0.0},   {"", 0.0},                   // a Fault
    };
    for (const auto& [upc, expected] : cases) EXPECT_DOUBLE_EQ(costOf(upc), expected) << "[" << upc << "]";
    // The double nearest to 2.675 lies just below it and still has to give 2.68. 1.0049 must be
    // rounded once: going through 1.005 first would wrongly reach 1.01. Text that is no number
    // counts as 0.
    for (const auto& [text, expected] : std::vector<std::pair<const char*, double>>{
             {"0.005", 0.01}, {"-0.005", -0.01}, {"2.675", 2.68}, {"1.0049", 1.0}, {"abc", 0.0}})
        EXPECT_DOUBLE_EQ(AcuSoapClient::roundCents(bk::Value(std::string(text))), expected) << text;
}

TEST_F(AcuSport, TheCallIsASoapPostWithItsFourArgumentsInOrder)
{
    // Clears the request log, so the single entry expected below belongs to this call.
    acu("reset", json::object());
    acu("setup", {{"items", {{"012345678905", {{"price", "1.5"}}}}}});
    EXPECT_DOUBLE_EQ(costOf("012345678905  "), 1.5);
    const json log = acu("requests");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["path"], "/acu/service.asmx");
    EXPECT_EQ(log[0]["query"], "AcuWebService");
    EXPECT_EQ(log[0]["contentType"].get<std::string>().rfind("text/xml", 0), 0u);
    EXPECT_EQ(log[0]["action"], "\"urn:test:acu/GetItemAvailQty\"");
    // Nested arrays keep the order of the arguments, which a JSON object would not. The record
    // also has the SKU ACU-1, yet itemNo goes out empty: the item is found by its UPC alone.
    const json expected = json::array({json::array({"itemNo", ""}), json::array({"upcCode", "012345678905"}),
                                       json::array({"userName", kAcuUser.toStdString()}),
                                       json::array({"password", kAcuPassword.toStdString()})});
    EXPECT_EQ(log[0]["arguments"], expected);
}

// Uses the client without the lookup in between, because the lookup reduces each failure to 0 and
// the error text could not be examined.
TEST_F(AcuSport, FaultsAndFailuresAnswerNoRecordAndKeepNoPassword)
{
    struct Case {
        const char* what;
        QString root;
        QString password;
        const char* says;
    };
    const Case cases[] = {
        {"unknown item", root(), kAcuPassword, "Item not found."},
        // The service quotes the password it was given.
        {"wrong login", root(), QStringLiteral("Wr0ng&Pw"), "Invalid login"},
        {"nothing listening", QStringLiteral("http://127.0.0.1:1/acu"), kAcuPassword, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AcuSoapClient::Settings s;
        s.rootURL = c.root;
        s.nameSpace = kNamespace;
        AcuSoapClient client(s);
        ASSERT_TRUE(client.valid());
        EXPECT_FALSE(client.getItemAvailQty({}, QStringLiteral("999"), kAcuUser, c.password));
        EXPECT_FALSE(client.errorText().isEmpty());
        EXPECT_TRUE(client.errorText().contains(QString::fromLatin1(c.says))) << client.errorText().toStdString();
        // Matters most for the wrong login, where the answer itself contains the password and the
        // client has to remove it before keeping the text.
        EXPECT_FALSE(client.errorText().contains(c.password)) << client.errorText().toStdString();
    }
}

TEST_F(AcuSport, AnEmptyRootRaisesThroughTheErrorManager)
{
    // Blanks alone count as no address.
    m_dropShip->set("cAcuSportWebServiceRootURL", bk::Value(std::string("  ")));
    auto* em = new suppliertest::KeepingErrorMgr;
    ASSERT_TRUE(em->init());
    {
        // The scope ends before em is released, so the global name never refers to a released
        // object.
        bk::GlobalScope scope("oErrorMgr", bk::QObjectAdapter::wrap(em));
        acu("reset", json::object());
        // The answer is 0 and not the -1 of costOf(), so the lookup object was made and the
        // failure arose inside getCost().
        EXPECT_EQ(costOf("012345678905"), 0.0);
        ASSERT_EQ(em->messages.size(), 1);
        EXPECT_TRUE(em->messages.front().contains(QStringLiteral("cannot be made"))) << em->messages.front().toStdString();
        // The error has to come before anything is sent.
        EXPECT_TRUE(acu("requests").empty());
    }
    em->release();
}

} // namespace
