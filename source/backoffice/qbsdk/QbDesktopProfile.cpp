/*
 * Answers the QuickBooks layers' questions about the application by reading named properties of
 * global objects, unless a profile has been installed. The pointer kept in slot() comes first;
 * with none there, installed hands out one shared adapter whose getters look the global up again
 * at each call. A missing object or property becomes an invalid variant, read as empty text or a
 * version default.
 */
#include "QbDesktopProfile.h"

#include "QObjectAdapter.h"

namespace bk {

namespace {
QbDesktopProfile*& slot()
{
    static QbDesktopProfile* p = nullptr;
    return p;
}

QVariant setting(const char* global, const char* name)
{
    const QObject* o = QObjectAdapter::globalObject(global);
    if (!o || !QObjectAdapter::hasProperty(o, name)) return {};
    return QObjectAdapter::readProperty(o, name);
}

// The application object and the back-office profile, by setting name.
class GlobalsProfile final : public QbDesktopProfile {
public:
    QString cAppName() const override { return setting("oApp", "cAppName").toString(); }
    QString cAppLongName() const override { return setting("oApp", "cAppLongName").toString(); }
    QString cQBFileName() const override { return setting("oApp", "cQBFileName").toString(); }
    QString cPOSConnectionString() const override { return setting("oApp", "cPOSConnectionString").toString(); }
    QString cXMLPath() const override
    {
        QString p = setting("oApp", "cXMLPath").toString();
        // An empty path stays empty; a separator alone would name the root folder.
        if (!p.isEmpty() && !p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
        return p;
    }
    void saveXML(const QString& text, const QString& fileName) override
    {
        if (QObject* app = QObjectAdapter::globalObject("oApp"); app && QObjectAdapter::hasMethod(app, "saveXML"))
            QObjectAdapter::invoke(app, "saveXML", {Value(text.toStdString()), Value(fileName.toStdString())});
    }
    int nQBXMLMajorVersion() const override { return version("nQBXMLMajorVersion", 7); }
    int nQBXMLMinorVersion() const override { return version("nQBXMLMinorVersion", 0); }

private:
    static int version(const char* name, int fallback)
    {
        const QVariant v = setting("oBackOfficeApp", name);
        // The default stands in only for a missing property; a value that is no number reads as 0.
        return v.isValid() ? v.toInt() : fallback;
    }
};
} // namespace

QbDesktopProfile* QbDesktopProfile::installed()
{
    if (slot()) return slot();
    static GlobalsProfile globals;
    // Checked at each call, so null gives way to the adapter once oApp exists.
    return QObjectAdapter::globalObject("oApp") ? &globals : nullptr;
}
void QbDesktopProfile::install(QbDesktopProfile* profile) { slot() = profile; }

} // namespace bk
