/*
 * Registers the settings of the merchant feeds with their defaults and loads them from a JSON
 * file, with special handling for passwords that stand in it unsealed. init names the files, lets
 * the base class set itself up and then loads; a direct call of load names the files itself if
 * that has not happened yet. load looks at the raw file before the base class reads it, remembers
 * the plain passwords and writes them into the properties afterwards. The password names in
 * registerOptions, isSecret and load have to agree, because a password is recognised by name
 * alone.
 */
#include "wxOptionsMerchantCenterFeeds.h"

#include "AppServices.h"
#include "QObjectAdapter.h"

#include <QDir>

const char* const wxOptionsMerchantCenterFeeds::kGoogleServer = "partnerupload.google.com";
const char* const wxOptionsMerchantCenterFeeds::kMicrosoftServer = "feeds.adcenter.microsoft.com";

namespace {

// The two SFTP logins' passwords are the only secrets.
bool isSecret(const QString& name)
{
    // A further password option has to be added here to be registered as a secret, and to the name
    // list in load to be accepted in plain text.
    return name.compare(QLatin1String("cGooglePassword"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("cMicrosoftPassword"), Qt::CaseInsensitive) == 0;
}

} // namespace

wxOptionsMerchantCenterFeeds::wxOptionsMerchantCenterFeeds(QObject* parent) : bkOptionsJSON(parent)
{
    setName(QStringLiteral("wxOptionsMerchantCenterFeeds"));
}

QString wxOptionsMerchantCenterFeeds::fileIn(const QString& folder)
{
    // An empty folder has to give an empty path: QDir would take it as the current directory and
    // point at a file there.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("options/MerchantFeeds.json"));
}

void wxOptionsMerchantCenterFeeds::nameFiles()
{
    // Both init and load come through here, so a second call must change nothing. File names that
    // were set beforehand, even just one of the two, are kept.
    if (!cFileGlobal().isEmpty() || !cFileUser().isEmpty()) return;
    const bk::AppServices& app = bk::AppServices::current();
    setFiles(fileIn(app.getAppHome()), fileIn(app.cGlobalPath()));
}

bool wxOptionsMerchantCenterFeeds::init(const QVariantList& values)
{
    nameFiles();
    if (!bkOptionsJSON::init(values)) return false;
    // The answer of load is not passed on: init succeeds even when the settings could not be
    // loaded.
    load();
    return true;
}

void wxOptionsMerchantCenterFeeds::registerOptions()
{
    bkOptionsJSON::registerOptions();
    trace(QStringLiteral("Registering options..."));
    // The type of each default matters as much as its value, since the option starts out as that
    // QVariant: ports are integers, the enabling switches are booleans and start as false, so no
    // feed is on until someone turns it on.
    const struct {
        const char* name;
        QVariant value;
    } options[] = {
        {"cGoogleFeedFileName", QStringLiteral("GoogleFeed.xml")},
        {"cGoogleFeedTitle", QStringLiteral("Wexmora Google Feed")},
        {"cGooglePassword", QString()},
        {"cGoogleServerAddress", QString::fromLatin1(kGoogleServer)},
        {"cGoogleStorefrontURL", QString()},
        {"cGoogleUserName", QString()},
        {"lGoogleFeedEnabled", false},
        {"lGoogleIncFamImagesWithMember", false},
        {"lGoogleItemGroupIDAllProducts", true},
        {"nGooglePort", 19321},
        {"cMicrosoftServerAddress", QString::fromLatin1(kMicrosoftServer)},
        {"cMicrosoftUserName", QString()},
        {"cMicrosoftPassword", QString()},
        {"cMicrosoftFeedTitle", QStringLiteral("Wexmora Microsoft Feed")},
        {"cMicrosoftFeedFileName", QStringLiteral("MicrosoftFeed.txt")},
        {"cMicrosoftStorefrontURL", QString()},
        {"lMicrosoftFeedEnabled", false},
        {"nMicrosoftPort", 19321},
        {"cFacebookSheetID", QString()},
        {"lFacebookFeedEnabled", false},
    };
    for (const auto& o : options) {
        const QString name = QString::fromLatin1(o.name);
        registerOption(name, o.value, false, isSecret(name));
    }
    trace(QStringLiteral("Options registered"));
}

bool wxOptionsMerchantCenterFeeds::load(const QString& scope)
{
    nameFiles();
    // An empty scope means the global one. For any other scope the password check is skipped and
    // the base class's answer is returned as it is.
    const bool global = scope.isEmpty() || scope.compare(QLatin1String("global"), Qt::CaseInsensitive) == 0;
    // The passwords as the file holds them, before the store reads them.
    QStringList plainNames, plainValues;
    bool sealedSeen = false;
    if (global) {
        if (const bk::RecordPtr file = readOptionsFile(QStringLiteral("global")); file && !lNoFile()) {
            for (const char* name : {"cGooglePassword", "cMicrosoftPassword"}) {
                if (!file->hasProperty(name)) continue;
                const bk::Value v = file->get(name);
                if (!v.isText()) continue;
                const QString stored = QString::fromStdString(v.text());
                if (stored.isEmpty()) continue;
                // A value that is sealed, or that opens with the legacy key, is left to the base
                // class to decipher. It is only noted, because a failure of the base load may then
                // be about this value.
                if (bk::SecretBox::isSealed(stored) ||
                    bk::SecretBox::openLegacy(stored, property("cLegacyKey").toString())) {
                    sealedSeen = true;
                    continue;
                }
                plainNames << QString::fromLatin1(name);
                plainValues << stored;
            }
        }
    }
    // The raw values must be collected before this call and written back after it, since the load
    // sets the password properties itself. Example: with cGooglePassword plain and
    // cMicrosoftPassword empty, a false answer here still ends in true. With cMicrosoftPassword
    // sealed, sealedSeen is true and the false answer stands.
    bool ok = bkOptionsJSON::load(scope);
    if (!global || plainNames.isEmpty()) return ok;
    // A plain value is the password itself: the store kept it aside as
    // undecipherable, and a value other than the one it left is sealed anew
    // at the next save.
    for (qsizetype i = 0; i < plainNames.size(); ++i)
        bk::QObjectAdapter::writeProperty(this, plainNames[i].toStdString(), plainValues[i]);
    trace(QStringLiteral("Passwords stored in plain text are used as they stand and sealed at the next save"));
    // With no sealed value beside them, the plain ones were the load's only
    // trouble; a sealed one that failed still fails the load.
    return ok || !sealedSeen;
}
