/*
 * Carries out moving, reading, writing, filtering and exporting over one cursor, which is looked
 * up by alias in the working session. usedCursor() and requireCursor() run the aliasUsed hook
 * first, then cursor() answers its cached find or searches again. Moves and writes mark the
 * current record stale through reload(), and oRecord() builds it on demand. checkRecordPointer()
 * compares the position with the one last noted and tells subclasses and signal receivers of a
 * change. Changes to rows also recount those that meet m_cFilter. The export copies chosen fields
 * and rows into a second cursor, wraps it as an object, writes it out and closes it again.
 */
#include "RecordInterface.h"

#include "AppServices.h"
#include "Expr.h"
#include "QObjectAdapter.h"
#include "Spreadsheet.h"
#include "bizobjexport.h"
#include "bkBizObj.h"
#include "bkHTML.h"
#include "bkObjectFactory.h"
#include "bkRuntimeError.h"
#include "jsontext.h"
#include "nameobj.h"
#include "procutils.h"
#include "tobizobj.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QSaveFile>

#include <algorithm>
#include <cctype>

using namespace bk;

namespace {
std::string toStd(const QString& s)
{
    // Names and keys are nearly always plain ASCII, whose UTF-8 is the text itself.
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    std::string out(std::size_t(n), '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = p[i].unicode();
        // One character beyond ASCII drops the partly filled copy and converts the whole text,
        // since from there on bytes and characters no longer match one to one.
        if (ch > 0x7f) return s.toStdString();
        out[std::size_t(i)] = char(ch);
    }
    return out;
}
std::string lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of UTF-8 text can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// QSaveFile writes to a temporary file and puts it in place at commit(), so a failed open, a short
// write or a failed commit leaves a file already at the path as it was.
void writeFile(const QString& path, const std::string& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data.data(), qint64(data.size())) != qint64(data.size()) ||
        !f.commit())
        throw bkRuntimeError(err::FileAccessDenied, "Cannot write the file " + path.toStdString());
}

// Empty entries are passed over because the lists of excluded fields and HTML memos start out
// holding one empty entry; an empty name therefore matches nothing.
bool sameName(const QStringList& list, const QString& name)
{
    for (const QString& s : list)
        if (!s.isEmpty() && s.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}
} // namespace

bkRecordInterface::bkRecordInterface(QObject* parent) : bkSession(parent) {}

bool bkRecordInterface::init(const QVariantList& values)
{
    if (!bkSession::init(values)) return false;
    // Runs here and not in the constructor, because a virtual hook called from the constructor
    // would not reach the subclass.
    ensureExportExcludes();
    return true;
}

bkRecordInterface::~bkRecordInterface() = default;

void bkRecordInterface::setNFilterCount(int n)
{
    m_nFilterCount = n;
    emit nFilterCountChanged(n);
}

// A joined session is held by number, not by pointer, and looked up at each call. Once the number
// names no session, the object falls back to its own.
DataSession& bkRecordInterface::workSession()
{
    if (m_joinedSession)
        if (DataSession* s = DataSession::byId(m_joinedSession)) return *s;
    return dataSession();
}

DataSession* bkRecordInterface::operationSession() { return &workSession(); }

int bkRecordInterface::memberDataSession() const
{
    return const_cast<bkRecordInterface*>(this)->workSession().id();
}

const std::string& bkRecordInterface::aliasKey()
{
    // The alias is compared here, not in setAlias, so a change that a subclass makes directly to
    // m_alias is noticed too. Clearing m_foundIn makes cursor() search again under the new name.
    if (m_aliasKeyOf != m_alias) {
        m_aliasKey = toStd(m_alias);
        m_aliasKeyOf = m_alias;
        m_foundIn = nullptr;
    }
    return m_aliasKey;
}

CursorPtr bkRecordInterface::cursor()
{
    if (m_alias.isEmpty()) return nullptr;
    DataSession& s = workSession();
    // Must come before the cache test below: aliasKey() clears m_foundIn when the alias has
    // changed, and without that the test would accept the cursor of the former alias.
    const std::string& key = aliasKey();
    if (m_foundIn == &s && m_foundGeneration == s.generation()) return m_found.lock();
    CursorPtr c = s.find(key);
    // Held weakly, so the cache does not keep a closed cursor alive. A search that found nothing
    // is remembered as well: lock() then answers null until the session's generation changes.
    m_found = c;
    m_foundIn = &s;
    m_foundGeneration = s.generation();
    return c;
}

