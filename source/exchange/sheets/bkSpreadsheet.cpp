/*
 * Keeps a sheet as a cursor of memo fields named A, B, C and so on, found by its alias in the data
 * session, with the sheet's rows as records. Values become text on the way in and are recast to
 * typed values on request. Writes beyond the present shape grow it first, and the row count,
 * column count and range text have to change together with the cursor. Another record source is
 * poured in under a header row and then saved, or the rows below the header go out to a business
 * object. Opening, saving and freezing are left to subclasses.
 */
#include "bkSpreadsheet.h"

#include "Names.h"
#include "RecordInterface.h"
#include "bkBizObj.h"
#include "bkObjectFactory.h"
#include "bkwJSONSerializer.h"
#include "textutils.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <string>
#include <vector>

using bk::Value;

namespace {

// Takes off trailing blanks only; tabs and leading blanks stay, so "  ab  " becomes "  ab".
QString rtrimmed(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    s.truncate(n);
    return s;
}

std::string toStd(const QString& s) { return s.toStdString(); }

// The decimals a field entry such as "price N(10,2)" stores; -1 for a
// field whose values carry their own form.
int decimalsOf(const QString& entry)
{
    // The decimals are the second number in the brackets: " price N(10,2)" gives 2. An entry
    // without a comma, such as N(10), doesn't match and falls through to -1.
    static const QRegularExpression numeric(QStringLiteral(R"(\s[NF]\(\d+,(\d+)\))"), QRegularExpression::CaseInsensitiveOption);
    if (const auto m = numeric.match(entry); m.hasMatch()) return m.captured(1).toInt();
    static const QRegularExpression currency(QStringLiteral(R"(\sY\b)"), QRegularExpression::CaseInsensitiveOption);
    if (currency.match(entry).hasMatch()) return 4;
    return -1;
}

// Field names the business object takes: letters, digits and "_", not
// beginning with a digit; an empty header is named after its column number,
// and a name met before gets "_2", "_3" ... (names compare in any case).
QStringList fieldNamesOf(const QStringList& headers)
{
    // For example, the headers "Unit Price", "2024", "" and "unit price" become Unit_Price, _2024,
    // COL3 and unit_price_2. The result has one name per header in the same order, so callers may
    // index it by column number less one.
    QStringList names;
    QSet<QString> taken;
    for (int i = 0; i < headers.size(); ++i) {
        QString name;
        for (const QChar c : headers[i].trimmed())
            name += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('_') ? c : QLatin1Char('_');
        if (name.isEmpty()) name = QStringLiteral("COL") + QString::number(i + 1);
        if (name.at(0).isDigit()) name.prepend(QLatin1Char('_'));
        QString unique = name;
        // The suffixed name is tested as well, and then taken, so a later header spelled like it
        // is moved on in turn: A, A, A_2 gives A, A_2, A_2_2.
        for (int n = 2; taken.contains(unique.toUpper()); ++n) unique = name + QLatin1Char('_') + QString::number(n);
        taken.insert(unique.toUpper());
        names << unique;
    }
    return names;
}

bool isAscii(std::string_view text)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // as ASCII.
    return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

// The widest fixed-width text field: longer columns become memo fields.
constexpr int kMaxFixedWidth = 254;

} // namespace

bkSpreadsheet::bkSpreadsheet(QObject* parent) : bkSession(parent) { m_name = QStringLiteral("bkSpreadsheet"); }

bkSpreadsheet::~bkSpreadsheet() = default;

// Looked up by alias on each call instead of being kept in a member, because setColumns and
// createCursor put another cursor under the same alias. A pointer taken before either of them
// refers to the replaced cursor.
bk::CursorPtr bkSpreadsheet::sheetCursor() const { return dataSession().find(toStd(m_alias)); }

bk::CursorPtr bkSpreadsheet::ensureCursor()
{
    if (bk::CursorPtr c = sheetCursor()) return c;
    // With no data to measure, the new cursor has one column and no rows, and the counts are reset
    // to match.
    createCursor(Value());
    return sheetCursor();
}

// ---------------------------------------------------------------- names

