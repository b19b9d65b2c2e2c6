#include "Cursor.h"

#include "DataSession.h"
#include "Expr.h"
#include "Names.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace bk {

// ---- keys ----

namespace {

int kindRank(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return 0;
    case Value::Kind::Logical: return 1;
    case Value::Kind::Integer:
    case Value::Kind::Number:
    case Value::Kind::Currency: return 2;
    case Value::Kind::Date:
    case Value::Kind::DateTime: return 3;
    case Value::Kind::Text: return 4;
    case Value::Kind::Object: return 5;
    }
    return 6;
}

int64_t dateTimeSecs(const Value& v)
{
    if (v.isDate()) return v.date().isEmpty() ? DateTime::kEmpty : static_cast<int64_t>(v.date().days) * 86400;
    return v.dateTime().secs;
}

// Index key order: texts by bytes with trailing blanks ignored, numbers of
// every kind by value, dates and date-times on one time line, null first.
int compareKeys(const Value& a, const Value& b)
{
    const auto ka = a.kind(), kb = b.kind();
    if (ka == Value::Kind::Text && kb == Value::Kind::Text) return textCompare(a.text(), b.text());
    if (ka == Value::Kind::Integer && kb == Value::Kind::Integer)
        return a.integer() < b.integer() ? -1 : (a.integer() > b.integer() ? 1 : 0);
    const int ra = kindRank(a), rb = kindRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 1: return int(a.logical()) - int(b.logical());
    case 2: {
        if (ka == Value::Kind::Currency && kb == Value::Kind::Currency)
            return a.currency().units < b.currency().units ? -1 : (a.currency().units > b.currency().units ? 1 : 0);
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 3: {
        const int64_t x = dateTimeSecs(a), y = dateTimeSecs(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: return 0;
    }
}

// A place in a tag's order that no row holds: where a searched key goes.
struct KeyProbe {
    const Value& key;
    RecNo rec;
};

// A tag entry is the row number; its key stays in the tag's per-row keys,
// so building a tag copies no key and the sort moves numbers.
struct KeyLess {
    using is_transparent = void;
    const std::vector<Value>* keys;

    const Value& keyOf(RecNo r) const { return (*keys)[static_cast<std::size_t>(r - 1)]; }
    static bool less(const Value& ka, RecNo ra, const Value& kb, RecNo rb)
    {
        const int c = compareKeys(ka, kb);
        return c != 0 ? c < 0 : ra < rb;
    }
    bool operator()(RecNo a, RecNo b) const { return less(keyOf(a), a, keyOf(b), b); }
    bool operator()(const KeyProbe& a, RecNo b) const { return less(a.key, a.rec, keyOf(b), b); }
    bool operator()(RecNo a, const KeyProbe& b) const { return less(keyOf(a), a, b.key, b.rec); }
};

using KeySet = std::set<RecNo, KeyLess>;

// Rows in the order of their keys, where the keys are texts of a field kept
// without their trailing blanks: then the bytes alone decide, as the key
// order has it, and the sort compares them in place. Any other key falls
// back to the key order itself.
void sortTrimmedTexts(std::vector<RecNo>& rows, const std::vector<Value>& keys, const KeyLess& less)
{
    // Each text's first eight bytes as a number, most significant first and
    // padded with zeros, order two texts whenever they differ; only texts
    // that begin alike are compared whole.
    struct Entry {
        uint64_t head;
        std::string_view text;
        RecNo row;
    };
    std::vector<Entry> byText;
    byText.reserve(rows.size());
    for (RecNo r : rows) {
        const Value& k = keys[static_cast<std::size_t>(r - 1)];
        if (k.kind() != Value::Kind::Text) {
            std::sort(rows.begin(), rows.end(), less);
            return;
        }
        const std::string_view t = k.text();
        uint64_t head = 0;
        for (std::size_t i = 0; i < 8; ++i)
            head = head << 8 | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0u);
        byText.push_back({head, t, r});
    }
    std::sort(byText.begin(), byText.end(), [](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        const int c = a.text.compare(b.text);
        return c != 0 ? c < 0 : a.row < b.row;
    });
    for (std::size_t i = 0; i < byText.size(); ++i) rows[i] = byText[i].row;
}

// Keys that are a field, or its text without trailing blanks and in upper
// case, are read straight from the row: the blanks a character field is
// padded with never count in a key, so such a key is kept without them.
struct FieldKey {
    int field = -1;
    bool trimmed = false; // rtrim() applied, or a character field
    bool upperCase = false;
};

FieldKey fieldKeyOf(std::string_view text, const Schema& schema)
{
    // Only names of letters, digits and "_" are fields here: any other
    // character leaves the key to the compiled expression, so these are
    // lowered as ASCII.
    std::string k;
    k.reserve(text.size());
    for (const char c : text)
        if (c != ' ' && c != '\t') k += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    FieldKey fk;
    bool changed = true;
    while (changed) {
        changed = false;
        for (const char* fn : {"rtrim(", "trim(", "upper("}) {
            const std::size_t n = std::strlen(fn);
            if (k.size() > n + 1 && k.compare(0, n, fn) == 0 && k.back() == ')') {
                k = k.substr(n, k.size() - n - 1);
                (fn[0] == 'u' ? fk.upperCase : fk.trimmed) = true;
                changed = true;
            }
        }
    }
    const auto nameChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    if (!std::all_of(k.begin(), k.end(), nameChar)) return {};
    const int f = schema.indexOf(k);
    if (f < 0) return {};
    const FieldType type = schema[static_cast<std::size_t>(f)].type;
    const bool isText = type == FieldType::Character || type == FieldType::Memo;
    if ((fk.trimmed || fk.upperCase) && !isText) return {};
    if (type == FieldType::General) return {};
    fk.field = f;
    fk.trimmed = fk.trimmed || type == FieldType::Character;
    return fk;
}

// A value the field's conversion would give back unchanged: nothing to do
// for it when a row comes in.
bool heldAsIs(const Field& f, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return true;
    case Value::Kind::Integer:
        return f.type == FieldType::Integer && v.integer() >= Schema::kMinInteger && v.integer() <= Schema::kMaxInteger;
    case Value::Kind::Logical: return f.type == FieldType::Logical;
    case Value::Kind::Currency: return f.type == FieldType::Currency;
    case Value::Kind::Date: return f.type == FieldType::Date;
    case Value::Kind::DateTime: return f.type == FieldType::DateTime;
    case Value::Kind::Text: return f.type == FieldType::Memo || f.type == FieldType::General;
    default: return false;
    }
}

bool typesFit(char keyType, const Value& v)
{
    switch (keyType) {
    case 'C': return v.isText();
    case 'N':
    case 'Y':
    case 'I': return v.isNumeric();
    case 'D':
    case 'T': return v.isDate() || v.isDateTime();
    case 'L': return v.isLogical();
    default: return true;
    }
}

} // namespace

// The type of a tag whose key no row has given yet.
constexpr char kUnknownKeyType = '?';