CursorPtr bkRecordInterface::usedCursor()
{
    // The hook goes before the lookup because it may open or replace the very cursor that is
    // looked up.
    aliasUsed();
    return cursor();
}

// The reference does not own the cursor. The shared pointer ends with this method, so the
// reference is good only while something else, such as the session's work area, keeps the cursor;
// do not hold it across a close or a replacement.
Cursor& bkRecordInterface::requireCursor()
{
    CursorPtr c = usedCursor();
    if (!c) throw bkRuntimeError(err::AliasNotFound, "Alias '" + toStd(m_alias) + "' is not found");
    return *c;
}

void bkRecordInterface::openCursor(const CursorPtr& c)
{
    if (m_alias.isEmpty()) throw bkRuntimeError(err::InvalidArgument, "A cursor needs an alias");
    // openReplacing is handed no name of its own, so the cursor must carry its alias and session
    // before it is opened.
    c->setAlias(toStd(m_alias));
    c->setSession(&workSession());
    workSession().openReplacing(c);
}

void bkRecordInterface::recount()
{
    // Uses cursor(), not usedCursor(): counting does not by itself start the fill that the
    // aliasUsed hook may do.
    CursorPtr c = cursor();
    setNFilterCount(c ? int(c->countFor(m_cFilter)) : 0);
}

// Expects the number from Cursor::recno(), not from this class's recno(), which is cut to the row
// count. With 5 rows and the pointer past the end, the cursor's own number is above 5 and leads
// back past the end; the cut number 5 would land on the last row.
void bkRecordInterface::restorePointer(int64_t recno)
{
    Cursor& c = requireCursor();
    if (recno > c.reccount() || recno < 1) {
        c.goBottom();
        // Steps over the last row to stand past the end. With no visible row goBottom already ends
        // there, and the step is left out.
        if (!c.eof()) c.skip(1);
    } else {
        c.goTo(recno);
    }
}

Value bkRecordInterface::defaultValue(const Value& v)
{
    if (v.isText() && v.text().rfind("@@", 0) == 0) {
        // The expression starts after the two marks: "@@date()" evaluates "date()". Text without
        // the marks and values of other types come back unchanged.
        Params p;
        p.set("this", QObjectAdapter::wrap(this));
        return evaluate(std::string_view(v.text()).substr(2), &p);
    }
    return v;
}

void bkRecordInterface::recordPointerChanged() { m_lAdd = false; }

// Called after moves to find out whether the row really changed. With 5 rows, going from row 5 to
// past the end gives 5 both times, so only the past-end flag shows the move.
void bkRecordInterface::checkRecordPointer()
{
    CursorPtr c = cursor();
    const int now = c ? int(recno()) : 0;
    // An empty cursor is at its end too but does not count as past the last row; its position is
    // told by the number alone.
    const bool pastEnd = c && c->eof() && c->reccount() > 0;
    if (now != m_nOldRecNo || pastEnd != m_oldPastEnd) {
        // Both values are stored before the hook and the signal run, so a handler that comes back
        // into this method without moving the pointer finds no change and does not start over.
        m_nOldRecNo = now;
        m_oldPastEnd = pastEnd;
        recordPointerChanged();
        // The pk is looked up only for a receiver to be told it: a row read
        // in appends and moves the pointer each time.
        static const QMetaMethod changed = QMetaMethod::fromSignal(&bkRecordInterface::onRecordPointerChange);
        // Leaves out the signal only; recordPointerChanged has already run by now.
        if (!isSignalConnected(changed)) return;
        QVariant pk;
        if (c && !c->eof())
            if (const int field = c->fieldIndex("pk"); field >= 0)
                if (const Value v = c->get(field); v.isNumeric()) pk = qint64(v.toInt());
        emit onRecordPointerChange(pk);
    }
}

// ---------------------------------------------------------------- navigation

void bkRecordInterface::goTop() { goto_(Value("TOP")); }

void bkRecordInterface::goBottom() { goto_(Value("BOTTOM")); }

