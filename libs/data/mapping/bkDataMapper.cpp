/*
 * Renames and converts values between local records and outside ones, native or JSON, as the rows
 * of a mapping table direct. Platform and resource filter that table, and the rows that pass are
 * cached along with name lookups for both sides. Inward, mapIn walks the outside record and looks
 * up each member by its colon-separated path; outward, mapOut walks the passing rows in order and
 * builds the nested result. The cache is tied to one cursor, row count and filter, and is rebuilt
 * or bypassed when these differ. Lookups by name also move the cursor's record pointer.
 */
#include "bkDataMapper.h"

#include "Expr.h"
#include "Names.h"
#include "ReferenceTable.h"
#include "TextCompare.h"
#include "bkCast.h"
#include "bkDate.h"
#include "bkwJSONSerializer.h"

#include <cmath>

using namespace bk;

namespace {

std::string trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

std::string removeColons(std::string s)
{
    std::erase(s, ':');
    return s;
}

std::string textOf(const RecordPtr& row, std::string_view field)
{
    const Value v = row->get(field);
    return v.isText() ? v.text() : std::string();
}

bool flagOf(const RecordPtr& row, std::string_view field)
{
    const Value v = row->get(field);
    return v.isLogical() && v.logical();
}

// The letter of the kind a value already has, as the cast types name them.
bool hasType(const Value& v, char type)
{
    switch (type) {
    case 'C': case 'M': return v.isText();
    case 'N': return v.isNumber();
    // Only the Integer kind passes, so a Number such as 5.0 still goes to convertTo and is made an
    // integer there.
    case 'I': return v.kind() == Value::Kind::Integer;
    case 'Y': return v.isCurrency();
    case 'L': return v.isLogical();
    case 'D': return v.isDate();
    case 'T': return v.isDateTime();
    default: return false;
    }
}

// The runtime's conversion of a value to a type letter.
Value convertTo(const Value& v, char type)
{
    static const bkCast cast;
    switch (type) {
    case 'C': case 'M':
        if (v.isText()) return v;
        if (v.isNumber()) return Value(v.kind() == Value::Kind::Integer ? std::to_string(v.integer()) : numberToText(v.number()));
        if (v.isCurrency()) return Value(v.currency().toString());
        // Null becomes empty text rather than the word that a general conversion to text might
        // give.
        if (v.isNull()) return Value(std::string());
        return Value(v.toString());
    case 'N':
        if (v.isText()) return Value(cast.toN(v));
        if (v.isNumeric() || v.isLogical()) return Value(v.toDouble());
        break;
    case 'I':
        if (v.isText()) return Value(cast.toI(v));
        if (v.isNumeric() || v.isLogical()) return Value(v.toInt());
        break;
    case 'Y':
        if (v.isText()) return Value(cast.toY(v));
        if (v.isNumeric() || v.isLogical()) return Value(Currency::fromDouble(v.toDouble()));
        break;
    case 'L':
        if (v.isText()) {
            // The same words as isTrueText accepts for CSV cells, so both ways in agree on what is
            // true. Any other text, empty included, is false.
            const std::string t = lower(trim(v.text()));
            return Value(t == "true" || t == "yes" || t == "1" || t == ".t." || t == "t" || t == "y");
        }
        return Value(v.toBool());
    case 'D':
        if (v.isDate()) return v;
        if (v.isDateTime()) return Value(v.dateTime().date());
        if (v.isText()) return Value(parseDate(v.text()));
        break;
    case 'T':
        if (v.isDateTime()) return v;
        if (v.isDate()) return Value(DateTime::fromDate(v.date()));
        if (v.isText()) return Value(parseDateTime(v.text()));
        break;
    default:
        break;
    }
    // Reached by the pairs that have no conversion, such as a logical value wanted as a date.
    throw bkRuntimeError(err::DataTypeMismatch, "Data type mismatch converting to " + std::string(1, type));
}

} // namespace

bkDataMapper::bkDataMapper(QObject* parent) : bkBizObj(parent)
{
    m_name = QStringLiteral("bkDataMapper");
    m_alias = QStringLiteral("dataMap");
}

bkDataMapper::~bkDataMapper() = default;

// Made on first use and then shared by the inward casts, so a setting left on it would carry over
// to the next value; castInValue resets the GMT flag for that reason.
bkDate& bkDataMapper::date()
{
    if (!m_oDate) m_oDate = std::make_unique<bkDate>();
    return *m_oDate;
}