QString bkSpreadsheet::getColumnName(const Value& column)
{
    // Text is taken to be a column name already and is returned as it is; only numbers are
    // converted.
    if (column.isText()) return QString::fromStdString(column.text());
    const int n = int(column.toInt());
    if (n < 1) return {};
    // Columns run in blocks of 26, counted from 0: 26 is in block 0 and gives Z, 27 in block 1
    // gives AA, and 209 in block 8 gives HA.
    const int block = (n - 1) / 26;
    QString name;
    if (block > 0) name += QChar('A' + block - 1);
    name += QChar('A' + n - 26 * block - 1);
    return name;
}

// The reverse of getColumnName for names of one or two letters: "HA" gives 8 * 26 + 1 = 209. An
// empty name gives 0, which callers treat as no column.
int bkSpreadsheet::getColumnNumber(const QString& columnReference)
{
    const QString name = columnReference.trimmed().toUpper();
    const auto place = [](QChar c) { return c.isLetter() ? c.unicode() - 'A' + 1 : 0; };
    if (name.isEmpty()) return 0;
    if (name.size() >= 2) return place(name.at(0)) * 26 + place(name.at(1));
    return place(name.at(0));
}

// Looks at the first two characters only, since names have at most two letters: "B12" gives "B"
// and "AB12" gives "AB".
QString bkSpreadsheet::getColumnReference(const QString& cellReference)
{
    QString name;
    for (const QChar c : cellReference.trimmed().left(2))
        if (!c.isDigit()) name += c;
    return name;
}

// Collects the digits wherever they stand, so "AB12" gives 12. A reference without digits, such as
// "A", gives 0, which the cell methods refuse as a row.
int bkSpreadsheet::getRowReference(const QString& cellReference)
{
    QString digits;
    for (const QChar c : cellReference)
        if (c.isDigit()) digits += c;
    return digits.toInt();
}

// ---------------------------------------------------------------- cells

QString bkSpreadsheet::textForm(const Value& value, int decimals)
{
    // Dates, numbers and logicals need a fixed spelling here because the cursor holds nothing but
    // text. Null becomes empty text, and decimals count only for the Number kind, where a negative
    // value leaves the value's own form.
    switch (value.kind()) {
    case Value::Kind::Null: return {};
    case Value::Kind::Text: return QString::fromStdString(value.text());
    case Value::Kind::Logical: return value.logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case Value::Kind::Integer: return QString::number(value.integer());
    case Value::Kind::Number:
        return QString::fromStdString(decimals >= 0 ? bk::formatNumber(value.number(), decimals, true) : value.toString());
    case Value::Kind::Currency: return QString::fromStdString(bk::formatNumber(value.currency().toDouble(), 4, true));
    case Value::Kind::Date: return QString::fromStdString(bk::formatDate(value.date(), true));
    case Value::Kind::DateTime: return QString::fromStdString(bk::formatDateTime(value.dateTime(), true));
    default: return QString::fromStdString(value.toString());
    }
}

// The cell is written as text whatever the value's kind. A reference lacking a row or a column is
// ignored.
void bkSpreadsheet::setCellValue(const QString& reference, const Value& value)
{
    const int row = getRowReference(reference);
    const int column = getColumnNumber(getColumnReference(reference));
    if (row < 1 || column < 1) return;
    writeCell(row, column, textForm(value));
}

void bkSpreadsheet::writeCell(int row, int column, const QString& text)
{
    // Looked up once a cell: a sheet is written cell by cell.
    bk::CursorPtr c = ensureCursor();
    // Rows are appended to the cursor in place, so the pointer in c remains good after this step;
    // widening below is what replaces it.
    if (row > m_nRows) setRows(row);
    if (column > m_nColumns) {
        setColumns(column);
        if (column > m_nColumns) return; // beyond the widest sheet
        // A wider cursor took the rows over.
        c = sheetCursor();
    }
    // Sheet columns count from 1 and cursor fields from 0, while rows and records both count from
    // 1.
    c->setValue(row, column - 1, Value(toStd(text)));
}

