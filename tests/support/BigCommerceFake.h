#pragma once

#include "FakeServer.h"
#include "WebApiHost.h"
#include "bkHTTP.h"

#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace bigcommercetest {

// The application shell's stand-in for the web API objects: settings for the
// fake store, the trace and the messages kept, and pauses recorded instead of
// waited; installed while it lives.
class TestHost : public bk::webapi::WebApiHost {
public:
    TestHost()
    {
        setXMLPath(xmlFolder.path() + QLatin1Char('/'));
        setStoreHash(QStringLiteral("fakestore"));
        setClientID(QStringLiteral("fake-client"));
        setAccessToken(QStringLiteral("fake-token"));
        m_previous = installed();
        install(this);
    }
    ~TestHost() override { install(m_previous); }

    void trace(const QString& text, const QString& origin, bool verbose) override { traces << text; }
    int postMessage(const QString& text) override
    {
        messages << text;
        return -1;
    }
    QString benchmarkStart() override { return QStringLiteral("b"); }
    void benchmarkStop(const QString&, const QString&, const QString&) override {}
    void pause(int seconds) override
    {
        pauses.push_back(seconds);
        if (onPause) onPause(seconds);
    }
    // Kept exactly, and as the whole seconds it would round up to.
    void pauseMs(qint64 ms) override
    {
        pausesMs.push_back(ms);
        pause(static_cast<int>((ms + 999) / 1000));
    }

    QString xmlFile(const QString& name) const { return xmlFolder.filePath(name); }

    QTemporaryDir xmlFolder;
    QStringList traces;
    QStringList messages;
    std::vector<int> pauses;
    std::vector<qint64> pausesMs;
    std::function<void(int)> onPause;

private:
    WebApiHost* m_previous = nullptr;
};

// The fake store and its control routes.
class FakeStore {
public:
    bool start() { return m_server.start(QStringLiteral("bigcommerce_fake.py"), {}); }
    QString why() const { return m_server.why(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.port()); }

    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        bkHTTP http;
        http.cContentType = "application/json";
        http.cHTTPVerb = body.is_null() ? "GET" : "POST";
        http.cPostBuffer = body.is_null() ? std::string() : body.dump();
        const std::string url = base().toStdString() + "_fake/" + route;
        const std::string text = body.is_null() ? http.httpGet(url) : http.httpPost(url);
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    nlohmann::json requests() { return control("requests"); }
    // The bodies sent with that verb to a path that holds the text, in order.
    std::vector<nlohmann::json> bodies(const std::string& verb, const std::string& path)
    {
        std::vector<nlohmann::json> out;
        for (const auto& r : requests())
            if (r["method"] == verb && r["path"].get<std::string>().find(path) != std::string::npos)
                out.push_back(nlohmann::json::parse(r["body"].get<std::string>()));
        return out;
    }
    // The requests after the control routes, as "METHOD path?query".
    std::vector<std::string> requestLines()
    {
        std::vector<std::string> out;
        for (const auto& r : requests()) out.push_back(r["method"].get<std::string>() + " " + r["path"].get<std::string>());
        return out;
    }

private:
    FakeServer m_server;
};

} // namespace bigcommercetest