bool bkRecordInterface::goto_(const Value& target)
{
    return guard("goto", [&] {
        // A missing cursor is not an error here: the method answers false, whereas skip and seek
        // go through requireCursor and throw.
        CursorPtr c = usedCursor();
        const std::string text = target.isText() ? target.text() : target.toString();
        bool moved = false;
        // A target whose text is "0" moves nothing and answers false, though the pointer check
        // below still runs.
        if (c && text != "0") {
            std::string up = text;
            std::transform(up.begin(), up.end(), up.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
            // The text "12" goes through std::stoll to record 12, and a numeric target is used
            // directly. Text that starts with no number makes std::stoll throw.
            if (up == "TOP") c->goTop();
            else if (up == "BOTTOM") c->goBottom();
            else c->goTo(target.isNumeric() ? target.toInt() : std::stoll(text));
            reload();
            moved = true;
        }
        checkRecordPointer();
        return moved;
    });
}

void bkRecordInterface::skip(int64_t count)
{
    guard("skip", [&] {
        Cursor& c = requireCursor();
        // A step forward from past the end, or back from before the first row, is left out, as is
        // a count of 0. The pointer check still runs, so a move made directly on the cursor is
        // noticed.
        if ((count > 0 && !c.eof()) || (count < 0 && !c.bof())) {
            c.skip(count);
            reload();
        }
        checkRecordPointer();
    });
}

bool bkRecordInterface::seek(const Value& value, const QString& tag)
{
    return guard("seek", [&] {
        Cursor& c = requireCursor();
        const bool found = c.seek(value, toStd(tag));
        if (found) reload();
        else m_oRecord.reset();
        checkRecordPointer();
        return found;
    });
}

bool bkRecordInterface::locate(const QString& condition)
{
    return guard("locate", [&] {
        Cursor& c = requireCursor();
        const bool found = c.locate(toStd(condition));
        if (found) reload();
        else m_oRecord.reset();
        return found;
    });
}

bool bkRecordInterface::eof()
{
    CursorPtr c = usedCursor();
    // No cursor counts as the end, so a loop of the form goTop, !eof, skip stops at once instead
    // of running on.
    return !c || c->eof();
}

bool bkRecordInterface::bof()
{
    CursorPtr c = usedCursor();
    return !c || c->bof();
}

int64_t bkRecordInterface::recno()
{
    CursorPtr c = usedCursor();
    if (!c) return 0;
    // Past the last row the cursor's number exceeds the row count and is cut to it: with 5 rows
    // the answer is 5 on the last row and past it. Code that must tell the two apart asks eof() or
    // the cursor itself.
    return std::min<int64_t>(c->recno(), c->reccount());
}

int64_t bkRecordInterface::reccount()
{
    CursorPtr c = usedCursor();
    return c ? c->reccount() : 0;
}

// ---------------------------------------------------------------- values

Value bkRecordInterface::getValue(const QString& field, const Value&)
{
    return guard("getValue", [&]() -> Value {
        Cursor& c = requireCursor();
        const int i = c.fieldIndex(toStd(field));
        // An unknown field answers a null value without an error.
        if (i < 0) return Value();
        Value v = c.get(i);
        // A null in the row is turned into the empty value of the field's type, so a null result
        // means that the field is missing.
        return v.isNull() ? Value::emptyOf(c.schema()[std::size_t(i)].type) : v;
    });
}

bool bkRecordInterface::replace(const QString& field, const Value& value)
{
    return guard("replace", [&] {
        requireCursor().replace(toStd(field), value);
        // The new value can bring the row into cFilter or take it out, so the count is made again.
        recount();
        reload();
        return true;
    });
}

int64_t bkRecordInterface::replaceAll(const QString& field, const Value& value, const QString& scope)
{
    return guard("replaceAll", [&]() -> int64_t {
        Cursor& c = requireCursor();
        // Taken from the cursor itself, so that restorePointer can also bring back a position past
        // the end.
        const int64_t where = c.recno();
        // The scope takes the place of the filter for the run.
        c.setFilter(toStd(scope));
        const int64_t n = c.replaceAll(toStd(field), value);
        // cFilter goes back on before the pointer is restored, so that the move runs under the
        // object's own filter and not under the scope.
        c.setFilter(m_cFilter);
        recount();
        restorePointer(where);
        reload();
        return n;
    });
}

// ---------------------------------------------------------------- rows

RecordPtr bkRecordInterface::getRecord(bool blank, bool trim)
{
    return guard("getRecord", [&]() -> RecordPtr {
        Cursor& c = requireCursor();
        RecordPtr r = c.toRecord(blank);
        // Reading the real row marks oRecord stale; a blank record says nothing about the current
        // row and leaves it alone.
        if (!blank) reload();
        return trim ? trimnameobj(r) : r;
    });
}

RecordPtr bkRecordInterface::oRecord()
{
    if (m_recordStale) {
        CursorPtr c = cursor();
        // Without an open cursor, or past the last row, the record is null, and that null is kept
        // until the next reload().
        RecordPtr r = c && !c->eof() ? getRecord() : nullptr;
        // Storing the record and clearing the flag must follow getRecord(), which calls reload()
        // itself and would drop the record and set the flag again.
        m_oRecord = r;
        m_recordStale = false;
    }
    return m_oRecord;
}

RecordPtr bkRecordInterface::setRecord(const RecordPtr& record)
{
    return guard("setRecord", [&]() -> RecordPtr {
        Cursor& c = requireCursor();
        // A null record writes nothing; the answer is then simply the current row.
        if (record) c.fromRecord(*record);
        recount();
        return getRecord();
    });
}

RecordPtr bkRecordInterface::appendBlank()
{
    return guard("appendBlank", [&]() -> RecordPtr {
        Cursor& c = requireCursor();
        // append() makes the new row the current one, and the defaults are written into that row.
        // The count waits for them because they can decide whether the row meets cFilter.
        c.append();
        setFieldDefaultValues();
        recount();
        checkRecordPointer();
        return getRecord();
    });
}

RecordPtr bkRecordInterface::new_()
{
    return guard("new", [&]() -> RecordPtr {
        appendBlank();
        // Set after appendBlank(), whose pointer check runs recordPointerChanged() and so clears
        // add mode. In the other order the flag would be lost.
        m_lAdd = true;
        return getRecord();
    });
}

RecordPtr bkRecordInterface::insert(const RecordPtr& record)
{
    return guard("insert", [&]() -> RecordPtr {
        // The defaults are in the row before the record's values are written, so the record wins
        // where both name a field.
        appendBlank();
        return setRecord(record);
    });
}

bool bkRecordInterface::delete_()
{
    return guard("delete", [&] {
        CursorPtr c = usedCursor();
        // Having no row to delete, because no cursor is open or the pointer is past the end, is
        // answered with false and not with an error.
        if (!c || c->eof()) return false;
        c->deleteCurrent();
        recount();
        return true;
    });
}

// ---------------------------------------------------------------- counting

int64_t bkRecordInterface::countFor(const QString& condition)
{
    return guard("countFor", [&] { return requireCursor().countFor(toStd(condition)); });
}

double bkRecordInterface::sum(const QString& expression, const QString& scope)
{
    return guard("sum", [&] {
        Cursor& c = requireCursor();
        const int64_t where = c.recno();
        const double total = c.sum(toStd(expression), toStd(scope)).toDouble();
        // The pointer is put back because summing may walk the rows; the caller stays on its row,
        // or past the end.
        restorePointer(where);
        return total;
    });
}

// ---------------------------------------------------------------- filter, order, tags

void bkRecordInterface::setFilter(const QString& condition)
{
    guard("setFilter", [&] {
        // Stored before the cursor is asked for, so a fill started by the aliasUsed hook already
        // sees the new condition.
        m_cFilter = toStd(condition);
        Cursor& c = requireCursor();
        c.setFilter(m_cFilter);
        recount();
        // The former row may be hidden by the new filter, so the pointer starts again at the first
        // visible one.
        c.goTop();
        if (!c.eof()) reload();
        checkRecordPointer();
    });
}

void bkRecordInterface::setOrder(const QString& tag, bool descending)
{
    guard("setOrder", [&] { requireCursor().setOrder(toStd(tag), descending); });
}

void bkRecordInterface::addTag(const QString& tag, const QString& keyExpr, const QString& forExpr)
{
    guard("addTag", [&] { requireCursor().addTag(toStd(tag), toStd(keyExpr), toStd(forExpr)); });
}

void bkRecordInterface::addTags()
{
    // Does nothing without an open cursor: the plain lookup neither fills the cursor nor throws.
    if (CursorPtr c = cursor()) c->setOrder({});
}

// ---------------------------------------------------------------- fields

bool bkRecordInterface::isField(const QString& name)
{
    CursorPtr c = usedCursor();
    return c && c->schema().has(toStd(name));
}

QString bkRecordInterface::getFields(const QString& delimiter)
{
    CursorPtr c = usedCursor();
    return c ? QString::fromStdString(c->schema().fieldList(toStd(delimiter))) : QString();
}

RecordPtr bkRecordInterface::getMeta(const QString& field)
{
    CursorPtr c = usedCursor();
    if (!c) return nullptr;
    const int i = c->fieldIndex(toStd(field));
    if (i < 0) return nullptr;
    const Field& f = c->schema()[std::size_t(i)];
    RecordPtr r = Record::make();
    // The name is given back as the caller spelled it, not as the structure holds it.
    r->set("name", Value(toStd(field)));
    r->set("type", Value(std::string(1, f.typeLetter())));
    r->set("length", Value(int64_t(f.width)));
    return r;
}

// ---------------------------------------------------------------- defaults

namespace {

// Whether the name, lowered as the defaults' names are, is the key: a name
// of plain ASCII is compared as it stands, without making the key text.
bool asciiNameIs(const QString& name, const std::string& key)
{
    // Only for names that passed isAscii(). The cast below keeps the low byte, so a character such
    // as U+0141 would be cut to 0x41, "A", and wrongly match an "a" in the key.
    if (std::size_t(name.size()) != key.size()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char ch = char(std::tolower(static_cast<unsigned char>(name[i].unicode())));
        if (ch != key[std::size_t(i)]) return false;
    }
    return true;
}

bool isAscii(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() > 0x7f) return false;
    return true;
}

} // namespace