// The general way, one cell at a time through putSheetCell. bkGoogleSheet overrides it with
// writeRow, which stores the row in one step.
void bkSpreadsheet::putSheetRow(int row, std::vector<std::string>&& texts)
{
    for (std::size_t n = 0; n < texts.size(); ++n) putSheetCell(row, int(n) + 1, QString::fromStdString(texts[n]));
}

void bkSpreadsheet::writeRow(int row, std::vector<std::string>&& texts)
{
    if (texts.empty() || row < 1) return;
    bk::CursorPtr c = ensureCursor();
    // Widening comes before the row is stored, as it copies the existing records into a new
    // cursor.
    if (int(texts.size()) > m_nColumns) {
        setColumns(int(texts.size()));
        // A wider cursor took the rows over.
        c = sheetCursor();
    }
    // Texts past the widest sheet are dropped: setColumns stops at kMaxColumns, so m_nColumns may
    // still be smaller than the number of texts.
    texts.resize(std::min(texts.size(), std::size_t(m_nColumns)));
    std::vector<Value> cells;
    cells.reserve(c->schema().size());
    for (std::string& t : texts) cells.emplace_back(std::move(t));
    if (row > m_nRows) {
        // Fills a gap with empty rows: writing row 8 to a sheet of 5 first adds 6 and 7, and row 8
        // is then appended with its cells.
        if (row - 1 > m_nRows) setRows(row - 1);
        // The next row of a sheet being filled is appended with its cells,
        // the rest of a wider cursor's fields empty as every new row's.
        if (c->reccount() == row - 1) {
            while (cells.size() < c->schema().size()) cells.emplace_back(std::string());
            c->append(std::move(cells));
            m_nRows = int(c->reccount());
            updateRange();
            return;
        }
        // Reached when the cursor already holds more records than m_nRows told; setRows brings the
        // count into line and the existing record is overwritten below.
        setRows(row);
    }
    c->setRowValues(row, std::move(cells));
}

// Creates no cursor, unlike the writing methods. Any place outside the counted rows and columns
// reads as empty text, so callers may ask for a header or a cell without checking the range.
QString bkSpreadsheet::cellText(int row, int column) const
{
    const bk::CursorPtr c = sheetCursor();
    if (!c || row < 1 || column < 1 || row > m_nRows || column > m_nColumns) return {};
    const Value& v = c->value(row, column - 1);
    return v.isText() ? QString::fromStdString(v.text()) : QString();
}

Value bkSpreadsheet::getCellValue(const QString& reference, bool noRecast)
{
    const int row = getRowReference(reference);
    const int column = getColumnNumber(getColumnReference(reference));
    if (row < 1 || column < 1 || row > m_nRows || column > m_nColumns) return Value();
    // Trailing blanks are not part of the value, with or without recasting.
    const Value text(toStd(rtrimmed(cellText(row, column))));
    return noRecast ? text : recast(text);
}

// Tries number, then date, then date with time, then the logical words; the first that fits wins.
// Text that fits none is returned unchanged, with its outer blanks.
Value bkSpreadsheet::recast(const Value& value)
{
    if (!value.isText()) return value;
    const QString text = QString::fromStdString(value.text()).trimmed();
    if (bk::isnumeric(value)) {
        QString digits = text;
        digits.remove(QLatin1Char(','));
        if (digits.startsWith(QLatin1Char('$'))) return Value(bk::Currency::fromDouble(digits.mid(1).toDouble()));
        if (digits.contains(QLatin1Char('.'))) return Value(digits.toDouble());
        return Value(int64_t(digits.toLongLong()));
    }
    if (!text.isEmpty()) {
        bool ok = false;
        const bk::Date d = bk::parseDate(toStd(text), &ok);
        if (ok && !d.isEmpty()) return Value(d);
        ok = false;
        const bk::DateTime t = bk::parseDateTime(toStd(text), &ok);
        if (ok && !t.isEmpty()) return Value(t);
    }
    const QString word = text.toLower();
    if (word == QLatin1String("t") || word == QLatin1String("true") || word == QLatin1String(".t.")) return Value(true);
    if (word == QLatin1String("f") || word == QLatin1String("false") || word == QLatin1String(".f.")) return Value(false);
    return value;
}

