/*
 * Keeps rows in an in-memory cursor whose columns come from a list of field specs, fills it from
 * XML elements or a table file, and writes its visible rows out in several formats. The spec list
 * is the shared input: it yields the schema, and both XML readers keep a parsed form of it that is
 * rebuilt when the list or the cursor changes. One XML reader appends a finished row directly; the
 * other goes through insert, which appends a blank row and then writes a record into it. Appending
 * creates a missing cursor on demand, while reading, moving and output need one already open.
 */
#include "bkBizObj.h"

#include "textutils.h"

#include "AppServices.h"
#include "Schema.h"
#include "bizobjexport.h"
#include "FreeTable.h"
#include "bkDate.h"
#include "bkRuntimeError.h"
#include "bkwJSONSerializer.h"
#include "nameobj.h"
#include "procutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace bk;

namespace {

// Drops white space of every kind at both ends; text of nothing else becomes empty. The casts to
// unsigned char are needed because std::isspace is undefined for negative values, which bytes
// above 127 can be.
std::string trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace((unsigned char)s[b])) ++b;
    while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// Takes off spaces only, so a trailing tab or line break stays, unlike with trim.
std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The search starts over from the front after each erase, so a match formed by joining the two
// sides goes too: removing "ab" from "aabb" leaves nothing. The text to remove must not be empty,
// or the loop would find it at 0 forever.
std::string removeAll(std::string s, std::string_view what)
{
    for (std::size_t p; (p = s.find(what)) != std::string::npos;) s.erase(p, what.size());
    return s;
}

// Empty pieces are kept and the result has at least one element: "a//b" gives "a", "", "b", and
// empty text gives one empty piece. prepareXmlSearchColumns relies on this when it takes
// segments.front().
std::vector<std::string> split(const std::string& s, char d)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = s.find(d, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

void writeFile(const QString& path, const std::string& data)
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile f(path);
    // A short write counts as a failure, and commit is reached only once all bytes were taken.
    if (!f.open(QIODevice::WriteOnly) || f.write(data.data(), qint64(data.size())) != qint64(data.size()) ||
        !f.commit())
        throw bkRuntimeError(1705, "Cannot write the file " + path.toStdString());
}

// The order the first segments are searched in: by length, then by text,
// so that most of an element's comparisons end without reading its name.
bool shorterOrBefore(std::string_view a, std::string_view b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

// Searches depth first at any level below the node, the node itself not included, and answers the
// first match in document order or a null node. The type test is there because processing
// instructions have names too.
pugi::xml_node firstDescendant(const pugi::xml_node& from, const std::string& tag)
{
    return from.find_node([&](const pugi::xml_node& n) { return n.type() == pugi::node_element && tag == n.name(); });
}

} // namespace

bkBizObj::bkBizObj(QObject* parent) : bkRecordInterface(parent) { m_name = QStringLiteral("bkBizObj"); }

bkBizObj::~bkBizObj() = default;

bool bkBizObj::init(const QVariantList& values)
{
    // The id is stored before the base init runs. Zero, a negative number or text that is no
    // number leaves it as it was.
    if (!values.isEmpty() && values.value(0).toInt() > 0) m_joinedSession = values.value(0).toInt();
    if (!bkRecordInterface::init(values)) return false;
    // Only an id that finds a session brings that session's settings over; otherwise the object
    // keeps those it has.
    if (m_joinedSession)
        if (DataSession* s = DataSession::byId(m_joinedSession)) setsets(s->settings());
    setFieldDefaults();
    return true;
}

// ---------------------------------------------------------------- field specs

bool bkBizObj::setupFieldArray(const QString& specs)
{
    // Blank text leaves the earlier specs in place.
    if (specs.trimmed().isEmpty()) return false;
    QStringList parts = specs.split(QLatin1Char('|'));
    // Only a closing "|" is forgiven here: "A C(10)|B N(5)|" gives two specs. Empty parts further
    // in stay in the list, and every reader of the list skips them.
    if (parts.size() > 1 && parts.last().trimmed().isEmpty()) parts.removeLast();
    for (QString& p : parts) p = p.trimmed();
    m_aCursorFields = parts;
    return true;
}

