/*
 * Reads and changes session settings through their names and keeps the earlier values as text for
 * a later restore. A set reads the old value, tries the new one on a copy, records the old one and
 * only then writes the copy to the session. Restoring sends the recorded texts through
 * applySetting, the same path as a change, so readSetting has to produce texts that applySetting
 * accepts. The menu bar and engine behavior values are shared by the whole process and lie outside
 * the session.
 */
#include "bkSettingsMgr.h"

using namespace bk;

namespace {

// Points into s, so the result lives no longer than s. Null means the name is no ON/OFF setting,
// and the callers then go on to the other names.
bool* logicalSetting(SessionSettings& s, const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("century")) return &s.century;
    if (n == QLatin1String("deleted")) return &s.deleted;
    if (n == QLatin1String("talk")) return &s.talk;
    if (n == QLatin1String("safety")) return &s.safety;
    if (n == QLatin1String("bell")) return &s.bell;
    if (n == QLatin1String("notify")) return &s.notify;
    if (n == QLatin1String("exclusive")) return &s.exclusive;
    if (n == QLatin1String("multilocks")) return &s.multiLocks;
    if (n == QLatin1String("escape")) return &s.escape;
    if (n == QLatin1String("confirm")) return &s.confirm;
    if (n == QLatin1String("exact")) return &s.exact;
    return nullptr;
}

[[noreturn]] void unknownSetting(const QString& name)
{
    throw bkRuntimeError(err::SyntaxError, "Unknown setting \"" + name.toStdString() + "\".");
}

[[noreturn]] void badValue(const QString& name, const QString& value)
{
    throw bkRuntimeError(err::InvalidArgument,
                         "Invalid value \"" + value.toStdString() + "\" for the setting " + name.toStdString() + ".");
}

const QStringList& dateFormats()
{
    static const QStringList f{"AMERICAN", "ANSI",  "BRITISH", "FRENCH", "GERMAN", "ITALIAN", "JAPAN",
                               "TAIWAN",   "USA",   "MDY",     "DMY",    "YMD",    "SHORT",   "LONG"};
    return f;
}

// Settings of the process with no counterpart here: accepted and kept, so
// that a restore gives back what was there.
QString& menuBar()
{
    static QString v = QStringLiteral("DEFAULT");
    return v;
}
QString& engineBehavior()
{
    static QString v = QStringLiteral("90");
    return v;
}

// Turns a bool into the words applySetting understands; other types keep their usual text, so the
// number 5 arrives as "5".
QString valueText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("ON") : QStringLiteral("OFF");
    return v.toString();
}

} // namespace

// Keeps the session's number and not a pointer: once that session is gone, the lookup gives null,
// which the methods can test, instead of a dangling pointer.
bkSettingsMgr::bkSettingsMgr(QObject* parent) : bkCustom(parent), m_sessionId(DataSession::current().id())
{
    m_name = QStringLiteral("bkSettingsMgr");
}

// A manager deleted without release() still puts the settings back.
bkSettingsMgr::~bkSettingsMgr()
{
    if (!m_restored) restoreAll();
}

DataSession* bkSettingsMgr::session() const { return DataSession::byId(m_sessionId); }

QString bkSettingsMgr::readSetting(const SessionSettings& s, const QString& name)
{
    // The cast only lets readSetting share logicalSetting with applySetting; nothing is written
    // through it.
    auto& m = const_cast<SessionSettings&>(s);
    if (bool* b = logicalSetting(m, name)) return *b ? QStringLiteral("ON") : QStringLiteral("OFF");
    const QString n = name.toLower();
    if (n == QLatin1String("reprocess"))
        return s.reprocess < 0 ? QStringLiteral("AUTOMATIC") : QString::number(s.reprocess);
    if (n == QLatin1String("nulldisplay")) return QString::fromStdString(s.nullDisplay);
    if (n == QLatin1String("date")) return QString::fromStdString(s.dateFormat);
    if (n == QLatin1String("sysmenu")) return menuBar();
    if (n == QLatin1String("enginebehavior")) return engineBehavior();
    unknownSetting(name);
}

