/*
 * Gives the Axis tests a running fake server and the global objects the client reads its settings
 * from. SetUp starts the server first, because the profile needs its port and certificate, and
 * publishes the two globals last. A test then steers the fake through control(), makes its objects
 * with make() and compares the logged requests with what it expects. TearDown takes the clock and
 * the globals back, so that nothing passes from one test to the next.
 */
#pragma once

// The fake Axis API over HTTPS, the back-office profile and the application
// object as small name objects in the public variables, and the web API
// host catching the trace and the request copies.

#include "BigCommerceFake.h"
#include "DataTestSupport.h"
#include "FakeControl.h"
#include "FakeServer.h"
#include "Globals.h"
#include "Record.h"
#include "axisBizObj.h"
#include "bkObjectFactory.h"
#include "registerAxisClasses.h"
#include "registerBackofficeClasses.h"
#include "registerCatalogClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerWebApiClasses.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace axistest {

// Holds a factory object for the length of a scope and gives it back with release(), not delete.
// Copying is barred because two holders would release the same object twice; make() can still
// return one by value, since the result is built in place.
template <typename T>
struct Owned {
    T* p = nullptr;
    // The cast gives null for a null object or one of another type, and the holder then tests
    // false, which is why tests assert it before use.
    explicit Owned(QObject* o) : p(qobject_cast<T*>(o)) {}
    ~Owned()
    {
        if (p) p->release();
    }
    Owned(const Owned&) = delete;
    T* operator->() const { return p; }
    T* get() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

inline bk::Value text(const std::string& s) { return bk::Value(s); }

// The answer log of the fake, with the benchmark labels of the client.
class RecordingHost : public bigcommercetest::TestHost {
public:
    void benchmarkStop(const QString&, const QString& label, const QString&) override { benchmarks << label; }
    QStringList benchmarks;
};

class AxisFake : public ::testing::Test {
protected:
    // The characters & + = % have a meaning in a form body. Sent raw, the user a&b+c would arrive
    // as the value "a" and a second field named "b c".
    static constexpr const char* kUser = "a&b+c";
    static constexpr const char* kPassword = "p&w=+d%";