void bkSpreadsheet::clearRange(const QString& range)
{
    const QStringList ends = range.split(QLatin1Char(':'));
    // A single reference such as "B3" is its own end, so the range is that one cell.
    const QString first = ends.value(0), last = ends.value(1, ends.value(0));
    const int r1 = getRowReference(first), r2 = getRowReference(last);
    const int c1 = getColumnNumber(getColumnReference(first)), c2 = getColumnNumber(getColumnReference(last));
    const bk::CursorPtr c = sheetCursor();
    if (!c) return;
    // The corners may come in either order, and the part outside the sheet is cut off. A range
    // without row numbers gives rows 0 to 0 and clears nothing.
    for (int r = std::max(1, std::min(r1, r2)); r <= std::min(m_nRows, std::max(r1, r2)); ++r)
        for (int col = std::max(1, std::min(c1, c2)); col <= std::min(m_nColumns, std::max(c1, c2)); ++col)
            c->setValue(r, col - 1, Value(std::string()));
}

void bkSpreadsheet::clearSheet()
{
    // Cells become empty text but the rows and columns stay, so the range remains as large as
    // before. With no rows the reference ends in row 0 and the loop in clearRange doesn't run.
    clearRange(QStringLiteral("A1:") + getColumnName(Value(std::max(1, m_nColumns))) + QString::number(m_nRows));
}

void bkSpreadsheet::deleteRow(int row)
{
    const bk::CursorPtr c = sheetCursor();
    if (!c || row < 1 || row > m_nRows) return;
    // Rows are whole in the cursor: the later ones move up by a pack.
    c->deleteRow(row);
    // Row numbers change here: after row 3 of 5 is deleted, the former row 4 is row 3. Callers
    // deleting several rows by number should go from the bottom up.
    c->pack();
    m_nRows = int(c->reccount());
    updateRange();
}

// Compares text forms, ignoring trailing blanks, and returns the sheet's row number or 0 when
// nothing matches. Without exact a cell need only begin with the value, so 5 also finds "50" and
// an empty value finds the first row searched.
int bkSpreadsheet::findValueInColumn(const QString& column, const Value& value, bool caseSensitive, bool exact)
{
    const int col = getColumnNumber(column);
    const QString wanted = rtrimmed(textForm(value));
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Row 1 is left out when it holds the headers, so a header is never returned as a match.
    for (int r = m_lHasColumnHeaders ? 2 : 1; r <= m_nRows; ++r) {
        const QString cell = rtrimmed(cellText(r, col));
        if (exact ? cell.compare(wanted, cs) == 0 : cell.startsWith(wanted, cs)) return r;
    }
    return 0;
}

QString bkSpreadsheet::getColumnHeader(const Value& column)
{
    const int col = column.isText() ? getColumnNumber(QString::fromStdString(column.text())) : int(column.toInt());
    return rtrimmed(cellText(1, col));
}

// The first column from the left whose header begins with the given text, in any case: "pr" finds
// "Price". An empty text therefore gives column A, and no match an empty name.
QString bkSpreadsheet::getColumnNameByHeader(const QString& header)
{
    const QString wanted = header.toUpper();
    for (int col = 1; col <= m_nColumns; ++col)
        if (rtrimmed(cellText(1, col)).toUpper().startsWith(wanted)) return getColumnName(Value(col));
    return QString();
}

// Also sets m_nColumns, to 0 when the value is no list of lists. createCursor, its caller here,
// brings the result into the permitted range and stores it again.
int bkSpreadsheet::getColumnCount(const Value& rows)
{
    int widest = 0;
    if (rows.isObject())
        if (const auto list = std::dynamic_pointer_cast<bk::Collection>(rows.object()))
            for (int i = 1; i <= list->count(); ++i) {
                const Value& row = list->item(i);
                if (!row.isObject()) continue;
                if (const auto cells = std::dynamic_pointer_cast<bk::Collection>(row.object()))
                    widest = std::max(widest, cells->count());
            }
    m_nColumns = widest;
    return widest;
}

