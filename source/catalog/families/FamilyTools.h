#pragma once

#include "Value.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace bk::catalog {

// An amount as the fixed-point currency; 0 for null or text.
Currency money(const Value& v);
// The text without trailing blanks; "" for null.
QString rtrimmed(const Value& v);

// Narrows a link, image or custom-field object to one owner: its kind
// ("PRODUCT" or "FAMILY") in cParent and the key in the named property.
// Raises when the object lacks either property, so a stand-in without a
// scope can never reach the rows of every owner.
void scopeToOwner(QObject* member, const QString& kind, const char* keyProperty, qint64 key);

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