void bkSettingsMgr::applySetting(SessionSettings& s, const QString& name, const QString& value)
{
    // Trimmed and in upper case for comparing, so " on " counts as ON. Faults quote the value as
    // it was given.
    const QString v = value.trimmed().toUpper();
    if (bool* b = logicalSetting(s, name)) {
        if (v == QLatin1String("ON") || v == QLatin1String(".T.") || v == QLatin1String("TRUE"))
            *b = true;
        else if (v == QLatin1String("OFF") || v == QLatin1String(".F.") || v == QLatin1String("FALSE"))
            *b = false;
        else
            badValue(name, value);
        return;
    }
    const QString n = name.toLower();
    if (n == QLatin1String("reprocess")) {
        if (v == QLatin1String("AUTOMATIC")) {
            s.reprocess = -1;
            return;
        }
        bool ok = false;
        const int count = v.toInt(&ok);
        // -1 is accepted and means the same as AUTOMATIC; -2 and texts that are no whole number
        // are refused.
        if (!ok || count < -1) badValue(name, value);
        s.reprocess = count;
        return;
    }
    if (n == QLatin1String("nulldisplay")) {
        // Takes the value as given and not v, because blanks and case matter in a text that is
        // displayed.
        s.nullDisplay = value.toStdString();
        return;
    }
    if (n == QLatin1String("date")) {
        // "TO DEFAULT" and the like come without their keyword.
        if (!dateFormats().contains(v)) badValue(name, value);
        s.dateFormat = v.toStdString();
        return;
    }
    if (n == QLatin1String("sysmenu")) {
        static const QStringList accepted{"ON", "OFF", "AUTOMATIC", "DEFAULT", "SAVE", "NOSAVE"};
        QString m = v;
        // "to default" has become "TO DEFAULT" by now and is cut to "DEFAULT", so the short and
        // the long form store the same word.
        if (m.startsWith(QLatin1String("TO "))) m = m.mid(3).trimmed();
        if (!accepted.contains(m)) badValue(name, value);
        menuBar() = m;
        return;
    }
    if (n == QLatin1String("enginebehavior")) {
        if (v != QLatin1String("70") && v != QLatin1String("80") && v != QLatin1String("90")) badValue(name, value);
        engineBehavior() = v;
        return;
    }
    unknownSetting(name);
}

void bkSettingsMgr::record(const QString& name, const QString& old)
{
    // The list starts with one empty row. The first record overwrites it and later ones are
    // appended, so after two records there are two rows, not three.
    if (m_aSettings.size() == 1 && m_aSettings.front().first.isEmpty())
        m_aSettings.front() = {name.toLower(), old};
    else
        m_aSettings.emplace_back(name.toLower(), old);
}

void bkSettingsMgr::saveSetting(const QString& name)
{
    guard("saveSetting", [&] {
        DataSession* s = session();
        if (!s) throw bkRuntimeError(err::InvalidOperation, "The data session of the settings manager is gone.");
        record(name, readSetting(s->settings(), name));
    });
}

void bkSettingsMgr::set(const QString& name, const QVariant& value)
{
    guard("set", [&] {
        DataSession* s = session();
        if (!s) throw bkRuntimeError(err::InvalidOperation, "The data session of the settings manager is gone.");
        // Read before anything changes: the process-wide settings change
        // with the trial below already. A refused change records nothing.
        const QString old = readSetting(s->settings(), name);
        // applySetting throws on an unknown name or a bad value. As it works on a copy, the
        // session's own settings are untouched when that happens.
        SessionSettings probe = s->settings();
        applySetting(probe, name, valueText(value));
        record(name, old);
        s->settings() = probe;
    });
}

void bkSettingsMgr::restoreAll()
{
    // Set first, so the destructor does not restore a second time after cleanup or an explicit
    // call.
    m_restored = true;
    DataSession* s = session();
    // Without its session nothing is restored, the process-wide values included.
    if (!s) return;
    for (const auto& [name, value] : m_aSettings) {
        // Each row has its own try, so one that fails does not keep the rows after it from being
        // restored.
        try {
            applySetting(s->settings(), name, value);
        } catch (const std::exception&) {
            // The initial empty row, or a setting that cannot be restored.
        }
    }
}

void bkSettingsMgr::cleanup() { restoreAll(); }

QVariantList bkSettingsMgr::aSettingsList() const
{
    QVariantList rows;
    for (const auto& [name, value] : m_aSettings) rows << QVariant(QVariantList{name, value});
    return rows;
}