// Works on the path without its type. "BillAddressBlock/Addr1" gives BillAddressAddr1,
// "CustomerRef/FullName" gives Customer, and "CustomerRef/ListID" gives ListID. Two paths that
// come to the same name share one field, so a change to these rules changes the columns of every
// cursor made from specs.
std::string bkBizObj::fieldNameOfPath(const std::string& pathIn)
{
    std::string path = pathIn;
    const std::string sop = "SalesOrPurchase/";
    // rfind with position 0 can match only at the very start, so this tests for the prefix, and it
    // is taken off once.
    if (path.rfind(sop, 0) == 0) path = path.substr(sop.size());
    std::string name;
    const std::size_t slash = path.find('/');
    if (slash != std::string::npos) {
        const std::string first = path.substr(0, slash);
        // Address parts keep their parent's name, since several addresses in one element have the
        // same child names and would otherwise collide. This test comes before the FullName one,
        // so an address path never loses "Ref".
        if (first.find("Address") != std::string::npos)
            name = removeAll(removeAll(path, "/"), "Block");
        else if (path.substr(slash + 1) == "FullName")
            name = removeAll(first, "Ref");
        else
            name = path.substr(path.rfind('/') + 1);
    } else {
        name = path;
    }
    // An attribute names the field with its element: "Item~id" is Itemid.
    return removeAll(name, "~");
}

// "Line/Item~id C(20)*" comes apart into path "Line/Item", attribute "id", type "C(20)", name
// "Itemid" and readOnly set.
bkBizObj::FieldSpec bkBizObj::parseFieldSpec(const std::string& specIn)
{
    FieldSpec s;
    const std::string spec = trim(specIn);
    const std::size_t blank = spec.find(' ');
    // Without a blank the position is npos, so the whole spec is the path and the type stays
    // empty.
    s.path = spec.substr(0, blank);
    s.type = blank == std::string::npos ? std::string() : trim(spec.substr(blank + 1));
    if (!s.type.empty() && s.type.back() == '*') {
        s.readOnly = true;
        // Trimmed again because a blank may stand before the star, as in "C(20) *".
        s.type = trim(s.type.substr(0, s.type.size() - 1));
    }
    // The name is made while the attribute is still part of the path, as it belongs to the name;
    // the path is cut only afterwards.
    s.name = fieldNameOfPath(s.path);
    const std::size_t tilde = s.path.find('~');
    if (tilde != std::string::npos) {
        s.attribute = s.path.substr(tilde + 1);
        s.path = s.path.substr(0, tilde);
    }
    return s;
}

// Makes a list such as "Customer C(30),Amount N(12,2)", which createCursor hands to Schema::parse.
// The star for read-only is already gone from the type by then. An empty delimiter means a comma
// too.
QString bkBizObj::getFields(const QString& delimiter)
{
    QStringList defs;
    for (const QString& spec : m_aCursorFields) {
        if (spec.trimmed().isEmpty()) continue;
        const FieldSpec s = parseFieldSpec(spec.toStdString());
        defs << QString::fromStdString(s.name + " " + s.type);
    }
    return defs.join(delimiter.isEmpty() ? QStringLiteral(",") : delimiter);
}

// ---------------------------------------------------------------- the cursor

void bkBizObj::createCursor(const QString& fieldList)
{
    guard("createCursor", [&] {
        // With lNoCursor set this does nothing and reports nothing, so a caller can't take a
        // return from here as proof of a cursor.
        if (m_lNoCursor) return;
        const QString list = fieldList.isEmpty() ? getFields() : fieldList;
        Schema parsed = Schema::parse(list.toStdString());
        if (parsed.empty()) throw bkRuntimeError(err::NoFields, "The field list is empty");
        // The business object's fields never hold null.
        std::vector<Field> fields = parsed.fields();
        for (Field& f : fields) f.nullable = false;
        // A new cursor may stand where the last one stood: its columns are
        // found again.
        m_xmlColumnsCursor = nullptr;
        m_xmlSearchCursor.reset();
        // This is the base's overload, which takes a finished cursor. The one without arguments
        // would call back here when there is no table file.
        openCursor(Cursor::create(Schema(std::move(fields))));
        addTags();
        // The record object described a row of the cursor before, so it goes before the rows are
        // counted and the pointer is checked.
        m_oRecord.reset();
        recount();
        checkRecordPointer();
    });
}

// May still leave no cursor when lNoCursor is set, which is why callers go on to requireCursor.
void bkBizObj::ensureCursor()
{
    if (!cursor()) createCursor();
}