void bkDataMapper::load()
{
    bkBizObj::load();
    guard("load", [&] {
        SessionScope scope(workSession());
        CursorPtr map = loadReferenceTable("dataMap", {{"outField", "UPPER(outField)", "", false},
                                                       {"inField", "UPPER(inField)", "", false},
                                                       {"outOrdinal", "outOrdinal", "", false}});
        map->setOrder({});
        // The cursor must be open before the filter is applied, since the filter and the cache
        // behind it are built on cursor().
        openCursor(map);
        applyFilter(true);
    });
}

// Before load there is no cursor and the value is merely held; load then applies it.
void bkDataMapper::setCPlatform(const QString& v)
{
    m_cPlatform = v;
    if (cursor()) applyFilter(true);
}

void bkDataMapper::setCResource(const QString& v)
{
    m_cResource = v;
    if (cursor()) applyFilter(false);
}

// The property just assigned gets a condition even when blank, and the other one only when it
// holds something. Setting platform "web" with no resource asks for platform WEB alone; assigning
// a blank resource afterwards asks for platform WEB and a blank resource. load counts as assigning
// the platform, so with both blank it lets through the rows whose platform is blank.
void bkDataMapper::applyFilter(bool platformAssigned)
{
    const auto clause = [](const char* field, const QString& value) {
        // The value is trimmed and put in upper case just as the expression does to the field, so
        // the exact comparison ignores case and padding.
        return std::string("UPPER(ALLTRIM(") + field + ")) == " + quote(Value(upper(trim(value.toStdString()))));
    };
    std::string cond;
    if (platformAssigned || !m_cPlatform.trimmed().isEmpty()) cond = clause("platform", m_cPlatform);
    if (!platformAssigned || !m_cResource.trimmed().isEmpty())
        cond += (cond.empty() ? "" : " AND ") + clause("resource", m_cResource);
    setFilter(QString::fromStdString(cond));
    // Must follow setFilter, because the cache records which rows are visible under the new filter
    // and remembers its text.
    findPassing();
}

void bkDataMapper::findPassing()
{
    m_passing.clear();
    // These records are keyed by row number, which means nothing once the table or the filter has
    // changed.
    m_mappedRows.clear();
    m_passingCursor = nullptr;
    if (CursorPtr c = cursor()) {
        for (RecNo r = 1; r <= c->reccount(); ++r)
            if (c->isVisible(r)) m_passing.push_back(r);
        m_byOutField.clear();
        m_byInField.clear();
        for (const auto& [column, names] : {std::pair{"outField", &m_byOutField}, std::pair{"inField", &m_byInField}}) {
            const int f = c->fieldIndex(column);
            if (f < 0) continue;
            for (RecNo r : m_passing) {
                const Value& v = c->value(r, f);
                // try_emplace keeps the first entry, so when several passing rows share a name the
                // one with the lowest record number answers for it.
                if (v.isText()) names->try_emplace(upper(trim(v.text())), r);
            }
        }
        // Cursor, row count and filter text together tell whether the cache still holds. Changes
        // to cell values are not among them.
        m_passingCursor = c.get();
        m_passingCount = c->reccount();
        m_passingFilter = cFilter();
    }
}

bool bkDataMapper::passingIsCurrent()
{
    CursorPtr c = cursor();
    return c && passingIsCurrent(*c);
}

bool bkDataMapper::passingIsCurrent(const Cursor& c)
{
    return &c == m_passingCursor && c.reccount() == m_passingCount && cFilter() == m_passingFilter;
}

std::vector<RecNo> bkDataMapper::passingRows()
{
    // The rows the filter let through when it was set, while the table and
    // its filter are still those: walking the whole table under the filter
    // for every query of a download costs more than the request.
    if (passingIsCurrent()) return m_passing;
    // This slower answer is not stored; the cache is renewed in findPassing.
    return visibleRows();
}

std::string bkDataMapper::rowText(RecNo r, std::string_view field)
{
    const Value v = requireCursor().value(r, field);
    return v.isText() ? trim(v.text()) : std::string();
}

