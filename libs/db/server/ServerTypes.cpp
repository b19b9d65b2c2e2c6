/*
 * Carries values across the Qt Sql boundary in both directions and rewrites statements so that
 * their placeholders can be bound by position. fieldFor derives a Field from a result column's
 * description, and fromVariant needs a Field to decide how the driver's QVariant is read. In the
 * other direction bindPlaceholders lists values in the order of their "?" marks, and toVariant
 * turns a Value into the form to bind. Nothing is kept between calls, so order matters only where
 * one result feeds the next.
 */
#include "ServerTypes.h"

#include "Expr.h"
#include "SqliteTypes.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace bk {

namespace {

QDate qdate(Date d) { return QDate(d.year(), d.month(), d.day()); }

// An invalid QDate becomes the empty Date and never reaches fromYmd.
Date fromQDate(const QDate& d) { return d.isValid() ? Date::fromYmd(d.year(), d.month(), d.day()) : Date{}; }

DateTime fromQDateTime(const QDateTime& t)
{
    if (!t.isValid()) return DateTime{};
    // Wall time as the server holds it: the columns carry no time zone.
    const QDate d = t.date();
    const QTime tm = t.time();
    return DateTime::fromParts(d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second());
}

// Text is read with from_chars, which takes "." as the decimal point under any locale. The result
// stays 0 when no number can be read, and whatever follows the number is ignored.
double toDouble(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const std::string s = v.toString().trimmed().toStdString();
        double d = 0;
        std::from_chars(s.data(), s.data() + s.size(), d);
        return d;
    }
    return v.toDouble();
}

} // namespace

// Collects the amount as a whole count of ten-thousandths, so no binary fraction gets in: "-0.5"
// gives 5 with one decimal, is scaled to 5000 and negated last. Text without a digit gives a
// default Currency.
Currency ServerTypes::currencyFromText(std::string_view t)
{
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    bool neg = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        neg = t.front() == '-';
        t.remove_prefix(1);
    }
    int64_t units = 0;
    // -1 until the point is seen, then the number of decimals taken in; 5 means the rounding digit
    // is used up and later digits change nothing.
    int decimals = -1;
    bool digitsSeen = false;
    for (char c : t) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            // Anything but a digit or the first point sends the whole text through a double: "1e3"
            // stops at the "e" and is read again as 1000. The sign was cut off above, so it is put
            // back here.
            double d = 0;
            std::from_chars(t.data(), t.data() + t.size(), d);
            return Currency::fromDouble(neg ? -d : d);
        }
        digitsSeen = true;
        if (decimals >= 4) {
            // The fifth decimal alone decides: "12.34565" stands at 123456 units here and ends as
            // 123457, which is 12.3457. The sign is applied afterwards, so negative amounts round
            // away from zero too.
            if (decimals == 4 && c >= '5') ++units; // half away from zero
            decimals = 5;
            continue;
        }
        units = units * 10 + (c - '0');
        if (decimals >= 0) ++decimals;
    }
    if (!digitsSeen) return Currency{};
    // Fills up to four decimals: "12.3" holds 123 with one decimal and is multiplied three times
    // to 123000, while "7" without a point becomes 70000.
    for (int d = decimals < 0 ? 0 : std::min(decimals, 4); d < 4; ++d) units *= 10;
    return Currency::fromUnits(neg ? -units : units);
}