bool bkBizObj::openCursor()
{
    return guard("openCursor", [&] {
        if (m_lNoCursor) return false;
        if (m_alias.isEmpty()) throw bkRuntimeError(err::InvalidArgument, "A cursor needs an alias");
        const QString folder = m_cDataPath.isEmpty() ? QDir::currentPath() : m_cDataPath;
        const QString path = QDir(folder).filePath(m_alias + QStringLiteral(".dbf"));
        if (!QFileInfo::exists(path)) {
            // createCursor adds the tags and empties the record itself, so only the other branch
            // does so below.
            createCursor();
        } else {
            const CursorPtr read = FreeTable::open(path.toStdString())->read(true);
            // The business object's fields never hold null.
            std::vector<Field> fields = read->schema().fields();
            for (Field& f : fields) f.nullable = false;
            CursorPtr c = Cursor::create(Schema(fields));
            for (RecNo r = 1; r <= read->reccount(); ++r) {
                std::vector<Value> values;
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    const Value& v = read->value(r, int(i));
                    // A null in the file becomes the empty value of its type, because the copied
                    // schema no longer admits nulls.
                    values.push_back(v.isNull() ? Value::emptyOf(fields[i].type) : v);
                }
                const RecNo added = c->append(values);
                // Deleted rows are copied and marked instead of skipped, so the copy has the same
                // number of rows in the same sequence as what was read.
                if (read->isDeleted(r)) c->deleteRow(added);
            }
            openCursor(c);
            addTags();
            m_oRecord.reset();
        }
        Cursor& c = requireCursor();
        // The order is set before goTop, so that the top is the first row of that order.
        if (!m_cDefaultOrder.isEmpty()) c.setOrder(m_cDefaultOrder.toStdString());
        recount();
        c.goTop();
        // Without a visible row the pointer is at the end and there is no row to reload.
        if (!c.eof()) reload();
        checkRecordPointer();
        return true;
    });
}

int bkBizObj::query()
{
    addTags();
    return 0;
}

int bkBizObj::queryByPK(int64_t key)
{
    // Runs first, as a subclass's query may replace the rows the key is looked for in.
    if (query() < 0) return -1;
    return guardOr("queryByPK", -1, [&]() -> int {
        CursorPtr c = cursor();
        // Without a cursor or a pk field no row can match, so the answer is 0 and not the -1 of a
        // failure.
        if (!c || c->fieldIndex("pk") < 0) return 0;
        const QString condition = QStringLiteral("pk = ") + QString::number(key);
        // Counts every match, so a key held by two rows answers 2 while the pointer goes to the
        // first of them.
        const int n = int(c->countFor(condition.toStdString()));
        locate(condition);
        checkRecordPointer();
        return n;
    });
}

// ---------------------------------------------------------------- record interface

Value bkBizObj::getValue(const QString& field, const Value& trimIt)
{
    return guard("getValue", [&]() -> Value {
        Cursor& c = requireCursor();
        Value v = c.get(field.toStdString()); // error 12 for a name that is no field
        // Only text is shortened; a value of another kind comes back unchanged even with trimming
        // asked for.
        if (trimIt.toBool() && v.isText()) return Value(trimRight(v.text()));
        return v;
    });
}

// Writes the record into the current row and then reloads it. Answers null in every case, so the
// result says nothing about success.
RecordPtr bkBizObj::setRecord(const RecordPtr& record)
{
    return guard("setRecord", [&]() -> RecordPtr {
        if (!record) return nullptr;
        // Done before the hook, so beforeSetRecord sees the record without its blank members. The
        // members are removed from the caller's own record object, not from a copy.
        if (m_lStripBlankFieldsOnSetRecord) stripBlanks(record);
        beforeSetRecord(record);
        requireCursor().fromRecord(*record);
        recount();
        getRecord();
        return nullptr;
    });
}

RecordPtr bkBizObj::appendBlank()
{
    return guard("appendBlank", [&]() -> RecordPtr {
        ensureCursor();
        return bkRecordInterface::appendBlank();
    });
}

// The record goes into the row appendBlank has just made, so what setRecord does, its hook
// included, applies to inserts as well. A null record leaves the blank row standing.
RecordPtr bkBizObj::insert(const RecordPtr& record)
{
    return guard("insert", [&]() -> RecordPtr {
        appendBlank();
        setRecord(record);
        return nullptr;
    });
}

