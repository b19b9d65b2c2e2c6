/*
 * Answers the calls of a spreadsheet application's object model without such an application.
 * Ranges, worksheets, workbooks and the window are small handles holding the application pointer
 * and plain numbers; the cells live in the bkWorkbookXlsx the application owns. Adding or opening
 * a workbook enters it in m_books and makes it active, and sheets and then ranges are reached from
 * there; the disk is written by save and saveAs. The handles own nothing, so the application must
 * outlive them, and they do not turn null when their workbook is closed. A failed lookup gives a
 * null handle.
 */
#include "bkExcelApplication.h"

#include "bkWorkbookXlsx.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <set>

using bk::Value;
using namespace bk::excel;

namespace {

// How typed input is taken: an apostrophe keeps a text as text, a plain
// number becomes a number, the empty text leaves the cell empty.
Value asTyped(const Value& value)
{
    // "'007" becomes the text "007", while "007" becomes the number 7. "1e5" stays text, because
    // the pattern knows no exponent.
    if (!value.isText()) return value;
    const std::string& text = value.text();
    if (text.empty()) return Value();
    if (text.front() == '\'') return Value(text.substr(1));
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)\s*$)"));
    const QString q = QString::fromStdString(text);
    if (!number.match(q).hasMatch()) return value;
    const QString trimmed = q.trimmed();
    if (!trimmed.contains(QLatin1Char('.'))) {
        bool ok = false;
        const qlonglong whole = trimmed.toLongLong(&ok);
        // Digits too many for 64 bits fail here and are taken as a floating-point number below.
        if (ok) return Value(int64_t(whole));
    }
    return Value(trimmed.toDouble());
}

// A cell marked deleted or holding the empty text counts as empty, so end() walks over it as over
// a gap.
bool filled(const bk::xlsx::Cell& c)
{
    return !c.deleted && c.type != bk::xlsx::CellType::None && !(c.type == bk::xlsx::CellType::Text && c.value.empty());
}

// The cells after a deleted band of rows (or columns) move back by its
// width; the band's cells go.
void closeBand(bk::xlsx::Sheet& sheet, bool rows, int first, int last)
{
    const int width = last - first + 1;
    // The map is built anew because its keys hold the positions and cannot be changed in place.
    // Deleting rows 3 to 4 has width 2, so a cell in row 5 moves to row 3, under a new key.
    std::map<std::pair<int, int>, bk::xlsx::Cell> kept;
    for (auto& [key, cell] : sheet.cells) {
        int& at = rows ? cell.row : cell.column;
        if (at >= first && at <= last) continue;
        if (at > last) at -= width;
        kept.emplace(std::make_pair(cell.row, cell.column), std::move(cell));
    }
    sheet.cells = std::move(kept);
    // For each row this holds the highest column in use, so it is worked out again from the cells
    // that stay, leaving out those marked deleted.
    sheet.rows.clear();
    for (const auto& [key, cell] : sheet.cells)
        if (!cell.deleted) sheet.rows[key.first] = std::max(sheet.rows[key.first], key.second);
}

} // namespace

// ---------------------------------------------------------------- range

bkExcelRange::bkExcelRange(bkExcelApplication* app, int workbook, int sheet, int top, int left, int bottom, int right)
    : m_app(app), m_workbook(workbook), m_sheet(sheet), m_top(top), m_left(left), m_bottom(bottom), m_right(right)
{
}

Value bkExcelRange::value() const
{
    if (!m_app) return Value();
    const Value v = m_app->m_xlsx->getCellValue(m_workbook, m_sheet, m_top, m_left);
    // An empty text reads as null, so a cell holding "" looks the same to the caller as a cell
    // that was never filled.
    return v.isText() && v.text().empty() ? Value() : v;
}

