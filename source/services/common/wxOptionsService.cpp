/*
 * Loads a service client's settings from a JSON file and keeps its secrets sealed there. makeFor
 * builds the options for a client and calls load, which names the files, seals plain secrets in
 * the global file and then leaves the reading to the base. Derived classes supply the file name,
 * the option names and which of them are secret.
 */
#include "wxOptionsService.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"

#include <QDir>

using namespace bk;

wxOptionsService::wxOptionsService(QObject* parent) : bkOptionsJSON(parent) { setNoDefaults(true); }

QObject* wxOptionsService::makeFor(QObject* client, const QString& key)
{
    QObject* options = bkObjectFactory::instance().make(key, {}, {}, {QObjectAdapter::fromObject(client)});
    if (!options) return nullptr;
    // A parent given by the factory is kept; otherwise the client owns the options and deletes
    // them with itself.
    if (!options->parent()) options->setParent(client);
    // Called by name because the factory returns a plain QObject; load must therefore stay
    // invokable with one QString.
    QMetaObject::invokeMethod(options, "load", Q_ARG(QString, QString()));
    return options;
}

void wxOptionsService::registerOptions()
{
    bkOptionsJSON::registerOptions();
    trace(QStringLiteral("Registering options..."));
    const QStringList sealed = sealedNames();
    // The match is case-sensitive, so a sealed name must be spelled exactly as in optionNames.
    for (const QString& name : optionNames()) registerOption(name, QString(), false, sealed.contains(name));
    trace(QStringLiteral("Options registered"));
}

void wxOptionsService::nameFiles()
{
    // One name already set is enough to leave both alone, so files chosen by the caller win.
    if (!cFileGlobal().isEmpty() || !cFileUser().isEmpty()) return;
    const AppServices& app = AppServices::current();
    const auto in = [this](const QString& folder) {
        // An empty folder gives no name at all; QDir would otherwise point into the working
        // directory.
        return folder.isEmpty() ? QString() : QDir(folder).filePath(fileName());
    };
    setFiles(in(app.getAppHome()), in(app.cGlobalPath()));
}

void wxOptionsService::sealPlainValues()
{
    const RecordPtr file = readOptionsFile(QStringLiteral("global"));
    if (!file || lNoFile()) return;
    bool changed = false;
    for (const QString& name : sealedNames()) {
        const std::string n = name.toStdString();
        if (!file->hasProperty(n)) continue;
        const QString stored = QObjectAdapter::toVariant(file->get(n)).toString();
        // Blank values, sealed ones and those the legacy key opens stay as stored; sealing a
        // sealed value again would wrap it twice.
        if (stored.trimmed().isEmpty() || SecretBox::isSealed(stored) ||
            SecretBox::openLegacy(stored, property("cLegacyKey").toString()))
            continue;
        file->set(n, Value(encrypt(stored).toStdString()));
        changed = true;
    }
    // A file with nothing to seal is not rewritten.
    if (changed) writeOptionsFile(file, QStringLiteral("global"));
}

bool wxOptionsService::load(const QString& scope)
{
    // The names must be set first, as both the sealing and the base's load work on those files.
    nameFiles();
    if (scope.isEmpty() || scope.compare(QLatin1String("global"), Qt::CaseInsensitive) == 0) sealPlainValues();
    return bkOptionsJSON::load(scope);
}