// Takes a row number, or text: "top" and "bottom" in any case, or digits with blanks around them.
// Text such as "-3" or empty text answers false and the pointer doesn't move, because a sign is no
// digit.
bool bkBizObj::goto_(const Value& target)
{
    return guard("goto", [&] {
        Cursor& c = requireCursor();
        if (target.isText()) {
            std::string t = trim(target.text());
            for (char& ch : t) ch = char(std::tolower((unsigned char)ch));
            if (t == "top") c.goTop();
            else if (t == "bottom") c.goBottom();
            else if (!t.empty() && std::all_of(t.begin(), t.end(), [](char ch) { return std::isdigit((unsigned char)ch); }))
                restorePointer(std::stoll(t));
            else return false;
        } else if (target.isNumeric()) {
            restorePointer(target.toInt());
        } else {
            return false;
        }
        // At the end of the cursor there is no row to load the record from.
        if (!c.eof()) reload();
        checkRecordPointer();
        return true;
    });
}

// 0 stands for no open cursor here, where reccount answers -1.
int64_t bkBizObj::recno()
{
    CursorPtr c = cursor();
    return c ? c->recno() : 0;
}

int64_t bkBizObj::reccount()
{
    CursorPtr c = cursor();
    return c ? c->reccount() : -1;
}

bool bkBizObj::isField(const QString& name) { return bkRecordInterface::isField(name); }

// ---------------------------------------------------------------- XML

Value bkBizObj::castXML(std::string_view text, char type)
{
    // A view: an answer's text is read where it was parsed, copied only
    // into the value it becomes.
    switch (std::toupper((unsigned char)type)) {
    case 'C':
    case 'M':
        return Value(getXMLBuilder().unEscape(text));
    case 'D':
        return Value(parseDate(trim(text)));
    case 'T':
        // The subclass's own date-time form is tried first, on the untrimmed text; the general
        // parser gets what it doesn't recognise.
        if (auto t = ctot(std::string(text))) return Value(*t);
        return Value(parseDateTime(trim(text)));
    case 'L': {
        std::string up = trim(text);
        for (char& ch : up) ch = char(std::toupper((unsigned char)ch));
        // Only the start is compared: " True " is true, while "1" and "yes" are false.
        return Value(up.rfind("TRUE", 0) == 0);
    }
    case 'N':
    case 'I':
    case 'Y':
        // A percent sign anywhere makes it a share of one: "12.5%" is stored as 0.125.
        if (text.find('%') != std::string_view::npos) return Value(bk::val(removeAll(std::string(text), "%")) / 100.0);
        return Value(bk::val(text));
    default:
        // An unknown type letter gives null, which both XML readers take as no value, so the field
        // keeps what the new row began with.
        return Value();
    }
}

std::optional<std::string> bkBizObj::castToXML(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Text: return trim(value.text());
    case Value::Kind::Date: return formatDate(value.date(), true);
    case Value::Kind::DateTime:
        // The counterpart of ctot: a subclass's own text form wins over the general one.
        if (auto t = ttoc(value.dateTime())) return t;
        return formatDateTime(value.dateTime(), true);
    case Value::Kind::Logical: return std::string(value.logical() ? "true" : "false");
    case Value::Kind::Integer: return std::to_string(value.integer());
    case Value::Kind::Number: return numberToText(value.number());
    case Value::Kind::Currency: return value.currency().toString();
    default: return std::nullopt;
    }
}

void bkBizObj::fillFromXML(const pugi::xml_node& element)
{
    guard("fillFromXML", [&] {
        appendFromXML(element);
        recount();
        getRecord();
    });
}

void bkBizObj::prepareXmlColumns(const Cursor& c)
{
    // A copy of the list shares its data until either side changes, so the
    // same data means the same specs.
    if (m_xmlColumnsCursor == &c && m_xmlColumnsFrom.constData() == m_aCursorFields.constData() &&
        m_xmlColumnsFrom.size() == m_aCursorFields.size() && m_xmlEmptyRow.size() == c.schema().size())
        return;
    // Field positions and type letters are looked up here once, so that appending a row needs no
    // search by name.
    m_xmlColumns.clear();
    for (const QString& specText : m_aCursorFields) {
        if (specText.trimmed().isEmpty()) continue;
        const FieldSpec s = parseFieldSpec(specText.toStdString());
        const int fi = c.fieldIndex(s.name);
        if (fi < 0) throw bkRuntimeError(err::VariableNotFound, "Field '" + s.name + "' is not found");
        m_xmlColumns.push_back({s.path, s.attribute, fi, c.schema()[std::size_t(fi)].typeLetter()});
    }
    // The starting row has an empty value for each field of the schema, fields without a spec
    // included, as append takes the row by position.
    m_xmlEmptyRow.clear();
    for (std::size_t i = 0; i < c.schema().size(); ++i) m_xmlEmptyRow.push_back(Value::emptyOf(c.schema()[i].type));
    // Holding this copy keeps the old list's data alive, so its address can't be given to another
    // list. The comparison by address above depends on that.
    m_xmlColumnsFrom = m_aCursorFields;
    m_xmlColumnsCursor = &c;
}

