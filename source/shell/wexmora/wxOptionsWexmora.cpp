/*
 * Ties the application's JSON settings to their two files and adds two rules to the inherited load
 * and save. The setting table decides which options are registered; load() and save() first name
 * the files from folders read off the owner. After the inherited load, a plain connection string
 * is handed to the owner; before the inherited save, later run stamps from the shared file are.
 */
#include "wxOptionsWexmora.h"

#include "QObjectAdapter.h"
#include "SecretBox.h"
#include "bkWexmoraSettings.h"
#include "shellPaths.h"

#include <QDateTime>

using namespace bk;
using bk::shell::withSeparator;
using bk::shell::SettingStore;

namespace {

QDateTime stampOf(const Value& v)
{
    // A stamp may come as a date value or as ISO text. Text that does not parse gives an invalid
    // QDateTime, which save() passes over.
    const QVariant q = QObjectAdapter::toVariant(v);
    if (q.typeId() == QMetaType::QDateTime) return q.toDateTime();
    if (q.typeId() == QMetaType::QString) return QDateTime::fromString(q.toString(), Qt::ISODate);
    return q.toDateTime();
}

} // namespace

wxOptionsWexmora::wxOptionsWexmora(QObject* parent) : bkOptionsJSON(parent)
{
    m_name = QStringLiteral("wxOptionsWexmora");
    setNoDefaults(true);
}

void wxOptionsWexmora::registerOptions()
{
    bkOptionsJSON::registerOptions();
    for (const shell::AppSetting& s : shell::wexmoraSettings()) {
        // The table also lists settings of other stores; they must not reach the JSON files.
        if (s.store != SettingStore::JsonShared && s.store != SettingStore::JsonUser) continue;
        const QString name = QString::fromLatin1(s.name);
        // The connection string holds the server password.
        registerOption(name, s.defaultValue, s.store == SettingStore::JsonUser,
                       name == QLatin1String("cDBConnectionString"));
    }
}

QStringList wxOptionsWexmora::stampNames()
{
    QStringList names;
    for (const shell::AppSetting& s : shell::wexmoraSettings())
        if (s.store == SettingStore::JsonShared && QByteArray(s.name).startsWith("tLast")) names << QString::fromLatin1(s.name);
    return names;
}

void wxOptionsWexmora::nameFiles()
{
    // Once the shared file has a name, both names are kept. While it has none, the next load or
    // save asks the owner again.
    if (!cFileGlobal().isEmpty()) return;
    QObject* owner = oParent();
    if (!owner) return;
    const QString global = withSeparator(QObjectAdapter::readProperty(owner, "cGlobalPath").toString());
    QString home;
    QMetaObject::invokeMethod(owner, "getAppHome", Q_RETURN_ARG(QString, home));
    // A folder the owner does not name is not the working folder: such a
    // file stays unnamed, so it is neither read from nor written anywhere.
    const auto in = [](const QString& folder) {
        return folder.isEmpty() ? QString() : withSeparator(folder) + QStringLiteral("Wexmora.json");
    };
    setFiles(in(home), in(global));
}

bool wxOptionsWexmora::takesScope(const QString& scope, const char* which) const
{
    // An empty scope stands for both files.
    return scope.isEmpty() || scope.compare(QLatin1String(which), Qt::CaseInsensitive) == 0;
}

bool wxOptionsWexmora::load(const QString& scope)
{
    nameFiles();
    bool ok = bkOptionsJSON::load(scope);
    // A plain connection string (not sealed, nor of the older scheme) is
    // read as it stands; the next save seals it.
    if (!takesScope(scope, "global") || !oParent()) return ok;
    const RecordPtr file = readOptionsFile(QStringLiteral("global"));
    if (!file || !file->hasProperty("cDBConnectionString")) return ok;
    const QString stored = QObjectAdapter::toVariant(file->get("cDBConnectionString")).toString();
    // An empty, sealed or older-scheme value is left as the inherited load handled it; what
    // remains is plain text and goes to the owner unchanged.
    if (stored.isEmpty() || SecretBox::isSealed(stored) || SecretBox::openLegacy(stored, property("cLegacyKey").toString())) return ok;
    QObjectAdapter::writeProperty(oParent(), "cDBConnectionString", stored);
    // A failed inherited load still counts as done when its error text names the connection
    // string, because that value has just been supplied here.
    return ok || cErrorText().contains(QLatin1String("cDBConnectionString"));
}

bool wxOptionsWexmora::save(const QString& scope)
{
    nameFiles();
    if (takesScope(scope, "global") && oParent()) {
        if (const RecordPtr file = readOptionsFile(QStringLiteral("global"))) {
            for (const QString& name : stampNames()) {
                const std::string n = name.toStdString();
                if (!file->hasProperty(n)) continue;
                const QDateTime stored = stampOf(file->get(n));
                const QDateTime mine = QObjectAdapter::readProperty(oParent(), n).toDateTime();
                // With 09:00 in the owner and 10:00 in the file, the owner takes 10:00; an equal
                // or earlier stamp changes nothing. An owner without a valid stamp takes the
                // file's. This has to come before the inherited save, which writes the owner's
                // values.
                if (stored.isValid() && (!mine.isValid() || stored > mine))
                    QObjectAdapter::writeProperty(oParent(), n, stored);
            }
        }
    }
    return bkOptionsJSON::save(scope);
}
