#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class bkRecordInterface;

namespace bk::shell {

// An object made for one task: released with its own hooks when the task ends.
void releaseObject(QObject* o);
struct Released {
    void operator()(QObject* o) const { releaseObject(o); }
};
using Owned = std::unique_ptr<QObject, Released>;

// openForm of the form manager oForms; nothing without one.
void openForm(const QString& className);

// The action with the main window's refresh timer off while it runs.
std::function<void()> withTimerOff(std::function<void()> action);

// A pause the user's events go on through; tests shorten it.
void pause(double seconds);

// Writes one catalogue table (factory key "category2", "brand", "product"
// or "family") to a local file or a new sheet, as the export options dialog
// says, and reports the outcome in the main window.
void taskExport(const QString& tableKey);
// "Categories", "Brands", "Products", "Families" for the four keys.
QString exportEntityName(const QString& tableKey);

// Every category's stored full name made again from the tree, first record
// to last.
void refreshFullNames(bkRecordInterface& categories);

// The rows of one sync log generation beside the data folder, previewed as
// the report syncLog. A missing generation shows nothing.
void showSyncLog(const QString& globalPath, int generation);

} // namespace bk::shell