int bkSpreadsheet::getMaxLen(const QString& column)
{
    const int col = getColumnNumber(column);
    int longest = 0;
    // Row 1 is the header and doesn't count towards the width. Texts are measured trimmed, as
    // sheetToCursor exports them.
    for (int r = 2; r <= sheetRows(); ++r) longest = std::max(longest, int(cellText(r, col).trimmed().size()));
    return longest;
}

// ---------------------------------------------------------------- shape

QString bkSpreadsheet::getFieldsString(int columns)
{
    // Three columns give "A M,B M,C M". Memo fields set no width, so a cell can take text of any
    // length.
    QStringList fields;
    for (int i = 1; i <= std::min(columns, kMaxColumns); ++i) fields << getColumnName(Value(i)) + QStringLiteral(" M");
    return fields.join(QLatin1Char(','));
}

// Only ever grows the sheet: setRows(3) on five rows leaves five, as the count is read back from
// the cursor. New rows hold empty text in every field, not null.
void bkSpreadsheet::setRows(int rows)
{
    const bk::CursorPtr c = ensureCursor();
    while (c->reccount() < rows) c->append(std::vector<Value>(size_t(c->schema().size()), Value(std::string())));
    m_nRows = int(c->reccount());
    updateRange();
}

// Never narrows the sheet, and caps the request at kMaxColumns. Callers must compare m_nColumns
// afterwards to learn whether they got the width, and fetch the cursor again.
void bkSpreadsheet::setColumns(int columns)
{
    columns = std::min(columns, kMaxColumns);
    const bk::CursorPtr old = ensureCursor();
    // The cursor may be wider than the counted columns: with five fields and three counted, a
    // request for four only raises the count.
    if (int(old->schema().size()) >= columns) {
        m_nColumns = std::max(m_nColumns, columns);
        updateRange();
        return;
    }
    // The cursor's structure is fixed once made: a wider one takes the rows over.
    const bk::CursorPtr wider = bk::Cursor::create(toStd(getFieldsString(columns)), toStd(m_alias));
    wider->setSession(&dataSession());
    for (bk::RecNo r = 1; r <= old->reccount(); ++r) {
        // Starts from empty text in each field, so the added columns are empty in the rows carried
        // over.
        std::vector<Value> values(size_t(columns), Value(std::string{}));
        for (int f = 0; f < int(old->schema().size()); ++f) values[size_t(f)] = old->value(r, f);
        wider->append(values);
    }
    // The copy is complete before it takes the alias over, so a lookup finds either the old rows
    // or all of them in the new cursor.
    dataSession().openReplacing(wider);
    m_nColumns = columns;
    updateRange();
}

// To be called after any change of m_nRows or m_nColumns, as m_cRange is stored and not worked out
// when read. 20 rows of 3 columns give "A1:C20"; an empty sheet gives "A1:A1".
void bkSpreadsheet::updateRange()
{
    m_cRange = m_nRows < 1 || m_nColumns < 1
                   ? QStringLiteral("A1:A1")
                   : QStringLiteral("A1:") + getColumnName(Value(m_nColumns)) + QString::number(m_nRows);
}

// Starts an empty sheet: the data serves only to find the width, and the rows held before go with
// the replaced cursor. Without a "values" list there is one column, since a cursor needs at least
// one field.
void bkSpreadsheet::createCursor(const Value& data)
{
    int columns = 1;
    const auto tree = data.isObject() ? std::dynamic_pointer_cast<bk::Record>(data.object()) : nullptr;
    if (tree && tree->hasProperty("values")) columns = std::clamp(getColumnCount(tree->get("values")), 1, kMaxColumns);
    m_nColumns = columns;
    m_nRows = 0;
    const bk::CursorPtr c = bk::Cursor::create(toStd(getFieldsString(columns)), toStd(m_alias));
    c->setSession(&dataSession());
    dataSession().openReplacing(c);
    updateRange();
}

