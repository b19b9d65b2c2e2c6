#pragma once

// The web engine with a B2B Wave profile: the store's classes under the
// "webApp" keys, as the class lookup binds them for that profile, and the
// fake B2B Wave store on 127.0.0.1 that the profile's address points at.

#include "FakeControl.h"
#include "FakeServer.h"
#include "StoreKeys.h"
#include "WebPushTestSupport.h"
#include "registerServicesClasses.h"
#include "wxB2BWaveBrand.h"
#include "wxB2BWaveCategory.h"
#include "wxB2BWaveCustomer.h"
#include "wxB2BWaveFamily.h"
#include "wxB2BWaveOrder.h"
#include "wxB2BWaveProduct.h"
#include "wxB2BWaveProductVariant.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace wavepushtest {

using nlohmann::json;

class WavePush : public webpushtest::WebPush {
protected:
    void SetUp() override
    {
        WebPush::SetUp();
        bk::services::registerClasses();
        storekeys::bind<wxB2BWaveProduct>("webAppProduct");
        storekeys::bind<wxB2BWaveFamily>("webAppFamily");
        storekeys::bind<wxB2BWaveProductVariant>("webAppProductAttr");
        storekeys::bind<wxB2BWaveBrand>("webAppOEM");
        storekeys::bind<wxB2BWaveCustomer>("webAppCustomer");
        storekeys::bind<wxB2BWaveCategory>("webAppCategory");
        storekeys::bind<wxB2BWaveOrder>("webAppInvoice");
        app.setProperty("cWebApp", QStringLiteral("B2BWave"));
        // Pictures travel inside the store's records: no share to upload to.
        webApp->setProperty("cClassImageSync", QString());
        ASSERT_TRUE(m_tls.isValid());
        ASSERT_TRUE(wave.start(QStringLiteral("b2bwave_fake.py"),
                               {QStringLiteral("--tls-dir"), m_tls.path(), QStringLiteral("--key"), QString::fromLatin1(kKey)}))
            << wave.why().toStdString();
        webApp->setProperty("cAPIKey", QString::fromLatin1(kKey));
        webApp->setProperty("cSubdomain", QStringLiteral("shop-1"));
        webApp->setProperty("cAPIURLPattern", QStringLiteral("https://127.0.0.1:%1/{subdomain}/api/").arg(wave.port()));
        webApp->setProperty("cAPICAFile", m_tls.filePath(QStringLiteral("ca.pem")));
    }

    json control(const std::string& route, const json& body = nullptr)
    {
        return fakeControl(wave.port(), m_tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    // The API requests so far as "METHOD path?query", the store's prefix taken off.
    std::vector<std::string> waveLines(const std::string& part = {})
    {
        std::vector<std::string> out;
        for (const auto& r : control("requests")) {
            std::string path = r["path"].get<std::string>();
            const std::string prefix = "/shop-1/api/";
            if (path.rfind(prefix, 0) == 0) path = path.substr(prefix.size());
            const std::string line = r["method"].get<std::string>() + " " + path;
            if (line.find(part) != std::string::npos) out.push_back(line);
        }
        return out;
    }
    // The bodies sent with the verb to paths holding the part, parsed.
    std::vector<json> waveBodies(const std::string& verb, const std::string& part)
    {
        std::vector<json> out;
        for (const auto& r : control("requests"))
            if (r["method"] == verb && r["path"].get<std::string>().find(part) != std::string::npos) {
                const std::string body = r["body"].get<std::string>();
                out.push_back(body.empty() ? json() : json::parse(body));
            }
        return out;
    }
    json records(const std::string& kind) { return control("records/" + kind); }
    // A stamp of the row's column is set.
    bool stamped(const std::string& sql)
    {
        const bk::Value v = stored(sql);
        return v.isDateTime() && !v.isEmpty();
    }

    // Whether a file of the folders the run writes holds the text.
    bool anyFileHolds(const QString& text)
    {
        for (const QString& root : {host.xmlFolder.path(), app.cXMLPath, folder()}) {
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8())) return true;
            }
        }
        return false;
    }

    static constexpr const char* kKey = "wave-key-5c21";
    QTemporaryDir m_tls;
    FakeServer wave;
};

} // namespace wavepushtest
