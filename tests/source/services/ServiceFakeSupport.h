#pragma once

#include "AppServices.h"
#include "FakeControl.h"
#include "WebApiTestSupport.h"
#include "registerServicesClasses.h"

#include <QTemporaryDir>

namespace servicetest {

using namespace webapitest;

// A service's fake over HTTPS started with a key, the service's address
// variable (when it has one) pointed at it, and the installation's shared folder in a
// temporary one, where the client's option file lives.
class ServiceFake : public ::testing::Test {
protected:
    ServiceFake(const char* script, const char* addressVariable, const char* optionsFile, QString key)
        : m_script(QString::fromLatin1(script)), m_variable(addressVariable),
          m_optionsFile(QString::fromLatin1(optionsFile)), m_key(std::move(key))
    {
    }

    void SetUp() override
    {
        ensureFactory();
        bk::services::registerClasses();
        ASSERT_TRUE(m_tls.isValid());
        ASSERT_TRUE(m_shared.isValid());
        ASSERT_TRUE(m_fake.start(m_script, QStringList{QStringLiteral("--tls-dir"), m_tls.path(), QStringLiteral("--key"),
                                                       m_key} + m_fakeArgs))
            << m_fake.why().toStdString();
        if (m_variable) qputenv(m_variable, QStringLiteral("https://127.0.0.1:%1").arg(m_fake.port()).toUtf8());
        services.setAppName(QStringLiteral("Wexmora"));
        services.setGlobalPath(m_shared.path() + QLatin1Char('/'));
        bk::AppServices::install(&services);
        host.setWebAppSetting(QStringLiteral("cAPICAFile"), caFile());
    }
    void TearDown() override
    {
        bk::AppServices::install(nullptr);
        if (m_variable) qunsetenv(m_variable);
    }

    QString caFile() const { return m_tls.filePath(QStringLiteral("ca.pem")); }
    QString optionsPath() const { return m_shared.filePath(m_optionsFile); }
    void writeOptions(const std::vector<std::pair<const char*, QString>>& values)
    {
        nlohmann::json file = nlohmann::json::object();
        for (const auto& [name, value] : values) file[name] = value.toStdString();
        QDir().mkpath(QFileInfo(optionsPath()).absolutePath());
        QFile f(optionsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(file.dump(2)));
    }
    nlohmann::json readOptions() { return nlohmann::json::parse(readFile(optionsPath())); }
    // A member of the options file; the store writes names in lower case.
    static nlohmann::json member(const nlohmann::json& file, const char* name)
    {
        for (const auto& [key, value] : file.items())
            if (QString::fromStdString(key).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return value;
        return nullptr;
    }

    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(m_fake.port(), caFile(), route, body);
    }
    nlohmann::json requests() { return control("requests"); }
    std::map<std::string, std::string> xmlFiles() { return filesByName(host.xmlFolder.path()); }

    template <typename T>
    Owned<T> make()
    {
        return Owned<T>(makeObject<T>());
    }

    QString m_script;
    const char* m_variable;
    QString m_optionsFile;
    QString m_key;
    // Further arguments of the fake.
    QStringList m_fakeArgs;
    bk::AppServices services;
    TestHost host;
    QTemporaryDir m_tls;
    QTemporaryDir m_shared;
    FakeServer m_fake;
};

// A field of the current row as text, without the padding of its width.
inline std::string field(bkAPIBizObj* client, const char* name)
{
    return QString::fromStdString(client->getValue(QString::fromLatin1(name)).toString()).trimmed().toStdString();
}

} // namespace servicetest
