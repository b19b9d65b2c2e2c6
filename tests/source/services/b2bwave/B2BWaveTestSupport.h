/*
 * Runs each test against its own fake store process: SetUp starts it over HTTPS with a key, then
 * gives the web API host the address, key and certificate file that lead there. Tests act through
 * client objects from make() and look at the other side through control(), which seeds records,
 * plants faults and reads the request log. The host settings need the fake's port, so they come
 * after the start.
 */
#pragma once

#include "FakeControl.h"
#include "WebApiTestSupport.h"
#include "registerServicesClasses.h"
#include "wxB2BWaveBizObj.h"

#include <QDir>
#include <QDirIterator>

namespace wavetest {

using namespace webapitest;

// The fake B2B Wave store over HTTPS, and the web API host pointed at it
// with the profile settings a B2B Wave store has.
class WaveFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureFactory();
        bk::services::registerClasses();
        ASSERT_TRUE(m_tls.isValid());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // fake that did not start.
        ASSERT_TRUE(m_fake.start(QStringLiteral("b2bwave_fake.py"), {QStringLiteral("--tls-dir"), m_tls.path(),
                                                                      QStringLiteral("--key"), QString::fromLatin1(kKey)}))
            << m_fake.why().toStdString();
        host.setWebApp(QStringLiteral("B2BWave"));
        host.setWebAppSetting(QStringLiteral("cAPIKey"), QString::fromLatin1(kKey));
        host.setWebAppSetting(QStringLiteral("cSubdomain"), QStringLiteral("shop-1"));
        // With the subdomain shop-1 the pattern gives paths under /shop-1/api/, the prefix
        // requestLines() takes off; change both together.
        host.setWebAppSetting(QStringLiteral("cAPIURLPattern"),
                              QStringLiteral("https://127.0.0.1:%1/{subdomain}/api/").arg(m_fake.port()));
        host.setWebAppSetting(QStringLiteral("cAPICAFile"), m_tls.filePath(QStringLiteral("ca.pem")));
    }

    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        return fakeControl(m_fake.port(), m_tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    nlohmann::json requests() { return control("requests"); }
    // The API requests so far as "METHOD path?query", the store's prefix taken off.
    std::vector<std::string> requestLines()
    {
        std::vector<std::string> out;
        for (const auto& r : requests()) {
            std::string path = r["path"].get<std::string>();
            const std::string prefix = "/shop-1/api/";
            // Searching backwards from position 0 is a starts-with test. A path outside the prefix
            // stays whole and so shows up in a comparison.
            if (path.rfind(prefix, 0) == 0) path = path.substr(prefix.size());
            out.push_back(r["method"].get<std::string>() + " " + path);
        }
        return out;
    }
    // Every file of the XML folder, by name.
    std::map<std::string, std::string> xmlFiles()
    {
        return filesByName(host.xmlFolder.path());
    }

    template <typename T>
    Owned<T> make()
    {
        return Owned<T>(makeObject<T>());
    }

    static constexpr const char* kKey = "wave-key-7f3a";
    TestHost host;
    QTemporaryDir m_tls;
    // Declared after m_tls and so destroyed before it: the certificate folder outlives the fake
    // that was given its path.
    FakeServer m_fake;
};

inline bk::RecordPtr rec(std::initializer_list<std::pair<const char*, bk::Value>> members)
{
    auto r = bk::Record::make();
    for (const auto& [name, value] : members) r->set(name, value);
    return r;
}

} // namespace wavetest
