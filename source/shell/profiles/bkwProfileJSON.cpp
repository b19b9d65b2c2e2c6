#include "bkwProfileJSON.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "SecretBox.h"
#include "dummyOptionsMgr.h"
#include "shellPaths.h"

#include <QFileInfo>

using bk::QObjectAdapter;
using bk::shell::withSeparator;

bkwProfileJSON::bkwProfileJSON(QObject* parent) : bkOptionsJSON(parent) { m_name = QStringLiteral("bkwProfileJSON"); }

bool bkwProfileJSON::init(const QVariantList& values)
{
    if (!bkCustom::init(values)) return false;
    return guard("init", [&]() -> bool {
        m_proxy = new dummyOptionsMgr(this);
        trace(QStringLiteral("OptionsMgr proxy instantiated"));
        // The store's own construction, without a parent object.
        setOParent(nullptr);
        registerOptions();
        updateCounts();
        if (property("lAutoLoad").toBool()) load();
        return true;
    });
}

QObject* bkwProfileJSON::oOptionsMgr() const { return m_proxy.data(); }

void bkwProfileJSON::addSettingsExcept(const bk::shell::Settings& settings, std::initializer_list<const char*> left)
{
    for (const bk::shell::Setting& s : settings) {
        bool skip = false;
        for (const char* n : left) skip = skip || qstricmp(n, s.name) == 0;
        if (!skip) QObjectAdapter::writeProperty(this, s.name, s.value);
    }
}

void bkwProfileJSON::registerSettings(std::initializer_list<const char*> names, bool encrypted)
{
    for (const char* n : names)
        registerOption(QString::fromLatin1(n), QObjectAdapter::readProperty(this, n), false, encrypted);
}

void bkwProfileJSON::nameFiles()
{
    if (!cFileGlobal().isEmpty() || m_fileName.isEmpty()) return;
    const bk::AppServices& app = bk::AppServices::current();
    const QString inOptions = QStringLiteral("Options/") + m_fileName;
    setFiles(withSeparator(app.getAppHome()) + inOptions, withSeparator(app.cGlobalPath()) + inOptions);
}

bool bkwProfileJSON::load(const QString& tcScope)
{
    nameFiles();
    const bool ok = bkOptionsJSON::load(tcScope);
    if (!tcScope.isEmpty() && tcScope.compare(QLatin1String("global"), Qt::CaseInsensitive) != 0) return ok;
    const bool onlyPlain = takePlainSecrets();
    return ok || onlyPlain;
}

bool bkwProfileJSON::takePlainSecrets()
{
    std::vector<Option> rows;
    getArray(rows, QStringLiteral("global"));
    bool anyEncrypted = false;
    for (const Option& row : rows) anyEncrypted = anyEncrypted || row.encrypted;
    if (!anyEncrypted || !QFileInfo::exists(cFileGlobal())) return false;
    const bk::RecordPtr file = readOptionsFile(QStringLiteral("global"));
    if (!file) return false;
    const QString trouble = cErrorText();
    bool onlyPlain = !trouble.isEmpty() && !trouble.contains(QLatin1String("key file"));
    for (const Option& row : rows) {
        const std::string name = row.name.toStdString();
        if (!row.encrypted || !file->hasProperty(name)) continue;
        const QString stored = QObjectAdapter::toVariant(file->get(name)).toString();
        const bool plain = !stored.isEmpty() && !bk::SecretBox::isSealed(stored) &&
                           !bk::SecretBox::openLegacy(stored, property("cLegacyKey").toString());
        if (plain)
            QObjectAdapter::writeProperty(this, name, stored);
        else if (trouble.contains(QStringLiteral("The stored value of ") + row.name + QLatin1Char(' ')))
            onlyPlain = false;
    }
    return onlyPlain;
}

bool bkwProfileJSON::save(const QString& tcScope)
{
    nameFiles();
    return bkOptionsJSON::save(tcScope);
}