// Returns the record number of the row for a name, or 0 when there is none, as record numbers
// start at 1. The outField names are tried before the inField names, so a name found on both sides
// resolves to its outField row. The keys are whole names in upper case, which makes the match
// ignore case.
RecNo bkDataMapper::fieldRow(Cursor& c, std::string_view field, bool out, bool in)
{
    const std::string name = trim(field);
    if (name.empty()) return 0;
    // Rebuilding here also empties m_mappedRows, so callers must not hold a reference into that
    // map across this call.
    if (!passingIsCurrent(c)) findPassing();
    const std::string key = upper(name);
    // Whole names only: "line" must not find "lineItems".
    for (const auto* names : {out ? &m_byOutField : nullptr, in ? &m_byInField : nullptr}) {
        if (!names) continue;
        const auto found = names->find(key);
        if (found == names->end()) continue;
        const RecNo r = found->second;
        c.goTo(r);
        checkRecordPointer();
        return r;
    }
    return 0;
}

// Takes off trailing blanks only, the padding of fixed-width fields; leading blanks and values
// that are not text stay as they are.
RecordPtr bkDataMapper::trimmedRow(const Cursor& c, RecNo r)
{
    RecordPtr rec = c.rowRecord(r);
    for (std::size_t i = 0; i < rec->size(); ++i)
        if (rec->valueAt(i).isText()) rec->valueAt(i) = Value(rtrim(rec->valueAt(i).text()));
    return rec;
}

RecordPtr bkDataMapper::getFieldMap(const QString& field, const QString& direction)
{
    return guard("getFieldMap", [&]() -> RecordPtr {
        Cursor& c = requireCursor();
        const QString dir = direction.trimmed().toUpper();
        // "IN" searches inField alone and "OUT" searches outField alone; any other direction,
        // blank included, searches both.
        const RecNo r = fieldRow(c, field.toStdString(), dir != QLatin1String("IN"), dir != QLatin1String("OUT"));
        return r ? trimmedRow(c, r) : nullptr;
    });
}

RecordPtr bkDataMapper::mappedRow(const std::string& path)
{
    // The rows of a download's every record: each is made once while the
    // rows that pass are the same. The map is only read, and these records
    // do not leave the mapper.
    return guard("getFieldMap", [&]() -> RecordPtr {
        Cursor& c = requireCursor();
        const RecNo r = fieldRow(c, path, true, true);
        if (!r) return nullptr;
        // The reference is taken after fieldRow, which may clear the map. Asking for the same row
        // again then returns the record already made.
        RecordPtr& held = m_mappedRows[r];
        if (!held) held = trimmedRow(c, r);
        return held;
    });
}

RecordPtr bkDataMapper::getFieldMapByColumn(int n)
{
    // n counts from 1 among the passing rows, not in the table: if rows 4 and 9 pass, 2 means row
    // 9. The row is then looked up again by its outField text, so the first row bearing that name
    // answers, and a blank outField gives null.
    const std::vector<RecNo> rows = passingRows();
    if (n < 1 || std::size_t(n) > rows.size()) return nullptr;
    return getFieldMap(QString::fromStdString(rowText(rows[std::size_t(n - 1)], "outField")), QStringLiteral("OUT"));
}

QString bkDataMapper::getInField(const QString& outField)
{
    RecordPtr row = getFieldMap(outField, QStringLiteral("OUT"));
    return row ? QString::fromStdString(trim(textOf(row, "inField"))) : QString();
}

// Builds one "name type(length)" entry for each passing row, in table order. A row with no inField
// and no inType, with outField "bill:Zip", outType "C" and length "10", gives "billZip C(10)".
QString bkDataMapper::getFields(const QString& delimiter)
{
    return guard("getFields", [&] {
        std::string out;
        const std::string delim = delimiter.isEmpty() ? std::string(",") : delimiter.toStdString();
        bool first = true;
        for (RecNo r : passingRows()) {
            std::string name = rowText(r, "inField");
            if (name.empty()) {
                name = rowText(r, "outField");
                if (m_lReplaceSpaceWithUnderscore) std::replace(name.begin(), name.end(), ' ', '_');
                name = removeColons(name);
            }
            std::string type = rowText(r, "inType");
            // Only the first letter of an outType is a field type; the second tells how the
            // outside writes the value, so "TU" is declared as T.
            if (type.empty()) type = rowText(r, "outType").substr(0, 1);
            const std::string length = rowText(r, "length");
            if (!first) out += delim;
            first = false;
            out += name + " " + type;
            if (!length.empty()) out += "(" + length + ")";
        }
        return QString::fromStdString(out);
    });
}

