#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace bk {

// One switch of the command line: its name and value exactly as typed.
struct CommandSwitch {
    QString name;
    QString value;
};

// The switches of a command line. Every "/" opens one; its text runs to the
// next blank, except for the last "/", whose text is the whole rest of the
// line, blanks included; a "/" that is not the last and has no blank after
// it gives an empty text. A text with "=" splits into name and value at the
// first "=". Letter case, blanks and quotation marks stay as typed; words
// outside any switch are ignored.
std::vector<CommandSwitch> parseCommandLine(const QString& commandLine);

// false when the switch is absent, true when present without a value, else
// the value text. Names compare as whole texts without regard to case; the
// first match counts.
QVariant switchValue(const std::vector<CommandSwitch>& switches, const QString& name);

// The arguments joined by single blanks.
QString joinArguments(int argc, char** argv);

// A run that nobody watches: any of the sync and maintenance switches, or
// runScript with a value.
bool isUnattendedRun(const std::vector<CommandSwitch>& switches);
// "/?" or "/Help", with or without a value.
bool asksForHelp(const std::vector<CommandSwitch>& switches);
// The splash stays away when the line holds any of "/nosplash", "/sync",
// "/?", "/help", "/maint" or "/runscript" in any letter case.
bool suppressesSplash(const QString& commandLine);
// What the line holds that the program does not know, as typed: a switch of
// another name than the runtime's ("/?", "/Help", "/Home", "/NoSplash") and
// the program's (maintenance, the sync recipes, "/runScript"), and a word
// outside any switch ("-SyncAll", "--help"). Empty for a line it knows.
QStringList unknownSwitches(const QString& commandLine);

} // namespace bk