struct Cursor::Tag {
    std::string name;
    std::string keyText;
    std::string forText;
    bool descending = false;
    char keyType = 'C';
    std::shared_ptr<const Expr> key;
    FieldKey fieldKey;
    std::shared_ptr<const Expr> forCond;
    // Per row (index recno - 1): its key, and whether it meets the for-condition.
    // A row's key changes only while the row is out of the entries.
    std::vector<Value> keyOf;
    std::vector<char> inTag;
    KeySet entries{KeyLess{&keyOf}};
    uint64_t version = 0;
    // Keys and entries are worked out on the tag's first use: a table read
    // with many tags pays only for the ones its reader orders or seeks by.
    bool built = false;

    // The position of the row last visited, valid while the version holds.
    mutable uint64_t cacheVersion = ~0ull;
    mutable RecNo cacheRec = 0;
    mutable KeySet::const_iterator cacheIt;

    KeySet::const_iterator locateRow(RecNo r) const
    {
        if (cacheVersion == version && cacheRec == r) return cacheIt;
        // Rows outside the for-condition still have a key: their place in the order.
        auto it = entries.lower_bound(KeyProbe{keyOf[static_cast<std::size_t>(r - 1)], r});
        remember(r, it);
        return it;
    }
    void remember(RecNo r, KeySet::const_iterator it) const
    {
        cacheVersion = version;
        cacheRec = r;
        cacheIt = it;
    }
};

// ---- construction ----

Cursor::Cursor(Schema schema, std::string alias) : m_schema(std::move(schema)), m_alias(std::move(alias))
{
    m_emptyRow.reserve(m_schema.size());
    for (const auto& f : m_schema.fields()) m_emptyRow.push_back(Value::emptyOf(f.type));
}

Cursor::~Cursor() = default;

std::shared_ptr<Cursor> Cursor::create(std::string_view fieldList, std::string alias)
{
    return std::make_shared<Cursor>(Schema::parse(fieldList), std::move(alias));
}

std::shared_ptr<Cursor> Cursor::create(Schema schema, std::string alias)
{
    return std::make_shared<Cursor>(std::move(schema), std::move(alias));
}

Cursor::Row& Cursor::row(RecNo r) { return m_rows[static_cast<std::size_t>(r - 1)]; }
const Cursor::Row& Cursor::row(RecNo r) const { return m_rows[static_cast<std::size_t>(r - 1)]; }

// A row keeps the text of a character field as it came and pads it to the
// width the first time it is read: a fill of a wide table pays for the
// blanks of the cells that are looked at only. The cell is the cursor's own,
// so the padding is done in place, as a cache.
const Value& Cursor::padded(const Value& cell, std::size_t field) const
{
    const Field& f = m_schema[field];
    if (f.type == FieldType::Character && cell.isText() && cell.text().size() < std::size_t(f.width))
        const_cast<Value&>(cell).text().resize(std::size_t(f.width), ' ');
    return cell;
}

namespace {
// A copy of a cell as value() reads it, the cell itself left as it is.
Value paddedCopy(const Field& f, const Value& cell)
{
    if (f.type != FieldType::Character || !cell.isText() || cell.text().size() >= std::size_t(f.width)) return cell;
    return Value(padToWidth(cell.text(), f.width));
}
} // namespace

// ---- settings ----

bool Cursor::deletedHidden() const
{
    const DataSession* s = m_session ? m_session : &DataSession::current();
    return s->settings().deleted;
}

bool Cursor::exactSetting() const
{
    const DataSession* s = m_session ? m_session : &DataSession::current();
    return s->settings().exact;
}

// ---- expressions ----

std::shared_ptr<const Expr> Cursor::compile(std::string_view text) const
{
    auto it = m_exprCache.find(text);
    if (it != m_exprCache.end()) return it->second;
    auto e = Expr::compile(text, &m_schema);
    m_exprCache.emplace(std::string(text), e);
    return e;
}

void Cursor::adoptCompiled(const Cursor& from)
{
    if (&from == this || !(from.m_schema == m_schema)) return;
    for (const auto& [text, e] : from.m_exprCache)
        if (e && e->schema() == &from.m_schema && !m_exprCache.count(text)) m_exprCache.emplace(text, e->boundTo(&m_schema));
}

Value Cursor::eval(std::string_view expression, RecNo r) const
{
    auto e = compile(expression);
    EvalEnv env;
    env.cursor = this;
    env.row = r < 0 ? current() : r;
    env.session = m_session;
    return e->eval(env);
}

bool Cursor::evalCondition(const Expr& e, RecNo r) const
{
    EvalEnv env;
    env.cursor = this;
    env.row = r;
    env.session = m_session;
    return e.test(env);
}

// ---- rows ----

namespace {
void checkWritable(const Cursor& c)
{
    if (c.readOnly())
        throw bkRuntimeError(err::CannotUpdateCursor,
                             "Cannot update the cursor " + upper(c.alias()) + ", since it is read-only.");
}
} // namespace

RecNo Cursor::append(const std::vector<Value>& values)
{
    std::vector<Value> copy(values);
    return append(std::move(copy));
}

namespace {
// The cell as the cursor holds it: a fitting text of a character field is
// padded when it is read.
void conform(const Field& f, Value& v)
{
    if (f.type == FieldType::Character && v.isText() && v.text().size() <= std::size_t(f.width)) return;
    if (heldAsIs(f, v)) return;
    v = Schema::coerce(f, std::move(v));
}
} // namespace

Cursor::Row Cursor::newRow(std::vector<Value>&& values, const std::vector<std::size_t>* unsettled) const
{
    if (values.size() > m_schema.size())
        throw bkRuntimeError(err::InvalidArgument, "Too many values for the fields of " + upper(m_alias) + ".");
    Row row;
    row.v = std::move(values);
    if (unsettled) {
        for (const std::size_t i : *unsettled)
            if (i < row.v.size()) conform(m_schema[i], row.v[i]);
    } else {
        for (std::size_t i = 0; i < row.v.size(); ++i) conform(m_schema[i], row.v[i]);
    }
    for (std::size_t i = row.v.size(); i < m_schema.size(); ++i) row.v.push_back(m_emptyRow[i]);
    row.added = m_buffering != Buffering::None;
    row.dirty = row.added;
    return row;
}

RecNo Cursor::append(std::vector<Value>&& values)
{
    checkWritable(*this);
    return appendMade(newRow(std::move(values)));
}

RecNo Cursor::append()
{
    checkWritable(*this);
    // The empty cells are converted to their fields once, not at every blank
    // row: a wide table's empty numbers would each be converted again.
    if (!m_blankRowKnown) {
        std::vector<Value> cells = m_emptyRow;
        for (std::size_t i = 0; i < cells.size(); ++i) conform(m_schema[i], cells[i]);
        m_blankRow = std::move(cells);
        m_blankRowKnown = true;
    }
    static const std::vector<std::size_t> settled;
    return appendMade(newRow(std::vector<Value>(m_blankRow), &settled));
}

RecNo Cursor::appendMade(Row&& row)
{
    const RecNo r = reccount() + 1;
    leaveRow(r);
    row.id = ++m_lastRowId;
    if (row.dirty || row.added) ++m_pendingRows;
    m_rows.push_back(std::move(row));
    for (auto& t : m_tags) {
        if (!t->built) continue;
        t->keyOf.emplace_back();
        t->inTag.push_back(0);
        insertKey(*t, r);
    }
    moveTo(Pos::OnRow, r);
    return r;
}

