#pragma once

#include <QString>

namespace bk::exchange {

// Each blank-separated word with a capital first letter and small letters
// after it: "PACK SIZE" gives "Pack Size".
QString properCase(const QString& text);
// The column of a custom-field name: "facet" and the name with its blanks
// as "_".
QString facetColumn(const QString& name);
// The custom-field name of a column's rest: every "_" read as a blank.
QString nameOfColumn(const QString& rest);

} // namespace bk::exchange