bool bkExcelRange::setValue(const Value& value) const
{
    if (!m_app) return false;
    bk::xlsx::Sheet* sheet = m_app->m_xlsx->sheet(m_workbook, m_sheet);
    if (!sheet) return false;
    const Value typed = asTyped(value);
    // Null and the empty text both end here. A lone apostrophe does not: asTyped makes it an empty
    // text, which is written to the cells.
    if (typed.isNull()) {
        // Only the cells that exist: a range may span whole columns.
        for (auto& [key, cell] : sheet->cells)
            if (key.first >= m_top && key.first <= m_bottom && key.second >= m_left && key.second <= m_right)
                cell.deleted = true;
        return true;
    }
    bool ok = true;
    // The call stands before "&& ok", so the remaining cells are still written after one has
    // failed. A value other than null is written to every position, which for a whole column means
    // 1048576 cells.
    for (int r = m_top; r <= m_bottom; ++r)
        for (int c = m_left; c <= m_right; ++c) ok = m_app->m_xlsx->setCellValue(m_workbook, m_sheet, r, c, typed) && ok;
    return ok;
}

bool bkExcelRange::remove() const
{
    if (!m_app) return false;
    bk::xlsx::Sheet* sheet = m_app->m_xlsx->sheet(m_workbook, m_sheet);
    if (!sheet) return false;
    // Rows are tested first, so a range covering the whole sheet is removed as rows. Only ranges
    // with the full extent pass, such as those made by rows() and columns().
    if (m_left == 1 && m_right == kSheetColumns) {
        closeBand(*sheet, true, m_top, m_bottom);
        return true;
    }
    if (m_top == 1 && m_bottom == kSheetRows) {
        closeBand(*sheet, false, m_left, m_right);
        return true;
    }
    return m_app->fail(QStringLiteral("Only whole rows or whole columns can be deleted."));
}

bkExcelRange bkExcelRange::find(const Value& what, bool matchCase) const
{
    if (!m_app) return {};
    const int row = m_app->m_xlsx->findValueInColumn(m_workbook, m_sheet, m_left, what, matchCase);
    if (row < m_top || row > m_bottom) return {};
    return bkExcelRange(m_app, m_workbook, m_sheet, row, m_left, row, m_left);
}

// Also makes the workbook and its sheet the active ones. The top-left cell is remembered for each
// sheet, and setFreezePanes reads it from there.
void bkExcelRange::select() const
{
    bkExcelApplication::OpenBook* b = m_app ? m_app->book(m_workbook) : nullptr;
    if (!b) return;
    m_app->m_active = m_workbook;
    b->activeSheet = m_sheet;
    b->selection[m_sheet] = {m_top, m_left};
}

// With rows 1, 2, 3 and 7 filled in the column, xlDown goes from 1 to 3, from 3 to 7, and from 7
// to the last row. xlUp from the last row gives 7, the usual way to find the last filled row.
bkExcelRange bkExcelRange::end(int direction) const
{
    if (!m_app) return {};
    const bk::xlsx::Sheet* sheet = m_app->m_xlsx->sheet(m_workbook, m_sheet);
    if (!sheet) return {};
    const bool vertical = direction == xlUp || direction == xlDown;
    const bool back = direction == xlUp || direction == xlToLeft;
    const int edge = back ? 1 : vertical ? kSheetRows : kSheetColumns;
    // The filled places of the line walked along.
    std::set<int> full;
    if (vertical) {
        for (const auto& [key, cell] : sheet->cells)
            if (key.second == m_left && filled(cell)) full.insert(key.first);
    } else {
        // The cells are held by row: a row's are together.
        for (auto it = sheet->cells.lower_bound({m_top, 0}); it != sheet->cells.end() && it->first.first == m_top; ++it)
            if (filled(it->second)) full.insert(it->first.second);
    }
    const int from = vertical ? m_top : m_left;
    const int step = back ? -1 : 1;
    int to = edge;
    // A start already on the edge stays where it is, so no neighbour outside the sheet is looked
    // up.
    if (from != edge) {
        // Inside a block: the walk goes on while the next place is filled and stops at the block's
        // last cell.
        if (full.count(from) && full.count(from + step)) {
            to = from + step;
            while (to != edge && full.count(to + step)) to += step;
        } else if (back) {
            // lower_bound gives the first filled place at or after the start, so the one before it
            // is the nearest filled place behind. If there is none, the edge stands.
            const auto it = full.lower_bound(from);
            if (it != full.begin()) to = *std::prev(it);
        } else {
            // upper_bound leaves out the start itself, which may be filled when it is the last
            // cell of its block.
            const auto it = full.upper_bound(from);
            if (it != full.end()) to = *it;
        }
    } else {
        to = from;
    }
    const int row = vertical ? to : m_top, column = vertical ? m_left : to;
    return bkExcelRange(m_app, m_workbook, m_sheet, row, column, row, column);
}