RecNo Cursor::appendRows(std::vector<std::vector<Value>>&& rows) { return appendRows(std::move(rows), {}); }

RecNo Cursor::appendRows(std::vector<std::vector<Value>>&& rows,
                         const std::function<void(std::vector<Value>&)>& prepare)
{
    return appendRows(std::move(rows), prepare, std::vector<bool>(m_schema.size(), false));
}

RecNo Cursor::appendRows(std::vector<std::vector<Value>>&& rows,
                         const std::function<void(std::vector<Value>&)>& prepare, const std::vector<bool>& settled)
{
    checkWritable(*this);
    if (rows.empty()) return 0;
    std::vector<std::size_t> unsettled;
    for (std::size_t i = 0; i < m_schema.size(); ++i)
        if (i >= settled.size() || !settled[i]) unsettled.push_back(i);
    // A few rows into a large table go into the built tags one by one;
    // otherwise sorting all keys once is cheaper than a tree insert per row.
    if (rows.size() * 4 < m_rows.size()) {
        RecNo last = 0;
        for (auto& values : rows) {
            if (prepare) prepare(values);
            last = appendMade(newRow(std::move(values), &unsettled));
        }
        return last;
    }
    std::vector<Row> made;
    made.reserve(rows.size());
    for (auto& values : rows) {
        if (prepare) prepare(values);
        made.push_back(newRow(std::move(values), &unsettled));
    }
    const RecNo first = reccount() + 1;
    leaveRow(first);
    m_rows.reserve(m_rows.size() + made.size());
    for (Row& row : made) {
        row.id = ++m_lastRowId;
        if (row.dirty || row.added) ++m_pendingRows;
        m_rows.push_back(std::move(row));
    }
    // Built tags are worked out again on their next use, all rows at once.
    for (auto& t : m_tags) dropKeys(*t);
    const RecNo last = reccount();
    moveTo(Pos::OnRow, last);
    return last;
}

RecNo Cursor::appendRecord(const Record& rec)
{
    std::vector<Value> values = m_emptyRow;
    for (std::size_t i = 0; i < rec.size(); ++i) {
        const int f = m_schema.indexOf(rec.nameAt(i));
        if (f >= 0) values[static_cast<std::size_t>(f)] = rec.valueAt(i);
    }
    return append(values);
}

uint64_t Cursor::rowId(RecNo r) const
{
    if (r < 1 || r > reccount()) return 0;
    return row(r).id;
}

RecNo Cursor::findRow(uint64_t id) const
{
    for (RecNo r = 1; r <= reccount(); ++r)
        if (row(r).id == id) return r;
    return 0;
}

bool Cursor::isDeleted(RecNo r) const
{
    if (r < 1 || r > reccount()) return false;
    return row(r).deleted;
}

void Cursor::deleteRow(RecNo r)
{
    checkWritable(*this);
    if (r < 1 || r > reccount()) throw bkRuntimeError(err::RecordOutOfRange, "Record is out of range.");
    if (row(r).deleted) return;
    touchRow(r);
    row(r).deleted = true;
    ++m_deletedRows;
}

void Cursor::recall(RecNo r)
{
    checkWritable(*this);
    if (r < 1 || r > reccount()) throw bkRuntimeError(err::RecordOutOfRange, "Record is out of range.");
    if (!row(r).deleted) return;
    touchRow(r);
    row(r).deleted = false;
    --m_deletedRows;
}

void Cursor::deleteCurrent()
{
    if (eof()) throw bkRuntimeError(err::EndOfFile, "End of file encountered.");
    deleteRow(m_cur);
}

void Cursor::recallCurrent()
{
    if (eof()) throw bkRuntimeError(err::EndOfFile, "End of file encountered.");
    recall(m_cur);
}

void Cursor::zap()
{
    checkWritable(*this);
    m_rows.clear();
    m_deletedRows = 0;
    m_pendingRows = 0;
    for (auto& t : m_tags) {
        t->entries.clear();
        t->keyOf.clear();
        t->inTag.clear();
        ++t->version;
    }
    moveTo(Pos::PastLast, 0);
}

void Cursor::pack()
{
    checkWritable(*this);
    if (hasPendingChanges())
        throw bkRuntimeError(err::InvalidOperation,
                             "Cannot pack " + upper(m_alias) + " while it holds uncommitted changes.");
    std::vector<Row> kept;
    kept.reserve(m_rows.size());
    for (auto& r : m_rows)
        if (!r.deleted) kept.push_back(std::move(r));
    m_rows = std::move(kept);
    m_deletedRows = 0;
    for (auto& t : m_tags) dropKeys(*t);
    goTop();
}

void Cursor::removeRow(RecNo r)
{
    if (row(r).deleted) --m_deletedRows;
    if (row(r).dirty || row(r).added) --m_pendingRows;
    m_rows.erase(m_rows.begin() + (r - 1));
    for (auto& t : m_tags) dropKeys(*t);
    if (m_cur == r)
        moveTo(Pos::PastLast, 0);
    else if (m_cur > r)
        --m_cur;
}

// ---- values ----

namespace {
bool samePadded(const std::string& a, const std::string& b, std::size_t width);

// Whether a cell reads as the value, padded as value() pads it, without
// padding it: a blank text of a new row is not widened only to be replaced.
bool holdsPadded(const Value& cell, const Value& v, const Field& f)
{
    if (f.type != FieldType::Character || !cell.isText() || cell.text().size() >= std::size_t(f.width)) return cell == v;
    if (!v.isText()) return false;
    const std::string& held = cell.text();
    const std::string& t = v.text();
    return t.size() == std::size_t(f.width) && t.compare(0, held.size(), held) == 0 &&
           t.find_first_not_of(' ', held.size()) == std::string::npos;
}
} // namespace

const Value& Cursor::value(RecNo r, int field) const
{
    if (field < 0 || field >= static_cast<int>(m_schema.size()))
        throw bkRuntimeError(err::VariableNotFound, "Field number " + std::to_string(field) + " is out of range.");
    if (r < 1 || r > reccount()) return m_emptyRow[static_cast<std::size_t>(field)];
    return padded(row(r).v[static_cast<std::size_t>(field)], static_cast<std::size_t>(field));
}

const Value& Cursor::heldValue(RecNo r, int field) const
{
    if (field < 0 || field >= static_cast<int>(m_schema.size()))
        throw bkRuntimeError(err::VariableNotFound, "Field number " + std::to_string(field) + " is out of range.");
    if (r < 1 || r > reccount()) return m_emptyRow[static_cast<std::size_t>(field)];
    return row(r).v[static_cast<std::size_t>(field)];
}

namespace {
[[noreturn]] void noField(std::string_view name)
{
    throw bkRuntimeError(err::VariableNotFound, "Variable '" + upper(name) + "' is not found.");
}
} // namespace

Value Cursor::value(RecNo r, std::string_view field) const
{
    const int f = m_schema.indexOf(field);
    if (f < 0) noField(field);
    return value(r, f);
}

Value Cursor::get(std::string_view field) const { return value(current(), field); }

