#include "sqBizObj.h"

#include "WebApiHost.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "bkwJSONSerializer.h"
#include "webtext.h"
#include "wxOptionsService.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::WebApiHost;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

const QString kCRLF = QStringLiteral("\r\n");

QString utc(const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'); }

} // namespace

sqBizObj::sqBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("sqBizObj");
    m_cPlatform = QStringLiteral("Square");
    m_cSerializedAs = QStringLiteral("JSON");
    m_cMapAlias = QStringLiteral("sqMap");
    m_cMapPrefix = QStringLiteral("sq");
    m_lUseDataMap = false;
    m_lIterateQueries = true;
    m_nIterationBlockSize = 100;
    m_nMaxQueryIterations = 1000;
}

QString sqBizObj::defaultAPIPath()
{
    QString service = qEnvironmentVariable("WEXMORA_SQUARE_API_URL", QStringLiteral("https://connect.squareup.com"));
    while (service.endsWith(QLatin1Char('/'))) service.chop(1);
    return service;
}

bool sqBizObj::init(const QVariantList& values)
{
    m_oOptions = wxOptionsService::makeFor(this, QStringLiteral("optionsSQ"));
    setCAPIPath(defaultAPIPath());
    if (!bkAPIBizObj::init(values)) return false;
    if (!m_cResource.isEmpty() && !getFields().isEmpty()) {
        createCursor();
        setFieldDefaults();
        addTags();
    }
    return true;
}

void sqBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    const bool fresh = member && lIsNewObjRef();
    bkAPIBizObj::afterGetObjectRef(key, member);
    if (!fresh || key != QLatin1String("http")) return;
    if (auto* http = qobject_cast<bkHTTP*>(member)) {
        if (http->cExtraHeaders.find("Authorization:") == std::string::npos)
            http->addHeader("Authorization", ("Bearer " + m_cBearerToken).toStdString());
        http->cCAFile = WebApiHost::current().webAppSetting("cAPICAFile").toString().toStdString();
    }
}

void sqBizObj::moneyToUnits(const RecordPtr& record)
{
    if (!record) return;
    for (std::size_t i = 0; i < record->size(); ++i) {
        if (!q(record->nameAt(i)).toUpper().contains(QLatin1String("_MONEY"))) continue;
        const RecordPtr money = asRecord(record->valueAt(i));
        record->valueAt(i) = Value(money ? money->get("amount").toDouble() / 100.0 : 0.0);
    }
}

QString sqBizObj::windowParms(QDateTime& begin, QDateTime& end) const
{
    if (!end.isValid()) end = m_now();
    return QStringLiteral("?begin_time=") + utc(begin) + QStringLiteral("&end_time=") + utc(end);
}

void sqBizObj::postHosed() const { WebApiHost::current().postMessage(QStringLiteral("Something is hosed. Call Orvane.")); }

void sqBizObj::resolveLocation(const QString& name)
{
    if (!m_cEndPoint.contains(QLatin1String("{location_id}"))) return;
    QObject* made = bkObjectFactory::instance().make(QStringLiteral("sqLocation"));
    auto* locations = qobject_cast<sqBizObj*>(made);
    if (!locations) {
        delete made;
        return;
    }
    locations->setParent(this);
    if (locations->query(false) > 0) {
        bool found = false;
        if (!name.trimmed().isEmpty()) found = locations->seek(Value(name.trimmed().toUpper().toStdString()), QStringLiteral("name"));
        if (!found) {
            // The first in the service's order, not the name tag's.
            locations->setOrder();
            locations->goto_(Value(int64_t(1)));
        }
        const QString id = q(locations->getValue(QStringLiteral("id")).toString()).trimmed();
        m_cEndPoint.replace(QLatin1String("{location_id}"), q(bk::webapi::urlencode(id.toStdString())));
    }
    delete locations;
}