// ---------------------------------------------------------------- worksheet

QString bkExcelWorksheet::name() const
{
    const bk::xlsx::Sheet* s = m_app ? m_app->m_xlsx->sheet(m_workbook, m_sheet) : nullptr;
    return s ? QString::fromStdString(s->name) : QString();
}

bool bkExcelWorksheet::setName(const QString& name) const
{
    bk::xlsx::Sheet* s = m_app ? m_app->m_xlsx->sheet(m_workbook, m_sheet) : nullptr;
    // A blank name is refused and the sheet keeps the one it has.
    if (!s || name.trimmed().isEmpty()) return false;
    s->name = name.toStdString();
    return true;
}

void bkExcelWorksheet::activate() const
{
    bkExcelApplication::OpenBook* b = m_app ? m_app->book(m_workbook) : nullptr;
    if (!b) return;
    m_app->m_active = m_workbook;
    b->activeSheet = m_sheet;
}

bkExcelRange bkExcelWorksheet::range(const QString& reference) const
{
    if (!m_app) return {};
    // A single reference serves as both corners. Corners in any order are sorted at the end:
    // "C5:A1" gives rows 1 to 5 and columns 1 to 3.
    const QStringList ends = reference.trimmed().split(QLatin1Char(':'));
    const auto [r1, c1] = bkWorkbookXlsx::parseReference(ends.value(0).toStdString());
    const auto [r2, c2] = bkWorkbookXlsx::parseReference(ends.value(1, ends.value(0)).toStdString());
    if (r1 < 1 || c1 < 1 || r2 < 1 || c2 < 1) return {};
    return bkExcelRange(m_app, m_workbook, m_sheet, std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2));
}

bkExcelRange bkExcelWorksheet::columns(const QString& name) const
{
    if (!m_app) return {};
    const QStringList ends = name.trimmed().split(QLatin1Char(':'));
    // A "1" is added to make a full cell reference the parser can read: "B:D" is parsed as B1 and
    // D1 and gives columns 2 to 4.
    const int c1 = bkWorkbookXlsx::parseReference((ends.value(0) + QLatin1Char('1')).toStdString()).second;
    const int c2 = bkWorkbookXlsx::parseReference((ends.value(1, ends.value(0)) + QLatin1Char('1')).toStdString()).second;
    if (c1 < 1 || c2 < 1) return {};
    return bkExcelRange(m_app, m_workbook, m_sheet, 1, std::min(c1, c2), kSheetRows, std::max(c1, c2));
}

bkExcelRange bkExcelWorksheet::rows(int row) const
{
    // The full width is what lets remove() recognise the range as a whole row.
    if (!m_app || row < 1 || row > kSheetRows) return {};
    return bkExcelRange(m_app, m_workbook, m_sheet, row, 1, row, kSheetColumns);
}

bkExcelRange bkExcelWorksheet::cells(int row, int column) const
{
    if (!m_app || row < 1 || column < 1 || row > kSheetRows || column > kSheetColumns) return {};
    return bkExcelRange(m_app, m_workbook, m_sheet, row, column, row, column);
}

