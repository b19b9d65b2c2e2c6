/*
 * Talks to the Quorvel service: reads its settings from an XML file, pages through queries, and
 * saves or deletes single records. init() loads the settings, and the requests refuse to run while
 * the API address is blank. Answers pass through deserialize() and success(), which also sets the
 * flags and error text that save() relies on; remapToREST() and remapToWX() convert records on the
 * way out and back. User and password travel in the address, so maskPass() is applied before an
 * address is kept or logged.
 */
#include "quorvelBizObj.h"

#include "AppServices.h"
#include "SecretBox.h"
#include "WebApiHost.h"
#include "bkHTML.h"
#include "bkHTTP.h"
#include "bkwJSONSerializer.h"
#include "webtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pugixml.hpp>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::idText;
using bk::webapi::WebApiHost;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

const QString kCRLF = QStringLiteral("\r\n");
// Each name is both an XML element and a property of the object, so an entry added here is loaded
// and saved without further code.
const char* const kSettings[] = {"cAPIPath", "cDevUser", "cDevPass", "cUser", "cPass"};

bool isSecret(const char* name)
{
    // These settings are sealed in the file and held open in memory.
    return qstrcmp(name, "cPass") == 0 || qstrcmp(name, "cDevPass") == 0;
}

QString enc(const QString& s) { return q(bk::webapi::urlencode(s.toStdString())); }

// A member of an answer as text: numbers without a fraction as integers.
QString memberText(const Value& v)
{
    if (v.isText()) return q(v.text());
    if (v.isNull()) return {};
    // 42.0 becomes "42", whereas 4.5 keeps its fraction through toString().
    if (v.isNumeric() && double(v.toInt()) == v.toDouble()) return QString::number(v.toInt());
    return q(v.toString());
}

} // namespace

quorvelBizObj::quorvelBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("quorvelBizObj");
    m_cPlatform = QStringLiteral("Quorvel");
    m_cSerializedAs = QStringLiteral("JSON");
    m_lEscapeOnSerialize = true;
    m_lUseDataMap = false;
    m_cMapAlias = QStringLiteral("quorvelMap");
    m_cMapPrefix = QStringLiteral("quorvel");
    // Together these cap a query at 1000 pages of 100 rows, which is 100,000 rows.
    m_nIterationBlockSize = 100;
    m_nMaxQueryIterations = 1000;
}

bool quorvelBizObj::init(const QVariantList& values)
{
    if (!bkAPIBizObj::init(values)) return false;
    m_cXMLFile = settingsFile();
    loadXMLPrefs();
    // Done here and not in the constructor, because a derived class sets its resource only after
    // this class's constructor has run. An endpoint or alias already set is kept.
    if (m_cEndPoint.isEmpty() && !m_cResource.isEmpty()) m_cEndPoint = m_cResource + QStringLiteral(".php");
    if (m_alias.isEmpty() && !m_cResource.isEmpty()) setAlias(QStringLiteral("quorvel") + m_cResource);
    if (hasCursor() && !m_cResource.isEmpty() && !getFields().isEmpty()) {
        createCursor();
        // The base ran the defaults before there was a cursor to name fields of.
        setFieldDefaults();
    }
    return true;
}

// ---------------------------------------------------------------- settings

QString quorvelBizObj::settingsFile()
{
    const AppServices& app = AppServices::current();
    // The global path wins. Otherwise the file lies one folder above the database's own: for
    // "/data/shop/main.db" that is "/data/quorvel.xml". With neither known the name is empty, and
    // loading and saving do nothing.
    QString above = app.cGlobalPath();
    if (above.isEmpty() && !app.cDatabase().isEmpty()) {
        QDir folder = QFileInfo(app.cDatabase()).absoluteDir();
        if (folder.cdUp()) above = folder.path();
    }
    return above.isEmpty() ? QString() : QDir(above).filePath(QStringLiteral("quorvel.xml"));
}