void bkBizObj::appendFromXML(const pugi::xml_node& element)
{
    guard("appendFromXML", [&] {
        ensureCursor();
        Cursor& c = requireCursor();
        prepareXmlColumns(c);
        // The row is built whole and appended once, so its keys are made once.
        std::vector<Value> row = m_xmlEmptyRow;
        for (const XmlColumn& col : m_xmlColumns) {
            // Each segment must be a direct child of the one before, unlike in fillFromXMLC, where
            // it may lie at any depth.
            const pugi::xml_node found = element.first_element_by_path(col.path.c_str(), '/');
            // A missing element or attribute is no fault: the field keeps its empty value.
            if (!found) continue;
            std::string text;
            if (!col.attribute.empty()) {
                const pugi::xml_attribute a = found.attribute(col.attribute.c_str());
                if (!a) continue;
                text = a.value();
            } else {
                text = found.text().get();
            }
            Value v = castXML(text, col.type);
            if (!v.isNull()) row[std::size_t(col.field)] = std::move(v);
        }
        c.append(std::move(row));
    });
}

void bkBizObj::prepareXmlSearchColumns(const Cursor& c)
{
    const auto fits = [&] {
        // The weak pointer tells a cursor that is gone from a new one at the same address, which a
        // plain pointer can't.
        if (m_xmlSearchCursor.expired() || m_xmlSearchCursor.lock().get() != &c) return false;
        if (m_xmlSearchFrom.constData() != m_aCursorFields.constData() || m_xmlSearchFrom.size() != m_aCursorFields.size())
            return false;
        if (m_xmlSearchSchemaSize != c.schema().size()) return false;
        // The size alone would miss a field that was renamed or given another type, so each
        // column's field is compared as well.
        for (const XmlSearchColumn& col : m_xmlSearchColumns) {
            const Field& f = c.schema()[std::size_t(col.field)];
            if (f.name != col.fieldName || f.typeLetter() != col.type) return false;
        }
        return true;
    };
    if (fits()) return;
    m_xmlSearchColumns.clear();
    m_xmlSearchFirst.clear();
    // Emptied before the rebuild and set again as its last step. If a spec names no field and the
    // rebuild throws halfway, the unfinished columns are then not taken as fitting on the next
    // call.
    m_xmlSearchCursor.reset();
    for (const QString& specText : m_aCursorFields) {
        if (specText.trimmed().isEmpty()) continue;
        const std::string spec = trim(specText.toStdString());
        const std::string path = spec.substr(0, spec.find(' '));
        XmlSearchColumn col;
        col.name = fieldNameOfPath(path);
        col.field = c.fieldIndex(col.name);
        if (col.field < 0) throw bkRuntimeError(err::VariableNotFound, "Field '" + col.name + "' is not found");
        const Field& f = c.schema()[std::size_t(col.field)];
        col.fieldName = f.name;
        col.type = f.typeLetter();
        col.segments = split(path, '/');
        m_xmlSearchColumns.push_back(std::move(col));
    }
    // The first segments, each searched once per node.
    for (XmlSearchColumn& col : m_xmlSearchColumns) {
        // Columns with the same first segment share one entry: the paths "A/B", "C" and "A/D" give
        // the entries "A" and "C", and the columns point to 0, 1 and 0.
        auto at = std::find(m_xmlSearchFirst.begin(), m_xmlSearchFirst.end(), col.segments.front());
        if (at == m_xmlSearchFirst.end()) at = m_xmlSearchFirst.insert(m_xmlSearchFirst.end(), col.segments.front());
        col.first = int(at - m_xmlSearchFirst.begin());
    }
    // Only the positions are sorted, as the columns hold indexes into m_xmlSearchFirst. For
    // "ListID", "Name", "Memo" the order is 2, 1, 0: the two of length four come first, by text,
    // then the longer one.
    m_xmlSearchOrder.resize(m_xmlSearchFirst.size());
    for (std::size_t i = 0; i < m_xmlSearchOrder.size(); ++i) m_xmlSearchOrder[i] = int(i);
    std::sort(m_xmlSearchOrder.begin(), m_xmlSearchOrder.end(), [&](int a, int b) {
        return shorterOrBefore(m_xmlSearchFirst[std::size_t(a)], m_xmlSearchFirst[std::size_t(b)]);
    });
    m_xmlSearchFrom = m_aCursorFields;
    m_xmlSearchSchemaSize = c.schema().size();
    // Taken from cursor() because a weak pointer needs the shared owner; the cursor passed in must
    // therefore be the object's current one.
    m_xmlSearchCursor = cursor();
}