void Cursor::setValue(RecNo r, int field, const Value& v)
{
    checkWritable(*this);
    if (r < 1 || r > reccount()) throw bkRuntimeError(err::RecordOutOfRange, "Record is out of range.");
    if (field < 0 || field >= static_cast<int>(m_schema.size()))
        throw bkRuntimeError(err::VariableNotFound, "Field number " + std::to_string(field) + " is out of range.");
    const Field& f = m_schema[static_cast<std::size_t>(field)];
    if (v.isNull() && !f.nullable)
        throw bkRuntimeError(1581, "Field " + f.name + " does not accept null values.");
    if (f.type == FieldType::Character && v.isText() && v.text().size() <= std::size_t(std::max(f.width, 0))) {
        // A fitting text is kept as it came and padded when it is read, as
        // the cells of a new row are: a fill of a wide table pays for the
        // blanks of the cells that are looked at only.
        Value& held = row(r).v[static_cast<std::size_t>(field)];
        if (held.isText() && samePadded(held.text(), v.text(), std::size_t(std::max(f.width, 0)))) {
            padded(held, static_cast<std::size_t>(field));
            return;
        }
        touchRow(r);
        row(r).v[static_cast<std::size_t>(field)] = v;
        updateKeys(r, field);
        return;
    }
    Value c = Schema::coerce(f, v);
    Value& cell = row(r).v[static_cast<std::size_t>(field)];
    if (holdsPadded(cell, c, f)) {
        padded(cell, static_cast<std::size_t>(field));
        return;
    }
    touchRow(r);
    row(r).v[static_cast<std::size_t>(field)] = std::move(c);
    updateKeys(r, field);
}

void Cursor::setRowValues(RecNo r, std::vector<Value>&& values)
{
    checkWritable(*this);
    if (r < 1 || r > reccount()) throw bkRuntimeError(err::RecordOutOfRange, "Record is out of range.");
    const std::size_t n = std::min(values.size(), m_schema.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Field& f = m_schema[i];
        if (values[i].isNull() && !f.nullable)
            throw bkRuntimeError(1581, "Field " + f.name + " does not accept null values.");
        values[i] = Schema::coerce(f, std::move(values[i]));
    }
    bool changed = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (value(r, static_cast<int>(i)) == values[i]) continue;
        if (!changed) touchRow(r);
        changed = true;
        row(r).v[i] = std::move(values[i]);
    }
    if (changed) updateKeys(r);
}

void Cursor::replace(std::string_view field, const Value& v)
{
    const int f = m_schema.indexOf(field);
    if (f < 0) noField(field);
    replace(f, v);
}

void Cursor::replace(int field, const Value& v)
{
    if (eof()) throw bkRuntimeError(err::EndOfFile, "End of file encountered.");
    setValue(m_cur, field, v);
}

int64_t Cursor::replaceAll(std::string_view field, const Value& v, std::string_view scope)
{
    const int f = m_schema.indexOf(field);
    if (f < 0) noField(field);
    std::shared_ptr<const Expr> cond = scope.empty() ? nullptr : compile(scope);
    std::vector<RecNo> rows;
    for (RecNo r = 1; r <= reccount(); ++r)
        if (isVisible(r) && (!cond || evalCondition(*cond, r))) rows.push_back(r);
    for (RecNo r : rows) setValue(r, f, v);
    return static_cast<int64_t>(rows.size());
}

RecordPtr Cursor::toRecord(bool blank) const
{
    return blank ? rowRecord(0) : rowRecord(current());
}

RecordPtr Cursor::rowRecord(RecNo r) const
{
    auto rec = Record::make();
    rec->reserve(m_schema.size());
    if (r < 1 || r > reccount()) {
        for (std::size_t i = 0; i < m_schema.size(); ++i) rec->appendDistinct(m_schema[i].name, m_emptyRow[i]);
        return rec;
    }
    // A schema's field names differ already. The record gets the texts
    // padded; the row's cells are not widened for it (a row filled and read
    // back once whole would otherwise hold every text at its full width).
    const Row& rw = row(r);
    for (std::size_t i = 0; i < m_schema.size(); ++i) rec->appendDistinct(m_schema[i].name, paddedCopy(m_schema[i], rw.v[i]));
    return rec;
}

void Cursor::fromRecord(const Record& rec, const std::vector<std::string>& ignore)
{
    if (eof()) throw bkRuntimeError(err::EndOfFile, "End of file encountered.");
    for (std::size_t i = 0; i < rec.size(); ++i) {
        const std::string& name = rec.nameAt(i);
        const int f = m_schema.indexOf(name);
        if (f < 0) continue;
        if (std::any_of(ignore.begin(), ignore.end(), [&](const std::string& n) { return iequals(n, name); }))
            continue;
        setValue(m_cur, f, rec.valueAt(i));
    }
}

// ---- visibility ----

bool Cursor::passesFilter(RecNo r) const
{
    if (!m_filter) return true;
    if (!m_filterParams) return evalCondition(*m_filter, r);
    EvalEnv env;
    env.cursor = this;
    env.row = r;
    env.session = m_session;
    env.params = m_filterParams.get();
    return m_filter->test(env);
}

Cursor::Tag* Cursor::currentTag() const
{
    return m_order >= 0 ? ready(m_tags[static_cast<std::size_t>(m_order)].get()) : nullptr;
}

Cursor::Tag* Cursor::ready(Tag* t) const
{
    // The keys are a cache of the rows: working them out changes nothing a
    // reader of the cursor sees.
    if (t && !t->built) const_cast<Cursor*>(this)->rebuildTag(*t);
    return t;
}

void Cursor::dropKeys(Tag& t)
{
    t.entries.clear();
    t.keyOf.clear();
    t.inTag.clear();
    t.built = false;
    ++t.version;
}

bool Cursor::isVisible(RecNo r) const
{
    if (r < 1 || r > reccount()) return false;
    if (row(r).deleted && deletedHidden()) return false;
    if (const Tag* t = currentTag(); t && !t->inTag[static_cast<std::size_t>(r - 1)]) return false;
    return passesFilter(r);
}

void Cursor::setFilter(std::string_view condition)
{
    if (condition.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        m_filter.reset();
        m_filterText.clear();
        m_filterParams.reset();
        return;
    }
    m_filter = compile(condition);
    m_filterText = std::string(condition);
    m_filterParams.reset();
}

void Cursor::setFilter(std::string_view condition, std::shared_ptr<const Params> params)
{
    setFilter(condition);
    if (m_filter) m_filterParams = std::move(params);
}

int64_t Cursor::count() const
{
    int64_t n = 0;
    if (const Tag* t = currentTag()) {
        for (const RecNo r : t->entries)
            if (isVisible(r)) ++n;
        return n;
    }
    for (RecNo r = 1; r <= reccount(); ++r)
        if (isVisible(r)) ++n;
    return n;
}

int64_t Cursor::countFor(std::string_view condition) const
{
    std::shared_ptr<const Expr> cond =
        condition.find_first_not_of(" \t\r\n") == std::string_view::npos ? nullptr : compile(condition);
    const bool hide = deletedHidden();
    // Without a condition the count is kept: a walk that replaces every row
    // recounts after each replace.
    if (!cond) return reccount() - (hide ? m_deletedRows : 0);
    int64_t n = 0;
    for (RecNo r = 1; r <= reccount(); ++r) {
        if (hide && row(r).deleted) continue;
        if (!cond || evalCondition(*cond, r)) ++n;
    }
    return n;
}

