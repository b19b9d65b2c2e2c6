#pragma once

// The fake Google (tests/fakes/google_fake.py) as the Sheets client finds
// it through the factory: the registration sealed into the environment, the
// token and Sheets addresses pointed at the fake, and a token file with a
// refresh token the fake knows in the given folder, so no browser sign-in
// happens. The controls seed spreadsheets, read back what the fake holds and
// what it was asked, and make requests fail.

#include "FakeServer.h"
#include "SecretBox.h"
#include "bkHTTP.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace sheetsfake {

inline const char* const kEnvironment[] = {"WEXMORA_GOOGLE_CLIENT_ID", "WEXMORA_GOOGLE_CLIENT_SECRET",
                                           "WEXMORA_GOOGLE_TOKEN_URL", "WEXMORA_GOOGLE_SHEETS_API_URL",
                                           "WEXMORA_GOOGLE_SHEETS_WEB_URL"};

class GoogleSheetsFake {
public:
    static constexpr const char* kClientId = "123456789012-sheets.apps.example";
    static constexpr const char* kSecret = "GOCSPX-sheets-s3cr3t";
    static constexpr const char* kRefreshToken = "1//RT-sheets-seed";
    static constexpr const char* kWebHost = "https://sheets.web.test/";

    ~GoogleSheetsFake()
    {
        for (const char* name : kEnvironment) qunsetenv(name);
    }

    // False with why() when the fake did not start or the file not written.
    bool start(const QString& tokenFolder)
    {
        if (!m_server.start(QStringLiteral("google_fake.py"),
                            {QStringLiteral("--client-id"), QString::fromLatin1(kClientId), QStringLiteral("--client-secret"),
                             QString::fromLatin1(kSecret), QStringLiteral("--refresh-token"),
                             QString::fromLatin1(kRefreshToken)})) {
            m_why = m_server.why();
            return false;
        }
        bk::SecretBox installation;
        qputenv("WEXMORA_GOOGLE_CLIENT_ID", installation.seal(QString::fromLatin1(kClientId)).toUtf8());
        qputenv("WEXMORA_GOOGLE_CLIENT_SECRET", installation.seal(QString::fromLatin1(kSecret)).toUtf8());
        qputenv("WEXMORA_GOOGLE_TOKEN_URL", (base() + QStringLiteral("/oauth2/v4/token")).toUtf8());
        qputenv("WEXMORA_GOOGLE_SHEETS_API_URL", apiEndpoint().toUtf8());
        qputenv("WEXMORA_GOOGLE_SHEETS_WEB_URL", kWebHost);
        QDir().mkpath(tokenFolder);
        // A file from before it was sealed is read as it stands.
        QFile token(QDir(tokenFolder).filePath(QStringLiteral("googleSheetsToken.json")));
        if (!token.open(QIODevice::WriteOnly) ||
            token.write(QByteArray(R"({"access_token": "ya29.old", "refresh_token": ")") + kRefreshToken + "\"}") < 0) {
            m_why = QStringLiteral("The token file cannot be written.");
            return false;
        }
        return true;
    }
    QString why() const { return m_why; }
    QString base() const { return QStringLiteral("http://127.0.0.1:") + QString::number(m_server.port()); }
    QString apiEndpoint() const { return base() + QStringLiteral("/v4/spreadsheets"); }

    // A spreadsheet of sheets given as {"title", "sheetId", "rowCount",
    // "columnCount", "values"}.
    void addSpreadsheet(const QString& id, const QJsonArray& sheets)
    {
        call("POST", QStringLiteral("/fake/spreadsheets"),
             QJsonObject{{QStringLiteral("spreadsheetId"), id}, {QStringLiteral("title"), id},
                         {QStringLiteral("sheets"), sheets}});
    }
    // Every spreadsheet held: id -> {"title", "sheets": [{"title", "rowCount",
    // "columnCount", "frozenRowCount", "values"}]}.
    QJsonObject spreadsheets() { return QJsonDocument::fromJson(call("GET", QStringLiteral("/fake/spreadsheets"))).object(); }
    // The first sheet of the one spreadsheet held by that title.
    QJsonObject sheetOf(const QString& spreadsheetId, int index = 0)
    {
        return spreadsheets()[spreadsheetId][QStringLiteral("sheets")][index].toObject();
    }
    // The Sheets API requests seen, oldest first, those of one op when given.
    QList<QJsonObject> requests(const QString& op = {})
    {
        QList<QJsonObject> found;
        for (const QJsonValue& e : QJsonDocument::fromJson(call("GET", QStringLiteral("/log"))).array())
            if (e[QStringLiteral("kind")].toString() == QLatin1String("sheets") &&
                (op.isEmpty() || e[QStringLiteral("op")].toString() == op))
                found << e.toObject();
        return found;
    }
    // The next request of the op answers the status (with Google's error
    // object), or has its connection closed unanswered.
    void failNext(const QString& op, int status) { call("POST", QStringLiteral("/fake/fail"), QJsonObject{{"op", op}, {"status", status}}); }
    void dropNext(const QString& op) { call("POST", QStringLiteral("/fake/fail"), QJsonObject{{"op", op}, {"drop", true}}); }
    // The next request of the op answers 200 with the body.
    void answerNext(const QString& op, const QString& body)
    {
        call("POST", QStringLiteral("/fake/fail"), QJsonObject{{"op", op}, {"body", body}});
    }

private:
    // Through the program's own client: it waits without an event loop, so
    // a loop told to quit by an earlier test cannot cut the answer short.
    QByteArray call(const char* verb, const QString& path, const QJsonObject& body = {})
    {
        bkHTTP http;
        const std::string url = (base() + path).toStdString();
        if (qstrcmp(verb, "GET") == 0) return QByteArray::fromStdString(http.httpGet(url));
        http.cContentType = "application/json";
        http.cPostBuffer = QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
        return QByteArray::fromStdString(http.httpPost(url));
    }

    FakeServer m_server;
    QString m_why;
};

// Rows of texts as the fake takes them.
inline QJsonArray rows(int count, int columns, const QString& prefix = QStringLiteral("r"))
{
    QJsonArray out;
    for (int r = 1; r <= count; ++r) {
        QJsonArray row;
        for (int c = 1; c <= columns; ++c) row.append(prefix + QString::number(r) + QLatin1Char('c') + QString::number(c));
        out.append(row);
    }
    return out;
}

inline QJsonObject sheet(const QString& title, int sheetId, int rowCount, int columnCount, const QJsonArray& values = {})
{
    return QJsonObject{{QStringLiteral("title"), title},
                       {QStringLiteral("sheetId"), sheetId},
                       {QStringLiteral("rowCount"), rowCount},
                       {QStringLiteral("columnCount"), columnCount},
                       {QStringLiteral("values"), values}};
}

} // namespace sheetsfake
