/*
 * Carries out the menu work that needs no state of the menu itself: opening forms, exporting a
 * table, making category names again and previewing a sync log. Objects made for one task sit in
 * Owned pointers, so an early return releases them as well. Tables and dialogs are driven through
 * properties and methods found by name, with casts to the record interface where rows are moved
 * through or written out.
 */
#include "MenuTasks.h"

#include "AppServices.h"
#include "BuiltClasses.h"
#include "ControlKit.h"
#include "Cursor.h"
#include "FreeTable.h"
#include "MemberKit.h"
#include "MenuDialogs.h"
#include "QObjectAdapter.h"
#include "RefreshTimerOff.h"
#include "RecordInterface.h"
#include "bkCursorAdapter.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

using bk::QObjectAdapter;

namespace bk::shell {

void releaseObject(QObject* o) { MemberKit::release(o); }

void openForm(const QString& className)
{
    // Qt finds the method by its name and argument types, so both arguments have to stay QString.
    if (QObject* forms = QObjectAdapter::globalObject("oForms"))
        QMetaObject::invokeMethod(forms, "openForm", Q_ARG(QString, className), Q_ARG(QString, QString()));
}

std::function<void()> withTimerOff(std::function<void()> action)
{
    // The guard is a local of the returned function: it is made at each run, not when the menu is
    // built, and it ends when the action returns or throws.
    return [action = std::move(action)] {
        bk::ui::RefreshTimerOff off;
        action();
    };
}

void pause(double seconds) { bk::ui::interruptiblePause(seconds); }

namespace {

// A null object gives an invalid QVariant, which callers then read as false, zero or an empty
// string.
QVariant read(const QObject* o, std::string_view name) { return o ? QObjectAdapter::readProperty(o, name) : QVariant(); }

// The table's own query when it is a cursor adapter; an object of another
// kind answers to the name.
void query(QObject* table)
{
    if (auto* adapter = dynamic_cast<bkCursorAdapter*>(table))
        adapter->query();
    else if (QObjectAdapter::hasMethod(table, "query"))
        QObjectAdapter::invoke(table, "query", {});
}

} // namespace

QString exportEntityName(const QString& tableKey)
{
    // The digit has to go before the ending is chosen: "category2" becomes "category", then
    // "categories", then "Categories". Left in place it would lead to "Category2s".
    QString name = tableKey == QLatin1String("category2") ? QStringLiteral("category") : tableKey;
    if (name.endsWith(QLatin1Char('y')))
        name = name.left(name.size() - 1) + QStringLiteral("ies");
    else
        name += QLatin1Char('s');
    name = name.toLower();
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
}

void taskExport(const QString& tableKey)
{
    AppServices& app = AppServices::current();
    const QString entity = exportEntityName(tableKey);
    Owned table(makeIfBuilt(tableKey));
    // table and rows are the same object, seen once for its properties and once for its record
    // calls. The cast of a null pointer is null, so the one test below covers a table that was not
    // built and one of another kind.
    auto* rows = dynamic_cast<bkRecordInterface*>(table.get());
    if (!rows) return;
    // A CSV file goes through the CSV component.
    table->setProperty("lUseCKCSV", true);

    Owned dialog(makeIfBuilt(QStringLiteral("exportOptions")));
    if (!dialog) return;
    dialog->setProperty("cCursor", entity);
    QMetaObject::invokeMethod(dialog.get(), "show", Q_ARG(int, 1));
    // Read as soon as show returns, so this counts on show coming back after the user has
    // answered.
    if (read(dialog.get(), "lCancelled").toBool()) {
        app.postMessage(entity + QStringLiteral(" export cancelled."), true, 0, 3000);
        return;
    }
    app.postMessage(QStringLiteral("Exporting ") + entity + QStringLiteral("..."), true);
    if (entity == QLatin1String("Products")) table->setProperty("lAllProducts", read(dialog.get(), "lAllProducts").toBool());
    // The filter is a condition of the expression language, evaluated over
    // the fetched rows; it never becomes part of a select.
    const QString fields = read(dialog.get(), "cFieldList").toString().trimmed();
    const QString filter = read(dialog.get(), "cFilter").toString().trimmed();
    // Blank answers are not passed on; the table then keeps the fields and the filter it was made
    // with.
    if (!fields.isEmpty()) rows->setCExportFields(fields);
    if (!filter.isEmpty()) table->setProperty("cExportFilter", filter);

    query(table.get());
    bool ok = false;
    if (read(dialog.get(), "cDestination").toString() == QLatin1String("Google Sheet")) {
        ok = rows->export_(QStringLiteral("googleSheet"), read(dialog.get(), "cGoogleSheetTitle").toString());
    } else {
        const QString file = read(dialog.get(), "cLocalFileName").toString();
        // The extension of the chosen file picks the format: "brands.csv" is exported as "csv".
        ok = rows->export_(QFileInfo(file).suffix(), file);
    }
    if (ok) app.postMessage(entity + QStringLiteral(" export complete."));
    app.clearMessage();
}

void refreshFullNames(bkRecordInterface& categories)
{
    // The query comes first because the open test in the next line looks at its result.
    query(&categories);
    if (!QObjectAdapter::hasMethod(&categories, "getFullName") || !categories.isOpen()) return;
    // An empty table is at its end right after goTop, so the loop does not run. replace is given
    // no key and writes to the current record, so getFullName must leave the record pointer where
    // it found it.
    for (categories.goTop(); !categories.eof(); categories.skip()) {
        const Value key = categories.getValue(QStringLiteral("pk"));
        const QVariant full = QObjectAdapter::toVariant(QObjectAdapter::invoke(&categories, "getFullName", {key}));
        categories.replace(QStringLiteral("fullname"), Value(full.toString().toStdString()));
    }
    // One save after the loop covers the rows changed in it.
    if (QObjectAdapter::hasMethod(&categories, "save")) QObjectAdapter::invoke(&categories, "save", {});
}

namespace {

QString cellText(const Cursor& c, RecNo r, const char* field)
{
    // A log table that lacks the column gives an empty cell, and the other columns are still
    // shown.
    const int i = c.fieldIndex(field);
    if (i < 0) return {};
    const Value& v = c.value(r, i);
    return v.isNull() ? QString() : QString::fromStdString(v.toString()).trimmed();
}

// The report syncLog: one row per entry of the generation.
QString syncLogReport(const Cursor& tSyncLog, int generation)
{
    // Headings and cells are both written from this list, so a column added here appears in both
    // at the same place.
    static const struct {
        const char* field;
        const char* heading;
    } kColumns[] = {{"timestamp", "Time stamp"},
                    {"type", "Type"},
                    {"method", "Method"},
                    {"briefmsg", "Brief message"},
                    {"message", "Message"}};
    QString html = QStringLiteral("<html><body><h3>Sync Log %1</h3>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>")
                       .arg(generation);
    for (const auto& col : kColumns) html += QStringLiteral("<th>") + QString::fromLatin1(col.heading) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    // Record numbers start at 1 and run up to and including reccount. That count takes in rows
    // marked as deleted, hence the test in the loop.
    for (RecNo r = 1; r <= tSyncLog.reccount(); ++r) {
        if (tSyncLog.isDeleted(r)) continue;
        html += QStringLiteral("<tr>");
        // Log text may hold < or &, which setHtml would read as markup; escaping keeps it as text.
        for (const auto& col : kColumns)
            html += QStringLiteral("<td>") + cellText(tSyncLog, r, col.field).toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}

} // namespace

void showSyncLog(const QString& globalPath, int generation)
{
    // The parts are joined without a separator, so globalPath must end with a slash: "/shop/" and
    // 3 give "/shop/SyncLog3.db".
    const QString path = globalPath + QStringLiteral("SyncLog") + QString::number(generation) + QStringLiteral(".db");
    if (!QFileInfo::exists(path)) {
        // Looks for a log of any generation, to tell a user who has no logs at all from one who
        // asked for a number that is absent.
        const bool none = QDir(globalPath).entryList({QStringLiteral("SyncLog*.db")}, QDir::Files).isEmpty();
        AppServices::current().postMessage(none ? QStringLiteral("There is no sync log yet: no sync has run.")
                                                : QStringLiteral("There is no sync log %1 yet.").arg(generation));
        return;
    }
    std::shared_ptr<Cursor> tSyncLog;
    try {
        // The copy is taken and the table closed before the preview, so a
        // sync that starts meanwhile is not kept from its log.
        auto table = FreeTable::open(path.toStdString());
        // table is a local of the try block and is gone at its end, while the rows live on in
        // tSyncLog.
        tSyncLog = table->read();
    } catch (const std::exception& e) {
        const QString why = QStringLiteral("Sync log ") + path + QStringLiteral(" could not be read: ") +
                            QString::fromUtf8(e.what());
        AppServices::current().trace(why);
        AppServices::current().postMessage(why);
        return;
    }
    QTextDocument report;
    report.setHtml(syncLogReport(*tSyncLog, generation));
    // The document has its own text by now, so the rows need not stay in memory while the preview
    // is open.
    tSyncLog.reset();
    previewReport(report, QStringLiteral("syncLog"));
}

} // namespace bk::shell
