#include "bkGoogleSheet.h"

#include "AppServices.h"
#include "bkBrowser.h"
#include "QObjectAdapter.h"
#include "SecretBox.h"
#include "bkHTMLViewer.h"
#include "bkHTTP.h"
#include "bkOAuth2.h"
#include "bkObjectFactory.h"
#include "bkTimerChilkatOAuth2.h"
#include "googleTokenFile.h"
#include "jsontext.h"
#include "Names.h"
#include "procutils.h"
#include "textutils.h"
#include "urlutils.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTextBrowser>

#include <exception>
#include <memory>

const QString bkGoogleSheet::kAllowedPage = QStringLiteral("<html><body>Thank you for allowing access.</body></html>");
const QString bkGoogleSheet::kDeniedPage = QStringLiteral("<html><body>Access denied.</body></html>");
const QString bkGoogleSheet::kScope = QStringLiteral("https://www.googleapis.com/auth/spreadsheets");

namespace {

constexpr int kAttempts = 5;
// After this many failed attempts the other kind of browser is tried.
constexpr int kSwitchBrowserAfter = 3;
constexpr int kPollMs = 100;
const QString kLineBreak = QStringLiteral("\r\n");
const QString kDialogWaitPage = QStringLiteral(
    "<html><body><h3>Sign in to Google</h3><p>The Google sign-in page is open in your web browser. "
    "Allow access there; this window closes by itself once the sign-in is done.</p></body></html>");

// The installation's registration: sealed with the installation key, as the
// option files keep secrets. A value that does not open is no registration.
QString deployed(const char* name)
{
    const QString sealed = qEnvironmentVariable(name).trimmed();
    if (sealed.isEmpty()) return {};
    try {
        bk::SecretBox box;
        return box.open(sealed).value_or(QString());
    } catch (const std::exception&) {
        return {};
    }
}

template <typename T>
T* makeAs(const QString& key)
{
    QObject* o = bkObjectFactory::instance().make(key);
    auto* t = qobject_cast<T*>(o);
    if (o && !t) delete o;
    return t;
}

// The browser dialog as the OAuth2 timer closes it; the dialog releases
// itself when cancelled, so it is held weakly.
class DialogCloser : public bkTimerChilkatOAuth2::Viewer {
public:
    explicit DialogCloser(bkHTMLViewer* dialog) : m_dialog(dialog) {}
    void cancel() override
    {
        if (m_dialog) m_dialog->cancel();
    }

private:
    QPointer<bkHTMLViewer> m_dialog;
};

} // namespace