Value Cursor::sum(std::string_view expression, std::string_view scope) const
{
    auto e = compile(expression);
    std::shared_ptr<const Expr> cond = scope.empty() ? nullptr : compile(scope);
    bool allInt = true, allCurrency = true, any = false;
    int64_t isum = 0;
    int64_t csum = 0;
    double dsum = 0;
    EvalEnv env;
    env.cursor = this;
    env.session = m_session;
    for (RecNo r = 1; r <= reccount(); ++r) {
        if (!isVisible(r) || (cond && !evalCondition(*cond, r))) continue;
        env.row = r;
        const Value v = e->eval(env);
        if (v.isNull()) continue;
        if (!v.isNumeric())
            throw bkRuntimeError(err::OperandTypeMismatch, "Operator/operand type mismatch.");
        any = true;
        if (v.kind() != Value::Kind::Integer) allInt = false;
        if (!v.isCurrency()) allCurrency = false;
        if (v.kind() == Value::Kind::Integer) isum += v.integer();
        if (v.isCurrency()) csum += v.currency().units;
        dsum += v.toDouble();
    }
    if (!any) return Value(0.0);
    if (allInt) return Value(isum);
    if (allCurrency) return Value(Currency::fromUnits(csum));
    return Value(dsum);
}

// ---- ordered traversal ----

RecNo Cursor::firstVisible(bool fromEnd) const
{
    if (const Tag* t = currentTag()) {
        const bool ascending = (t->descending == m_orderDescending) != fromEnd;
        if (ascending) {
            for (auto it = t->entries.begin(); it != t->entries.end(); ++it)
                if (isVisible((*it))) {
                    t->remember((*it), it);
                    return (*it);
                }
        } else {
            for (auto it = t->entries.end(); it != t->entries.begin();) {
                --it;
                if (isVisible((*it))) {
                    t->remember((*it), it);
                    return (*it);
                }
            }
        }
        return 0;
    }
    if (!fromEnd) {
        for (RecNo r = 1; r <= reccount(); ++r)
            if (isVisible(r)) return r;
    } else {
        for (RecNo r = reccount(); r >= 1; --r)
            if (isVisible(r)) return r;
    }
    return 0;
}

RecNo Cursor::nextVisible(RecNo from, bool forward) const
{
    if (const Tag* t = currentTag()) {
        const bool ascending = (t->descending == m_orderDescending) == forward;
        auto it = t->locateRow(from);
        const bool exact = it != t->entries.end() && (*it) == from;
        if (ascending) {
            if (exact) ++it; // lower_bound already stands past a row outside the tag
            for (; it != t->entries.end(); ++it)
                if (isVisible((*it))) {
                    t->remember((*it), it);
                    return (*it);
                }
        } else {
            while (it != t->entries.begin()) {
                --it;
                if (isVisible((*it))) {
                    t->remember((*it), it);
                    return (*it);
                }
            }
        }
        return 0;
    }
    if (forward) {
        for (RecNo r = from + 1; r <= reccount(); ++r)
            if (isVisible(r)) return r;
    } else {
        for (RecNo r = std::min(from - 1, reccount()); r >= 1; --r)
            if (isVisible(r)) return r;
    }
    return 0;
}

// ---- pointer ----

RecNo Cursor::recno() const
{
    if (m_pos == Pos::PastLast) return reccount() + 1;
    return m_cur;
}

void Cursor::leaveRow(RecNo newRow)
{
    if (m_buffering != Buffering::Row) return;
    if (m_pos == Pos::PastLast || m_cur == newRow || m_cur < 1 || m_cur > reccount()) return;
    if (isPending(m_cur)) commitRow(m_cur);
}

void Cursor::moveTo(Pos p, RecNo r, bool noneVisible)
{
    if (p == Pos::PastLast) r = 0;
    const bool changed = p != m_pos || r != m_cur;
    if (changed) leaveRow(r);
    m_pos = p;
    m_cur = r;
    m_noneVisible = p == Pos::PastLast && (noneVisible || (!changed && m_noneVisible));
    if (changed && onMove) onMove(*this);
}

void Cursor::goTop()
{
    const RecNo r = firstVisible(false);
    moveTo(r ? Pos::OnRow : Pos::PastLast, r, r == 0);
}

void Cursor::goBottom()
{
    const RecNo r = firstVisible(true);
    moveTo(r ? Pos::OnRow : Pos::PastLast, r, r == 0);
}

void Cursor::goTo(RecNo r)
{
    if (r < 1 || r > reccount()) throw bkRuntimeError(err::RecordOutOfRange, "Record is out of range.");
    moveTo(Pos::OnRow, r);
}

void Cursor::skip(int64_t count)
{
    if (count == 0) return;
    // Only a move that starts at an end fails; one that runs past an end
    // stops there.
    if (count > 0 && eof()) throw bkRuntimeError(err::EndOfFile, "End of file encountered.");
    if (count < 0 && bof()) throw bkRuntimeError(err::BeginningOfFile, "Beginning of file encountered.");
    Pos pos = m_pos;
    RecNo cur = m_cur;
    bool none = false;
    if (count > 0) {
        for (int64_t i = 0; i < count; ++i) {
            if (pos == Pos::PastLast) break;
            RecNo next = pos == Pos::BeforeFirst ? (isVisible(cur) ? cur : nextVisible(cur, true))
                                                 : nextVisible(cur, true);
            if (!next) {
                pos = Pos::PastLast;
                cur = 0;
                break;
            }
            pos = Pos::OnRow;
            cur = next;
        }
    } else {
        for (int64_t i = 0; i < -count; ++i) {
            if (pos == Pos::BeforeFirst) break;
            RecNo prev = pos == Pos::PastLast ? firstVisible(true) : nextVisible(cur, false);
            if (!prev) {
                // Before the first row the pointer still names the first visible row.
                const RecNo first = firstVisible(false);
                if (!first) {
                    pos = Pos::PastLast;
                    cur = 0;
                    none = true;
                } else {
                    pos = Pos::BeforeFirst;
                    cur = first;
                }
                break;
            }
            pos = Pos::OnRow;
            cur = prev;
        }
    }
    moveTo(pos, cur, none);
}

bool Cursor::locate(std::string_view condition)
{
    m_locate = compile(condition);
    RecNo r = firstVisible(false);
    while (r && !evalCondition(*m_locate, r)) r = nextVisible(r, true);
    moveTo(r ? Pos::OnRow : Pos::PastLast, r);
    return r != 0;
}

bool Cursor::continueLocate()
{
    if (!m_locate || m_pos == Pos::PastLast) return false;
    RecNo r = m_pos == Pos::BeforeFirst ? firstVisible(false) : nextVisible(m_cur, true);
    while (r && !evalCondition(*m_locate, r)) r = nextVisible(r, true);
    moveTo(r ? Pos::OnRow : Pos::PastLast, r);
    return r != 0;
}

// ---- tags ----

Cursor::Tag* Cursor::findTag(std::string_view name) const
{
    const int i = tagNumber(name);
    return i < 0 ? nullptr : m_tags[static_cast<std::size_t>(i)].get();
}

