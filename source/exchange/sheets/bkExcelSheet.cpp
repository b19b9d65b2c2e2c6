#include "bkExcelSheet.h"

#include "askSheetFile.h"
#include "bkExcelApplication.h"
#include "textutils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using bk::Value;
using namespace bk::excel;

namespace {

// Whether the value read back is the value written, though the workbook
// may give it in another form: a text behind an apostrophe comes back
// without it, a date as the date-time at midnight of that day, the empty
// text as an empty cell.
bool sameValue(const Value& written, const Value& read)
{
    switch (written.kind()) {
    case Value::Kind::Text: {
        const std::string& w = written.text();
        if (w.empty()) return read.isNull() || (read.isText() && read.text().empty());
        return read.isText() && read.text() == (w.front() == '\'' ? w.substr(1) : w);
    }
    case Value::Kind::Integer:
    case Value::Kind::Number:
    case Value::Kind::Currency: return read.isNumeric() && read.toDouble() == written.toDouble();
    case Value::Kind::Date:
        if (read.isDate()) return read.date() == written.date();
        return read.isDateTime() && read.dateTime().secs == int64_t(written.date().days) * 86400;
    case Value::Kind::DateTime: return read.isDateTime() && read.dateTime() == written.dateTime();
    case Value::Kind::Logical: return read.isLogical() && read.logical() == written.logical();
    case Value::Kind::Null: return read.isNull();
    default: return false;
    }
}

} // namespace

bkExcelSheet::bkExcelSheet(QObject* parent) : bkSpreadsheet(parent)
{
    m_name = QStringLiteral("bkExcelSheet");
    m_lFreezeBeforeSave = true;
}

bkExcelApplication* bkExcelSheet::excel()
{
    if (!m_excel) getObjectRef(QStringLiteral("excel"));
    return m_excel;
}

void bkExcelSheet::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    bkSpreadsheet::afterGetObjectRef(keyLower, member);
    if (keyLower != QLatin1String("excel")) return;
    auto* app = qobject_cast<bkExcelApplication*>(member);
    if (app && lIsNewObjRef()) app->setVisible(m_lVisible);
    m_excel = app;
}

void bkExcelSheet::setLVisible(bool visible)
{
    m_lVisible = visible;
    if (m_excel) m_excel->setVisible(visible);
}

bool bkExcelSheet::fail(const QString& why)
{
    m_cErrorText = why;
    return false;
}

bkExcelWorksheet bkExcelSheet::sheet() const
{
    return m_lSheetOpen && m_excel ? m_excel->activeSheet() : bkExcelWorksheet();
}

// ---------------------------------------------------------------- workbooks

bool bkExcelSheet::openSheet(const QString& workbookFile, const QString& sheetName)
{
    m_lSheetOpen = false;
    QString file = workbookFile;
    if (file.isEmpty()) file = bk::exchange::askSheetFile(QStringLiteral("xlsx,xls"), QStringLiteral("Select workbook"));
    if (file.isEmpty()) return false;
    m_cWorkBookFile = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo::exists(file)) return createSheet(file, sheetName);
    bkExcelApplication* app = excel();
    if (!app) return fail(QStringLiteral("The spreadsheet application could not be started."));
    bkExcelWorkbook book = app->workbooks().open(m_cWorkBookFile);
    if (book.isNull()) return fail(app->errorText());
    if (sheetName.isEmpty()) {
        m_cSheetName = app->activeSheet().name();
    } else {
        bkExcelWorksheet named = book.worksheets(sheetName);
        if (named.isNull()) {
            // Left open, the workbook would be the one the next save writes.
            book.close(false);
            return fail(QStringLiteral("The workbook %1 has no sheet named %2.").arg(QFileInfo(file).fileName(), sheetName));
        }
        m_cSheetName = sheetName;
        named.activate();
    }
    m_lSheetOpen = true;
    return true;
}

bool bkExcelSheet::createSheet(const QString& fileName, const QString& sheetName)
{
    if (m_lSheetOpen) return false;
    bkExcelApplication* app = excel();
    if (!app) return fail(QStringLiteral("The spreadsheet application could not be started."));
    bkExcelWorkbook book = app->workbooks().add();
    if (!sheetName.isEmpty()) book.sheets(1).setName(sheetName);
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (!book.saveAs(path)) {
        book.close(false);
        return fail(app->errorText());
    }
    m_lSheetOpen = true;
    m_cSheetName = book.sheets(1).name();
    m_cWorkBookFile = path;
    return true;
}

