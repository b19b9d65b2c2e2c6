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
// without one the keys make nothing.
struct StandInTables {
    StandInTables()
    {
        active() = this;
        for (const char* key : {"systemLog", "benchmark"}) {
            const QString k = QString::fromLatin1(key);
            bkObjectFactory::registerClass(k, [k](const QVariantList&) -> QObject* {
                return active() ? makeStandInTable(&active()->rows[k]) : nullptr;
            });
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
