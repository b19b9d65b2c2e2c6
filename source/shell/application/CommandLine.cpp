/*
 * Splits the command line at its slashes into switches and answers questions about them. Most
 * answers go through switchValue, whose three kinds of result (false, true or text) the callers
 * tell apart by type. The splash test searches the raw line instead, and unknownSwitches combines
 * both, pairing the parsed switches with the slash positions by index.
 */
#include "CommandLine.h"

namespace bk {

namespace {
// Only the logical false means absent; the text "false", as in "/Help=false", still counts as
// present.
bool present(const QVariant& v) { return !(v.typeId() == QMetaType::Bool && !v.toBool()); }
} // namespace

std::vector<CommandSwitch> parseCommandLine(const QString& commandLine)
{
    std::vector<CommandSwitch> out;
    std::vector<qsizetype> slashes;
    for (qsizetype i = 0; i < commandLine.size(); ++i)
        if (commandLine[i] == QLatin1Char('/')) slashes.push_back(i);
    // "/Home=Test /SyncAll now" gives Home with the value "Test" and then a switch named "SyncAll
    // now", because the last text runs to the end.
    for (size_t n = 0; n < slashes.size(); ++n) {
        const qsizetype from = slashes[n] + 1;
        QString text;
        if (n + 1 == slashes.size()) {
            text = commandLine.mid(from);
        } else {
            const qsizetype blank = commandLine.indexOf(QLatin1Char(' '), from);
            if (blank >= 0) text = commandLine.mid(from, blank - from);
        }
        CommandSwitch s;
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            s.name = text.left(eq);
            s.value = text.mid(eq + 1);
        } else {
            s.name = text;
        }
        out.push_back(std::move(s));
    }
    return out;
}

QVariant switchValue(const std::vector<CommandSwitch>& switches, const QString& name)
{
    for (const CommandSwitch& s : switches) {
        if (s.name.compare(name, Qt::CaseInsensitive) != 0) continue;
        // "/Home" and "/Home=" both end here and give true.
        if (s.value.isEmpty()) return true;
        return s.value;
    }
    return false;
}

QString joinArguments(int argc, char** argv)
{
    QStringList words;
    // Starts at 1 because the first argument is the program itself.
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    return words.join(QLatin1Char(' '));
}

bool isUnattendedRun(const std::vector<CommandSwitch>& switches)
{
    for (const char* name : {"syncAll", "syncNoQty", "syncOrdersOnly", "syncQtyOnly", "maintDaily", "maintProduct"})
        if (present(switchValue(switches, QString::fromLatin1(name)))) return true;
    // A bare "/runScript" yields the logical true, not text, and so does not count.
    const QVariant script = switchValue(switches, QStringLiteral("runScript"));
    return script.typeId() == QMetaType::QString;
}

bool asksForHelp(const std::vector<CommandSwitch>& switches)
{
    return present(switchValue(switches, QStringLiteral("?"))) || present(switchValue(switches, QStringLiteral("Help")));
}

bool suppressesSplash(const QString& commandLine)
{
    if (commandLine.isEmpty()) return false;
    const QString lower = commandLine.toLower();
    // These are beginnings: "/sync" covers all sync switches, and a match inside a value counts
    // too.
    for (const char* t : {"/nosplash", "/sync", "/?", "/help", "/maint", "/runscript"})
        if (lower.contains(QLatin1String(t))) return true;
    return false;
}

QStringList unknownSwitches(const QString& commandLine)
{
    static const char* const known[] = {"?",         "Help",           "Home",        "NoSplash",  "maintDaily",
                                        "maintProduct", "SyncAll",     "SyncNoQty",   "SyncOrdersOnly",
                                        "SyncQtyOnly", "runScript"};
    QStringList out;
    const auto stray = [&](const QString& text) {
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) out << word;
    };
    std::vector<qsizetype> slashes;
    for (qsizetype i = 0; i < commandLine.size(); ++i)
        if (commandLine[i] == QLatin1Char('/')) slashes.push_back(i);
    // Without any slash the whole line consists of stray words.
    stray(commandLine.left(slashes.empty() ? commandLine.size() : slashes.front()));
    const std::vector<CommandSwitch> switches = parseCommandLine(commandLine);
    for (size_t n = 0; n < switches.size(); ++n) {
        const CommandSwitch& s = switches[n];
        bool isKnown = false;
        for (const char* name : known) isKnown = isKnown || s.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        if (!isKnown) out << QLatin1Char('/') + s.name;
        // What stands between this switch's text and the next "/" is no
        // part of it; after the last one everything is its value.
        if (n + 1 < slashes.size()) {
            // The parser returns one switch per slash, so n fits both lists. In "/Help foo
            // /Home=x" the blank is at 5 and the next slash at 10, which leaves "foo" as a stray
            // word.
            const qsizetype blank = commandLine.indexOf(QLatin1Char(' '), slashes[n] + 1);
            if (blank >= 0 && blank < slashes[n + 1]) stray(commandLine.mid(blank, slashes[n + 1] - blank));
        }
    }
    return out;
}

} // namespace bk