// With a field, the value is first brought to the column's type and then converted by its own
// kind; without one, the kind alone decides. Objects have no database form and raise an error.
QVariant ServerTypes::toVariant(const Value& v, const Field* f, bool dateTimeAsText)
{
    if (f && !v.isNull()) {
        Value c = v;
        try {
            // If the coercion throws, c still equals v, so the value is sent as it came and the
            // caller sees no error from here.
            c = Schema::coerce(*f, v);
        } catch (const bkRuntimeError&) {
        }
        if (f->type == FieldType::Character && c.isText()) return QString::fromStdString(rtrim(c.text()));
        // The coerced value goes round once more without the field, which ends the recursion after
        // one step. An unchanged value goes on to the switch below.
        if (!(c == v)) return toVariant(c, nullptr, dateTimeAsText);
    }
    // A null carries the type of its column. Currency falls to the default branch, a text null,
    // which matches the text its values are sent as.
    if (v.isNull() && f) {
        switch (f->type) {
        case FieldType::Date: return QVariant(QMetaType::fromType<QDate>());
        case FieldType::DateTime: return dateTimeAsText ? QVariant(QMetaType::fromType<QString>())
                                                        : QVariant(QMetaType::fromType<QDateTime>());
        case FieldType::Integer: return QVariant(QMetaType::fromType<qlonglong>());
        case FieldType::Logical: return QVariant(QMetaType::fromType<bool>());
        case FieldType::Numeric: return QVariant(QMetaType::fromType<double>());
        default: return QVariant(QMetaType::fromType<QString>());
        }
    }
    switch (v.kind()) {
    case Value::Kind::Null: return QVariant(QMetaType::fromType<QString>());
    case Value::Kind::Logical: return QVariant(v.logical());
    case Value::Kind::Integer: return QVariant(static_cast<qlonglong>(v.integer()));
    case Value::Kind::Number: return QVariant(v.number());
    // Text keeps the four decimals exact, which a double could not do for every amount.
    case Value::Kind::Currency: return QVariant(QString::fromStdString(v.currency().toString()));
    case Value::Kind::Text: return QVariant(QString::fromStdString(v.text()));
    case Value::Kind::Date:
        if (v.date().isEmpty()) return QVariant(QMetaType::fromType<QDate>());
        return QVariant(qdate(v.date()));
    case Value::Kind::DateTime: {
        const DateTime t = v.dateTime();
        if (t.isEmpty())
            return dateTimeAsText ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<QDateTime>());
        if (dateTimeAsText) return QVariant(QString::fromStdString(SqliteTypes::isoDateTime(t)));
        return QVariant(QDateTime(qdate(t.date()), QTime(t.hour(), t.minute(), t.second())));
    }
    case Value::Kind::Object: break;
    }
    throw bkRuntimeError(err::DataTypeMismatch, "An object cannot be written to the database.");
}

// The field, not the driver's type, decides the kind of the result. Drivers may hand over the same
// column as text or as a typed value, so several branches accept both.
Value ServerTypes::fromVariant(const QVariant& v, const Field& f)
{
    if (v.isNull() || !v.isValid()) return Schema::coerce(f, Value::emptyOf(f.type));
    switch (f.type) {
    case FieldType::Character: return Schema::coerce(f, Value(v.toString().toStdString()));
    case FieldType::Memo: return Value(v.toString().toStdString());
    case FieldType::General: {
        const QByteArray b = v.toByteArray();
        // Built from pointer and length, so zero bytes inside the data do not cut it short.
        return Value(std::string(b.constData(), static_cast<std::size_t>(b.size())));
    }
    case FieldType::Numeric: return Schema::coerce(f, Value(toDouble(v)));
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3.
    case FieldType::Integer: return Value(static_cast<int64_t>(std::llround(toDouble(v))));
    case FieldType::Currency:
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
            return Value(currencyFromText(v.toString().toStdString()));
        return Value(Currency::fromDouble(v.toDouble()));
    case FieldType::Logical:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            // Just these three spellings, in either case and with outer blanks ignored, count as
            // true; other text is false.
            return Value(s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("true"));
        }
        return Value(v.toBool());
    case FieldType::Date:
        if (v.typeId() == QMetaType::QDateTime) return Value(fromQDateTime(v.toDateTime()).date());
        if (v.typeId() == QMetaType::QString) {
            // The first ten characters are the date part, so "2024-03-05 10:20:30" still reads as
            // a date. Text that does not parse gives the empty date.
            if (auto d = SqliteTypes::parseIsoDate(v.toString().left(10).toStdString())) return Value(*d);
            return Value(Date{});
        }
        return Value(fromQDate(v.toDate()));
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QDate) return Value(DateTime::fromDate(fromQDate(v.toDate())));
        if (v.typeId() == QMetaType::QString) {
            // Nineteen characters end at the seconds, which drops fractions and any zone:
            // "2024-03-05T10:20:30.123" is parsed as "2024-03-05 10:20:30".
            if (auto t = SqliteTypes::parseIsoDateTime(v.toString().left(19).replace(QLatin1Char('T'), QLatin1Char(' ')).toStdString()))
                return Value(*t);
            return Value(DateTime{});
        }
        return Value(fromQDateTime(v.toDateTime()));
    }
    return Value(v.toString().toStdString());
}

