#pragma once

#include "Cursor.h"
#include "Schema.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

class SqliteDatabase;
class SqliteStatement;

// Turns a select's result into a typed cursor. A column read straight from a
// table or cursor field keeps the field's declared type and width (widened
// when a later part of a union brings longer values, so nothing is cut); an
// expression column is typed from its values: integers I, numbers N wide
// enough for every value, texts C of the longest (M beyond 254), ISO dates
// and date-times D and T, nothing but nulls C(1).
class SqlSelect {
public:
    static CursorPtr fill(SqliteDatabase& db, SqliteStatement& st, const std::string& sql, const std::string& alias);

    // What the typing knows of one column's values.
    struct ColumnStats {
        int64_t nulls = 0, ints = 0, reals = 0, texts = 0, blobs = 0;
        int maxTextLen = 0;
        int maxNumberTextLen = 0;
        int intDigits = 1;
        int decimals = 0;
        bool textsAreDates = true;     // every non-empty text is an ISO date
        bool textsAreDateTimes = true; // every non-empty text is an ISO date-time
        bool nonEmptyText = false;
        bool intsFitInteger = true;    // every integer fits an I field
        // The magnitude from which an integer of each sign has more digits
        // than the widest so far: one below it changes nothing.
        uint64_t widerPositive = 0, widerNegative = 0;
        void add(const Value& raw);
        // The same, for a cell read as it is stored (a blob counts as text,
        // as it is read).
        void addNull() { ++nulls; }
        void addInteger(int64_t v)
        {
            // Most integers fit an I field and have no more digits than the
            // widest so far: only the count changes.
            if (static_cast<uint64_t>(v) < widerPositive && v <= Schema::kMaxInteger) ++ints;
            else addWiderInteger(v);
        }
        void addReal(double v);
        void addText(std::string_view t);

    private:
        void addWiderInteger(int64_t v);
        // A finite number other than zero.
        void addNumber(double v);
    };
    static Field typeColumn(const std::string& name, const std::optional<Field>& declared, const ColumnStats& s);
    // The declared fields of the columns of each part of a compound select
    // (union, intersect, except) merged: each C and N column as wide, and
    // each N with as many decimals, as its widest part. Parts that name no
    // field (expressions) leave the typing to the values.
    static void mergeCompoundParts(SqliteDatabase& db, const std::string& sql,
                                   std::vector<std::optional<Field>>& declared);
    // Field names of the result: upper case, plain identifiers (EXP_n for an
    // expression without a name), unique.
    static std::vector<std::string> fieldNames(const std::vector<std::string>& columnNames);
};

} // namespace bk