bkGoogleSheet::bkGoogleSheet(QObject* parent) : bkSpreadsheet(parent)
{
    m_name = QStringLiteral("bkGoogleSheet");
    m_alias = QStringLiteral("googleSheet");
    m_cAuthorizationEndpoint = qEnvironmentVariable("WEXMORA_GOOGLE_AUTHORIZATION_URL",
                                                    QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    m_cTokenEndpoint =
        qEnvironmentVariable("WEXMORA_GOOGLE_TOKEN_URL", QStringLiteral("https://www.googleapis.com/oauth2/v4/token"));
    m_cAPIEndpoint = qEnvironmentVariable("WEXMORA_GOOGLE_SHEETS_API_URL",
                                          QStringLiteral("https://sheets.googleapis.com/v4/spreadsheets"));
    m_cSheetsWebHost = qEnvironmentVariable("WEXMORA_GOOGLE_SHEETS_WEB_URL", QStringLiteral("https://docs.google.com/"));
    m_lDebug = true;
}

bkGoogleSheet::~bkGoogleSheet() = default;

bool bkGoogleSheet::init(const QVariantList& values)
{
    if (!bkSpreadsheet::init(values)) return false;
    m_cClientID = deployed("WEXMORA_GOOGLE_CLIENT_ID");
    m_cSecret = deployed("WEXMORA_GOOGLE_CLIENT_SECRET");
    setTokenFilePath();
    return true;
}

void bkGoogleSheet::setLUseGlobalCreds(bool on)
{
    m_lUseGlobalCreds = on;
    setTokenFilePath();
}

void bkGoogleSheet::setTokenFilePath()
{
    const bk::AppServices& app = bk::AppServices::current();
    const QString folder = m_lUseGlobalCreds ? app.cGlobalPath() : app.getAppHome();
    m_cTokenFile = QDir(folder).filePath(QFileInfo(m_cTokenFile).fileName());
}

bkOAuth2* bkGoogleSheet::getOAuth2Object()
{
    auto* flow = makeAs<bkOAuth2>(QStringLiteral("chilkatOAuth2"));
    if (!flow) return nullptr;
    flow->nListenPort = m_nListenPort;
    flow->cAuthorizationEndpoint = m_cAuthorizationEndpoint;
    flow->cTokenEndpoint = m_cTokenEndpoint;
    flow->cClientId = m_cClientID;
    flow->cClientSecret = m_cSecret;
    // An installed application sends its id and secret in the form.
    flow->lUseBasicAuth = false;
    flow->lCodeChallenge = true;
    flow->cCodeChallengeMethod = QStringLiteral("S256");
    flow->cScope = kScope;
    flow->cAllowedPage = kAllowedPage;
    flow->cDeniedPage = kDeniedPage;
    return flow;
}

bool bkGoogleSheet::getToken()
{
    if (refreshToken()) return true;
    std::unique_ptr<bkOAuth2> flow;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        flow.reset(getOAuth2Object());
        if (!flow) return false;
        const QString url = flow->startAuth();
        // The reason the refresh left stays: it says why a sign-in was needed.
        if (!flow->lastMethodSuccess()) return false;
        if (!authorizeViaBrowser(url, *flow)) return false;
        const int state = flow->flowState();
        if (state == 3) {
            const bk::exchange::GoogleTokenFile file(m_cTokenFile, m_lUseGlobalCreds);
            QString why;
            if (!file.write(flow->accessTokenResponse(), &why)) {
                m_cErrorText = why;
                return false;
            }
            m_cToken = flow->cAccessToken;
            return true;
        }
        if (state == 4)
            m_cErrorText = QStringLiteral("OAuth2 authorization was denied.") + kLineBreak + flow->accessTokenResponse();
        else if (state == 5)
            m_cErrorText = QStringLiteral("OAuth2 failed to complete.") + kLineBreak + flow->failureInfo();
        else
            m_cErrorText = QStringLiteral("Unexpected AuthFlowState: ") + QStringLiteral("%1").arg(state, 10);
        if (attempt == kAttempts) break;
        if (!bk::AppServices::current().yesNo(QStringLiteral("Authorization failed. Retry?"))) return false;
        if (attempt == kSwitchBrowserAfter) m_lUseDefaultBrowser = !m_lUseDefaultBrowser;
    }
    return false;
}

bool bkGoogleSheet::authorizeViaBrowser(const QString& authUrl, bkOAuth2& flow)
{
    if (m_lUseDefaultBrowser) {
        if (!waitInDesktopBrowser(authUrl, flow)) return false;
    } else {
        waitInDialog(authUrl, flow);
    }
    if (flow.flowState() < 3) {
        flow.cancel();
        m_cErrorText = QStringLiteral("No response from browser.");
        return false;
    }
    return true;
}

bool bkGoogleSheet::waitInDesktopBrowser(const QString& authUrl, bkOAuth2& flow)
{
    if (!flow.launchBrowser(authUrl)) {
        flow.cancel();
        m_cErrorText = flow.lastErrorText();
        return false;
    }
    // The listener runs on this thread: each wait lets it take the redirect.
    for (int waited = 0; flow.flowState() < 3 && waited < m_nBrowserWaitMs; waited += kPollMs) flow.sleepMs(kPollMs);
    return true;
}

