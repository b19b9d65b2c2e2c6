#pragma once

// What the tests of the file-backed sheets share: another reader of the
// files they write (the system's Python with its csv module and openpyxl),
// and a watch for file dialogs.

#include "SheetTestSupport.h"
#include "bkObjectFactory.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerExchangeClasses.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace localsheettest {

// A sheet made the way the program makes one: by the factory, under its
// class name, with the classes it needs registered.
template <typename T>
sheettest::Owned<T> made(const char* key)
{
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::exchange::registerClasses();
    return sheettest::Owned<T>(qobject_cast<T*>(bkObjectFactory::instance().make(QString::fromLatin1(key))));
}

inline bool haveOpenpyxl() { return QProcess::execute("/usr/bin/python3", {"-c", "import openpyxl"}) == 0; }

// What the script prints as JSON on its last line, read back; a failure
// comes back as a text saying why.
inline QJsonValue runPython(const char* script, const QStringList& args)
{
    QProcess p;
    p.start("/usr/bin/python3", QStringList{"-c", QString::fromUtf8(script)} + args);
    if (!p.waitForFinished(60000)) return QStringLiteral("python did not finish");
    if (p.exitCode() != 0) return QStringLiteral("python failed: ") + QString::fromUtf8(p.readAllStandardError());
    const QJsonDocument doc = QJsonDocument::fromJson("[" + p.readAllStandardOutput().trimmed() + "]");
    return doc.array().at(0);
}

// The rows of a CSV file as the csv module reads them (a comma between fields).
inline QJsonArray csvRows(const QString& path)
{
    static const char* script = R"(
import csv, json, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    print(json.dumps(list(csv.reader(f))))
)";
    return runPython(script, {path}).toArray();
}

// Records the title and the filters of every file dialog opened while it
// lives, and cancels it.
class DialogWatch {
public:
    DialogWatch() { arm(); }
    QStringList titles() const { return *m_titles; }
    QStringList filters() const { return *m_filters; }

private:
    void arm()
    {
        auto titles = m_titles;
        auto filters = m_filters;
        std::weak_ptr<bool> alive = m_alive;
        QTimer::singleShot(0, [titles, filters, alive] {
            if (alive.expired()) return;
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                *titles << d->windowTitle();
                *filters << d->nameFilters();
                static_cast<QDialog*>(d)->reject();
            }
        });
    }
    std::shared_ptr<QStringList> m_titles = std::make_shared<QStringList>();
    std::shared_ptr<QStringList> m_filters = std::make_shared<QStringList>();
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace localsheettest