// Exactly one form is filled in, and addOutValue tells them apart by whether native is set.
bkDataMapper::OutObject bkDataMapper::getRecordObject() const
{
    OutObject o;
    if (m_cMapObjectType.trimmed().compare(QLatin1String("JSON"), Qt::CaseInsensitive) == 0)
        o.json = nlohmann::ordered_json::object();
    else
        o.native = Record::make();
    return o;
}

// The first letter of inType picks the kind to produce, then that of outType, then C. The full
// outType tells how the outside wrote the value: TU as Unix seconds, TR as RFC 1123 text, IC in
// hundredths. Null is treated as empty text.
Value bkDataMapper::castInValue(const Value& value, const RecordPtr& row)
{
    const Value v = value.isNull() ? Value(std::string()) : value;
    const std::string outType = upper(trim(textOf(row, "outType")));
    std::string inType = upper(trim(textOf(row, "inType")));
    const char cast = !inType.empty() ? inType[0] : (!outType.empty() ? outType[0] : 'C');

    const auto fromDate = [&](bkDate& d) -> Value {
        Value r;
        switch (cast) {
        case 'T': r = Value(d.toT()); break;
        case 'D': r = Value(d.toD()); break;
        case 'C': r = Value(d.toC()); break;
        default:
            throw bkRuntimeError(err::DataTypeMismatch, "A date-time field cannot be read as " + std::string(1, cast));
        }
        // The shift from GMT belongs to this one value.
        d.lConvertFromGMT = false;
        return r;
    };

    Value result;
    // Objects, and values already of the wanted kind, pass unchanged; the encodings below concern
    // the rest.
    if (v.isObject() || hasType(v, cast)) {
        result = v;
    } else if (outType == "TU") {
        bkDate& d = date();
        d.lConvertFromGMT = false;
        const Value secs = v.isText() ? Value(bkCast().toI(v)) : v;
        d.fromUnix(secs);
        result = fromDate(d);
    } else if (outType == "TR") {
        bkDate& d = date();
        d.lConvertFromGMT = false;
        d.load(v, "RFC1123");
        result = fromDate(d);
    } else if (outType == "IC" && (cast == 'N' || cast == 'Y')) {
        const double cents = v.isText() ? bkCast().toN(v) : v.toDouble();
        // The text "1999" becomes 19.99 for N. For Y it becomes 199900 whole units, a unit being a
        // ten-thousandth, which avoids building the amount from a fraction.
        result = cast == 'Y' ? Value(Currency::fromUnits(std::llround(cents * 100.0))) : Value(cents / 100.0);
    } else if (outType == "D") {
        bkDate& d = date();
        d.lConvertFromGMT = false;
        d.load(v);
        result = Value(d.toD());
        d.lConvertFromGMT = false;
    } else {
        result = convertTo(v, cast);
    }
    // Turned round after the cast, so it also reaches values that arrived as logical. mapOut turns
    // them back on the way out.
    if (cast == 'L' && flagOf(row, "booleanNot") && result.isLogical()) result = Value(!result.logical());
    return result;
}

// source is either the record that holds the member or a bare list item. From a record the last
// part of the path is read, so "order:lines:sku" reads "sku"; a bare item is itself the value.
void bkDataMapper::addInValue(const Value& source, const std::string& path, const RecordPtr& local)
{
    const RecordPtr row = mappedRow(path);
    if (!row) return;
    const std::size_t colon = path.rfind(':');
    const std::string member = colon == std::string::npos ? path : path.substr(colon + 1);
    const Value raw = source.isObject() ? source.object()->getProperty(member) : source;
    // Tested before the cast, because castInValue would turn null into a blank value and overwrite
    // what the local record holds.
    if (raw.isNull() && !m_lMapNullValues) return;
    const Value value = castInValue(raw, row);
    std::string target = trim(textOf(row, "inField"));
    // Without an inField the path itself names the local field, with the colons taken out:
    // "bill:zip" is stored as "billzip".
    if (target.empty()) target = removeColons(path);
    local->set(target, value);
}