bool bkSpreadsheet::loadCursor(const Value& data, bool create)
{
    if (create) createCursor(data);
    // Needed when create is false and no cursor has been made yet.
    ensureCursor();
    const auto tree = data.isObject() ? std::dynamic_pointer_cast<bk::Record>(data.object()) : nullptr;
    const Value rows = tree && tree->hasProperty("values") ? tree->get("values") : Value();
    const auto list = rows.isObject() ? std::dynamic_pointer_cast<bk::Collection>(rows.object()) : nullptr;
    if (list) {
        // Rows are added below those already there: with 10 held, the first of the list becomes
        // row 11. After createCursor this is 0.
        const int held = m_nRows;
        for (int i = 1; i <= list->count(); ++i) {
            // The row is made before its cells are looked at, so an empty or unreadable list entry
            // still takes its place and later rows keep their numbers.
            setRows(held + i);
            const Value& row = list->item(i);
            const auto cells = row.isObject() ? std::dynamic_pointer_cast<bk::Collection>(row.object()) : nullptr;
            if (!cells) continue;
            for (int j = 1; j <= cells->count(); ++j)
                setCellValue(getColumnName(Value(j)) + QString::number(held + i), cells->item(j));
        }
    }
    updateRange();
    return true;
}

Value bkSpreadsheet::deserialize(const QString& json)
{
    QObject* o = bkObjectFactory::instance().make(QStringLiteral("json"));
    auto* engine = qobject_cast<bkwJSONSerializer*>(o);
    if (!engine) {
        // The factory may return nothing or an object of another class; deleting null does no
        // harm, and the caller gets an empty value.
        delete o;
        return Value();
    }
    const Value tree = engine->deserializeJSON(toStd(json));
    engine->release();
    return tree;
}

// ---------------------------------------------------------------- cursors

bool bkSpreadsheet::cursorToSheet(bkRecordInterface& source, const QString& title)
{
    // An open sheet is emptied and used again, otherwise one is created; if that fails the source
    // has not been touched. The source is then walked to its end and its position isn't put back.
    if (m_lSheetOpen) {
        clearSheet();
    } else if (!createSheet(title, QString())) {
        return false;
    }
    // Separated by "|" because an entry like "price N(10,2)" has a comma of its own.
    const QStringList entries = source.getFields(QStringLiteral("|")).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList fields;
    QList<int> decimals;
    for (const QString& entry : entries) {
        // Only the name before the first blank goes into the header; the decimals are kept at the
        // same index, and the loop below relies on both lists matching.
        fields << entry.trimmed().section(QLatin1Char(' '), 0, 0);
        decimals << decimalsOf(QLatin1Char(' ') + entry.trimmed());
    }
    std::vector<std::string> headers;
    for (const QString& f : fields) headers.push_back(toStd(f));
    putSheetRow(1, std::move(headers));

    QString status = QStringLiteral("Loading cursor to sheet");
    if (!title.isEmpty()) status += QLatin1Char('(') + QFileInfo(title).fileName() + QLatin1Char(')');
    status += QStringLiteral("...");
    emit progressReset();
    emit progressTotal(int(source.reccount()), false);
    emit progressStatus(status);

    std::vector<std::string> names;
    for (const QString& f : fields) names.push_back(toStd(f));
    // Every row's record has the same properties in the same places: where a
    // name was found last time is checked first.
    std::vector<int> at(names.size(), -1);
    // A field named twice reads one value twice: it may not be moved away.
    QSet<QString> seen;
    for (const QString& f : fields) seen.insert(f.toUpper());
    const bool distinct = seen.size() == fields.size();
    // The record's own value of the n-th field; null when it has none.
    const auto valueOf = [&](bk::Record& record, std::size_t n) -> Value* {
        const int i = at[n];
        // All three tests are needed before the remembered place is used: it was found, it lies
        // within this record, and it still carries the name. If one fails, the record is searched
        // and the new place kept.
        if (i >= 0 && std::size_t(i) < record.size() && bk::iequals(record.nameAt(std::size_t(i)), names[n]))
            return &record.valueAt(std::size_t(i));
        at[n] = record.indexOf(names[n]);
        return at[n] >= 0 ? &record.valueAt(std::size_t(at[n])) : nullptr;
    };
    // Row 1 holds the headers, so record k goes to row k + 1 and the progress reported is row - 1.
    int row = 1;
    for (source.goTop(); !source.eof(); source.skip()) {
        ++row;
        const bk::RecordPtr record = source.getRecord();
        // A record no one else holds gives its texts up instead of copying them.
        const bool own = distinct && record && record.use_count() == 1;
        std::vector<std::string> texts;
        texts.reserve(std::size_t(fields.size()));
        for (int n = 0; n < fields.size(); ++n) {
            Value* v = record ? valueOf(*record, std::size_t(n)) : nullptr;
            // Plain ASCII text goes as it is; anything else takes the text
            // form every cell write uses.
            if (v && v->isText() && isAscii(v->text()))
                texts.push_back(own ? std::move(v->text()) : v->text());
            else
                texts.push_back(toStd(textForm(v ? *v : Value(), decimals[n])));
        }
        putSheetRow(row, std::move(texts));
        emit progressUpdate(row - 1);
    }
    // Has to come before the save, so that a subclass can include it; its result doesn't stop the
    // save.
    if (m_lFreezeBeforeSave) freezeRows(1);
    return saveSheet();
}

