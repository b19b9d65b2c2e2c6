/*
 * Starts a local fake of the supplier service for each test and points the code under test at it
 * through two global records, one with the service path and one with the account. Class
 * registration comes first, then the fake, because the path contains the port the running fake
 * reports. Tests create supplier objects through the factory, steer and inspect the fake over its
 * JSON control routes, and can scan the host's request copies and traces for the password.
 */
#pragma once

// The supplier web services' fakes on 127.0.0.1, the drop-ship settings and
// the remote configuration pointing the supplier objects at them, and a
// web-API host that keeps the request copies in a temporary folder and the
// trace in memory.

#include "BigCommerceFake.h"
#include "FakeServer.h"
#include "Globals.h"
#include "Record.h"
#include "bkErrorMgr.h"
#include "bkException.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerDropshipClasses.h"
#include "registerWebApiClasses.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace suppliertest {

using TestHost = bigcommercetest::TestHost;

// An account whose every part needs URL-encoding.
inline const QString kCustomer = QStringLiteral("12&34");
inline const QString kUser = QStringLiteral("web+user");
// A raw ampersand would end the parameter, an equals sign could be taken for a delimiter, and a
// plus sign would be read as a space by form decoding, so a value sent unencoded cannot arrive
// intact.
inline const QString kPassword = QStringLiteral("S3cr&t+Pw=1");

inline void ensureClasses()
{
    // A function-local static is initialised once per process, so later fixtures skip the
    // registrations however many tests run.
    static const bool done = [] {
        bk::DataSession* previous = bk::DataSession::currentOrNull();
        // The factory singleton is first requested with no data session current; the caller's
        // session is put back before any class is registered.
        bk::DataSession::setCurrent(nullptr);
        bkObjectFactory::instance();
        bk::DataSession::setCurrent(previous);
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::webapi::registerClasses();
        bk::dropship::registerClasses();
        return true;
    }();
    (void)done;
}

// Keeps every fault it is handed and lets the caller go on.
class KeepingErrorMgr : public bkErrorMgr {
public:
    QStringList messages;
    QString handleError(bkException* ex) override
    {
        messages << ex->message;
        return {};
    }
};

// Sole owner of an object that is given back through release() instead of delete. The declared
// move constructor suppresses copying, and a move empties the source, so release() runs once per
// object.
template <typename T>
struct Owned {
    T* p = nullptr;
    explicit Owned(T* o) : p(o) {}
    Owned(Owned&& o) noexcept : p(o.p) { o.p = nullptr; }
    ~Owned()
    {
        if (p) p->release();
    }
    T* operator->() const { return p; }
    T* get() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Plain HTTP control routes of a fake.
inline nlohmann::json control(int port, const std::string& route, const nlohmann::json& body = nullptr)
{
    bkHTTP http;
    http.cContentType = "application/json";
    // A null body selects GET. An empty JSON object is not null, so it is posted as "{}".
    http.cHTTPVerb = body.is_null() ? "GET" : "POST";
    http.cPostBuffer = body.is_null() ? std::string() : body.dump();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/_fake/" + route;
    const std::string text = body.is_null() ? http.httpGet(url) : http.httpPost(url);
    // An empty reply becomes a null JSON value; a non-empty reply that isn't JSON makes parse
    // throw.
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
}

class SupplierFakes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureClasses();
        // A failed start leaves SetUp here with both scopes still empty, which TearDown's resets
        // tolerate.
        ASSERT_TRUE(m_ss.start(QStringLiteral("sportssouth_fake.py"),
                               {QStringLiteral("--customer"), kCustomer, QStringLiteral("--user"), kUser,
                                QStringLiteral("--password"), kPassword}))
            << m_ss.why().toStdString();
        m_dropShip = bk::Record::make();
        m_dropShip->set("cSportsSouthAPIPath", bk::Value(ssRoot().toStdString()));
        m_dropShipScope.emplace("oConfigDropShip", bk::Value(std::shared_ptr<bk::Object>(m_dropShip)));
        m_remote = bk::Record::make();
        m_remote->set("cFeedSSCustomerNumber", bk::Value(kCustomer.toStdString()));
        m_remote->set("cFeedSSUsername", bk::Value(kUser.toStdString()));
        m_remote->set("cFeedSSPassword", bk::Value(kPassword.toStdString()));
        m_remoteScope.emplace("oRemoteConfig", bk::Value(std::shared_ptr<bk::Object>(m_remote)));
    }
    void TearDown() override
    {
        // The scopes end in the reverse order of their creation.
        m_remoteScope.reset();
        m_dropShipScope.reset();
    }

    QString ssRoot() const { return QStringLiteral("http://127.0.0.1:%1/smart/").arg(m_ss.port()); }
    nlohmann::json ss(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return control(m_ss.port(), route, body);
    }
    nlohmann::json ssRequests() { return ss("requests"); }
    void ssSetup(const nlohmann::json& settings) { ss("setup", settings); }

    // Without a remote configuration there is no account at all.
    void dropRemoteConfig() { m_remoteScope.reset(); }

    template <typename T>
    Owned<T> make(const char* key)
    {
        QObject* o = bkObjectFactory::instance().make(QString::fromLatin1(key));
        T* t = qobject_cast<T*>(o);
        EXPECT_NE(t, nullptr) << key;
        // An object of another class is deleted here and the caller gets an empty Owned, so check
        // it before dereferencing.
        if (!t) delete o;
        return Owned<T>(t);
    }

    // Every request copy and every trace line: none may hold the password,
    // as sent or URL-encoded.
    void expectNoPasswordAnywhere(const QString& errorText = {})
    {
        // The last form is the unescaped start shared by the other two, so it also catches a
        // truncated password.
        const QStringList forms{kPassword, QStringLiteral("S3cr%26t%2BPw%3D1"), QStringLiteral("S3cr")};
        const QDir folder(host.xmlFolder.path());
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile f(folder.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (const QString& form : forms) EXPECT_FALSE(text.contains(form)) << name.toStdString();
        }
        for (const QString& line : host.traces)
            for (const QString& form : forms) EXPECT_FALSE(line.contains(form)) << line.toStdString();
        for (const QString& form : forms) EXPECT_FALSE(errorText.contains(form)) << errorText.toStdString();
    }
    QString xmlFile(const QString& name) const
    {
        // A file that can't be opened reads as an empty string, the same as an empty file.
        QFile f(host.xmlFile(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TestHost host;
    FakeServer m_ss;
    std::shared_ptr<bk::Record> m_dropShip;
    std::shared_ptr<bk::Record> m_remote;
    std::optional<bk::GlobalScope> m_dropShipScope;
    std::optional<bk::GlobalScope> m_remoteScope;
};

} // namespace suppliertest
