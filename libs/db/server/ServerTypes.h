#pragma once

#include "Schema.h"
#include "Value.h"

#include <QVariant>

#include <string>
#include <vector>

class QSqlField;

namespace bk {

class Params;

// How values cross Qt Sql. Empty dates and date-times are written as null;
// a null read back is the empty value of the field's type, so the cursor
// holds no nulls from the server. Currency and numbers travel as text, so
// four decimals stay exact.
class ServerTypes {
public:
    // A value for a parameter; the field, when known, types the value as the
    // column stores it (C without trailing blanks, typed nulls).
    static QVariant toVariant(const Value& v, const Field* f = nullptr, bool dateTimeAsText = false);
    static Value fromVariant(const QVariant& v, const Field& f);
    // The field a result column stands for, from the driver's description.
    static Field fieldFor(const QSqlField& column, const std::string& name);

    // The statement with "?", "?n" and ":name" placeholders (numbered as SQLite does) made plain "?"
    // and the values in their order. Quoted texts and names, comments and
    // PostgreSQL's "::" casts are left alone. A placeholder without a value
    // is error 12.
    struct Bound {
        std::string sql;
        std::vector<Value> values;
    };
    static Bound bindPlaceholders(const std::string& sql, const std::vector<Value>& args, const Params* named);

    // Exact reading of a decimal text ("12.3456", "-0.5", "1e3" as a last resort).
    static Currency currencyFromText(std::string_view text);
};

} // namespace bk