void Cursor::setKeyType(Tag& t, const Value& key)
{
    if (t.keyType != kUnknownKeyType) return;
    t.keyType = key.isNull() ? 'C' : key.typeLetter();
    if (t.keyType == 'O' || t.keyType == 'X')
        throw bkRuntimeError(err::InvalidArgument, "The key of tag " + upper(t.name) + " must be a simple value.");
}

Value Cursor::tagKey(const Tag& t, const EvalEnv& env) const
{
    const FieldKey& fk = t.fieldKey;
    if (fk.field < 0) return t.key->eval(env);
    const Value& v = env.row >= 1 && env.row <= reccount()
                         ? row(env.row).v[static_cast<std::size_t>(fk.field)]
                         : m_emptyRow[static_cast<std::size_t>(fk.field)];
    if (!v.isText() || !(fk.trimmed || fk.upperCase)) return v;
    const std::string_view text = fk.trimmed ? rtrimView(v.text()) : std::string_view(v.text());
    return Value(fk.upperCase ? upper(text) : std::string(text));
}

namespace {

// Rows mostly come in the order of their keys, and a new row waits with a
// blank key that goes first: an entry beyond either end goes in there
// without a search from the root.
void enterRow(KeySet& entries, RecNo r)
{
    if (!entries.empty()) {
        const KeyLess less = entries.key_comp();
        if (less(*entries.rbegin(), r)) {
            entries.emplace_hint(entries.end(), r);
            return;
        }
        if (less(r, *entries.begin())) {
            entries.emplace_hint(entries.begin(), r);
            return;
        }
    }
    entries.insert(r);
}

} // namespace

void Cursor::insertKey(Tag& t, RecNo r)
{
    EvalEnv env;
    env.cursor = this;
    env.row = r;
    env.session = m_session;
    const std::size_t i = static_cast<std::size_t>(r - 1);
    t.keyOf[i] = tagKey(t, env);
    if (t.keyType == kUnknownKeyType && !t.keyOf[i].isNull()) setKeyType(t, t.keyOf[i]);
    t.inTag[i] = !t.forCond || t.forCond->test(env);
    if (t.inTag[i]) enterRow(t.entries, r);
    ++t.version;
}

void Cursor::eraseKey(Tag& t, RecNo r)
{
    const std::size_t i = static_cast<std::size_t>(r - 1);
    if (t.inTag[i]) {
        // Entries are unique: one descent finds the row, where erasing by
        // value would look for both ends of its range.
        const auto it = t.entries.find(r);
        if (it != t.entries.end()) t.entries.erase(it);
    }
    t.inTag[i] = 0;
    ++t.version;
}

void Cursor::updateKeys(RecNo r, int field)
{
    EvalEnv env;
    env.cursor = this;
    env.row = r;
    env.session = m_session;
    const std::size_t i = static_cast<std::size_t>(r - 1);
    for (auto& tp : m_tags) {
        Tag& t = *tp;
        if (!t.built) continue;
        // A key that is another field, with no condition, cannot have moved.
        if (field >= 0 && !t.forCond && t.fieldKey.field >= 0 && t.fieldKey.field != field) continue;
        Value k = tagKey(t, env);
        const bool in = !t.forCond || t.forCond->test(env);
        if (in == static_cast<bool>(t.inTag[i]) && k == t.keyOf[i]) continue;
        eraseKey(t, r);
        t.keyOf[i] = std::move(k);
        t.inTag[i] = in;
        if (in) enterRow(t.entries, r);
    }
}

void Cursor::rebuildTag(Tag& t)
{
    const std::size_t n = m_rows.size();
    t.entries.clear();
    t.keyOf.assign(n, Value());
    t.inTag.assign(n, 0);
    EvalEnv env;
    env.cursor = this;
    env.session = m_session;
    std::vector<RecNo> sorted;
    sorted.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        env.row = static_cast<RecNo>(i + 1);
        t.keyOf[i] = tagKey(t, env);
        if (t.keyType == kUnknownKeyType && !t.keyOf[i].isNull()) setKeyType(t, t.keyOf[i]);
        t.inTag[i] = !t.forCond || t.forCond->test(env);
        if (t.inTag[i]) sorted.push_back(env.row);
    }
    // Keys on the row number, or on a value most rows share, come in order.
    const KeyLess less{&t.keyOf};
    if (!std::is_sorted(sorted.begin(), sorted.end(), less)) {
        if (t.fieldKey.field >= 0 && t.fieldKey.trimmed)
            sortTrimmedTexts(sorted, t.keyOf, less);
        else
            std::sort(sorted.begin(), sorted.end(), less);
    }
    for (RecNo r : sorted) t.entries.emplace_hint(t.entries.end(), r);
    t.built = true;
    ++t.version;
}

void Cursor::addTag(std::string_view name, std::string_view keyExpr, std::string_view forExpr, bool descending)
{
    if (name.empty() || name.find_first_of(" .,") != std::string_view::npos)
        throw bkRuntimeError(err::InvalidArgument, "Invalid tag name \"" + std::string(name) + "\".");
    auto t = std::make_unique<Tag>();
    t->name = std::string(name);
    t->keyText = std::string(keyExpr);
    t->forText = std::string(forExpr);
    t->descending = descending;
    t->fieldKey = fieldKeyOf(keyExpr, m_schema);
    // A key that is a field is read straight from the rows; only another
    // expression is compiled (each query of a table builds its tags anew).
    if (t->fieldKey.field < 0) t->key = compile(keyExpr);
    if (forExpr.find_first_not_of(" \t\r\n") != std::string_view::npos) t->forCond = compile(forExpr);
    {
        // The key's type is what it gives for the first row, or for a blank
        // row when there is none or its key is null. A key that cannot be
        // computed on a blank row (100 / qty) leaves the type to the first
        // row that gives one.
        EvalEnv env;
        env.cursor = this;
        env.session = m_session;
        t->keyType = kUnknownKeyType;
        Value probe;
        if (!m_rows.empty()) {
            env.row = 1;
            probe = tagKey(*t, env);
        }
        if (probe.isNull()) {
            env.row = 0;
            try {
                probe = tagKey(*t, env);
            } catch (const bkRuntimeError&) {
            }
        }
        if (!probe.isNull()) setKeyType(*t, probe);
    }
    // A tag of the same name is replaced, as the runtime's INDEX ON ... TAG did.
    int idx = -1;
    for (std::size_t i = 0; i < m_tags.size(); ++i)
        if (iequals(m_tags[i]->name, name)) idx = static_cast<int>(i);
    if (idx >= 0)
        m_tags[static_cast<std::size_t>(idx)] = std::move(t);
    else {
        m_tags.push_back(std::move(t));
        idx = static_cast<int>(m_tags.size()) - 1;
    }
    m_order = idx;
    m_orderDescending = false;
}

int Cursor::tagOfField(int field) const
{
    if (field < 0 || field >= static_cast<int>(m_schema.size())) return -1;
    const std::string& name = m_schema[static_cast<std::size_t>(field)].name;
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        const Tag& t = *m_tags[i];
        const auto from = t.keyText.find_first_not_of(" \t");
        const auto to = t.keyText.find_last_not_of(" \t");
        if (t.forCond || from == std::string::npos) continue;
        if (iequals(std::string_view(t.keyText).substr(from, to - from + 1), name)) return static_cast<int>(i);
    }
    return -1;
}