    void SetUp() override
    {
        datatest::ensureApp();
        // A static local runs its initializer once in the process, so the classes are registered
        // by the first test and not again by the later ones.
        static const bool registered = [] {
            bk::core::registerClasses();
            bk::data::registerClasses();
            bk::webapi::registerClasses();
            bk::catalog::registerClasses();
            bk::backoffice::registerClasses();
            bk::backoffice::registerAxisClasses();
            return true;
        }();
        (void)registered;
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs;
        // resetting a scope that was not yet set does nothing.
        ASSERT_TRUE(m_tls.isValid());
        ASSERT_TRUE(m_fake.start(QStringLiteral("axis_fake.py"),
                                 {QStringLiteral("--tls-dir"), m_tls.path(), QStringLiteral("--user"),
                                  QString::fromLatin1(kUser), QStringLiteral("--password"),
                                  QString::fromLatin1(kPassword), QStringLiteral("--client-id"),
                                  QStringLiteral("wexmora-client"), QStringLiteral("--client-secret"),
                                  QStringLiteral("s3cr:et")}))
            << m_fake.why().toStdString();
        // The port is known only after start(), so the address cannot be set earlier. The account
        // below must be the one handed to the server above.
        profile->set("cAPIPath", text("https://127.0.0.1:" + std::to_string(m_fake.port()) + "/"));
        profile->set("cAPIUsername", text(kUser));
        profile->set("cAPIPassword", text(kPassword));
        profile->set("cAPIClientID", text("wexmora-client"));
        profile->set("cAPIClientSecret", text("s3cr:et"));
        profile->set("cAPICAFile", text(m_tls.filePath(QStringLiteral("ca.pem")).toStdString()));
        profile->set("cBackOfficeName", text("shortDescription"));
        profile->set("cLinkFamiliesBy", text("shortDescription"));
        profile->set("cNominateField", text("Is Web"));
        profile->set("cPriceField", text("Web Price"));
        // These numbers show up in the product tests: a block of 250 is the "take" of the first
        // request, and 24 hours turn a last sync of December 28, 10:00 into December 27, 10:00.
        profile->set("nStoreID", bk::Value(1.0));
        profile->set("nInitialProductBlockSize", bk::Value(250.0));
        profile->set("nLookBackHours", bk::Value(24.0));
        app->set("cPOSSystem", text("AXiS"));
        app->set("cSalesOrderPrefix", text("W"));
        app->set("lAutoProperCaseProductName", bk::Value(false));
        // The globals share the records with the fixture, so a test can still change a setting
        // with profile->set() before it makes an object.
        m_appScope.emplace("oApp", bk::Value(std::shared_ptr<bk::Object>(app)));
        m_profileScope.emplace("oBackOfficeApp", bk::Value(std::shared_ptr<bk::Object>(profile)));
    }
    void TearDown() override
    {
        // The clock belongs to the class and not to one object. A test's clock may refer to its
        // local variables, which are gone by now, so it must not stay for the next test.
        axisBizObj::setClock({});
        m_profileScope.reset();
        m_appScope.reset();
    }

    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(m_fake.port(), m_tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    nlohmann::json requests() { return control("requests"); }
    // The requests to one path, in order.
    std::vector<nlohmann::json> requestsTo(const std::string& path)
    {
        // Paths are compared whole: an order's own address such as /api/Ecomm/SalesOrder/1 does
        // not count as /api/Ecomm/SalesOrder. The parameters of a product query are not part of
        // the path.
        std::vector<nlohmann::json> out;
        for (const auto& r : requests())
            if (r["path"] == path) out.push_back(r);
        return out;
    }
    // One entry for each block asked for, with repeated tries counted again.
    std::vector<nlohmann::json> productQueries() { return requestsTo("/api/Ecomm/GetProducts"); }

    template <typename T>
    Owned<T> make(const char* key)
    {
        // The key need not be the class name: "boaxis_Product" gives an axisProduct. A key whose
        // object is not a T gives an empty holder.
        return Owned<T>(bkObjectFactory::instance().make(QString::fromLatin1(key)));
    }

    RecordingHost host;
    bk::RecordPtr app = bk::Record::make();
    bk::RecordPtr profile = bk::Record::make();
    // Declared before the server so that it is destroyed after it: the server works with this
    // directory.
    QTemporaryDir m_tls;
    FakeServer m_fake;

private:
    std::optional<bk::GlobalScope> m_appScope;
    std::optional<bk::GlobalScope> m_profileScope;
};

// n products with ids from the first, all web products of store 1.
inline nlohmann::json products(int n, int first = 1)
{
    // products(3) gives the ids 1 to 3, and n = 0 an empty list. The figures are chosen to tell
    // sources apart: the web price is 10.5 but the store's retail price 12, and 7 on hand less 2
    // committed leaves a quantity of 5.
    nlohmann::json list = nlohmann::json::array();
    for (int i = first; i < first + n; ++i)
        list.push_back({{"productId", i},
                        {"shortDescription", "Product " + std::to_string(i)},
                        {"productDescription", "PRODUCT " + std::to_string(i)},
                        {"manufacturerReference", "MPN-" + std::to_string(i)},
                        {"active", true},
                        {"isWeb", true},
                        {"webPrice", 10.5},
                        {"itemNmbr", "SKU-" + std::to_string(i)},
                        {"productUPC", "UPC" + std::to_string(i)},
                        {"lastUpdateDate", "2026-12-20T10:00:00+05:30"},
                        {"storeInventory", {{{"storeId", 1}, {"qoh", 7}, {"qtyCommitted", 2}, {"retailPrice", 12}}}},
                        {"productAttributes", nlohmann::json::array()}});
    return list;
}

} // namespace axistest