void bkBizObj::fillFromXMLC(const pugi::xml_node& node)
{
    guard("fillFromXMLC", [&] {
        ensureCursor();
        Cursor& c = requireCursor();
        prepareXmlSearchColumns(c);
        // Each first segment's first element below the node in document
        // order, found in one walk of the node's elements.
        std::vector<pugi::xml_node> firsts(m_xmlSearchFirst.size());
        // Counts the names not yet met, so that the walk stops as soon as each has its element.
        std::size_t missing = firsts.size();
        for (pugi::xml_node n = node.first_child(); n && missing;) {
            if (n.type() == pugi::node_element) {
                const std::string_view name = n.name();
                // The comparison must be the one the order was sorted by, or the binary search
                // would miss names.
                const auto at = std::lower_bound(
                    m_xmlSearchOrder.begin(), m_xmlSearchOrder.end(), name,
                    [&](int i, std::string_view v) { return shorterOrBefore(m_xmlSearchFirst[std::size_t(i)], v); });
                if (at != m_xmlSearchOrder.end() && m_xmlSearchFirst[std::size_t(*at)] == name &&
                    !firsts[std::size_t(*at)]) {
                    // Reached only while the slot is empty, so a later element of the same name
                    // never replaces the first.
                    firsts[std::size_t(*at)] = n;
                    --missing;
                }
            }
            // Goes down first, then to the next sibling, and climbs when there is none, which
            // gives document order without recursion.
            if (pugi::xml_node child = n.first_child()) {
                n = child;
                continue;
            }
            while (n != node && !n.next_sibling()) n = n.parent();
            // Back at the starting node, everything below it has been seen; going on would walk
            // into its siblings.
            if (n == node) break;
            n = n.next_sibling();
        }
        // The column's value as the node gives it; null where it gives none.
        const auto valueOf = [&](const XmlSearchColumn& col) {
            pugi::xml_node at = firsts[std::size_t(col.first)];
            // Each further segment is looked for below the first match of the one before. If that
            // match lacks it, the value is null; a later element with the same name isn't tried.
            for (std::size_t i = 1; at && i < col.segments.size(); ++i) at = firstDescendant(at, col.segments[i]);
            return at ? castXML(at.text().get(), col.type) : Value();
        };
        if (appendsReadRows(c)) {
            // Each value as setRecord writes it into the blank row. A value
            // its field refuses sends the node the record's way, which
            // reports the fault where and when it always has.
            const Schema& schema = c.schema();
            std::vector<Value> row;
            row.reserve(schema.size());
            // Row 0 supplies the blank row's values, which stand wherever the node gives none.
            for (std::size_t i = 0; i < schema.size(); ++i) row.push_back(c.value(0, int(i)));
            bool settled = true;
            for (const XmlSearchColumn& col : m_xmlSearchColumns) {
                Value v = valueOf(col);
                if (v.isNull()) continue;
                const Field& f = schema[std::size_t(col.field)];
                // A fitting text is held as it came, as setValue holds it.
                if (f.type != FieldType::Character || !v.isText() || v.text().size() > std::size_t(std::max(f.width, 0))) {
                    try {
                        v = Schema::coerce(f, std::move(v));
                    } catch (const bkRuntimeError&) {
                        // Nothing has been appended at this point, so the record route below can
                        // start over from the node with no row to take back.
                        settled = false;
                        break;
                    }
                }
                row[std::size_t(col.field)] = std::move(v);
            }
            if (settled) {
                // Takes the place of insert altogether, so appendBlank, setRecord and
                // beforeSetRecord don't run for this row.
                appendReadRow(c, std::move(row));
                return;
            }
        }
        RecordPtr r = Record::make();
        r->reserve(m_xmlSearchColumns.size());
        for (const XmlSearchColumn& col : m_xmlSearchColumns) {
            Value v = valueOf(col);
            // A value the node doesn't give is left out of the record instead of being set to
            // null, so the new row's default for that field stays.
            if (!v.isNull()) r->set(col.name, std::move(v));
        }
        insert(r);
    });
}

