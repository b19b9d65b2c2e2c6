/*
 * Supplies what the Klaviyo clients share: the API address, the key parameter, the save headers
 * and the deletion of a list. Addresses are sent with the real key, but pass through masked()
 * before they are logged or kept.
 */
#include "wxKVBizObj.h"

#include "WebApiHost.h"
#include "bkHTTP.h"
#include "webtext.h"
#include "wxOptionsService.h"

using namespace bk;
using bk::webapi::WebApiHost;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kHidden = QStringLiteral("********");

QString enc(const QString& s) { return QString::fromStdString(bk::webapi::urlencode(s.toStdString())); }

} // namespace

wxKVBizObj::wxKVBizObj(QObject* parent) : wxServiceBizObj(parent)
{
    m_name = QStringLiteral("wxKVBizObj");
    m_cPlatform = QStringLiteral("Klaviyo");
}

QString wxKVBizObj::defaultAPIPath()
{
    // Trailing slashes are cut so that the fixed "/api/" never follows another slash.
    QString service = qEnvironmentVariable("WEXMORA_KLAVIYO_API_URL", QStringLiteral("https://a.klaviyo.com"));
    while (service.endsWith(QLatin1Char('/'))) service.chop(1);
    return service + QStringLiteral("/api/");
}

bool wxKVBizObj::init(const QVariantList& values)
{
    // The options and the API path are in place before the base init runs.
    m_oOptions = wxOptionsService::makeFor(this, QStringLiteral("optionsKV"));
    setCAPIPath(defaultAPIPath());
    if (!wxServiceBizObj::init(values)) return false;
    // A cursor needs fields; defaults are set after it exists, since they are written into it.
    if (!getFields().isEmpty()) {
        createCursor();
        setFieldDefaults();
    }
    return true;
}

void wxKVBizObj::setCPackage(const QString& package)
{
    m_cPackage = package;
    if (!m_cPackage.endsWith(QLatin1Char('/'))) m_cPackage += QLatin1Char('/');
}

QString wxKVBizObj::keyParm() const { return QStringLiteral("?api_key=") + enc(m_cAPIKey); }

QString wxKVBizObj::getQueryParms() { return keyParm(); }

QString wxKVBizObj::masked(const QString& text) const
{
    const QString key = m_cAPIKey.trimmed();
    // Replacing an empty text would put asterisks between all the characters.
    if (key.isEmpty()) return text;
    QString out = text;
    // The key appears URL-encoded in addresses but may come back plain in an answer, so both forms
    // are hidden.
    out.replace(enc(key), kHidden);
    out.replace(key, kHidden);
    return out;
}

void wxKVBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    // Read before the base class runs, so nothing done there can alter the flag.
    const bool fresh = member && lIsNewObjRef();
    wxServiceBizObj::afterGetObjectRef(key, member);
    if (!fresh || key != QLatin1String("http")) return;
    if (auto* http = qobject_cast<bkHTTP*>(member))
        http->cCAFile = WebApiHost::current().webAppSetting("cAPICAFile").toString().toStdString();
}

void wxKVBizObj::addSaveHeaders()
{
    if (bkHTTP* http = getHTTP()) http->addHeader("Content-Type", "application/json-patch+json");
}

void wxKVBizObj::removeSaveHeaders()
{
    // Undoes addSaveHeaders(), since the HTTP object is also used for requests that are not saves.
    if (bkHTTP* http = getHTTP()) http->removeHeader("Content-Type");
}

bool wxKVBizObj::deleteList(const QString& listID)
{
    if (!m_lCanDelete) return false;
    return guard("delete", [&] {
        m_cErrorText.clear();
        m_lDeleteNotFound = false;
        m_cEndPoint = QStringLiteral("list");
        // An empty argument falls back on getListId(); if that is blank too, the method ends
        // before any request.
        const QString id = listID.isEmpty() ? getListId() : listID;
        if (id.trimmed().isEmpty()) return false;
        // Lists are deleted directly under the API base, without the version.
        const QString url = m_cAPIPath + m_cEndPoint + QLatin1Char('/') + enc(id.trimmed()) + keyParm();
        m_cRequestURL = masked(url);
        m_cVerb = QStringLiteral("DELETE");
        saveJSON(QStringLiteral("URL: ") + m_cRequestURL + kCRLF + kCRLF + m_cRequest, QStringLiteral("DeleteRequest.txt"));
        bkHTTP* http = getHTTP();
        if (!http) return false;
        http->cHTTPVerb = "DELETE";
        // httpGet() carries the request, but the verb set just before makes it a DELETE.
        http->httpGet(url.toStdString());
        if (http->cResultCode == "204") {
            // The local row goes only after the service confirmed, and only if the cursor stands
            // on one. The base is named explicitly because this class's own delete_() would call
            // deleteList() again.
            if (CursorPtr c = cursor(); c && !c->eof() && !c->bof()) bkRecordInterface::delete_();
            return true;
        }
        m_lDeleteNotFound = http->cResultCodeMessage == "Not Found" || http->cErrorMsg == "Not Found" ||
                            http->cResultCode == "404";
        m_cErrorText = QStringLiteral("Delete failed: endpoint not found.");
        trace(QStringLiteral("Delete failed:") + m_cErrorText);
        return false;
    });
}