// Keeps one entry per name regardless of ASCII case. Setting a name again replaces the value in
// its place, so the defaults are later written in the order in which their names first came.
void bkRecordInterface::setFieldDefault(const QString& field, const Value& value)
{
    // Each query of a child table sets its owner's key this way.
    if (isAscii(field)) {
        for (auto& d : m_defaults)
            if (asciiNameIs(field, d.first)) {
                d.second = value;
                return;
            }
        m_defaults.emplace_back(lower(toStd(field)), value);
        return;
    }
    // Beyond ASCII the stored key is UTF-8, whose length differs from that of the QString, so the
    // name is converted and lowered before it is compared.
    const std::string key = lower(toStd(field));
    for (auto& d : m_defaults)
        if (d.first == key) {
            d.second = value;
            return;
        }
    m_defaults.emplace_back(key, value);
}

// Writes into whatever row is current, so the caller must first stand on the row to be filled, as
// appendBlank() does after its append.
void bkRecordInterface::setFieldDefaultValues()
{
    Cursor& c = requireCursor();
    for (const auto& [name, value] : m_defaults) {
        // An entry with an empty name ends the run; entries behind it are not written.
        if (name.empty()) break;
        // A plain value goes in as it is held; only an "@@" text is worked out.
        if (value.isText() && value.text().rfind("@@", 0) == 0) c.replace(name, defaultValue(value));
        else c.replace(name, value);
    }
}

