#pragma once

#include "Cursor.h"
#include "Value.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class bkCursorAdapter;

namespace bk::catalog {

// One read of the stored tables in the adapter's data session, on its back
// end (on the server, its connection), apart from its cursor. Values are
// bound ("?1", "?2", ...). A read that fails raises.
CursorPtr readStored(bkCursorAdapter& adapter, const std::string& sql, const std::vector<Value>& args = {});

// An amount as the fixed-point currency; 0 for null or text.
Currency money(const Value& v);
// The text without trailing blanks; "" for null.
QString rtrimmed(const Value& v);

// Narrows a link, image or custom-field object to one owner: its kind
// ("PRODUCT" or "FAMILY") in cParent and the key in the named property.
// Raises when the object lacks either property, so a stand-in without a
// scope can never reach the rows of every owner.
void scopeToOwner(QObject* member, const QString& kind, const char* keyProperty, qint64 key);

} // namespace bk::catalog

namespace bk::catalog {

// Some columns of a declared table, for a view of it: the select of those
// columns, the cursor schema and the fields written back (all but pk and
// the ones left out).
struct ColumnView {
    QString select;
    QString schema;
    QString updatable;
};
ColumnView columnsOf(const QString& table, const QStringList& columns, const QStringList& notWritten = {});

} // namespace bk::catalog
