#include "bkwClassFactory.h"

#include "AppServices.h"
#include "ProfileSettings.h"
#include "QObjectAdapter.h"

using bk::QObjectAdapter;

namespace {

QString prefixOf(QObject* profile) { return QObjectAdapter::readProperty(profile, "cClassPrefix").toString().trimmed(); }

} // namespace

bkwClassFactory::bkwClassFactory(QObject* parent) : bkClassFactory(parent) { m_name = QStringLiteral("bkwClassFactory"); }

QString bkwClassFactory::rewriteKey(const QString& key, bool& bound)
{
    bound = false;
    QString k = key;
    if (bk::AppServices* app = bk::AppServices::installed()) {
        const QVariant replaced = app->runPlugin(QStringLiteral("bkwClassFactory.getClass"), this, {key});
        if (replaced.typeId() == QMetaType::QString && !replaced.toString().trimmed().isEmpty())
            k = replaced.toString().trimmed();
    }
    QObject* backOffice = bk::shell::activeProfile("oBackOfficeApp");
    QObject* web = bk::shell::activeProfile("oWebApp");
    // Before both profiles exist a key is looked up as it stands.
    if (backOffice && web) {
        if (k.left(6).compare(QLatin1String("webapp"), Qt::CaseInsensitive) == 0) {
            k = prefixOf(web) + k.mid(6);
            bound = true;
        } else if (k.left(5).compare(QLatin1String("boapp"), Qt::CaseInsensitive) == 0) {
            k = prefixOf(backOffice) + QLatin1Char('_') + k.mid(5);
            bound = true;
        }
    }
    // A back-office key without a back office names no class: tried as a
    // class name it would raise, and a program set up without a back
    // office would fail every run that asks for its readers.
    if (!bound && k.left(5).compare(QLatin1String("boapp"), Qt::CaseInsensitive) == 0) bound = true;
    if (web && k.trimmed().compare(QLatin1String("bcProductAttr"), Qt::CaseInsensitive) == 0 &&
        !QObjectAdapter::readProperty(web, "lStencilTemplate").toBool())
        k = QStringLiteral("bcProductSKU");
    return k;
}

QString bkwClassFactory::getClass(const QString& key, const QString& classLib, const QString& application)
{
    bool bound = false;
    const QString k = rewriteKey(key, bound);
    // A profile's class that the table does not name is not tried by name.
    if (bound) setReturnEmptyIfNotFound(true);
    return bkClassFactory::getClass(k, classLib, application);
}
