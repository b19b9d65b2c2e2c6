#include "bkwRemoteConfig.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "Record.h"
#include "bkHTTP.h"
#include "bkRuntimeError.h"
#include "bkwJSONSerializer.h"

#include <QMetaProperty>

using bk::QObjectAdapter;

bkwRemoteConfig::bkwRemoteConfig(QObject* parent) : bkCustom(parent)
{
    m_name = QStringLiteral("bkwRemoteConfig");
    m_oRemoteConfig = bk::Value(std::shared_ptr<bk::Object>(bk::Record::make()));
}

void bkwRemoteConfig::load(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) return loadText(value.toString());
    const bk::Value v = QObjectAdapter::toValue(value);
    if (v.isText()) return loadText(QString::fromStdString(v.text()));
    if (!v.isObject())
        throw bkRuntimeError(bk::err::InvalidArgument, "The remote configuration takes JSON text or an object.");
    loadTree(v);
}

void bkwRemoteConfig::loadText(const QString& text)
{
    bkwJSONSerializer json;
    const bk::Value tree = text.trimmed().isEmpty() ? bk::Value(std::shared_ptr<bk::Object>(bk::Record::make()))
                                                    : json.deserializeJSON(text.toStdString());
    if (!tree.isObject())
        throw bkRuntimeError(bk::err::InvalidArgument, "The remote configuration is not a JSON object.");
    loadTree(tree);
}

void bkwRemoteConfig::loadTree(const bk::Value& tree)
{
    if (!tree.isObject())
        throw bkRuntimeError(bk::err::InvalidArgument, "The remote configuration takes JSON text or an object.");
    m_oRemoteConfig = tree;
    map();
}

void bkwRemoteConfig::map()
{
    const std::shared_ptr<bk::Object> doc = m_oRemoteConfig.object();
    for (const std::string& node : doc->propertyNames()) {
        const bk::Value member = doc->getProperty(node);
        if (!member.isObject()) continue;
        const std::shared_ptr<bk::Object> sub = member.object();
        for (const std::string& subnode : sub->propertyNames()) {
            const bk::Value v = sub->getProperty(subnode);
            const char letter = v.isLogical() ? 'l' : v.isText() ? 'c' : '\0';
            if (!letter) continue;
            const std::string name = letter + node + subnode;
            // Only the declared switches: the kept document never becomes one.
            const QByteArray stored = QObjectAdapter::findProperty(this, name);
            if (stored.isEmpty()) continue;
            const int index = metaObject()->indexOfProperty(stored.constData());
            if (index < metaObject()->propertyOffset()) continue;
            const QMetaType type = metaObject()->property(index).metaType();
            if ((letter == 'l') != (type.id() == QMetaType::Bool) || (letter == 'c') != (type.id() == QMetaType::QString))
                continue;
            setProperty(stored.constData(), QObjectAdapter::toVariant(v));
        }
    }
}

QStringList bkwRemoteConfig::facetImplicitNames() const
{
    QStringList names;
    for (QString n : cFacetImplicit.split(QLatin1Char(','))) {
        n = n.trimmed();
        if (n.size() >= 2 && (n.front() == QLatin1Char('\'') || n.front() == QLatin1Char('"')) && n.back() == n.front())
            n = n.mid(1, n.size() - 2).trimmed();
        if (!n.isEmpty()) names << n;
    }
    return names;
}

bool bkwRemoteConfig::fetch(const QString& url)
{
    cErrorText.clear();
    // The document names where error reports go: it is taken only from a
    // peer whose certificate was verified.
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        cErrorText = QStringLiteral("The remote configuration is fetched over https only; the address is refused.");
        bk::AppServices::current().trace(cErrorText, QStringLiteral("bkwRemoteConfig.fetch"));
        return false;
    }
    bkHTTP http;
    http.cCAFile = cCAFile.toStdString();
    http.nConnectTimeout = nFetchTimeout;
    http.nResponseTimeout = nFetchTimeout;
    http.nTotalTimeout = nFetchTimeout;
    const std::string body = http.httpGet(url.toStdString());
    const int status = QString::fromStdString(http.cResultCode).toInt();
    if (!http.cErrorMsg.empty() || status < 200 || status >= 300) {
        cErrorText = QStringLiteral("The remote configuration could not be fetched: ") +
                     (http.cErrorMsg.empty() ? QStringLiteral("status ") + QString::number(status)
                                             : QString::fromStdString(http.cErrorMsg));
        bk::AppServices::current().trace(cErrorText, QStringLiteral("bkwRemoteConfig.fetch"));
        return false;
    }
    const QString text = QString::fromStdString(body);
    try {
        loadText(text.startsWith(QLatin1Char('{')) ? text : QStringLiteral("{}"));
    } catch (const bkRuntimeError& e) {
        cErrorText = QString::fromStdString(e.message());
        return false;
    }
    return true;
}

QString bkwRemoteConfig::configuredURL()
{
    if (QObject* app = QObjectAdapter::globalObject("oApp")) {
        const QVariant v = QObjectAdapter::readProperty(app, "cRemoteConfigURL");
        if (!v.toString().trimmed().isEmpty()) return v.toString().trimmed();
    }
    return qEnvironmentVariable("WEXMORA_REMOTE_CONFIG_URL").trimmed();
}

bool bkwRemoteConfig::fetchConfigured()
{
    const QString url = configuredURL();
    return url.isEmpty() || fetch(url);
}
