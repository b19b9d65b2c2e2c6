/*
 * Starts webdav_fake.py through FakeServer and talks to its /_fake/ routes with bkHTTP, trusting
 * the ca.pem in the folder passed to the script. Addresses are built from the server's port on
 * each call, so start comes first.
 */
#pragma once

// The store's WebDAV share fake over HTTPS with its throw-away CA, and its
// control routes.

#include "FakeServer.h"
#include "bkHTTP.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <string>

namespace webdavtest {

class Share {
public:
    explicit Share(QString password = QStringLiteral("dav-secret")) : m_password(std::move(password)) {}
    bool start()
    {
        return m_server.start(QStringLiteral("webdav_fake.py"),
                              {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--password"), m_password});
    }
    QString why() const { return m_server.why(); }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1/").arg(m_server.port()); }
    QString ca() const { return tls.filePath(QStringLiteral("ca.pem")); }
    QString password() const { return m_password; }
    // A null body sends a GET; any other, even an empty object, is posted as JSON text. An empty
    // answer gives a null value, while text that is no JSON throws.
    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr)
    {
        bkHTTP http;
        http.cCAFile = ca().toStdString();
        http.cHTTPVerb = body.is_null() ? "GET" : "POST";
        http.cPostBuffer = body.is_null() ? std::string() : body.dump();
        const std::string url = base().toStdString() + "_fake/" + route;
        const std::string text = body.is_null() ? http.httpGet(url) : http.httpPost(url);
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    // {"<path below /dav/>": length} of every file; folders as -1.
    nlohmann::json files() { return control("files"); }
    int count(const std::string& method)
    {
        int n = 0;
        // The comparison adds 1 or 0: after PUT, GET, PUT, count("PUT") gives 2.
        for (const auto& r : control("requests")) n += r["method"] == method;
        return n;
    }
    // Declared before m_server, so the folder is removed only after the server object is
    // destroyed.
    QTemporaryDir tls;

private:
    FakeServer m_server;
    QString m_password;
};

} // namespace webdavtest