void bkGoogleSheet::waitInDialog(const QString& authUrl, bkOAuth2& flow)
{
    QPointer<bkHTMLViewer> dialog = makeAs<bkHTMLViewer>(QStringLiteral("htmlViewer"));
    std::unique_ptr<bkTimerChilkatOAuth2> timer(makeAs<bkTimerChilkatOAuth2>(QStringLiteral("oAuth2Timer")));
    if (!dialog || !timer) {
        if (dialog) dialog->release();
        return;
    }
    // The bar first: hiding it afterwards would take its height from the page.
    dialog->setLHideOKCancel(true);
    dialog->setWidth(600);
    dialog->setHeight(800);
    dialog->setCURL(authUrl);
    // Without a web engine the address went to the desktop's browser: the
    // dialog says where the sign-in happens while it waits.
    dialog->oBrowser->oBrowser()->setHtml(kDialogWaitPage);
    DialogCloser closer(dialog);
    timer->oOAuth2 = &flow;
    timer->oHTMLViewer = &closer;
    timer->nWaitLimit = m_nDialogWaitMs;
    timer->start();
    dialog->show(1);
    timer->stop();
    if (dialog) dialog->release();
}

bool bkGoogleSheet::refreshToken()
{
    const bk::exchange::GoogleTokenFile file(m_cTokenFile, m_lUseGlobalCreds);
    if (!file.exists()) {
        m_cErrorText = QStringLiteral("No token stored.");
        return false;
    }
    const std::optional<QString> text = file.read();
    nlohmann::ordered_json stored =
        text ? nlohmann::ordered_json::parse(text->toStdString(), nullptr, false) : nlohmann::ordered_json();
    if (!stored.is_object()) {
        m_cErrorText = QStringLiteral("Failed to load googleSheets token JSON.");
        return false;
    }
    std::unique_ptr<bkOAuth2> flow(getOAuth2Object());
    if (!flow) {
        m_cErrorText = QStringLiteral("The sign-in object cannot be made.");
        return false;
    }
    const auto refresh = stored.find("refresh_token");
    flow->cRefreshToken = refresh != stored.end() && refresh->is_string()
                              ? QString::fromStdString(refresh->get<std::string>())
                              : QString();
    if (!flow->refreshAccessToken()) {
        m_cErrorText = flow->lastErrorText();
        return false;
    }
    m_cToken = flow->cAccessToken;
    // Only the access token changes: a new refresh token is not kept.
    stored["access_token"] = m_cToken.toStdString();
    QString why;
    if (!file.write(QString::fromStdString(stored.dump(2)), &why)) {
        m_cErrorText = why;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the sheet operations

namespace {

const QString kSheet1 = QStringLiteral("Sheet1");
// Columns a read asks for: A to HA.
const QString kLastReadColumn = QStringLiteral("HA");
// What Google gives a new sheet.
constexpr int kNewGridRows = 1000;
constexpr int kNewGridColumns = 26;
// Google keeps a number in this many significant digits.
constexpr int kNumberDigits = 15;

std::string_view trimmedBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view rtrimmedBlanks(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A numeric text as a JSON number, appended to out: "$", "," and a leading
// "+" go, a bare point gets its zero; false, with out as it was, when what is
// left is no JSON number or holds more digits than Google keeps (it would
// come back changed).
bool appendJSONNumber(std::string& out, std::string_view text)
{
    const std::size_t start = out.size();
    for (const char c : text)
        if (c != '$' && c != ',') out += c;
    if (out.size() > start && out[start] == '+') out.erase(start, 1);
    const std::size_t lead = out.size() > start && out[start] == '-' ? start + 1 : start;
    if (out.size() > lead && out[lead] == '.') out.insert(lead, 1, '0');
    if (out.size() > start && out.back() == '.') out.pop_back();
    const std::string_view n(out.data() + start, out.size() - start);
    const std::size_t intStart = lead - start;
    const auto fail = [&] {
        out.resize(start);
        return false;
    };
    std::size_t i = intStart;
    while (i < n.size() && n[i] >= '0' && n[i] <= '9') ++i;
    const std::size_t intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && n[intStart] == '0')) return fail();
    if (i < n.size() && n[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < n.size() && n[i] >= '0' && n[i] <= '9') ++i;
        if (i == fraction) return fail();
    }
    if (i != n.size()) return fail();
    int significant = 0;
    bool started = false;
    for (std::size_t k = intStart; k < n.size(); ++k) {
        if (n[k] == '.') continue;
        if (n[k] != '0') started = true;
        if (started) ++significant;
    }
    return significant > kNumberDigits ? fail() : true;
}

// A copy is for reading a run afterwards: one that cannot be written is
// left out, the request goes on.
void writeWhole(const QString& path, const QByteArray& content)
{
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(content) == content.size()) f.commit();
    else f.cancelWriting();
}

// The log folder of the copies: the application object's cXMLPath, else
// "log" in the application home.
QString copyFolder()
{
    QString folder;
    if (QObject* app = bk::QObjectAdapter::globalObject("oApp"))
        folder = bk::QObjectAdapter::readProperty(app, "cXMLPath").toString().trimmed();
    if (folder.isEmpty()) folder = bk::AppServices::current().getAppHome() + QStringLiteral("log/");
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// Through the application object's saveAPICall where there is one.
void saveAPICall(const QString& text, const QString& fileName)
{
    if (QObject* app = bk::QObjectAdapter::globalObject("oApp"))
        if (bk::QObjectAdapter::hasMethod(app, "saveAPICall")) {
            bk::QObjectAdapter::invoke(app, "saveAPICall", {bk::Value(text.toStdString()), bk::Value(fileName.toStdString())});
            return;
        }
    const QString folder = copyFolder();
    QDir().mkpath(folder);
    writeWhole(folder + fileName, text.toUtf8());
}

int intOf(const nlohmann::ordered_json& j, const char* name, int otherwise)
{
    const auto it = j.find(name);
    return it != j.end() && it->is_number() ? it->get<int>() : otherwise;
}

nlohmann::ordered_json parsed(const std::string& text)
{
    return nlohmann::ordered_json::parse(text, nullptr, false);
}

} // namespace

struct bkGoogleSheet::Answer {
    bool ok = false;
    std::string body;
    QString why;
};

bkGoogleSheet::Answer bkGoogleSheet::send(const char* verb, const QString& url, const std::string& body)
{
    Answer a;
    std::unique_ptr<bkHTTP> http(makeAs<bkHTTP>(QStringLiteral("http")));
    if (!http) {
        a.why = QStringLiteral("The HTTP client cannot be made.");
        return a;
    }
    http->addHeader("Authorization", "Bearer " + m_cToken.toStdString());
    const std::string address = url.toStdString();
    if (qstrcmp(verb, "GET") == 0) {
        a.body = http->httpGet(address);
    } else {
        http->cHTTPVerb = verb;
        http->cContentType = "application/json";
        http->cPostBuffer = body;
        a.body = http->httpPost(address);
    }
    const int status = QString::fromStdString(http->cResultCode).toInt();
    a.ok = http->cErrorMsg.empty() && status >= 200 && status < 300;
    if (a.ok) return a;
    if (status == 0) {
        a.why = QStringLiteral("Google Sheets request failed: ") +
                QString::fromStdString(http->cErrorMsg.empty() ? std::string("no answer") : http->cErrorMsg);
        return a;
    }
    a.why = QStringLiteral("Google Sheets answered HTTP ") + QString::number(status);
    if (!http->cResultCodeMessage.empty()) a.why += QLatin1Char(' ') + QString::fromStdString(http->cResultCodeMessage);
    const nlohmann::ordered_json answer = parsed(a.body);
    if (answer.is_object() && answer.contains("error") && answer["error"].is_object()) {
        const auto& error = answer["error"];
        if (error.contains("message") && error["message"].is_string())
            a.why += QStringLiteral(": ") + QString::fromStdString(error["message"].get<std::string>());
    } else if (!http->cErrorMsg.empty() && a.body.empty()) {
        a.why += QStringLiteral(": ") + QString::fromStdString(http->cErrorMsg);
    }
    return a;
}

void bkGoogleSheet::writeCopy(const QString& fileName, const QByteArray& content, bool append) const
{
    const QString folder = copyFolder();
    QDir().mkpath(folder);
    if (!append) {
        writeWhole(folder + fileName, content);
        return;
    }
    QFile f(folder + fileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(content);
}

void bkGoogleSheet::setCValueRenderOption(const QString& option)
{
    m_cValueRenderOption = option;
    if (option.compare(QLatin1String("FORMULA"), Qt::CaseInsensitive) == 0)
        m_cValueInputOption = QStringLiteral("USER_ENTERED");
}

QString bkGoogleSheet::valuesAddress(const QString& range) const
{
    // A1 notation quotes a sheet name, an apostrophe in it doubled; the name
    // is percent-encoded in both directions, since a blank cannot stand in
    // a request line.
    QString name = m_cSheetName;
    name.replace(QLatin1Char('\''), QStringLiteral("''"));
    return m_cAPIEndpoint + QLatin1Char('/') + QString::fromStdString(bk::percentEncode(m_cSpreadsheetID.toStdString())) +
           QStringLiteral("/values/'") + QString::fromStdString(bk::percentEncode(name.toStdString())) +
           QStringLiteral("'!") + range;
}

bool bkGoogleSheet::getGoogleSheetProperties(const QString& spreadsheetId)
{
    const QString id = spreadsheetId.isEmpty() ? m_cSpreadsheetID : spreadsheetId;
    m_nGoogleSheetRowCount = 0;
    m_nGoogleSheetColumnCount = 0;
    m_nSheetID = 0;
    const QString url = m_cAPIEndpoint + QLatin1Char('/') + QString::fromStdString(bk::percentEncode(id.toStdString()));
    const Answer a = send("GET", url);
    saveAPICall(QString::fromStdString(bk::formatjson(a.body, url.toStdString(), "_endpoint")),
                QStringLiteral("googleSheetGetSheetProperties.json"));
    const nlohmann::ordered_json answer = a.ok ? parsed(a.body) : nlohmann::ordered_json();
    if (answer.is_object() && answer.contains("sheets") && answer["sheets"].is_array()) {
        const std::string wanted = m_cSheetName.toStdString();
        for (const auto& sheet : answer["sheets"]) {
            if (!sheet.is_object() || !sheet.contains("properties") || !sheet["properties"].is_object()) continue;
            const auto& p = sheet["properties"];
            if (!p.contains("title") || !p["title"].is_string() || p["title"].get<std::string>() != wanted) continue;
            m_nSheetID = intOf(p, "sheetId", 0);
            const auto grid = p.find("gridProperties");
            if (grid != p.end() && grid->is_object()) {
                m_nGoogleSheetRowCount = intOf(*grid, "rowCount", 0);
                m_nGoogleSheetColumnCount = intOf(*grid, "columnCount", 0);
            }
            return true;
        }
    }
    m_cErrorText = QStringLiteral("Unable to get sheet properties for sheet \"") + m_cSheetName +
                   QStringLiteral("\" of Google Sheet ID \"") + id + QLatin1Char('"');
    if (!a.ok) m_cErrorText += kLineBreak + a.why;
    return false;
}

bool bkGoogleSheet::openSheet(const QString& spreadsheetId, const QString& sheetName)
{
    m_lSheetOpen = false;
    m_cSheetName = sheetName.isEmpty() ? kSheet1 : sheetName;
    if (!spreadsheetId.isEmpty()) m_cSpreadsheetID = spreadsheetId;
    if (!getToken()) return false;
    emit progressReset();
    if (!getGoogleSheetProperties(QString())) return false;
    emit progressStatus(QStringLiteral("Retrieving spreadsheet from Google..."));
    emit progressTotal(m_nGoogleSheetRowCount, false);
    const int chunk = m_nRowChunk > 0 ? m_nRowChunk : 2000;
    const qint64 chunks = (1000000000LL + chunk - 1) / chunk;
    for (qint64 k = 1; k <= chunks; ++k) {
        const qint64 first = (k - 1) * chunk + 1;
        const QString range = QStringLiteral("A") + QString::number(first) + QLatin1Char(':') + kLastReadColumn +
                              QString::number(k * chunk);
        const Answer a = send("GET", valuesAddress(range) + QStringLiteral("?valueRenderOption=") +
                                         QString::fromStdString(bk::percentEncode(m_cValueRenderOption.toStdString())));
        if (!a.ok) {
            m_cSpreadsheetID.clear();
            m_cErrorText = a.why;
            return false;
        }
        if (m_lDebug) writeCopy(QStringLiteral("googleSheetOpen.json"), QByteArray::fromStdString(a.body));
        const int held = nRows();
        loadCursor(deserialize(QString::fromStdString(a.body)), k == 1);
        const int received = nRows() - held;
        emit progressUpdate(received);
        if (received < chunk) break;
    }
    m_lSheetOpen = true;
    return true;
}

bool bkGoogleSheet::createSheet(const QString& title, const QString& sheetName)
{
    m_cSheetName = sheetName.isEmpty() ? kSheet1 : sheetName;
    if (!getToken()) return false;
    nlohmann::ordered_json body;
    body["sheets"] = nlohmann::ordered_json::array({{{"properties", {{"title", m_cSheetName.toStdString()}}}}});
    body["properties"]["title"] = title.toStdString();
    const Answer a = send("POST", m_cAPIEndpoint, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!a.ok) {
        m_cErrorText = a.why;
        return false;
    }
    const nlohmann::ordered_json answer = parsed(a.body);
    const auto id = answer.is_object() ? answer.find("spreadsheetId") : answer.end();
    if (!answer.is_object() || id == answer.end() || !id->is_string() || id->get<std::string>().empty()) {
        m_cErrorText = QStringLiteral("Google Sheets made no spreadsheet: its answer holds no spreadsheetId.");
        return false;
    }
    m_cSpreadsheetID = QString::fromStdString(id->get<std::string>());
    m_nSheetID = 0;
    m_nGoogleSheetRowCount = kNewGridRows;
    m_nGoogleSheetColumnCount = kNewGridColumns;
    const auto sheets = answer.find("sheets");
    if (sheets != answer.end() && sheets->is_array() && !sheets->empty() && (*sheets)[0].is_object()) {
        const auto p = (*sheets)[0].find("properties");
        if (p != (*sheets)[0].end() && p->is_object()) {
            m_nSheetID = intOf(*p, "sheetId", 0);
            const auto grid = p->find("gridProperties");
            if (grid != p->end() && grid->is_object()) {
                m_nGoogleSheetRowCount = intOf(*grid, "rowCount", kNewGridRows);
                m_nGoogleSheetColumnCount = intOf(*grid, "columnCount", kNewGridColumns);
            }
        }
    }
    createCursor(bk::Value());
    m_lSheetOpen = true;
    return true;
}

bool bkGoogleSheet::sendBatch(const std::string& body, const QString& copyFile)
{
    const QString url = m_cAPIEndpoint + QLatin1Char('/') +
                        QString::fromStdString(bk::percentEncode(m_cSpreadsheetID.toStdString())) +
                        QStringLiteral(":batchUpdate");
    writeCopy(copyFile, (QStringLiteral("URL: ") + url + kLineBreak + kLineBreak).toUtf8() + QByteArray::fromStdString(body));
    const Answer a = send("POST", url, body);
    if (!a.ok) m_cErrorText = a.why;
    return a.ok;
}

bool bkGoogleSheet::appendEmptyRows()
{
    const int rows = nRows() - m_nGoogleSheetRowCount;
    const int columns = nColumns() - m_nGoogleSheetColumnCount;
    if (rows <= 0 && columns <= 0) return true;
    if (!getToken()) return false;
    nlohmann::ordered_json requests = nlohmann::ordered_json::array();
    const auto append = [&](const char* dimension, int length) {
        nlohmann::ordered_json r;
        r["appendDimension"]["sheetId"] = m_nSheetID;
        r["appendDimension"]["dimension"] = dimension;
        r["appendDimension"]["length"] = length;
        requests.push_back(r);
    };
    if (rows > 0) append("ROWS", rows);
    if (columns > 0) append("COLUMNS", columns);
    nlohmann::ordered_json body;
    body["requests"] = requests;
    if (!sendBatch(body.dump(), QStringLiteral("googleSheet.appendDimension.json"))) return false;
    m_nGoogleSheetRowCount += std::max(rows, 0);
    m_nGoogleSheetColumnCount += std::max(columns, 0);
    return true;
}

bool bkGoogleSheet::freezeRows(int rows)
{
    if (!getToken()) return false;
    nlohmann::ordered_json r;
    r["updateSheetProperties"]["properties"]["gridProperties"]["frozenRowCount"] = rows;
    r["updateSheetProperties"]["properties"]["sheetId"] = m_nSheetID;
    r["updateSheetProperties"]["fields"] = "gridProperties.frozenRowCount";
    nlohmann::ordered_json body;
    body["requests"] = nlohmann::ordered_json::array({r});
    return sendBatch(body.dump(), QStringLiteral("googleSheet.freezeRows.json"));
}

bool bkGoogleSheet::saveSheet()
{
    if (!getToken()) return false;
    emit progressReset();
    emit progressTotal(nRows(), false);
    emit progressStatus(QStringLiteral("Saving spreadsheet to Google..."));
    if (nRows() < 1) return true;
    // A write beyond Google's grid is refused: the grid grows first.
    if (!appendEmptyRows()) return false;
    const QString copy = QStringLiteral("googleSheet.saveSheet.json");
    writeCopy(copy, {});
    const int chunk = m_nRowChunk > 0 ? m_nRowChunk : 2000;
    const int chunks = (nRows() + chunk - 1) / chunk;
    bk::AppServices::current().logMessage(QStringLiteral("Saving ") + QString::number(chunks) +
                                              QStringLiteral(" chunks as ") + m_cSheetName,
                                          m_name);
    const QString lastColumn = getColumnName(bk::Value(std::max(1, nColumns())));
    for (int k = 1; k <= chunks; ++k) {
        const int first = (k - 1) * chunk + 1;
        const int last = std::min(k * chunk, nRows());
        const QString range = QStringLiteral("A") + QString::number(first) + QLatin1Char(':') + lastColumn + QString::number(last);
        const std::string body = m_lUseChilkatJSON ? getSaveJSONObject(range) : getSaveJSONString(range);
        m_cSaveJSON = QString::fromStdString(body);
        if (m_lDebug) writeCopy(QStringLiteral("googleSheetSave.json"), QByteArray::fromStdString(bk::formatjson(body)));
        const QString url = valuesAddress(range) +
                            QStringLiteral("?responseDateTimeRenderOption=FORMATTED_STRING&responseValueRenderOption="
                                           "FORMATTED_VALUE&valueInputOption=") +
                            QString::fromStdString(bk::percentEncode(m_cValueInputOption.toStdString()));
        const Answer a = send("PUT", url, body);
        writeCopy(copy,
                  (QStringLiteral("Chunk ") + QString::number(k) + kLineBreak + QStringLiteral("URL: ") + url + kLineBreak +
                   kLineBreak + QStringLiteral("JSON payload:") + kLineBreak)
                          .toUtf8() +
                      QByteArray::fromStdString(body) +
                      (kLineBreak + QStringLiteral("JSON response: ") + kLineBreak).toUtf8() +
                      QByteArray::fromStdString(a.body) + (kLineBreak + kLineBreak).toUtf8(),
                  true);
        if (!a.ok) {
            m_cErrorText = a.why;
            bk::AppServices::current().logMessage(QStringLiteral("Google Sheet save error:") + kLineBreak +
                                                      (a.body.empty() ? a.why : QString::fromStdString(a.body)),
                                                  m_name);
            return false;
        }
        emit progressUpdate(last - first + 1);
    }
    return true;
}

bool bkGoogleSheet::cursorToSheet(bkRecordInterface& source, const QString& title, bool doNotShowInBrowser)
{
    m_lShowInBrowser = !doNotShowInBrowser;
    return cursorToSheet(source, title);
}

bool bkGoogleSheet::cursorToSheet(bkRecordInterface& source, const QString& title)
{
    bool ok = bkSpreadsheet::cursorToSheet(source, title);
    if (ok) ok = freezeRows(1);
    // A spreadsheet that was never made has no page to show.
    if (m_lShowInBrowser && !m_cSpreadsheetID.isEmpty()) showInBrowser();
    return ok;
}

QString bkGoogleSheet::getSheetURL() const
{
    QString host = m_cSheetsWebHost;
    if (!host.endsWith(QLatin1Char('/'))) host += QLatin1Char('/');
    return host + QStringLiteral("spreadsheets/d/") + m_cSpreadsheetID + QStringLiteral("/edit");
}

void bkGoogleSheet::showInBrowser() { bk::shellexec(getSheetURL()); }

bool bkGoogleSheet::setColumnNumberFormat(const QString&, const QString&, const QString&) { return false; }

// ---------------------------------------------------------------- the write body

void bkGoogleSheet::appendTypedValue(std::string& out, std::string_view text) const
{
    const std::string_view s = trimmedBlanks(text);
    if (!s.empty()) {
        const char c = s.front();
        const bool mayBeNumber = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '$' || c == '.' || c == ',';
        if (mayBeNumber && bk::isnumericText(s)) {
            if (!appendJSONNumber(out, s)) bk::appendJSONString(out, text);
            return;
        }
    }
    if (!text.empty() && text.front() == '\'' && text.find('\'', 1) == std::string_view::npos) {
        bk::appendJSONString(out, text.substr(1));
        return;
    }
    if (!s.empty() && s.size() <= 5 && bk::isbooleanText(s)) {
        char lowered[5];
        for (std::size_t i = 0; i < s.size(); ++i) lowered[i] = bk::asciiLower(s[i]);
        const std::string_view word(lowered, s.size());
        const bool yesNo = word == "y" || word == "yes" || word == "n" || word == "no";
        if (!yesNo || m_lSaveYNasBoolean) {
            const bool on = word == "true" || word == "yes" || word == ".t." || word == "t" || word == "y";
            out += on ? "true" : "false";
            return;
        }
    }
    bk::appendJSONString(out, text);
}

std::string bkGoogleSheet::getTypedValueString(std::string_view text) const
{
    std::string out;
    appendTypedValue(out, text);
    return out;
}

QString bkGoogleSheet::getTypedValueString(const QString& text) const
{
    return QString::fromStdString(getTypedValueString(std::string_view(text.toStdString())));
}

std::string bkGoogleSheet::getSaveJSONString(const QString& range) const
{
    const QStringList ends = range.split(QLatin1Char(':'));
    const int first = std::max(1, getRowReference(ends.value(0)));
    const int last = std::min(nRows(), getRowReference(ends.value(1, ends.value(0))));
    const int columns = nColumns();
    const bk::CursorPtr c = sheetCursor();
    std::string out = R"({"majorDimension":"ROWS","values":[)";
    if (c && last >= first) out.reserve(out.size() + std::size_t(last - first + 1) * std::size_t(columns) * 12);
    for (int r = first; c && r <= last; ++r) {
        if (r > first) out += ',';
        out += '[';
        for (int col = 1; col <= columns; ++col) {
            if (col > 1) out += ',';
            const bk::Value& v = c->value(r, col - 1);
            appendTypedValue(out, v.isText() ? rtrimmedBlanks(v.text()) : std::string_view());
        }
        out += ']';
    }
    out += "]}";
    return out;
}

std::string bkGoogleSheet::getSaveJSONObject(const QString& range) const
{
    const QStringList ends = range.split(QLatin1Char(':'));
    const int first = std::max(1, getRowReference(ends.value(0)));
    const int last = std::min(nRows(), getRowReference(ends.value(1, ends.value(0))));
    const bk::CursorPtr c = sheetCursor();
    nlohmann::ordered_json body;
    body["majorDimension"] = "ROWS";
    body["values"] = nlohmann::ordered_json::array();
    for (int r = first; c && r <= last; ++r) {
        nlohmann::ordered_json row = nlohmann::ordered_json::array();
        for (int col = 1; col <= nColumns(); ++col) {
            const bk::Value& v = c->value(r, col - 1);
            std::string text(v.isText() ? rtrimmedBlanks(v.text()) : std::string_view());
            // Google would drop the leading zero of a number: an apostrophe keeps it.
            if (text.size() > 1 && text.front() == '0' && bk::isnumeric(bk::Value(text), true)) text.insert(0, 1, '\'');
            row.push_back(std::move(text));
        }
        body["values"].push_back(std::move(row));
    }
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

QString bkGoogleSheet::getSaveJSON(const QString& range)
{
    m_cSaveJSON = QString::fromStdString(m_lUseChilkatJSON ? getSaveJSONObject(range) : getSaveJSONString(range));
    return m_cSaveJSON;
}