std::vector<RecNo> Cursor::rowsWithKey(int tag, const Value& key) const
{
    std::vector<RecNo> rows;
    if (tag < 0 || tag >= static_cast<int>(m_tags.size()) || key.isNull()) return rows;
    const Tag& t = *ready(m_tags[static_cast<std::size_t>(tag)].get());
    if (!typesFit(t.keyType, key)) return rows;
    for (auto it = t.entries.lower_bound(KeyProbe{key, 0});
         it != t.entries.end() && compareKeys(t.keyOf[std::size_t(*it - 1)], key) == 0; ++it)
        rows.push_back((*it));
    return rows;
}

RecNo Cursor::soleVisibleRowWithKey(int tag, const Value& key) const
{
    if (tag < 0 || tag >= static_cast<int>(m_tags.size()) || key.isNull()) return 0;
    const Tag& t = *ready(m_tags[static_cast<std::size_t>(tag)].get());
    if (!typesFit(t.keyType, key)) return 0;
    RecNo found = 0;
    for (auto it = t.entries.lower_bound(KeyProbe{key, 0});
         it != t.entries.end() && compareKeys(t.keyOf[std::size_t(*it - 1)], key) == 0; ++it) {
        if (!isVisible(*it)) continue;
        if (found) return 0;
        found = *it;
    }
    return found;
}

bool Cursor::deleteTag(std::string_view name)
{
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        if (!iequals(m_tags[i]->name, name)) continue;
        const int ii = static_cast<int>(i);
        if (m_order == ii)
            m_order = -1;
        else if (m_order > ii)
            --m_order;
        m_tags.erase(m_tags.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

void Cursor::deleteTags()
{
    m_tags.clear();
    m_order = -1;
}

void Cursor::setOrder(std::string_view tag, bool descending)
{
    if (tag.find_first_not_of(' ') == std::string_view::npos) {
        m_order = -1;
        m_orderDescending = false;
        return;
    }
    const std::string_view name = rtrimView(tag);
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        if (iequals(m_tags[i]->name, name)) {
            m_order = static_cast<int>(i);
            m_orderDescending = descending;
            return;
        }
    }
    throw bkRuntimeError(err::TagNotFound, "Index tag " + upper(name) + " is not found.");
}

std::string Cursor::order() const
{
    const Tag* t = currentTag();
    return t ? t->name : std::string();
}

bool Cursor::orderDescending() const
{
    const Tag* t = currentTag();
    return t && (t->descending != m_orderDescending);
}

bool Cursor::isTag(std::string_view name) const { return findTag(name) != nullptr; }

int Cursor::tagNumber(std::string_view name) const
{
    for (std::size_t i = 0; i < m_tags.size(); ++i)
        if (iequals(m_tags[i]->name, name)) return static_cast<int>(i);
    return -1;
}

std::vector<TagInfo> Cursor::tags() const
{
    std::vector<TagInfo> r;
    for (const auto& t : m_tags) {
        // A type no row gave yet when the tag was made comes with its keys.
        if (t->keyType == kUnknownKeyType) ready(t.get());
        r.push_back(TagInfo{t->name, t->keyText, t->forText, t->descending, t->keyType});
    }
    return r;
}

TagInfo Cursor::tagInfo(std::string_view name) const
{
    const Tag* t = ready(findTag(name));
    if (!t) throw bkRuntimeError(err::TagNotFound, "Index tag " + upper(name) + " is not found.");
    return TagInfo{t->name, t->keyText, t->forText, t->descending, t->keyType};
}

bool Cursor::seek(const Value& key, std::string_view tagName, int exact)
{
    const Tag* t = tagName.empty() ? currentTag() : ready(findTag(tagName));
    if (!t) {
        if (tagName.empty()) throw bkRuntimeError(err::TagNotFound, "No index order is set for " + upper(m_alias) + ".");
        throw bkRuntimeError(err::TagNotFound, "Index tag " + upper(tagName) + " is not found.");
    }
    if (!typesFit(t->keyType, key)) throw bkRuntimeError(err::DataTypeMismatch, "Data type mismatch.");
    const bool isExact = exact < 0 ? exactSetting() : exact > 0;
    // Visibility is judged under the tag searched, which becomes the order
    // only when it already was; deleted rows and the filter still apply.
    const bool hide = deletedHidden();
    auto visibleHere = [&](RecNo r) {
        if (hide && row(r).deleted) return false;
        return passesFilter(r);
    };
    const bool descending = t == currentTag() ? (t->descending != m_orderDescending) : t->descending;

    RecNo found = 0;
    if (key.isText()) {
        const std::string_view trimmed = rtrimView(key.text());
        if (trimmed.empty() && !isExact) {
            moveTo(Pos::PastLast, 0);
            return false;
        }
        const Value probe{std::string(trimmed)};
        auto it = t->entries.lower_bound(KeyProbe{probe, 0});
        for (; it != t->entries.end(); ++it) {
            const Value& itKey = t->keyOf[std::size_t(*it - 1)];
            const std::string_view k = itKey.isText() ? std::string_view(itKey.text()) : std::string_view();
            // Keys that begin with the trimmed value are contiguous from here.
            if (rtrimView(k).substr(0, trimmed.size()) != trimmed && !(trimmed.empty() && rtrimView(k).empty()))
                break;
            if (!keyMatches(k, key.text(), isExact) || !visibleHere((*it))) continue;
            found = (*it);
            if (!descending) break;
        }
    } else {
        for (auto it = t->entries.lower_bound(KeyProbe{key, 0}); it != t->entries.end(); ++it) {
            if (compareKeys(t->keyOf[std::size_t(*it - 1)], key) != 0) break;
            if (!visibleHere((*it))) continue;
            found = (*it);
            if (!descending) break;
        }
    }
    if (!tagName.empty() && t != currentTag()) {
        // A seek in another tag does not change the order.
    }
    moveTo(found ? Pos::OnRow : Pos::PastLast, found);
    return found != 0;
}

// ---- change buffer ----

void Cursor::setBuffering(Buffering b)
{
    if (b == m_buffering) return;
    if (hasPendingChanges())
        throw bkRuntimeError(err::InvalidOperation,
                             "Cannot change the buffering of " + upper(m_alias) + " while it holds uncommitted changes.");
    m_buffering = b;
}

void Cursor::touchRow(RecNo r)
{
    if (m_buffering == Buffering::None) return;
    Row& rw = row(r);
    if (rw.dirty) return;
    rw.orig = std::make_unique<std::vector<Value>>(rw.v);
    rw.origDeleted = rw.deleted;
    if (!rw.added) ++m_pendingRows;
    rw.dirty = true;
}

RowState Cursor::rowState(RecNo r) const
{
    if (r < 1 || r > reccount()) return RowState::Unchanged;
    const Row& rw = row(r);
    if (rw.added) return rw.deleted ? RowState::AddedDeleted : RowState::Added;
    if (!rw.dirty) return RowState::Unchanged;
    if (rw.deleted && !rw.origDeleted) return RowState::Deleted;
    return RowState::Modified;
}

bool Cursor::isPending(RecNo r) const
{
    if (r < 1 || r > reccount()) return false;
    return row(r).dirty || row(r).added;
}

void Cursor::appendFields(const std::vector<Field>& fields, const std::vector<Value>& values)
{
    checkWritable(*this);
    if (fields.size() != values.size())
        throw bkRuntimeError(err::InvalidArgument, "Every field added to " + upper(m_alias) + " needs its value.");
    if (hasPendingChanges())
        throw bkRuntimeError(err::InvalidOperation, "Fields cannot be added to " + upper(m_alias) +
                                                        " while it has changes that are not committed.");
    Schema schema = m_schema;
    std::vector<Value> cells;
    cells.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        schema.add(fields[i]);
        const Field& f = schema[schema.size() - 1];
        const bool fits = f.type == FieldType::Character && values[i].isText() &&
                          values[i].text().size() <= std::size_t(f.width);
        cells.push_back(fits ? values[i] : Schema::coerce(f, values[i]));
    }
    m_schema = std::move(schema);
    for (std::size_t i = m_emptyRow.size(); i < m_schema.size(); ++i) m_emptyRow.push_back(Value::emptyOf(m_schema[i].type));
    m_blankRowKnown = false;
    for (Row& r : m_rows) {
        r.v.insert(r.v.end(), cells.begin(), cells.end());
        if (r.orig) r.orig->insert(r.orig->end(), cells.begin(), cells.end());
    }
    m_exprCache.clear();
}