QString bkSpreadsheet::getExportFieldsString()
{
    QStringList headers;
    for (int col = 1; col <= sheetColumns(); ++col) headers << getColumnHeader(Value(col));
    const QStringList names = fieldNamesOf(headers);
    QStringList entries;
    for (int col = 1; col <= sheetColumns(); ++col) {
        // A column with no text at all still needs a width of 1. A longest text of 254 gives
        // C(254), one of 255 a memo.
        const int width = std::max(1, getMaxLen(getColumnName(Value(col))));
        entries << (width > kMaxFixedWidth ? names[col - 1] + QStringLiteral(" M")
                                           : names[col - 1] + QStringLiteral(" C(") + QString::number(width) + QLatin1Char(')'));
    }
    return entries.join(QLatin1Char(','));
}

bkBizObj* bkSpreadsheet::createExportCursor()
{
    QObject* o = bkObjectFactory::instance().make(QStringLiteral("bkBizObj"));
    auto* rows = qobject_cast<bkBizObj*>(o);
    if (!rows) {
        delete o;
        return nullptr;
    }
    rows->setAlias(QStringLiteral("bkCursor"));
    // May be split at commas below, since neither C(n) nor M contains one and fieldNamesOf turns
    // commas in headers into "_".
    const QString fields = getExportFieldsString();
    // Its field list, for the exports that ask for it.
    rows->setProperty("aCursorFields", fields.split(QLatin1Char(','), Qt::SkipEmptyParts));
    rows->createCursor(fields);
    return rows;
}

bkBizObj* bkSpreadsheet::sheetToCursor()
{
    bkBizObj* rows = createExportCursor();
    if (!rows) return nullptr;
    QStringList headers;
    for (int col = 1; col <= sheetColumns(); ++col) headers << getColumnHeader(Value(col));
    // Worked out from the same headers as in getExportFieldsString, so the record's property names
    // match the fields of the export cursor, also where duplicates were renumbered.
    const QStringList names = fieldNamesOf(headers);
    for (int r = 2; r <= sheetRows(); ++r) {
        const bk::RecordPtr record = bk::Record::make();
        for (int col = 1; col <= sheetColumns(); ++col)
            record->set(toStd(names[col - 1]), Value(toStd(cellText(r, col).trimmed())));
        rows->insert(record);
    }
    return rows;
}

// ---------------------------------------------------------------- the subclasses'

bool bkSpreadsheet::createSheet(const QString&, const QString&) { return true; }

// Opens nothing itself; it only tells whether a sheet is open already.
bool bkSpreadsheet::openSheet(const QString&, const QString&) { return m_lSheetOpen; }

// Reports success, so with createSheet and freezeRows alike cursorToSheet runs through in a class
// that overrides none of them, and its result is the filled cursor.
bool bkSpreadsheet::saveSheet() { return true; }

bool bkSpreadsheet::freezeRows(int) { return true; }

bool bkSpreadsheet::deleteColumn(const Value&) { return true; }

bool bkSpreadsheet::setColumnNumberFormat(const QString&, const QString&, const QString&) { return true; }
