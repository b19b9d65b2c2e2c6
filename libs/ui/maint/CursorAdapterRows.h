#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

class bkCursorAdapter;
class bkPageFrame;

namespace bk {
class DataSession;
}

namespace bk::ui {

// One table object of a form or dialog, with how the form treats it.
struct CursorAdapterRow {
    QPointer<bkCursorAdapter> adapter;
    QString order;
    bool descending = false;
    bool noSave = false;
    bool noQuery = false;
};

// A new object of that class made in the session given. The class goes
// through the factory's class lookup, so the lookup may put another in its
// place; null when none could be made.
bkCursorAdapter* makeCursorAdapter(const QString& className, const QString& classLib, DataSession& session);
// Empty or 0: row 1; a number: that row; a text: the first object whose
// alias begins with it, case ignored. Null when nothing matches.
bkCursorAdapter* findCursorAdapter(const std::vector<CursorAdapterRow>& rows, const QVariant& search);
// One list of five a row: the object (false for none), order, descending,
// no-save, no-query.
QVariantList cursorAdapterRows(const std::vector<CursorAdapterRow>& rows);
// The row takes the place of the empty first row, else comes last.
void placeCursorAdapter(std::vector<CursorAdapterRow>& rows, const CursorAdapterRow& row);
// Queries the row's object, then orders it by the row's tag and goes to its
// first row; false when the table could not be read (nothing is ordered).
bool loadCursorAdapter(const CursorAdapterRow& row);
// Every object released, the last first; one empty row is left.
void releaseCursorAdapters(std::vector<CursorAdapterRow>& rows);
// Every member of the kit on every page of the frame released.
void releasePageMembers(bkPageFrame& frame);

} // namespace bk::ui