// Made at the first call and owned by the object, so the reference holds as long as the object
// does.
bkXMLBuilder& bkBizObj::getXMLBuilder()
{
    if (!m_oXMLBuilder) m_oXMLBuilder = std::make_unique<bkXMLBuilder>();
    return *m_oXMLBuilder;
}

// ---------------------------------------------------------------- rows

CollectionPtr bkBizObj::getRecordCollection(bool trimIt)
{
    return guard("getRecordCollection", [&]() -> CollectionPtr {
        CollectionPtr out = Collection::make();
        Cursor& c = requireCursor();
        // With no row under the filter the collection is empty and the pointer isn't moved at all.
        if (m_nFilterCount == 0) return out;
        const int64_t where = c.recno();
        for (c.goTop(); !c.eof(); c.skip(1)) out->add(Value(std::shared_ptr<Object>(getRecord(false, trimIt))));
        // The walk leaves the pointer at the end, so the row is restored and its record loaded
        // again.
        restorePointer(where);
        if (!c.eof()) getRecord();
        return out;
    });
}

void bkBizObj::stripBlanks(const RecordPtr& record)
{
    if (!record) return;
    // The names are gathered first and removed afterwards, because removing during the walk would
    // shift the positions still to be visited.
    std::vector<std::string> blank;
    for (std::size_t i = 0; i < record->size(); ++i) {
        const Value& v = record->valueAt(i);
        if (v.isText() && trim(v.text()).empty()) blank.push_back(record->nameAt(i));
    }
    for (const auto& n : blank) record->remove(n);
}

// ---------------------------------------------------------------- output

bool bkBizObj::export_(const QString& formatIn, const QString& fileName)
{
    return guard("export", [&] {
        const QString format = exportFormat(formatIn);
        const QString ext = exportExtension(format);
        // An empty extension marks a format that isn't supported. It is checked before the cursor
        // is asked for, so this answer doesn't depend on one being open.
        if (ext.isEmpty()) {
            AppServices::current().postMessage(QStringLiteral("Format not supported. Export aborted."));
            return false;
        }
        Cursor& c = requireCursor();
        const QString path = exportFilePath(fileName, specialfolders(Value("desktop")), m_alias, ext);
        const std::vector<RecNo> rows = visibleRows();
        if (format == QLatin1String("json")) {
            const int64_t where = c.recno();
            const std::string json = bkwJSONSerializer().serializeCursor(m_alias.toStdString());
            // The serializer is given only the alias and goes through the cursor itself, so the
            // pointer is put back, and before the file is written, as writing may throw. The other
            // formats work from the list of rows.
            restorePointer(where);
            writeFile(path, json);
        } else if (format == QLatin1String("csv")) {
            writeFile(path, exportCSVFile(c, rows));
        } else if (format == QLatin1String("txt")) {
            writeFile(path, exportTXTFile(c, rows));
        } else if (format == QLatin1String("dbf")) {
            // An earlier export at the same path is removed before the table is written.
            QFile::remove(path);
            exportDBF(path.toStdString(), c, rows);
        } else {
            // Every supported format not named above ends here, "xl5" and "xls" alike.
            exportXLSX(path.toStdString(), c, rows, m_alias.toStdString());
        }
        return true;
    });
}


QString bkBizObj::backup()
{
    return guard("backup", [&] {
        Cursor& c = requireCursor();
        const QString name = m_alias + QString::fromStdString(bk::dates::ttos(DateTime::now())) + QStringLiteral(".dbf");
        // Goes to the current folder even when cDataPath is set, though openCursor reads from
        // cDataPath.
        const QString path = QDir::current().filePath(name);
        exportDBF(path.toStdString(), c, visibleRows());
        return path;
    });
}

QString bkBizObj::getCursorToXML()
{
    return guard("getCursorToXML", [&] {
        // Needs an open cursor; none is created here, unlike in the XML readers.
        Cursor& c = requireCursor();
        return QString::fromStdString(exportCursorXML(c, visibleRows(), m_alias.toStdString()));
    });
}
