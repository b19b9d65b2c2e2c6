/*
 * Runs each test against its own fake server, its own settings and its own SQLite catalogue, so
 * classes made by factory key can be driven end to end. SetUp() starts the fake first, because the
 * settings need its port and its certificate folder, and then publishes the two records as globals
 * and creates the catalogue's tables. A test seeds or disturbs the fake through control(), runs an
 * object from make(), and checks what requests(), queries(), posts() and copies() report.
 * TearDown() withdraws the globals before it closes the session.
 */
#pragma once

// The fake QuickBooks Online company over HTTPS, the back-office profile and
// the application object as small name objects in the public variables, the
// catalogue on the native back end for the order writer's product look-ups,
// and the web API host catching the trace and the request copies.

#include "BigCommerceFake.h"
#include "CatalogBackend.h"
#include "CatalogSchema.h"
#include "CatalogTransactions.h"
#include "DataSession.h"
#include "DataTestSupport.h"
#include "FakeControl.h"
#include "FakeServer.h"
#include "Globals.h"
#include "Record.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "bkwCursorAdapter.h"
#include "registerBackofficeClasses.h"
#include "registerCatalogClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerWebApiClasses.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace qbotest {

using datatest::filesByName;
using datatest::readFile;

// Objects made by factory key, released at the end of the scope.
template <typename T>
struct Owned {
    T* p = nullptr;
    // The cast leaves p null when the factory gives nothing or an object of another class, so
    // tests check the bool before they use the arrow.
    explicit Owned(QObject* o) : p(qobject_cast<T*>(o)) {}
    ~Owned()
    {
        if (p) p->release();
    }
    // A copy would release the same object a second time. make() can still return an Owned by
    // value, since the result is built in place.
    Owned(const Owned&) = delete;
    T* operator->() const { return p; }
    T* get() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Taking a std::string means a literal is turned into one first and never reaches Value as a bare
// char pointer.
inline bk::Value text(const std::string& s) { return bk::Value(s); }

class QboFake : public ::testing::Test {
protected:
    static constexpr const char* kRealm = "9130350";
    static constexpr const char* kToken = "qbo-token-5d21";

    void SetUp() override
    {
        datatest::ensureApp();
        // SetUp() runs for each test, but a static local is initialised once per process, so the
        // classes are registered a single time.
        static const bool registered = [] {
            bk::core::registerClasses();
            bk::data::registerClasses();
            bk::webapi::registerClasses();
            bk::catalog::registerClasses();
            bk::backoffice::registerClasses();
            return true;
        }();
        (void)registered;
        ASSERT_TRUE(m_tls.isValid());
        ASSERT_TRUE(m_fake.start(QStringLiteral("qbo_fake.py"),
                                 {QStringLiteral("--tls-dir"), m_tls.path(), QStringLiteral("--realm"),
                                  QString::fromLatin1(kRealm)}))
            << m_fake.why().toStdString();
        // The fake and the profile must hold the same token. A test that resets the fake has to
        // send it again.
        control("tokens", {kToken});

        profile->set("cAccessToken", text(kToken));
        profile->set("cCompanyID", text(kRealm));
        // The port is known only once the fake has started, so the address cannot be set earlier.
        profile->set("cQBOAPIURL", text("https://127.0.0.1:" + std::to_string(m_fake.port())));
        profile->set("cQBOCAFile", text(m_tls.filePath(QStringLiteral("ca.pem")).toStdString()));
        profile->set("lUseSandboxAPI", bk::Value(false));
        profile->set("cPOSUPC", text("SKU"));
        // The order writer's tests add a catalogue product with this SKU; its posPK becomes the
        // item of the shipping line.
        profile->set("cShippingItem", text("SHIPPING"));
        profile->set("cTaxCodeId", text(""));
        app->set("cPOSSystem", text("QuickBooks Online"));
        app->set("cPOSsku", text("Name"));
        app->set("cPOSName", text("Name"));
        // The prefix goes in front of the order number: order 6001 is booked and looked up as
        // document W6001.
        app->set("cSalesOrderPrefix", text("W"));
        app->set("cCustTax", text("Web Sales"));
        app->set("cMatchProductsBy", text("SKU"));

        // The catalogue, for the writer's product look-ups.
        m_scope = std::make_unique<bk::SessionScope>(m_session);
        m_dbPath = m_dir.file("data/catalogue");
        std::filesystem::create_directories(std::filesystem::path(m_dbPath).parent_path());
        m_store = std::make_unique<bk::SqliteBackend>(m_dbPath + ".wxdb", bk::SqliteOptions{}, true);
        app->set("cDatabase", text(m_dbPath));
        m_appScope.emplace("oApp", bk::Value(std::shared_ptr<bk::Object>(app)));
        m_profileScope.emplace("oBackOfficeApp", bk::Value(std::shared_ptr<bk::Object>(profile)));
        bk::SchemaManager m("unused", bk::catalog::CatalogSchema::declaration());
        // The manager is pointed at the store opened above, so update() creates the tables in the
        // file that product() later writes to.
        m.setCurrent(m_store.get());
        ASSERT_TRUE(m.update(bk::SchemaManager::kAllTables)) << m.cErrorText;
    }
    void TearDown() override
    {
        // The globals go in the reverse order of SetUp(). The session is closed while its scope
        // still stands, so m_scope comes last.
        m_profileScope.reset();
        m_appScope.reset();
        m_session.closeAll();
        bk::CatalogTransactions::closeAll();
        m_scope.reset();
    }

    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(m_fake.port(), m_tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    nlohmann::json requests() { return control("requests"); }
    // The query texts the fake received, in order.
    std::vector<std::string> queries()
    {
        std::vector<std::string> out;
        // The outer "query" holds the URL's parameters and the inner one is the parameter of that
        // name. Requests without it, such as a receipt's POST, are passed over.
        for (const auto& r : requests())
            if (r["query"].contains("query")) out.push_back(r["query"]["query"].get<std::string>());
        return out;
    }
    int posts()
    {
        int n = 0;
        for (const auto& r : requests()) n += r["method"] == "POST";
        return n;
    }
    // Every request copy of the XML folder, by name.
    std::map<std::string, std::string> copies()
    {
        return filesByName(host.xmlFolder.path());
    }

    template <typename T>
    Owned<T> make(const char* key)
    {
        return Owned<T>(bkObjectFactory::instance().make(QString::fromLatin1(key)));
    }

    // One product row straight into the catalogue.
    void product(int64_t pk, const std::string& sku, const std::string& posPK, bool taxable,
                 const std::string& name = "Product")
    {
        m_store->exec("insert into product (\"pk\", \"sku\", \"posPK\", \"taxable\", \"name\") values (?1, ?2, ?3, ?4, ?5)",
                      {bk::Value(pk), text(sku), text(posPK), bk::Value(taxable), text(name)});
    }

    bigcommercetest::TestHost host;
    bk::RecordPtr app = bk::Record::make();
    bk::RecordPtr profile = bk::Record::make();
    // Declared before m_fake and so destroyed after it: the folder outlives the server that was
    // started on it.
    QTemporaryDir m_tls;
    FakeServer m_fake;

private:
    // Members are destroyed from the bottom up, so m_store is gone before this folder is.
    datatest::TempDir m_dir;
    std::string m_dbPath;
    bk::DataSession m_session;
    std::unique_ptr<bk::SessionScope> m_scope;
    std::unique_ptr<bk::SqliteBackend> m_store;
    std::optional<bk::GlobalScope> m_appScope;
    std::optional<bk::GlobalScope> m_profileScope;
};

} // namespace qbotest
