/*
 * Serves the table classes built on it by tidying their command, closing the cursor when a
 * selection changes, and writing rows back whole. A row is rebuilt with getRecord and returned
 * with setRecord, both when nulls are blanked before a save and when one field is replaced, so the
 * cursor must stand on the row meant.
 */
#include "bkwDataCacheCursorAdapter.h"

#include "CacheConnection.h"
#include "Cursor.h"
#include "TextCompare.h"

#include <QRegularExpression>

using bk::Value;

bkwDataCacheCursorAdapter::bkwDataCacheCursorAdapter(QObject* parent) : bkSQLCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwDataCacheCursorAdapter");
    m_lAutoQuery = true;
}

QString bkwDataCacheCursorAdapter::buildConnectionString()
{
    return bk::dropship::cacheConnectionString(bk::dropship::CacheServer::fromSettings());
}

void bkwDataCacheCursorAdapter::setCommand(const QString& command)
{
    // The pattern does not know quoted texts, so a run of blanks inside a literal in the command
    // shrinks to one as well.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    m_selectCmd = QString(command).replace(blanks, QStringLiteral(" ")).trimmed();
}

void bkwDataCacheCursorAdapter::preSaveHook()
{
    bk::CursorPtr c = cursor();
    if (!c || c->eof()) return;
    bool hasNull = false;
    for (std::size_t i = 0; i < c->schema().size() && !hasNull; ++i) hasNull = c->get(int(i)).isNull();
    if (!hasNull) return;
    bk::RecordPtr r = getRecord();
    if (!r) return;
    for (std::size_t i = 0; i < r->size(); ++i) {
        const int f = c->fieldIndex(r->nameAt(i));
        // A null on either side is enough; the blank value follows the type the cursor's schema
        // gives the field.
        if (f >= 0 && (r->valueAt(i).isNull() || c->get(f).isNull()))
            r->valueAt(i) = Value::emptyOf(c->schema()[std::size_t(f)].type);
    }
    setRecord(r);
}

void bkwDataCacheCursorAdapter::changeSelection(const char* property, const std::function<void()>& change)
{
    guard(property, [&] {
        // Closed before the change is stored, so the old rows do not stay open under the new
        // selection.
        if (cursor()) cursorClose();
        change();
    });
}

void bkwDataCacheCursorAdapter::replaceThroughRecord(const QString& field, const Value& value)
{
    bk::RecordPtr r = getRecord();
    if (!r) return;
    r->set(field.toStdString(), value);
    setRecord(r);
}

bool bkwDataCacheCursorAdapter::isChanged(const bk::RecordPtr& record)
{
    return guard("isChanged", [&] {
        bk::CursorPtr c = cursor();
        if (!c || !record || c->eof()) return false;
        for (std::size_t i = 0; i < record->size(); ++i) {
            const int f = c->fieldIndex(record->nameAt(i));
            if (f < 0) continue;
            const Value& mine = c->get(f);
            const Value& theirs = record->valueAt(i);
            if (mine.isText() && theirs.isText()) {
                std::string a = mine.text(), b = theirs.text();
                // At a common width "AB" equals "AB  ", while " AB" still differs from it.
                const std::size_t width = std::max(a.size(), b.size());
                a.resize(width, ' ');
                b.resize(width, ' ');
                if (a != b) return true;
            } else if (!(mine == theirs)) {
                return true;
            }
        }
        return false;
    });
}
