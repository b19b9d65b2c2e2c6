#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <vector>

class bkOptionsMgr;

namespace bk::shell {

// The profile that a global names ("oBackOfficeApp", "oWebApp",
// "oConfigDropShip"), or the application object's member of that name. Null
// while the system is not configured (an empty or unknown cPOSSystem or
// cWebApp makes no profile): a reader then treats the system as not set up.
QObject* activeProfile(const char* global);

// One setting of a profile: its property name (type letter first) and its
// default. The profiles hold their settings as properties by name, because
// every reader (sync runs, forms, the options dialog) reaches them by name.
struct Setting {
    const char* name;
    QVariant value;
};
using Settings = std::vector<Setting>;

QStringList nameList(std::initializer_list<const char*> names);

// Adds each setting to the object, or gives an existing one (names compare
// without regard to case) its new default.
void applySettings(QObject* o, const Settings& settings);

// The folder that holds the folder of the catalogue database (cDatabase of
// the application services), with a closing separator.
QString sharedProfileFolder();

// The object name in lower case without its leading stem, and ".xml".
QString profileFileName(const QString& objectName, const QString& stem);

// The options manager of a profile: one global file, no user file; the list
// without repetitions. Null when the manager refuses to work.
bkOptionsMgr* makeProfileOptions(QObject* profile, const QString& file, const QString& systemName,
                                 const QStringList& kept, const QStringList& secrets = {});

} // namespace bk::shell