// The list is separated by commas; blanks around an entry and differences in case are ignored.
bool bkDataMapper::isParsedSubNode(std::string_view member) const
{
    for (const QString& entry : m_cParseSubNodes.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (iequals(entry.trimmed().toStdString(), member)) return true;
    return false;
}

// A call without a local record starts a new one and looks names up bare. The recursive calls pass
// the record being filled and the path so far, so every level writes into one flat record and its
// names carry the prefix. A null outside record returns the local one untouched, or an empty one.
RecordPtr bkDataMapper::mapIn(const RecordPtr& outside, RecordPtr local, const std::string& path)
{
    return guard("mapIn", [&]() -> RecordPtr {
        RecordPtr into = local ? local : Record::make();
        if (!outside) return into;
        const std::string prefix = local ? path + ":" : std::string();
        for (std::size_t i = 0; i < outside->size(); ++i) {
            const std::string& name = outside->nameAt(i);
            const Value& v = outside->valueAt(i);
            if (!v.isObject()) {
                // The whole record is handed over rather than the value, as addInValue fetches the
                // member itself from the last part of the path.
                addInValue(Value(std::static_pointer_cast<Object>(outside)), prefix + name, into);
                continue;
            }
            const std::string sub = prefix + name;
            // A nested object is named by its member name or by its whole path ("a:b").
            if (!isParsedSubNode(name) && !isParsedSubNode(sub)) continue;
            std::vector<Value> items;
            if (auto coll = std::dynamic_pointer_cast<Collection>(v.object())) {
                // Collections count from 1, unlike the items of an array.
                for (int k = 1; k <= coll->count(); ++k) items.push_back(coll->item(k));
            } else if (auto arr = std::dynamic_pointer_cast<Array>(v.object())) {
                items = arr->items;
            } else if (auto rec = std::dynamic_pointer_cast<Record>(v.object())) {
                mapIn(rec, into, sub);
                continue;
            } else {
                // Any other kind of object is skipped, even if it is listed.
                continue;
            }
            // Items land in the same local record in turn: the last one stays.
            for (const Value& item : items) {
                if (item.isObject()) {
                    if (auto rec = std::dynamic_pointer_cast<Record>(item.object())) mapIn(rec, into, sub);
                } else {
                    // A plain item has no member name, so it is mapped under the path of the list
                    // itself.
                    addInValue(item, sub, into);
                }
            }
        }
        return into;
    });
}

void bkDataMapper::addOutValue(OutObject& out, const RecordPtr& row, const Value& value)
{
    const std::string outField = trim(textOf(row, "outField"));
    // "a:b:c": levels a and b, member c.
    std::vector<std::string> levels;
    // For "a:b:c" the colons are found at 1 and 3, so from moves through 0, 2 and 4 and ends at
    // the start of "c". With no colon the loop does nothing and the whole text is the member.
    std::size_t from = 0;
    for (std::size_t at; (at = outField.find(':', from)) != std::string::npos; from = at + 1)
        levels.push_back(trim(std::string_view(outField).substr(from, at - from)));
    std::string member = trim(std::string_view(outField).substr(from));

    if (out.native) {
        // An outField ending in a colon, such as "address:", names only the level; the member
        // inside then takes the inField name.
        if (member.empty()) member = trim(textOf(row, "inField"));
        RecordPtr at = out.native;
        for (const std::string& level : levels) {
            Value child = at->get(level);
            RecordPtr next = child.isObject() ? std::dynamic_pointer_cast<Record>(child.object()) : nullptr;
            // A level that is absent, or holds something other than a record, is replaced by a new
            // record. Rows sharing a level find the one made earlier and add to it.
            if (!next) {
                next = Record::make();
                at->set(level, Value(std::static_pointer_cast<Object>(next)));
            }
            at = next;
        }
        at->set(member, value);
        return;
    }

    nlohmann::ordered_json* at = &out.json;
    for (const std::string& level : levels) {
        // The same rule for JSON: a value that is not an object gives way to one when a row needs
        // to go below it.
        if (!at->contains(level) || !(*at)[level].is_object()) (*at)[level] = nlohmann::ordered_json::object();
        at = &(*at)[level];
    }
    switch (value.kind()) {
    case Value::Kind::Text: (*at)[member] = rtrim(value.text()); break;
    case Value::Kind::Integer: (*at)[member] = value.integer(); break;
    case Value::Kind::Number:
        // Whole numbers are written without a fraction, 5 rather than 5.0. The limit lies just
        // under 2 to the 53rd, up to which a double holds every whole number exactly, and it also
        // keeps the conversion to int64_t in range. Infinity equals its own trunc, hence the
        // separate test for finite values.
        if (std::isfinite(value.number()) && value.number() == std::trunc(value.number()) &&
            std::fabs(value.number()) < 9.0e15)
            (*at)[member] = int64_t(value.number());
        else
            (*at)[member] = value.number();
        break;
    case Value::Kind::Currency: (*at)[member] = value.currency().toDouble(); break;
    case Value::Kind::Logical: (*at)[member] = value.logical(); break;
    case Value::Kind::Date: {
        bkDate d;
        d.fromD(value.date());
        (*at)[member] = d.toYYYYMMDD("-");
        break;
    }
    case Value::Kind::DateTime: {
        bkDate d;
        d.fromT(value.dateTime());
        (*at)[member] = d.toISO_8601();
        break;
    }
    // Kinds without a case, null among them, write no member, though the levels above it have been
    // made by now.
    default:
        break;
    }
}

bkDataMapper::OutObject bkDataMapper::mapOut(const RecordPtr& local, bool noBlanks)
{
    return guard("mapOut", [&] {
        OutObject out = getRecordObject();
        // With no local record the result is the empty object, and postMapOut is not called.
        if (!local) return out;
        const int n = m_nFilterCount;
        for (int i = 1; i <= n; ++i) {
            RecordPtr row = getFieldMapByColumn(i);
            // A count higher than the number of passing rows does no harm, as the surplus
            // positions give a null row.
            if (!row) continue;
            std::string localName = trim(textOf(row, "inField"));
            if (localName.empty()) localName = trim(textOf(row, "outField"));
            // A field the local record lacks is left out rather than sent blank.
            if (flagOf(row, "outRO") || !local->hasProperty(localName)) continue;

            const std::string outType = upper(trim(textOf(row, "outType")));
            const std::string inType = upper(trim(textOf(row, "inType")));
            const bool textOut = outType == "C" || outType == "M";
            const bool trimmed = flagOf(row, "outTrimmed");
            const Value lv = local->get(localName);
            Value v;
            if (outType == "L" && flagOf(row, "booleanNot")) {
                v = Value(!lv.toBool());
            } else if (inType.empty() || outType == inType || (outType.rfind(inType, 0) == 0) ||
                       (textOut && (inType == "C" || inType == "M"))) {
                // With no inType, or with two types that agree, the value goes out unconverted and
                // only the trimming flag can alter it.
                v = lv;
                if (textOut && trimmed && v.isText()) v = Value(trim(v.text()));
            } else if (outType == "C") {
                std::string t = convertTo(lv, 'C').text();
                // resize cuts or pads to the length and the trim below takes the padding off
                // again, so in effect it only cuts: "ABCDEF" with length 4 goes out as "ABCD". A
                // blank length reads as 0 and leaves the text whole.
                if (const int len = std::atoi(trim(textOf(row, "length")).c_str()); len > 0) t.resize(std::size_t(len), ' ');
                t = rtrim(t);
                v = Value(trimmed ? trim(t) : t);
            } else if (outType == "D") {
                bkDate d;
                d.fromD(convertTo(lv, 'D').date());
                v = Value(d.toYYYYMMDD("-"));
            } else if (outType == "T" || outType == "TR") {
                bkDate d;
                d.fromT(convertTo(lv, 'T').dateTime());
                v = Value(d.toRFC1123());
            } else if (outType == "TU") {
                bkDate d;
                d.fromT(convertTo(lv, 'T').dateTime());
                v = Value(d.toUnix());
            } else if (outType == "IC") {
                // Rounding matters here: 19.99 times 100 falls just below 1999 in a double, and
                // cutting off the fraction would send 1998.
                v = Value(int64_t(std::llround(lv.toDouble() * 100.0)));
            } else {
                v = convertTo(lv, outType.empty() ? 'C' : outType[0]);
            }
            // Only text counts as blank here; a zero, a false or an empty date still goes out.
            if (textOut && noBlanks && v.isEmpty()) continue;
            addOutValue(out, row, v);
        }
        // Runs once all rows are written, so an override sees the complete object and can still
        // change it before it is returned.
        postMapOut(out);
        return out;
    });
}
