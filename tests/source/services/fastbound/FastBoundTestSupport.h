#pragma once

#include "AppServices.h"
#include "FakeControl.h"
#include "WebApiTestSupport.h"
#include "registerServicesClasses.h"
#include "wxFBBizObj.h"

#include <QTemporaryDir>

namespace fastboundtest {

using namespace webapitest;

// The fake FastBound account over HTTPS, the service's address pointed at
// it, and FastBound.json in the installation's shared folder naming the
// account, key and auditing user.
class FastBoundFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureFactory();
        bk::services::registerClasses();
        ASSERT_TRUE(m_tls.isValid());
        ASSERT_TRUE(m_shared.isValid());
        ASSERT_TRUE(m_fake.start(QStringLiteral("fastbound_fake.py"),
                                 {QStringLiteral("--tls-dir"), m_tls.path(), QStringLiteral("--key"), kKey}))
            << m_fake.why().toStdString();
        qputenv("WEXMORA_FASTBOUND_API_URL", QStringLiteral("https://127.0.0.1:%1").arg(m_fake.port()).toUtf8());
        services.setAppName(QStringLiteral("Wexmora"));
        services.setGlobalPath(m_shared.path() + QLatin1Char('/'));
        bk::AppServices::install(&services);
        host.setWebAppSetting(QStringLiteral("cAPICAFile"), caFile());
        writeOptions({{"cAccountNum", kAccount}, {"cAPIKey", kKey}, {"cAuditUser", kAuditUser}});
    }
    void TearDown() override
    {
        bk::AppServices::install(nullptr);
        qunsetenv("WEXMORA_FASTBOUND_API_URL");
    }

    QString caFile() const { return m_tls.filePath(QStringLiteral("ca.pem")); }
    QString optionsPath() const { return m_shared.filePath(QStringLiteral("FastBound.json")); }
    void writeOptions(const std::vector<std::pair<const char*, QString>>& values)
    {
        nlohmann::json file = nlohmann::json::object();
        for (const auto& [name, value] : values) file[name] = value.toStdString();
        QFile f(optionsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(file.dump(2)));
    }
    nlohmann::json readOptions() { return nlohmann::json::parse(readFile(optionsPath())); }

    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(m_fake.port(), caFile(), route, body);
    }
    nlohmann::json requests() { return control("requests"); }
    // The API requests so far as "METHOD path?query", the account's prefix taken off.
    std::vector<std::string> requestLines()
    {
        std::vector<std::string> out;
        const std::string prefix = "/" + kAccount.toStdString() + "/api/";
        for (const auto& r : requests()) {
            std::string line = r["path"].get<std::string>();
            if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
            std::string query;
            for (const char* name : {"take", "skip"})
                if (r["query"].contains(name))
                    query += (query.empty() ? "?" : "&") + std::string(name) + "=" + r["query"][name].get<std::string>();
            out.push_back(r["method"].get<std::string>() + " " + line + query);
        }
        return out;
    }
    std::map<std::string, std::string> xmlFiles() { return filesByName(host.xmlFolder.path()); }

    template <typename T>
    Owned<T> make()
    {
        return Owned<T>(makeObject<T>());
    }

    static inline const QString kAccount = QStringLiteral("40117");
    static inline const QString kKey = QStringLiteral("fb-key-9c2e");
    static inline const QString kAuditUser = QStringLiteral("clerk@shop.test");
    bk::AppServices services;
    TestHost host;
    QTemporaryDir m_tls;
    QTemporaryDir m_shared;
    FakeServer m_fake;
};

} // namespace fastboundtest