void quorvelBizObj::loadXMLPrefs()
{
    if (m_cXMLFile.isEmpty()) return;
    // The first run writes a file with the current values, which gives the administrator the
    // elements to fill in.
    if (!QFileInfo::exists(m_cXMLFile)) {
        saveXMLPrefs();
        return;
    }
    pugi::xml_document doc;
    if (!doc.load_file(m_cXMLFile.toStdString().c_str())) {
        traceText(QStringLiteral("Cannot read the settings file ") + m_cXMLFile);
        return;
    }
    const pugi::xml_node root = doc.child("Quorvel");
    bool plainSecret = false;
    for (const char* name : kSettings) {
        const pugi::xml_node node = root.child(name);
        // An element that is absent leaves the property at its present value.
        if (!node) continue;
        QString value = QString::fromUtf8(node.text().get());
        if (isSecret(name) && !value.isEmpty()) {
            if (SecretBox::isSealed(value)) {
                // A value sealed elsewhere, or altered, opens to nothing rather
                // than going to the service as cipher text.
                value = SecretBox().open(value).value_or(QString());
            } else {
                // A secret typed in by hand is used as it is, and the file is rewritten after the
                // loop so that it is stored sealed.
                plainSecret = true;
            }
        }
        setProperty(name, value);
    }
    if (plainSecret) saveXMLPrefs();
}

void quorvelBizObj::saveXMLPrefs()
{
    if (m_cXMLFile.isEmpty()) return;
    pugi::xml_document doc;
    // Elements of the administrator's own stay as they are.
    if (QFileInfo::exists(m_cXMLFile)) doc.load_file(m_cXMLFile.toStdString().c_str());
    pugi::xml_node root = doc.child("Quorvel");
    if (!root) root = doc.append_child("Quorvel");
    SecretBox box;
    for (const char* name : kSettings) {
        QString value = property(name).toString();
        // Sealing is applied to the copy being written; the property keeps the open value that
        // requests need.
        if (isSecret(name) && !value.isEmpty()) value = box.seal(value);
        pugi::xml_node node = root.child(name);
        if (!node) node = root.append_child(name);
        node.text().set(value.toUtf8().constData());
    }
    QDir().mkpath(QFileInfo(m_cXMLFile).absolutePath());
    // The document is written to a second file first, so a failed write leaves the existing
    // settings untouched.
    const QString temporary = m_cXMLFile + QStringLiteral(".tmp");
    if (doc.save_file(temporary.toStdString().c_str(), "  ")) {
        // QFile::rename() does not overwrite, so the old file has to go before the new one can
        // take its name.
        QFile::remove(m_cXMLFile);
        QFile::rename(temporary, m_cXMLFile);
    } else {
        QFile::remove(temporary);
        traceText(QStringLiteral("Cannot write the settings file ") + m_cXMLFile);
    }
}

// ---------------------------------------------------------------- addresses

QString quorvelBizObj::missingSetting() const
{
    // An empty result means that the address is present; otherwise the text names the file to
    // edit.
    if (!m_cAPIPath.trimmed().isEmpty()) return {};
    const QString file = m_cXMLFile.isEmpty() ? QStringLiteral("quorvel.xml") : QDir::toNativeSeparators(m_cXMLFile);
    return QStringLiteral("The Quorvel service has no address: cAPIPath is empty in ") + file + QLatin1Char('.');
}

bool quorvelBizObj::refuseWithoutAddress()
{
    // True means refused, with the reason already in m_cErrorText, so callers only have to return.
    const QString missing = missingSetting();
    if (missing.isEmpty()) return false;
    m_cErrorText = missing;
    traceText(missing);
    return true;
}

QString quorvelBizObj::getParms()
{
    // Opens the parameter list with "?", so whatever is appended after it must begin with "&".
    return QStringLiteral("?user=") + enc(m_cUser) + QStringLiteral("&pass=") + enc(m_cPass);
}

QString quorvelBizObj::getQueryParms()
{
    // Ends with an open "&offset=", to which query() appends the number of the first row of each
    // page.
    return getParms() + QStringLiteral("&limit=") + QString::number(m_nIterationBlockSize) + QStringLiteral("&offset=");
}

QString quorvelBizObj::maskPass(const QString& url)
{
    QString out = url;
    // Both positions are covered, as the password may be the first parameter or a later one.
    // "?user=a&pass=b&limit=100" becomes "?user=a&pass=********&limit=100".
    for (const QString key : {QStringLiteral("?pass="), QStringLiteral("&pass=")}) {
        int at = out.indexOf(key);
        while (at >= 0) {
            const int from = at + int(key.size());
            int end = out.indexOf(QLatin1Char('&'), from);
            if (end < 0) end = out.size();
            // An empty password has nothing to hide and stays as it is.
            if (end > from) out.replace(from, end - from, QStringLiteral("********"));
            // The search resumes behind the key just handled, which is what lets the loop end.
            at = out.indexOf(key, from);
        }
    }
    return out;
}