// ---------------------------------------------------------------- output

std::vector<RecNo> bkRecordInterface::visibleRows()
{
    // Looks up the cursor without filling it. toCSV and toHTML therefore call requireCursor()
    // first, so that an adapter's rows are there before the walk.
    std::vector<RecNo> rows;
    CursorPtr c = cursor();
    if (!c) return rows;
    const int64_t where = c->recno();
    // The walk uses the cursor's own moves, not goTop() and skip() of this class, so no pointer
    // change is signalled and no record is marked stale.
    for (c->goTop(); !c->eof(); c->skip(1)) rows.push_back(c->current());
    restorePointer(where);
    return rows;
}

QString bkRecordInterface::toCSV(bool noHeader)
{
    return guard("toCSV", [&] {
        Cursor& c = requireCursor();
        return QString::fromStdString(bk::exportCSVText(c, visibleRows(), noHeader));
    });
}

QString bkRecordInterface::toHTML(const QString& title, int, bool includeRefreshDate)
{
    return guard("toHTML", [&] {
        Cursor& c = requireCursor();
        // Without a title the alias in capitals is used: "orders" gives "ORDERS".
        const std::string t = title.isEmpty() ? toStd(m_alias.toUpper()) : toStd(title);
        const std::string html = bk::exportHTML(c, visibleRows(), t, includeRefreshDate, DateTime::now());
        // The page is read with the pointer past the last row.
        c.goBottom();
        if (!c.eof()) c.skip(1);
        return QString::fromStdString(html);
    });
}