QString sqBizObj::nextLink() const
{
    auto* http = const_cast<sqBizObj*>(this)->getHTTP();
    if (!http) return {};
    static const QRegularExpression link(QStringLiteral("^link:\\s*(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression part(QStringLiteral("<([^>]*)>\\s*;\\s*rel=[\"']?next[\"']?"), QRegularExpression::CaseInsensitiveOption);
    auto lines = link.globalMatch(q(http->cResponseHeaders));
    while (lines.hasNext()) {
        const QString value = lines.next().captured(1).trimmed();
        const auto m = part.match(value);
        if (!m.hasMatch()) continue;
        const QString next = m.captured(1);
        // The token goes with the request: only to the API's own host.
        if (next.startsWith(m_cAPIPath + QLatin1Char('/'))) return next;
    }
    return {};
}

void sqBizObj::fillSquare(const Value& parsed)
{
    const QStringList parts = m_cEndPoint.split(QLatin1Char('/'));
    const QString version = parts.size() > 1 ? parts[1] : QString();
    if (version.compare(QLatin1String("v2"), Qt::CaseInsensitive) == 0) {
        const RecordPtr answer = asRecord(parsed);
        if (!answer) return;
        for (std::size_t i = 0; i < answer->size(); ++i)
            if (q(answer->nameAt(i)).compare(m_cResource, Qt::CaseInsensitive) == 0) {
                fillFromCollection(answer->valueAt(i));
                return;
            }
        return;
    }
    fillFromCollection(parsed);
}

int sqBizObj::query(bool additive)
{
    return guardOr("query", 0, [&]() -> int {
        WebApiHost& host = WebApiHost::current();
        bkHTTP* http = getHTTP();
        m_cErrorText.clear();
        m_lRequestFailed = false;
        m_nIterations = 0;
        const QString bench = host.benchmarkStart();
        if (!(additive && isOpen())) createCursor();
        preQueryHook();
        QString url = m_cAPIPath + m_cEndPoint + getQueryParms();
        Value last;
        bool failed = !http;
        while (http) {
            QCoreApplication::processEvents();
            emit progressStatus(QStringLiteral("Querying ") + m_name + QStringLiteral("..."));
            if (++m_nIterations > m_nMaxQueryIterations) {
                createCursor();
                failed = true;
                break;
            }
            m_cRequestURL = url;
            m_cVerb = QStringLiteral("GET");
            saveJSON(url, QStringLiteral("sq") + m_cResource + QStringLiteral("QueryRequestURL.txt"));
            http->cHTTPVerb = "GET";
            const std::string response = http->httpGet(url.toStdString());
            m_cResponse = q(response);
            saveJSON(m_cResponse, QStringLiteral("sq") + m_cResource + QStringLiteral("QueryResponse.") + m_cSerializedAs);
            const std::string_view t = std::string_view(response).substr(
                std::min(response.find_first_not_of(" \t\r\n"), response.size()));
            const Value parsed = t.starts_with('[') ? getJSON()->deserializeJSON(t) : deserializeJSON(response);
            if (!success(parsed)) {
                traceText(QStringLiteral("Query failed") + kCRLF + kCRLF + QStringLiteral("Response: ") + m_cResponse +
                          kCRLF + m_cErrorText);
                failed = true;
                break;
            }
            last = parsed;
            emit progressStatus(QStringLiteral("Querying ") + m_name + QStringLiteral(" (deserializing)..."));
            fillSquare(parsed);
            const CollectionPtr page = asCollection(parsed);
            if (!page) break;
            const QString next = nextLink();
            if (next.isEmpty()) {
                // A short page is the service's last one: the object's marker file goes with it.
                if (page->count() < m_nIterationBlockSize) QFile::remove(logPath(m_name + QStringLiteral(".txt")));
                break;
            }
            url = next;
        }
        if (!failed) postQueryHook(last);
        else m_lRequestFailed = true;
        if (!cFilter().isEmpty()) {
            setFilter(cFilter());
            goTop();
        }
        recount();
        host.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name);
        return static_cast<int>(std::max<int64_t>(0, reccount()));
    });
}