QString quorvelBizObj::logName(const QString& ending) const { return QStringLiteral("quorvel") + m_cResource + ending; }

std::string quorvelBizObj::get(const QString& url, bool basicAuth)
{
    bkHTTP* http = getHTTP();
    if (!http) return {};
    // Set on each call, because saves and deletions leave their own verb on the same HTTP object.
    http->cHTTPVerb = "GET";
    return basicAuth ? http->httpGet(url.toStdString(), m_cDevUser.toStdString(), m_cDevPass.toStdString())
                     : http->httpGet(url.toStdString());
}

void quorvelBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    // The flag is taken before the base class runs; the certificate file is then set once, when
    // the member is new.
    const bool fresh = member && lIsNewObjRef();
    bkAPIBizObj::afterGetObjectRef(key, member);
    if (!fresh || key != QLatin1String("http")) return;
    // The authorities to trust instead of the system's, for a service
    // behind a certificate of its own.
    if (auto* http = qobject_cast<bkHTTP*>(member))
        http->cCAFile = WebApiHost::current().webAppSetting("cQuorvelCAFile").toString().toStdString();
}

// ---------------------------------------------------------------- answers

Value quorvelBizObj::deserialize(std::string_view text)
{
    // For blank input find_first_not_of() gives npos, which min() turns into the text's length, so
    // substr() yields an empty view and does not throw.
    const std::string_view t = text.substr(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    Value parsed;
    if (t.starts_with('[')) parsed = getJSON()->deserializeJSON(t);
    else parsed = deserializeJSON(text);
    // An envelope is reduced to its rows. A record that has a name as well is taken for data and
    // returned whole.
    if (const RecordPtr r = asRecord(parsed); r && r->hasProperty("rows") && !r->hasProperty("name"))
        return r->get("rows");
    return parsed;
}

bool quorvelBizObj::success(const Value& parsed)
{
    // Both flags describe the latest answer only, so they are reset before any early return.
    m_lSavedData = false;
    m_lSaveErrors = false;
    if (parsed.isNull() || !parsed.isObject()) {
        m_lSaveErrors = true;
        return false;
    }
    const RecordPtr answer = asRecord(parsed);
    // An object that is not a record is a list, which has no place for an errors member.
    if (!answer) return true;
    m_lSavedData = answer->hasProperty("rows");
    m_lSaveErrors = answer->hasProperty("errors");
    if (m_lSaveErrors) {
        const CollectionPtr errors = asCollection(answer->get("errors"));
        // Errors may come as a list, whose items count from 1, or as a single record. Only the
        // first one is reported, in the form "type: code", then a new line and the message.
        const RecordPtr first = errors && errors->count() > 0 ? asRecord(errors->item(1)) : asRecord(answer->get("errors"));
        if (first) {
            auto* html = qobject_cast<bkHTML*>(getObjectRef(QStringLiteral("html")));
            // stripHTML() needs a plain string, so a message that is not text is treated as empty.
            const std::string message = first->get("message").isText() ? first->get("message").text() : std::string();
            m_cErrorText = memberText(first->get("type")) + QStringLiteral(": ") + memberText(first->get("code")) +
                           kCRLF + (html ? q(html->stripHTML(message)) : q(message)).trimmed();
        }
    }
    return !m_lSaveErrors;
}

// ---------------------------------------------------------------- mapping

RecordPtr quorvelBizObj::remapToREST(const RecordPtr& local)
{
    RecordPtr remote = bkAPIBizObj::remapToREST(local);
    // Runs after the base mapping, so it also converts logicals which that mapping produced; true
    // goes out as "Y" and false as "N".
    for (std::size_t i = 0; i < remote->size(); ++i)
        if (remote->valueAt(i).isLogical())
            remote->valueAt(i) = Value(std::string(remote->valueAt(i).logical() ? "Y" : "N"));
    return remote;
}

RecordPtr quorvelBizObj::remapToWX(const RecordPtr& remote)
{
    if (remote) {
        // Dates and nulls are treated before the base class maps the record. A null record skips
        // both steps.
        transformDates(remote);
        stripNulls(remote);
    }
    return bkAPIBizObj::remapToWX(remote);
}

// ---------------------------------------------------------------- query

int quorvelBizObj::query(bool additive)
{
    return guardOr("query", 0, [&]() -> int {
        m_cErrorText.clear();
        m_nIterations = 0;
        // An additive query keeps the rows of an open cursor; any other starts with a new one,
        // even if the request is then refused.
        if (!(additive && isOpen())) createCursor();
        if (refuseWithoutAddress()) return static_cast<int>(std::max<int64_t>(0, reccount()));
        const QString parms = getQueryParms();
        while (true) {
            // Keeps the program responsive between pages. Other handlers can therefore run in the
            // middle of a query.
            QCoreApplication::processEvents();
            // Beyond the limit the cursor is made anew, so the caller does not take a cut-off
            // result for a complete one.
            if (++m_nIterations > m_nMaxQueryIterations) {
                createCursor();
                break;
            }
            // Offsets count from 1: with blocks of 100 the pages start at 1, 101, 201 and so on.
            const QString url = m_cAPIPath + cEndPoint() + parms +
                                QString::number(m_nIterationBlockSize * (m_nIterations - 1) + 1);
            m_cRequestURL = maskPass(url);
            m_cVerb = QStringLiteral("GET");
            saveJSON(m_cRequestURL, logName(QStringLiteral("QueryRequestURL.txt")));
            const std::string response = get(url, true);
            m_cResponse = q(response);
            saveJSON(m_cResponse, logName(QStringLiteral("QueryResponse.json")));
            const Value parsed = deserialize(response);
            if (!success(parsed)) {
                if (m_cErrorText.isEmpty()) {
                    bkHTTP* http = getHTTP();
                    if (http && !http->cErrorMsg.empty()) m_cErrorText = q(http->cErrorMsg);
                }
                // Rows of earlier pages stay in the cursor and are counted in the result, so a
                // caller learns of the failure from m_cErrorText and not from the number.
                break;
            }
            fillFromCollection(parsed);
            const CollectionPtr list = asCollection(parsed);
            // A short page is the last one: 250 rows arrive as 100, 100 and 50. An answer that is
            // no list ends the loop too.
            if (!list || list->count() < m_nIterationBlockSize) break;
        }
        postQueryHook(Value());
        recount();
        if (isOpen()) goTop();
        return static_cast<int>(std::max<int64_t>(0, reccount()));
    });
}

// ---------------------------------------------------------------- save

bool quorvelBizObj::save(const RecordPtr& given)
{
    return guard("save", [&] {
        m_cErrorText.clear();
        m_lRequestFailed = false;
        m_lSavedData = false;
        m_nRetryCount = 0;
        if (refuseWithoutAddress()) {
            // Leaves the object as a failed save does, with no key, the failure flag set and add
            // mode off.
            m_nWebPK = 0;
            m_lRequestFailed = true;
            m_lAdd = false;
            return false;
        }
        const RecordPtr local = given ? given : getRecord();
        RecordPtr remote = remapToREST(local ? local : Record::make());
        preSaveHook(remote);
        // Held for the whole save, since the address, the retry rule and the log names all depend
        // on it.
        const bool adding = m_lAdd;
        bool ok = false;
        RecordPtr saved;
        std::string response;
        while (true) {
            QString endpoint = cEndPoint() + getParms();
            if (!adding) endpoint += QStringLiteral("&id=") + enc(idText(remote->get("id")).trimmed());
            const bool hadId = remote->hasProperty("id");
            const Value id = remote->get("id");
            // The id belongs in the address, not in the body. It is put back after the request,
            // because a retry builds its address from it again.
            remote->remove("id");
            m_cRequest = q(serialize(Value(std::shared_ptr<Object>(remote))));
            const QString url = m_cAPIPath + endpoint;
            m_cRequestURL = maskPass(url);
            m_cVerb = QStringLiteral("POST");
            const QString op = adding ? QStringLiteral("Add") : QStringLiteral("Update");
            saveJSON(QStringLiteral("URL: ") + m_cRequestURL + kCRLF + kCRLF + m_cRequest,
                     logName(op + QStringLiteral("Request.json")));
            bkHTTP* http = getHTTP();
            response.clear();
            if (http) {
                http->cPostBuffer = m_cRequest.toStdString();
                http->cHTTPVerb = "POST";
                response = http->httpPost(url.toStdString(), m_cDevUser.toStdString(), m_cDevPass.toStdString());
            }
            m_cResponse = q(response);
            saveJSON(m_cResponse, logName(op + QStringLiteral("Response.json")));
            // Restored only if it was there, so that a record without an id does not gain an empty
            // one.
            if (hadId) remote->set("id", id);
            const bool empty = m_cResponse.trimmed().isEmpty();
            // An update carries its id, so sending it again changes nothing
            // twice; a create sent again could make a second page.
            if (empty && !adding && m_nRetryCount < m_nMaxRetries) {
                ++m_nRetryCount;
                continue;
            }
            if (empty) {
                m_cErrorText = (http && !http->cErrorMsg.empty() ? q(http->cErrorMsg) + kCRLF : QString()) +
                               QStringLiteral("Empty response from Quorvel.");
                break;
            }
            const QString lowered = m_cResponse.toLower();
            const Value parsed = deserializeJSON(response);
            const RecordPtr whole = asRecord(parsed);
            // An HTML page or an errors member anywhere in the text marks the save as failed,
            // before the rows are looked at.
            if (lowered.contains(QLatin1String("<html>")) || lowered.contains(QLatin1String("\"errors\":"))) {
                // Rows beside the errors are still what the service stored.
                if (whole) success(parsed);
                if (m_lSavedData) {
                    const CollectionPtr rows = asCollection(whole->get("rows"));
                    saved = rows && rows->count() > 0 ? asRecord(rows->item(1)) : nullptr;
                }
                // The complete answer replaces the shorter text that success() may have set.
                m_cErrorText = m_cResponse;
                break;
            }
            const CollectionPtr rows = whole ? asCollection(whole->get("rows")) : nullptr;
            // With no row the value is null, which success() rejects; as no error text is set
            // then, the raw answer becomes the message below.
            const Value row = rows && rows->count() > 0 ? rows->item(1) : Value();
            ok = success(row);
            if (ok) saved = asRecord(row);
            break;
        }
        // The verb only labels the kept copy of the request; both kinds were sent as POST.
        m_cRequest = (adding ? QStringLiteral("POST") : QStringLiteral("PUT")) + kCRLF + m_cRequest;
        if (!ok && m_cErrorText.isEmpty()) m_cErrorText = m_cResponse;
        // A row stored in spite of errors is taken over as well, although the method still answers
        // false.
        if ((ok || m_lSavedData) && saved) {
            const RecordPtr back = remapToWX(saved);
            m_nWebPK = back->get(m_cWebPK.toStdString()).toInt();
            postSaveHook(back);
            // Comes after postSaveHook(), so that changes the hook makes to the record reach the
            // cursor.
            if (CursorPtr c = cursor(); c && !c->eof() && !c->bof()) setRecord(back);
        } else {
            m_nWebPK = 0;
            m_lRequestFailed = true;
        }
        // Add mode covers a single save, whether it succeeded or not.
        m_lAdd = false;
        return ok;
    });
}

// ---------------------------------------------------------------- delete

bool quorvelBizObj::deleteRecord(const RecordPtr& given)
{
    return guard("delete", [&] {
        m_cErrorText.clear();
        m_lDeleteNotFound = false;
        if (refuseWithoutAddress()) return false;
        const RecordPtr local = given ? given : getRecord();
        // The id comes from the local field webPK, as the record has not been mapped to the
        // service's names here.
        const QString id = local ? idText(local->get("webPK")).trimmed() : QString();
        const QString url = m_cAPIPath + cEndPoint() + getParms() + QStringLiteral("&id=") + enc(id);
        m_cRequestURL = maskPass(url);
        m_cVerb = QStringLiteral("DELETE");
        bkHTTP* http = getHTTP();
        if (!http) return false;
        http->cHTTPVerb = "DELETE";
        http->httpGet(url.toStdString());
        if (http->cResultCode != "200") {
            // The transport's own message is preferred; without one the status text of the answer
            // is used, and either may read "Not Found".
            m_cErrorText = q(http->cErrorMsg.empty() ? http->cResultCodeMessage : http->cErrorMsg);
            m_lDeleteNotFound = m_cErrorText == QLatin1String("Not Found");
            return false;
        }
        // The hook runs while the row is still in the cursor; the row is removed only after the
        // service answered 200.
        postDeleteHook(local);
        if (CursorPtr c = cursor(); c && !c->eof() && !c->bof()) bkRecordInterface::delete_();
        return true;
    });
}