// ---------------------------------------------------------------- workbook

bkExcelWorksheet bkExcelWorkbook::sheets(int number) const
{
    const bk::xlsx::Sheet* s = m_app ? m_app->m_xlsx->sheet(m_workbook, number) : nullptr;
    // A deleted sheet keeps its place in the list, so the numbers of the sheets after it do not
    // change; asking for its number gives a null handle.
    return s && !s->deleted ? bkExcelWorksheet(m_app, m_workbook, number) : bkExcelWorksheet();
}

bkExcelWorksheet bkExcelWorkbook::sheets(const QString& name) const
{
    bk::xlsx::Workbook* wb = m_app ? m_app->m_xlsx->workbook(m_workbook) : nullptr;
    if (!wb) return {};
    for (std::size_t i = 0; i < wb->sheets.size(); ++i)
        if (!wb->sheets[i].deleted && QString::fromStdString(wb->sheets[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return bkExcelWorksheet(m_app, m_workbook, int(i) + 1);
    return {};
}

bool bkExcelWorkbook::save()
{
    bkExcelApplication::OpenBook* b = m_app ? m_app->book(m_workbook) : nullptr;
    if (!b) return false;
    // An empty path marks a workbook made by add() and not saved since.
    if (b->path.isEmpty()) return m_app->fail(QStringLiteral("The workbook has never been saved: it has no file name yet."));
    return saveAs(b->path);
}

bool bkExcelWorkbook::saveAs(const QString& path)
{
    bkExcelApplication::OpenBook* b = m_app ? m_app->book(m_workbook) : nullptr;
    if (!b) return false;
    if (!m_app->refuseBinary(path, "written")) return false;
    // Made absolute so that a later save() reaches the same file even if the working directory has
    // changed.
    const QString full = QFileInfo(path).absoluteFilePath();
    if (!m_app->m_xlsx->saveWorkbook(m_workbook, full.toStdString())) return m_app->fail(m_app->m_xlsx->errorText());
    // Set only after the file was written: a failed saveAs leaves the workbook under its earlier
    // name.
    b->path = full;
    return true;
}

void bkExcelWorkbook::close(bool saveChanges)
{
    if (!m_app || !m_app->book(m_workbook)) return;
    if (saveChanges) save();
    auto& books = m_app->m_books;
    books.erase(std::remove_if(books.begin(), books.end(), [this](const auto& b) { return b.number == m_workbook; }),
                books.end());
    // If the active workbook was closed, the one opened last among those left takes over. Of 1, 2
    // and 3, closing an active 3 activates 2; closing 1 changes nothing. With none left the number
    // is 0.
    if (m_app->m_active == m_workbook) m_app->m_active = books.empty() ? 0 : books.back().number;
}

QString bkExcelWorkbook::fullName() const
{
    const bkExcelApplication::OpenBook* b = m_app ? m_app->book(m_workbook) : nullptr;
    return b ? b->path : QString();
}

// ---------------------------------------------------------------- workbooks

bkExcelWorkbook bkExcelWorkbooks::add()
{
    const int number = m_app->m_xlsx->newWorkbook("Sheet1");
    // The empty path means "never saved", and sheet 1 starts as the active one with nothing
    // selected.
    m_app->m_books.push_back({number, QString(), 1, {}});
    m_app->m_active = number;
    return bkExcelWorkbook(m_app, number);
}

bkExcelWorkbook bkExcelWorkbooks::open(const QString& path)
{
    // Refused by name before the file is touched; the reason is then in errorText.
    if (!m_app->refuseBinary(path, "read")) return {};
    const QString full = QFileInfo(path).absoluteFilePath();
    const int number = m_app->m_xlsx->openXlsx(full.toStdString());
    if (number < 1) {
        m_app->fail(m_app->m_xlsx->errorText());
        return {};
    }
    m_app->m_books.push_back({number, full, 1, {}});
    m_app->m_active = number;
    return bkExcelWorkbook(m_app, number);
}

bkExcelWorkbook bkExcelWorkbooks::item(int number) const
{
    if (number < 1 || number > count()) return {};
    // The position in the list is not the workbook's number: once an earlier workbook is closed
    // the later ones move up, while their numbers stay.
    return bkExcelWorkbook(m_app, m_app->m_books[std::size_t(number - 1)].number);
}

int bkExcelWorkbooks::count() const { return int(m_app->m_books.size()); }

// ---------------------------------------------------------------- window

bool bkExcelWindow::freezePanes() const
{
    const bkExcelWorksheet ws = m_app->activeSheet();
    const bk::xlsx::Sheet* s = ws.isNull() ? nullptr : m_app->m_xlsx->sheet(m_app->m_active, ws.index());
    return s && (s->splitRows > 0 || s->splitColumns > 0);
}

void bkExcelWindow::setFreezePanes(bool on)
{
    bkExcelApplication::OpenBook* b = m_app->book(m_app->m_active);
    bk::xlsx::Sheet* s = b ? m_app->m_xlsx->sheet(b->number, b->activeSheet) : nullptr;
    if (!s) return;
    const auto at = b->selection.find(b->activeSheet);
    // A sheet on which nothing was selected counts as having A1 selected.
    const auto [top, left] = at == b->selection.end() ? std::make_pair(1, 1) : at->second;
    // With B3 selected, 2 rows and 1 column stay in view. With A1 both counts are 0, so switching
    // on freezes nothing and freezePanes() goes on answering false.
    s->splitRows = on ? top - 1 : 0;
    s->splitColumns = on ? left - 1 : 0;
}

// ---------------------------------------------------------------- application

bkExcelApplication::bkExcelApplication(QObject* parent) : bkCustom(parent), m_xlsx(std::make_unique<bkWorkbookXlsx>())
{
    m_name = QStringLiteral("bkExcelApplication");
}

// Defined here, where bkWorkbookXlsx is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
bkExcelApplication::~bkExcelApplication() = default;

// The pointer leads into the m_books vector: adding, opening or closing a workbook can make it
// invalid, so look it up again after such a call and don't keep it.
bkExcelApplication::OpenBook* bkExcelApplication::book(int workbook)
{
    for (OpenBook& b : m_books)
        if (b.number == workbook) return &b;
    return nullptr;
}

// The text stays until the next failure; a later success does not clear it, so read it only after
// a call that failed.
bool bkExcelApplication::fail(const QString& why)
{
    m_errorText = why;
    return false;
}

bool bkExcelApplication::refuseBinary(const QString& path, const char* doing)
{
    // True means the caller may go on. Only the extension is looked at, in any letter case:
    // "a.XLS" is refused, "a.xlsx" passes.
    if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) != 0) return true;
    return fail(QStringLiteral("%1: workbooks in the binary .xls format cannot be %2; use an .xlsx workbook.")
                    .arg(QFileInfo(path).fileName(), QLatin1String(doing)));
}

bkExcelWorkbook bkExcelApplication::activeWorkbook()
{
    // The number 0 belongs to no workbook, so the lookup also covers the case of none being open.
    return book(m_active) ? bkExcelWorkbook(this, m_active) : bkExcelWorkbook();
}

bkExcelWorksheet bkExcelApplication::activeSheet()
{
    const OpenBook* b = book(m_active);
    return b ? bkExcelWorkbook(this, m_active).sheets(b->activeSheet) : bkExcelWorksheet();
}

void bkExcelApplication::quit()
{
    // The list and the active number are reset along with the tables, since their numbers mean
    // nothing in the new ones. Handles taken before must not be used after this.
    m_books.clear();
    m_active = 0;
    // The workbooks' tables go with the quit.
    m_xlsx = std::make_unique<bkWorkbookXlsx>();
}