QString bkRecordInterface::toJSON()
{
    return guard("toJSON", [&] {
        // tojson is handed the alias as text and not the cursor, so the cursor must be open, and
        // filled where an adapter does that, before the call.
        requireCursor();
        const Value v = tojson(Value(toStd(m_alias)));
        return v.isText() ? QString::fromStdString(v.text()) : QString();
    });
}

QString bkRecordInterface::toGoogleSheet(const QString& sheetTitle, bool doNotShowInBrowser)
{
    return guard("toGoogleSheet", [&] {
        const QString title = sheetTitle.isEmpty()
            ? m_alias + QLatin1Char(' ') + QString::fromStdString(formatDateTime(DateTime::now(), true))
            : sheetTitle;
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("googleSheet"));
        auto* sheet = dynamic_cast<bk::Spreadsheet*>(o);
        // The factory answers a plain QObject. One that is not a Spreadsheet, or none, ends in the
        // error; deleting a null pointer does nothing.
        if (!sheet) {
            delete o;
            throw bkRuntimeError(err::InvalidArgument, "The Google Sheets client could not be made");
        }
        sheet->cursorToSheet(*this, title, doNotShowInBrowser);
        // The address is read before the client is deleted, since it comes from the client.
        const QString url = sheet->getSheetURL();
        delete o;
        return url;
    });
}


// ---------------------------------------------------------------- export

void bkRecordInterface::ensureExportExcludes()
{
    if (m_exportExcludesAdded) return;
    // Set before the hook runs: a hook that reads aFieldExportExclude() comes back here and would
    // otherwise call itself without end.
    m_exportExcludesAdded = true;
    addExportExcludeFields();
}

void bkRecordInterface::addExportExcludeField(const QString& field)
{
    const QString name = field.trimmed().toUpper();
    // The list starts as one empty entry. Adding " pk " turns it into PK, and adding "stamp" then
    // gives PK, STAMP.
    if (m_aFieldExportExclude.size() == 1 && m_aFieldExportExclude.first().isEmpty()) m_aFieldExportExclude.first() = name;
    else m_aFieldExportExclude << name;
}

QStringList bkRecordInterface::aFieldExportExclude()
{
    ensureExportExcludes();
    return m_aFieldExportExclude;
}

QStringList bkRecordInterface::exportFieldNames()
{
    QStringList names;
    if (CursorPtr c = cursor())
        for (const Field& f : c->schema().fields()) names << QString::fromStdString(f.name);
    return names;
}

// Keeps the order of exportFieldNames(). With NAME, PK and PRICE in the cursor and PK excluded,
// the answer is "NAME,PRICE".
QString bkRecordInterface::getFieldListForExport()
{
    ensureExportExcludes();
    QStringList out;
    for (const QString& name : exportFieldNames())
        if (!name.trimmed().isEmpty() && !sameName(m_aFieldExportExclude, name.trimmed())) out << name.trimmed();
    return out.join(QLatin1Char(','));
}

