#pragma once

#include "FakeServer.h"
#include "bkHTTP.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <string>

// The fake Quorvel service (tests/fakes/quorvel_fake.py) over HTTPS with a
// throw-away CA of its own, and its control routes.
class QuorvelService {
public:
    bool start(const QStringList& args)
    {
        return m_tls.isValid() &&
               m_server.start(QStringLiteral("quorvel_fake.py"), QStringList{QStringLiteral("--tls-dir"), m_tls.path()} + args);
    }
    QString why() const { return m_server.why(); }
    int port() const { return m_server.port(); }
    // What the client is to trust.
    QString caFile() const { return m_tls.filePath(QStringLiteral("ca.pem")); }
    // The base address the scripts answer under.
    QString apiPath() const { return QStringLiteral("https://127.0.0.1:%1/api/").arg(port()); }

    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        bkHTTP http;
        http.cCAFile = caFile().toStdString();
        http.cContentType = "application/json";
        http.cHTTPVerb = body.is_null() ? "GET" : "POST";
        http.cPostBuffer = body.is_null() ? std::string() : body.dump();
        const std::string url = "https://127.0.0.1:" + std::to_string(port()) + "/_fake/" + route;
        const std::string text = body.is_null() ? http.httpGet(url) : http.httpPost(url);
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    nlohmann::json requests() { return control("requests"); }

private:
    QTemporaryDir m_tls;
    FakeServer m_server;
};
