/*
 * Supplies what the generic REST client leaves open for a FastBound account: address, credentials,
 * paging and save headers. init() loads the options before anything else, because the account
 * number goes into the address and the key into a header built as soon as the HTTP member is
 * created. The end of a list is judged from the cursor's row count.
 */
#include "wxFBBizObj.h"

#include "WebApiHost.h"
#include "bkHTTP.h"
#include "webtext.h"
#include "wxOptionsService.h"

using namespace bk;
using bk::webapi::WebApiHost;

wxFBBizObj::wxFBBizObj(QObject* parent) : wxServiceBizObj(parent)
{
    m_name = QStringLiteral("wxFBBizObj");
    m_cPlatform = QStringLiteral("FastBound");
    m_cAPIPathPattern = defaultAPIPath();
}

QString wxFBBizObj::defaultAPIPath()
{
    // Trailing slashes are cut because the appended path starts with its own.
    QString service = qEnvironmentVariable("WEXMORA_FASTBOUND_API_URL", QStringLiteral("https://cloud.fastbound.com"));
    while (service.endsWith(QLatin1Char('/'))) service.chop(1);
    return service + QStringLiteral("/{accountNum}/api/");
}

bool wxFBBizObj::init(const QVariantList& values)
{
    m_oOptions = wxOptionsService::makeFor(this, QStringLiteral("optionsFB"));
    // Stores the address with the account number of this moment, so the options must be loaded by
    // now.
    setCAPIPath(apiBase());
    if (!wxServiceBizObj::init(values)) return false;
    if (!m_cResource.isEmpty() && !getFields().isEmpty()) {
        createCursor();
        setFieldDefaults();
    }
    return true;
}

QString wxFBBizObj::apiBase() const
{
    QString path = m_cAPIPathPattern;
    // The account number is a path segment: anything else in it would move
    // the request (and the key) elsewhere on the service.
    path.replace(QLatin1String("{accountNum}"),
                 QString::fromStdString(bk::webapi::urlencode(m_cAccountNum.trimmed().toStdString())));
    return path;
}

void wxFBBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    const bool fresh = member && lIsNewObjRef();
    wxServiceBizObj::afterGetObjectRef(key, member);
    if (!fresh || key != QLatin1String("http")) return;
    if (auto* http = qobject_cast<bkHTTP*>(member)) {
        // The text encoded is ":" plus the key. This runs once per new member, so a key changed
        // later does not reach a member already made.
        const QByteArray basic = (QStringLiteral(":") + m_cAPIKey).toUtf8().toBase64();
        http->addHeader("Authorization", "Basic " + basic.toStdString());
        http->cCAFile = WebApiHost::current().webAppSetting("cAPICAFile").toString().toStdString();
    }
}

QString wxFBBizObj::getQueryParms()
{
    QString parms = QStringLiteral("?take=") + QString::number(m_nIterationBlockSize);
    // With a block size of 100 and two pages read, the text is "?take=100&skip=200".
    if (m_pagesRead > 0) parms += QStringLiteral("&skip=") + QString::number(m_pagesRead * m_nIterationBlockSize);
    return parms;
}

bool wxFBBizObj::lastPage(const RecordPtr& answer, const CollectionPtr& list)
{
    // An empty page ends the query even if "records" promises more rows. With 250 records and
    // pages of 100, the counts 100 and 200 go on and 250 stops.
    if (!answer || (list && list->count() == 0) || !answer->hasProperty("records")) return true;
    recount();
    return reccount() >= answer->get("records").toInt();
}

void wxFBBizObj::addSaveHeaders()
{
    if (bkHTTP* http = getHTTP()) {
        http->addHeader("Content-Type", "application/json-patch+json");
        http->addHeader("X-AuditUser", m_cAuditUser.toStdString());
    }
}

void wxFBBizObj::removeSaveHeaders()
{
    if (bkHTTP* http = getHTTP()) {
        http->removeHeader("Content-Type");
        http->removeHeader("X-AuditUser");
    }
}