QString bkRecordInterface::getExportCursor()
{
    return guard("getExportCursor", [&] {
        Cursor& c = requireCursor();
        // A list set in cExportFields is taken as it stands: a field named there goes out even
        // when it is on the exclusion list.
        const QString list = m_cExportFields.trimmed().isEmpty() ? getFieldListForExport() : m_cExportFields;
        std::vector<int> columns;
        std::vector<Field> fields;
        for (const QString& part : list.split(QLatin1Char(','))) {
            const std::string name = toStd(part.trimmed());
            if (name.empty()) continue;
            const int i = c.fieldIndex(name);
            if (i < 0) throw bkRuntimeError(err::VariableNotFound, "Field '" + name + "' is not found");
            // A field named twice goes out once, at its first place: "name,price,name" gives two
            // columns. The vectors columns and fields grow together, so position n in both means
            // the same output column.
            if (std::find(columns.begin(), columns.end(), i) != columns.end()) continue;
            columns.push_back(i);
            fields.push_back(c.schema()[std::size_t(i)]);
        }
        // Reached when the list holds nothing but blanks and commas, or when the exclusions leave
        // no field.
        if (fields.empty()) throw bkRuntimeError(err::NoFields, "The export has no fields");
        const std::string condition = toStd(m_cExportFilter.trimmed());
        // Typed by the user: the row and the pure functions, nothing else.
        const std::shared_ptr<const Expr> meets =
            condition.empty() ? nullptr : Expr::compileRowCondition(condition, c.schema(), c.alias());

        // The field list is moved away here; from now on only the column numbers are used.
        CursorPtr out = Cursor::create(Schema(std::move(fields)));
        // Rows are read by number, not by moving the pointer. Filter and order therefore play no
        // part, and rows go out in record order.
        for (RecNo r = 1; r <= c.reccount(); ++r) {
            if (c.isDeleted(r) || (meets && !c.evalCondition(*meets, r))) continue;
            std::vector<Value> values;
            values.reserve(columns.size());
            for (int i : columns) values.push_back(c.value(r, i));
            out->append(values);
        }
        out->goTop();
        const QString alias = m_alias + QStringLiteral("_export");
        out->setAlias(toStd(alias));
        out->setSession(&workSession());
        workSession().openReplacing(out);
        workSession().select(toStd(alias));
        return alias;
    });
}

bool bkRecordInterface::export_(const QString& formatIn, const QString& fileName)
{
    return guard("export", [&] {
        // A blank format means "xl5"; otherwise case and outer blanks do not matter, so " CSV " is
        // read as "csv".
        const QString format = formatIn.trimmed().isEmpty() ? QStringLiteral("xl5") : formatIn.trimmed().toLower();
        static const QStringList kFormats{QStringLiteral("xl5"), QStringLiteral("xls"), QStringLiteral("csv"),
                                          QStringLiteral("txt"), QStringLiteral("googlesheet")};
        if (!kFormats.contains(format)) {
            AppServices::current().postMessage(QStringLiteral("Format not supported. Export aborted."));
            return false;
        }
        requireCursor();
        const DateTime now = DateTime::now();
        const bool sheet = format == QLatin1String("googlesheet");
        QString target;
        if (sheet)
            target = fileName.isEmpty() ? m_alias + QStringLiteral(" Export ") +
                                              QString::fromStdString(formatDateTime(now, true))
                                        : fileName;
        else
            target = exportFilePath(fileName, specialfolders(Value("desktop")), defaultExportName(m_alias, now),
                                    exportExtension(format));

        DataSession& session = workSession();
        // Must be read before getExportCursor(), which selects the export cursor.
        const std::string remembered = session.selected();
        const QString exportAlias = getExportCursor();
        // getExportCursor() runs in a guard of its own, so its failure arrives here as an empty
        // alias. The selection is put back by hand because Cleanup does not exist yet.
        if (exportAlias.isEmpty()) {
            session.select(remembered);
            return false;
        }
        bkBizObj* wrapped = nullptr;
        // The export cursor and its wrapper go, and the caller's cursor is
        // selected again, however the writing ends.
        struct Cleanup {
            DataSession& session;
            std::string alias, remembered;
            // A reference to the pointer, because the wrapper is made only after Cleanup; the
            // destructor then sees the value assigned later.
            bkBizObj*& wrapped;
            ~Cleanup()
            {
                // The wrapper goes before the cursor it works on is closed. The former selection
                // is restored only if that alias is still in use, or if nothing was selected
                // before.
                if (wrapped) wrapped->release();
                session.close(alias);
                if (remembered.empty() || session.used(remembered)) session.select(remembered);
            }
        } cleanup{session, toStd(exportAlias), remembered, wrapped};

        wrapped = tobizobj(exportAlias);
        if (!wrapped) throw bkRuntimeError(err::InvalidOperation, "The export cursor could not be wrapped");

        if (sheet) {
            QObject* o = bkObjectFactory::instance().make(QStringLiteral("googleSheet"));
            auto* client = dynamic_cast<bk::Spreadsheet*>(o);
            if (!client) {
                delete o;
                throw bkRuntimeError(err::InvalidArgument, "The Google Sheets client could not be made");
            }
            const bool ok = client->cursorToSheet(*wrapped, target);
            delete o;
            return ok;
        }
        if (format == QLatin1String("csv") && m_lUseCKCSV) {
            // The table is built in this object, while the rows come from the wrapper; the list of
            // HTML memos is thus this object's own.
            csvExportNew(*wrapped);
            for (wrapped->goTop(); !wrapped->eof(); wrapped->skip()) csvExportAddRow(*wrapped);
            const bool ok = csvExportSaveFile(target);
            // The finished table is dropped whether or not it was saved, so oCSV() answers null
            // again.
            m_oCSV.reset();
            return ok;
        }
        Cursor& e = *session.find(toStd(exportAlias));
        std::vector<RecNo> rows;
        // Takes the record numbers without a further test, since getExportCursor() above has
        // already left out deleted rows and those that fail the condition.
        for (RecNo r = 1; r <= e.reccount(); ++r) rows.push_back(r);
        // "xl5" and "xls" both end in exportXLSX. A failure to write the two text formats throws
        // in writeFile and does not reach the true below.
        if (format == QLatin1String("csv")) writeFile(target, exportCSVFile(e, rows));
        else if (format == QLatin1String("txt")) writeFile(target, exportTXTFile(e, rows));
        else exportXLSX(toStd(target), e, rows, toStd(m_alias));
        return true;
    });
}