bool bkExcelSheet::saveSheet()
{
    bkExcelWorkbook book = m_excel ? m_excel->workbooks().item(1) : bkExcelWorkbook();
    if (book.isNull()) return fail(QStringLiteral("No workbook is open."));
    return book.save() || fail(m_excel->errorText());
}

void bkExcelSheet::selectSheet(const QString& sheetName)
{
    m_cSheetName = sheetName;
    bkExcelWorkbook book = m_excel ? m_excel->workbooks().item(1) : bkExcelWorkbook();
    if (!book.isNull()) book.worksheets(sheetName).activate();
}

void bkExcelSheet::cleanup()
{
    if (m_excel) {
        bkExcelWorkbook first = m_excel->workbooks().item(1);
        if (!first.isNull()) first.close(false);
        m_excel->quit();
    }
    bkSpreadsheet::cleanup();
}

// ---------------------------------------------------------------- cells

Value bkExcelSheet::getCellValue(const QString& cellReference)
{
    const bkExcelWorksheet ws = sheet();
    return ws.isNull() ? Value() : ws.range(cellReference).value();
}

bool bkExcelSheet::setCellValue(const QString& cellReference, const Value& value)
{
    const bkExcelRange cell = sheet().range(cellReference);
    if (cell.isNull()) return false;
    Value written = value;
    if (value.isText()) {
        const std::string apostrophe = "'" + value.text();
        if (!bk::isnumeric(value) && bk::isnumeric(value, true) && m_lPreserveLeadingZeroes)
            written = Value(apostrophe);
        else if (bk::isnumeric(value))
            written = m_lStoreNumericStringsAsStrings ? Value(apostrophe) : recast(value);
    } else if (value.isDate() && value.date().isEmpty()) {
        written = Value(std::string());
    }
    if (!cell.setValue(written)) return false;
    return sameValue(written, cell.value());
}

void bkExcelSheet::putSheetCell(int row, int column, const QString& text)
{
    setCellValue(getColumnName(Value(column)) + QString::number(row), Value(text.toStdString()));
}

void bkExcelSheet::clearRange(const QString& range)
{
    const bkExcelRange cells = sheet().range(range);
    if (!cells.isNull()) cells.setValue(Value(std::string()));
}

void bkExcelSheet::clearSheet()
{
    const int columns = nColumns(), rows = nRows();
    if (columns < 1 || rows < 1) return;
    clearRange(QStringLiteral("A1:") + getColumnName(Value(columns)) + QString::number(rows));
}

void bkExcelSheet::deleteRow(int row)
{
    const bkExcelRange r = sheet().rows(row);
    if (!r.isNull()) r.remove();
}

bool bkExcelSheet::deleteColumn(const Value& column)
{
    const bkExcelRange c = sheet().columns(getColumnName(column));
    return !c.isNull() && c.remove();
}

int bkExcelSheet::findValueInColumn(const QString& column, const Value& value, bool caseSensitive)
{
    const bkExcelRange found = sheet().columns(column).find(value, caseSensitive);
    return found.isNull() ? 0 : found.row();
}

bool bkExcelSheet::freezeRows(int rows)
{
    bkExcelRange below = sheet().rows(rows + 1);
    if (below.isNull()) return false;
    below.select();
    m_excel->activeWindow().setFreezePanes(true);
    return true;
}

// ---------------------------------------------------------------- extent

int bkExcelSheet::nColumns() const
{
    const bkExcelWorksheet ws = sheet();
    if (ws.isNull()) return 0;
    return ws.cells(m_nHeaderRow, ws.columnCount()).end(xlToLeft).column();
}

int bkExcelSheet::nRows() const
{
    const bkExcelWorksheet ws = sheet();
    if (ws.isNull()) return 0;
    int rows = 0;
    for (int c = 1, last = nColumns(); c <= last; ++c) rows = std::max(rows, ws.cells(ws.rowCount(), c).end(xlUp).row());
    return rows;
}
