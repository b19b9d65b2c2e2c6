#pragma once

// What the two-level category classes share: their members made by factory
// key, texts read trimmed, and the two-column lists for list controls.

#include "Value.h"
#include "bkRuntimeError.h"
#include "bkwCursorAdapter.h"

#include <QString>
#include <QVariantList>

#include <utility>
#include <vector>

namespace bk::catalog::legacy {

// The factory gave no member object for the key.
constexpr int kNoMember = 1733;

// The member in the property, made by the key on first use.
template <typename T>
T* member(bkwCursorAdapter& owner, const char* key, const char* property)
{
    auto* m = qobject_cast<T*>(owner.getObjectRef(QString::fromLatin1(key), QString::fromLatin1(property)));
    if (!m) throw bkRuntimeError(kNoMember, std::string("No object could be made for ") + key + ".");
    return m;
}

// Leading and trailing blanks removed; null reads as empty.
QString trimmed(const Value& v);

// Rows {text, key} ordered by the text, case aside; one row {"", 0} when
// there is none (list controls need a row).
QVariantList listArray(std::vector<std::pair<QString, qint64>> rows);

} // namespace bk::catalog::legacy