// Starts from a memo and narrows it by the driver's type, so a type without a case below stays a
// memo unless its length makes it a character field.
Field ServerTypes::fieldFor(const QSqlField& c, const std::string& name)
{
    const int len = c.length();
    const int prec = c.precision();
    Field f{name, FieldType::Memo, 4, 0};
    switch (c.metaType().id()) {
    case QMetaType::Bool: f.type = FieldType::Logical; f.width = 1; break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: f.type = FieldType::Integer; f.width = 4; break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Length 19 with 4 decimals is the shape SqlDialect::columnType gives currency on
        // PostgreSQL, so it must be tested before the general numeric case. A length of 10 with 2
        // decimals becomes a numeric field of that size; implausible sizes fall back to 20 and 4.
        if (len == 19 && prec == 4) {
            f.type = FieldType::Currency;
            f.width = 8;
        } else if (len > 0 && len <= 38 && prec >= 0 && prec < len) {
            f.type = FieldType::Numeric;
            f.width = len;
            f.decimals = prec;
        } else {
            f.type = FieldType::Numeric;
            f.width = 20;
            f.decimals = 4;
        }
        break;
    case QMetaType::QDate: f.type = FieldType::Date; f.width = 8; break;
    case QMetaType::QDateTime: f.type = FieldType::DateTime; f.width = 8; break;
    case QMetaType::QByteArray: f.type = FieldType::General; break;
    default:
        if (len > 0 && len <= 254) {
            f.type = FieldType::Character;
            f.width = len;
        }
        break;
    }
    return f;
}

// Copies the statement piece by piece, turning each placeholder into "?" and adding its value at
// the same moment, so marks and values stay in step. A placeholder used twice adds its value
// twice.
ServerTypes::Bound ServerTypes::bindPlaceholders(const std::string& sql, const std::vector<Value>& args,
                                                 const Params* named)
{
    Bound b;
    std::size_t next = 0;
    const std::size_t n = sql.size();
    for (std::size_t i = 0; i < n;) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::size_t j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    // A doubled quote is part of the quoted text, as in 'it''s', and does not end
                    // it. Brackets end at the first "]".
                    if (close != ']' && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Steps past the closing mark; an unclosed quote takes the rest of the statement, and
            // min keeps j within it.
            j = std::min(j + 1, n);
            b.sql.append(sql, i, j - i);
            i = j;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const auto end = sql.find('\n', i);
            const std::size_t j = end == std::string::npos ? n : end;
            b.sql.append(sql, i, j - i);
            i = j;
            continue;
        }
        if (c == '?') {
            std::size_t j = i + 1;
            while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
            // As SQLite numbers them: a bare "?" is one past the largest so far.
            std::size_t index = next;
            // Turns the written number into a zero-based index. "?0" wraps round to the largest
            // size_t and is therefore refused below.
            if (j > i + 1) index = static_cast<std::size_t>(std::stoul(sql.substr(i + 1, j - i - 1))) - 1;
            // With four arguments, "? ?3 ?" reads indexes 0, 2 and 3: after "?3" next is 3, so the
            // last mark takes the fourth argument.
            next = std::max(next, index + 1);
            if (index >= args.size())
                throw bkRuntimeError(err::VariableNotFound, "Parameter " + std::to_string(index + 1) + " has no value.");
            b.values.push_back(args[index]);
            b.sql += '?';
            i = j;
            continue;
        }
        // Both colons are copied at once; otherwise the second one in "::text" would look like the
        // start of a parameter named text.
        if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            b.sql += "::";
            i += 2;
            continue;
        }
        // A name must begin with a letter or "_", and the colon must not follow a name character,
        // so "10:30" and "a:b" pass through unchanged.
        if (c == ':' && i + 1 < n && (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_') &&
            (i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_'))) {
            std::size_t j = i + 1;
            while (j < n && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_')) ++j;
            const std::string name = sql.substr(i + 1, j - i - 1);
            const Value* v = named ? named->find(name) : nullptr;
            if (!v) throw bkRuntimeError(err::VariableNotFound, "Variable '" + name + "' is not found.");
            b.values.push_back(*v);
            b.sql += '?';
            i = j;
            continue;
        }
        b.sql += c;
        ++i;
    }
    return b;
}

} // namespace bk
