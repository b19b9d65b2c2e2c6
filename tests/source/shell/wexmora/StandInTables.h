#pragma once

// Stand-ins for the system-log and benchmark tables: every saved row is kept
// in the list of its key.

#include "bkObjectFactory.h"

#include <QMap>
#include <QObject>
#include <QVariantMap>

namespace shelltest {

// A table object whose saved rows go to the list.
QObject* makeStandInTable(QList<QVariantMap>* saved);


// The rows saved under each key ("systemLog", "benchmark") while it lives;
// without one the keys make nothing. The stand-ins take the place of the
// classes the shipped lookup names for those keys, until the next test
// registers the real ones again.
struct StandInTables {
    StandInTables()
    {
        active() = this;
        const std::pair<const char*, const char*> keys[] = {{"systemLog", "bkwSystemLogCursorAdapter"},
                                                            {"benchmark", "wxBenchmarkCursorAdapter"}};
        for (const auto& [key, className] : keys) {
            const QString k = QString::fromLatin1(key);
            auto make = [k](const QVariantList&) -> QObject* {
                return active() ? makeStandInTable(&active()->rows[k]) : nullptr;
            };
            bkObjectFactory::registerClass(k, make);
            bkObjectFactory::registerClass(QString::fromLatin1(className), make);
        }
    }
    ~StandInTables() { active() = nullptr; }
    static StandInTables*& active()
    {
        static StandInTables* a = nullptr;
        return a;
    }
    QMap<QString, QList<QVariantMap>> rows;
};

} // namespace shelltest
