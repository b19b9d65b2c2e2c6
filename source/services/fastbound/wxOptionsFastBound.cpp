/*
 * Loads the account settings from a JSON file and encrypts secret values found there as plain
 * text. load() names the files first, then seals the global file, and only then lets the base
 * read, so each step finds its path and the base meets the sealed form.
 */
#include "wxOptionsFastBound.h"

#include "AppServices.h"
#include "QObjectAdapter.h"

#include <QDir>

using namespace bk;

wxOptionsFastBound::wxOptionsFastBound(QObject* parent) : bkOptionsJSON(parent)
{
    m_name = QStringLiteral("wxOptionsFastBound");
    setNoDefaults(true);
}

void wxOptionsFastBound::registerOptions()
{
    bkOptionsJSON::registerOptions();
    trace(QStringLiteral("Registering options..."));
    const QStringList sealed = sealedNames();
    for (const char* name : {"cAccountNum", "cAPIKey", "cAuditUser"}) {
        const QString n = QString::fromLatin1(name);
        registerOption(n, QString(), false, sealed.contains(n));
    }
    trace(QStringLiteral("Options registered"));
}

void wxOptionsFastBound::nameFiles()
{
    // One name already set is enough to keep both as they are.
    if (!cFileGlobal().isEmpty() || !cFileUser().isEmpty()) return;
    const AppServices& app = AppServices::current();
    const auto in = [this](const QString& folder) {
        // An empty folder gives an empty path, not a bare file name that would resolve against the
        // working directory.
        return folder.isEmpty() ? QString() : QDir(folder).filePath(fileName());
    };
    setFiles(in(app.getAppHome()), in(app.cGlobalPath()));
}

void wxOptionsFastBound::sealPlainValues()
{
    const RecordPtr file = readOptionsFile(QStringLiteral("global"));
    if (!file || lNoFile()) return;
    bool changed = false;
    for (const QString& name : sealedNames()) {
        const std::string n = name.toStdString();
        if (!file->hasProperty(n)) continue;
        const QString stored = QObjectAdapter::toVariant(file->get(n)).toString();
        // Blank values, sealed ones and those openLegacy() accepts stay as stored; sealing a
        // sealed value again would wrap it twice.
        if (stored.trimmed().isEmpty() || SecretBox::isSealed(stored) ||
            SecretBox::openLegacy(stored, property("cLegacyKey").toString()))
            continue;
        file->set(n, Value(encrypt(stored).toStdString()));
        changed = true;
    }
    // Written only after a change, so a load that finds everything sealed leaves the file
    // untouched.
    if (changed) writeOptionsFile(file, QStringLiteral("global"));
}

bool wxOptionsFastBound::load(const QString& scope)
{
    nameFiles();
    if (scope.isEmpty() || scope.compare(QLatin1String("global"), Qt::CaseInsensitive) == 0) sealPlainValues();
    return bkOptionsJSON::load(scope);
}
