#pragma once

#include "../ServiceFakeSupport.h"
#include "Globals.h"
#include "wxFoundBizObj.h"

namespace foundationtest {

using namespace servicetest;

// The fake Foundation site, and Options/Foundation.json naming the site id,
// the key and the two API bases on it: production at /api/external/v1/,
// staging at /staging/api/external/v1/. The back office is QuickBooks.
class FoundationFake : public ServiceFake {
protected:
    FoundationFake() : ServiceFake("foundation_fake.py", nullptr, "Options/Foundation.json", kKey)
    {
        m_fakeArgs = {QStringLiteral("--site"), kSite};
    }

    void SetUp() override
    {
        ServiceFake::SetUp();
        writeOptions({{"cSiteId", kSite},
                      {"cAPIKey", kKey},
                      {"cAPIPathProduction", base() + QStringLiteral("/api/external/v1/")},
                      {"cAPIPathStaging", base() + QStringLiteral("/staging/api/external/v1/")}});
        appSettings->set("cPOSSystem", bk::Value("QuickBooks"));
    }

    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_fake.port()); }

    // The API requests so far as "METHOD path?page&limit", the production
    // prefix taken off.
    std::vector<std::string> requestLines()
    {
        std::vector<std::string> out;
        const std::string prefix = "/api/external/v1/";
        for (const auto& r : requests()) {
            std::string line = r["path"].get<std::string>();
            if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
            std::string query;
            for (const char* name : {"page", "limit"})
                if (r["query"].contains(name))
                    query += (query.empty() ? "?" : "&") + std::string(name) + "=" + r["query"][name].get<std::string>();
            out.push_back(r["method"].get<std::string>() + " " + line + query);
        }
        return out;
    }
    nlohmann::json seed(const std::string& kind, const nlohmann::json& records)
    {
        return control("seed/" + kind, records);
    }
    nlohmann::json records(const std::string& kind) { return control("records/" + kind); }
    void reset() { control("reset", nlohmann::json::object()); }

    // Every text the client wrote where a person or a file could read it.
    QStringList everyText()
    {
        QStringList all = host.traces + host.messages;
        for (const auto& [name, text] : xmlFiles()) all << QString::fromStdString(name) << QString::fromStdString(text);
        return all;
    }

    static inline const QString kSite = QStringLiteral("site-5d1e-77");
    static inline const QString kKey = QStringLiteral("found-key-3b9f");
    // The application object the client reads the back office of.
    bk::RecordPtr appSettings = bk::Record::make();
    bk::GlobalScope m_appScope{"oApp", bk::Value(std::shared_ptr<bk::Object>(appSettings))};
};

// A Foundation id of the fake's form.
inline std::string fid(int n)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08d-0000-4000-8000-%012d", n, n);
    return buf;
}

inline bk::RecordPtr rec(std::initializer_list<std::pair<const char*, bk::Value>> members)
{
    auto r = bk::Record::make();
    for (const auto& [name, value] : members) r->set(name, value);
    return r;
}

} // namespace foundationtest