bool bkRecordInterface::listedHTMLMemo(const std::string& field) const
{
    return sameName(m_aHTMLMemoFields, QString::fromStdString(field));
}

void bkRecordInterface::csvExportNew(bkRecordInterface& source)
{
    m_oCSV = std::make_unique<CsvExportTable>();
    csvExportSetColumnHeaders(source);
}

void bkRecordInterface::csvExportSetColumnHeaders(bkRecordInterface& source)
{
    guard("csvExportSetColumnHeaders", [&] {
        // Lets this method be called without csvExportNew(); a table already in progress is kept.
        if (!m_oCSV) m_oCSV = std::make_unique<CsvExportTable>();
        int column = 0;
        for (const Field& f : source.requireCursor().schema().fields()) {
            // Must skip the same fields as csvExportAddRow(), or headers and cells would drift
            // apart. The column number advances only for fields that go out: with NAME, an
            // unlisted memo NOTES and PRICE, PRICE is column 1; with NOTES listed it is column 2.
            if (f.type == FieldType::Memo && !listedHTMLMemo(f.name)) continue;
            m_oCSV->setColumnName(column++, f.name);
        }
    });
}

void bkRecordInterface::csvExportAddRow(bkRecordInterface& source)
{
    guard("csvExportAddRow", [&] {
        if (!m_oCSV) throw bkRuntimeError(err::InvalidOperation, "No CSV export is in progress");
        const std::vector<Field>& fields = source.requireCursor().schema().fields();
        // Read once before the first cell is set, because writing cells can raise the row count;
        // the cells of one record thus share a row.
        const int row = m_oCSV->numRows();
        // Asks for the current row with its values trimmed. Without a record no row is added.
        const RecordPtr record = source.getRecord(false, true);
        if (!record) return;
        bkHTML html;
        int column = 0;
        for (const Field& f : fields) {
            const bool memo = f.type == FieldType::Memo;
            if (memo && !listedHTMLMemo(f.name)) continue;
            const std::string text = displayText(f, record->get(f.name));
            // A listed memo is flattened from HTML so that its text stays on one line of the file.
            m_oCSV->setCell(row, column++, memo ? html.flattenHTML(text) : text);
        }
    });
}

bool bkRecordInterface::csvExportSaveFile(const QString& fileName)
{
    // With no export in progress the answer is false and no file is written.
    return guard("csvExportSaveFile", [&] { return m_oCSV && m_oCSV->saveFile(toStd(fileName)); });
}