void Cursor::setCharacterField(int field, int width)
{
    if (field < 0 || field >= static_cast<int>(m_schema.size()))
        throw bkRuntimeError(err::VariableNotFound, "Field number " + std::to_string(field) + " is out of range.");
    if (hasPendingChanges())
        throw bkRuntimeError(err::InvalidOperation, "Fields of " + upper(m_alias) +
                                                        " cannot change while it has changes that are not committed.");
    std::vector<Field> fields = m_schema.fields();
    const std::size_t at = static_cast<std::size_t>(field);
    const Field to{fields[at].name, FieldType::Character, width};
    fields[at] = to;
    m_schema = Schema(std::move(fields));
    m_emptyRow[at] = Value::emptyOf(FieldType::Character);
    m_blankRowKnown = false;
    const auto convert = [&](Value& v) {
        // As an append stores it: text that fits stays unpadded.
        if (v.isText() && v.text().size() <= std::size_t(width)) return;
        v = v.isText() ? Value(padToWidth(v.text(), width)) : m_emptyRow[at];
    };
    for (Row& r : m_rows) {
        convert(r.v[at]);
        if (r.orig) convert((*r.orig)[at]);
    }
    m_exprCache.clear();
    for (auto& t : m_tags) dropKeys(*t);
}

bool Cursor::hasPendingChanges() const { return m_pendingRows > 0; }

std::vector<RecNo> Cursor::pendingRows() const
{
    std::vector<RecNo> r;
    if (m_pendingRows == 0) return r;
    for (RecNo i = 1; i <= reccount(); ++i)
        if (isPending(i)) r.push_back(i);
    return r;
}

Value Cursor::oldValue(RecNo r, int field) const
{
    if (r < 1 || r > reccount()) return value(r, field);
    const Row& rw = row(r);
    if (rw.added) return Value();
    if (rw.orig) {
        // Padded in the copy: the kept value itself is read once and let go.
        const auto f = static_cast<std::size_t>(field);
        return paddedCopy(m_schema[f], (*rw.orig)[f]);
    }
    return value(r, field);
}

std::vector<Value> Cursor::oldValues(RecNo r) const
{
    const std::size_t n = m_schema.size();
    if (r >= 1 && r <= reccount()) {
        const Row& rw = row(r);
        if (rw.added) return std::vector<Value>(n);
        // Copied as kept: padding every character text of a wide row would
        // make a string of each blank cell.
        if (rw.orig && rw.orig->size() == n) return *rw.orig;
    }
    std::vector<Value> values;
    values.reserve(n);
    for (std::size_t i = 0; i < n; ++i) values.push_back(oldValue(r, int(i)));
    return values;
}

Value Cursor::oldValue(RecNo r, std::string_view field) const
{
    const int f = m_schema.indexOf(field);
    if (f < 0) noField(field);
    return oldValue(r, f);
}

namespace {

// Whether two texts of a character field are the same once both are padded
// to its width, without padding either: a wide row's check of every field
// would otherwise pad, and so grow, each text twice.
bool samePadded(const std::string& a, const std::string& b, std::size_t width)
{
    if (std::max(a.size(), width) != std::max(b.size(), width)) return false;
    const std::size_t common = std::min(a.size(), b.size());
    if (a.compare(0, common, b, 0, common) != 0) return false;
    const std::string& longer = a.size() > b.size() ? a : b;
    static const std::string blanks(256, ' ');
    for (std::size_t at = common; at < longer.size();) {
        const std::size_t n = std::min(longer.size() - at, blanks.size());
        if (std::memcmp(longer.data() + at, blanks.data(), n) != 0) return false;
        at += n;
    }
    return true;
}

} // namespace

bool Cursor::fieldChanged(RecNo r, int field) const
{
    if (r < 1 || r > reccount()) return false;
    const Row& rw = row(r);
    if (rw.added) return true;
    if (!rw.orig) return false;
    const auto f = static_cast<std::size_t>(field);
    const Value& before = (*rw.orig)[f];
    const Value& now = rw.v[f];
    const Field& def = m_schema[f];
    if (def.type == FieldType::Character && before.isText() && now.isText())
        return !samePadded(before.text(), now.text(), std::size_t(std::max(def.width, 0)));
    // Padding touches only the texts of character fields, handled above.
    return !(before == now);
}

bool Cursor::commitRow(RecNo r)
{
    if (!isPending(r)) return true;
    if (commitHandler && rowState(r) != RowState::AddedDeleted) {
        if (!commitHandler(*this, r)) return false;
    }
    Row& rw = row(r);
    if (rw.dirty || rw.added) --m_pendingRows;
    rw.orig.reset();
    rw.dirty = false;
    rw.added = false;
    rw.origDeleted = rw.deleted;
    return true;
}

bool Cursor::commitAll()
{
    for (RecNo r : pendingRows())
        if (!commitRow(r)) return false;
    return true;
}

void Cursor::revertRow(RecNo r)
{
    if (!isPending(r)) return;
    Row& rw = row(r);
    if (rw.added) {
        removeRow(r);
        return;
    }
    if (rw.orig) rw.v = std::move(*rw.orig);
    rw.orig.reset();
    if (rw.deleted != rw.origDeleted) m_deletedRows += rw.origDeleted ? 1 : -1;
    rw.deleted = rw.origDeleted;
    if (rw.dirty) --m_pendingRows;
    rw.dirty = false;
    updateKeys(r);
}

void Cursor::markAdded(RecNo r)
{
    if (r < 1 || r > reccount()) throw bkRuntimeError(err::RecordOutOfRange, "Record is out of range.");
    if (m_buffering == Buffering::None) return;
    Row& rw = row(r);
    if (!rw.dirty && !rw.added) ++m_pendingRows;
    rw.orig.reset();
    rw.added = true;
    rw.dirty = true;
    rw.origDeleted = false;
}

void Cursor::revertAll()
{
    // From the end, so that removing appended rows renumbers none still to revert.
    const auto rows = pendingRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) revertRow(*it);
}

} // namespace bk
