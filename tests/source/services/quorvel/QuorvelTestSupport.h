#pragma once

#include "AppServices.h"
#include "QuorvelFake.h"
#include "WebApiTestSupport.h"
#include "registerServicesClasses.h"
#include "quorvelBizObj.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <map>

namespace quorveltest {

using namespace webapitest;

// The fake service over HTTPS, started with a password that holds every
// character an address gives a meaning to and with basic authentication
// on, and quorvel.xml in the installation's shared folder pointing at it.
class QuorvelFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureFactory();
        bk::services::registerClasses();
        ASSERT_TRUE(m_shared.isValid());
        ASSERT_TRUE(m_fake.start({QStringLiteral("--user"), kUser, QStringLiteral("--pass"), kPass,
                                  QStringLiteral("--dev-user"), kDevUser, QStringLiteral("--dev-pass"), kDevPass}))
            << m_fake.why().toStdString();
        services.setAppName(QStringLiteral("Wexmora"));
        services.setGlobalPath(m_shared.path() + QLatin1Char('/'));
        bk::AppServices::install(&services);
        host.setCompanyName(QStringLiteral("Acme"));
        host.setWebAppSetting(QStringLiteral("cQuorvelCAFile"), m_fake.caFile());
        writeSettings({{"cAPIPath", apiPath()}, {"cUser", kUser}, {"cPass", kPass}, {"cDevUser", kDevUser},
                       {"cDevPass", kDevPass}});
    }
    void TearDown() override { bk::AppServices::install(nullptr); }

    QString apiPath() const { return m_fake.apiPath(); }
    QString settingsPath() const { return m_shared.filePath(QStringLiteral("quorvel.xml")); }
    void writeSettings(const std::vector<std::pair<const char*, QString>>& values)
    {
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<Quorvel>\n");
        for (const auto& [name, value] : values)
            text += QStringLiteral("  <%1>%2</%1>\n").arg(QLatin1String(name), value.toHtmlEscaped());
        f.write((text + QStringLiteral("</Quorvel>\n")).toUtf8());
    }

    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return m_fake.control(route, body);
    }
    nlohmann::json requests() { return control("requests"); }
    // The service requests so far, from the one numbered `from`.
    nlohmann::json requestsFrom(size_t from)
    {
        nlohmann::json all = requests(), out = nlohmann::json::array();
        for (size_t i = from; i < all.size(); ++i) out.push_back(all[i]);
        return out;
    }
    std::map<std::string, std::string> xmlFiles()
    {
        return filesByName(host.xmlFolder.path());
    }

    template <typename T>
    Owned<T> make()
    {
        return Owned<T>(makeObject<T>());
    }

    static inline const QString kUser = QStringLiteral("shop one");
    static inline const QString kPass = QStringLiteral("a&b#c+d=e");
    static inline const QString kDevUser = QStringLiteral("dev");
    static inline const QString kDevPass = QStringLiteral("dev-pass:1");
    bk::AppServices services;
    TestHost host;
    QTemporaryDir m_shared;
    QuorvelService m_fake;
};

inline bk::RecordPtr rec(std::initializer_list<std::pair<const char*, bk::Value>> members)
{
    auto r = bk::Record::make();
    for (const auto& [name, value] : members) r->set(name, value);
    return r;
}

} // namespace quorveltest
