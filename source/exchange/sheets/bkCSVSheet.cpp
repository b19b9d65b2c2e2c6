/*
 * Holds a delimited text file as a sheet: the whole content sits in one CSV document, cells are
 * read and changed there, and saving writes it out. The work goes through m_csv, which document()
 * fills on first use by way of the afterGetObjectRef hook, so openSheet or createSheet has to
 * succeed before the cell methods do anything. Two ways of counting meet here: the public cell
 * methods turn A1 into data row 0, column 0, while the overrides that serve the base count the
 * header line as row 1.
 */
#include "bkCSVSheet.h"

#include "askSheetFile.h"
#include "bkChilkatCSV.h"
#include "bkObjectFactory.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using bk::Value;

namespace {

std::string toStd(const QString& s) { return s.toStdString(); }

// Whether a field's text, read as the value's kind, is the value.
bool fieldIs(const std::string& field, const Value& value)
{
    const QString text = QString::fromStdString(field).trimmed();
    bool ok = false;
    switch (value.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Number:
    case Value::Kind::Currency: {
        // Commas and dollar signs are dropped before the conversion, so the field "$1,234.50"
        // matches the number 1234.5. An empty field does not convert and therefore does not match
        // 0.
        QString digits = text;
        digits.remove(QLatin1Char(',')).remove(QLatin1Char('$'));
        const double d = digits.toDouble(&ok);
        return ok && d == value.toDouble();
    }
    case Value::Kind::Date: {
        const bk::Date d = bk::parseDate(toStd(text), &ok);
        return ok && d == value.date();
    }
    case Value::Kind::DateTime: {
        const bk::DateTime t = bk::parseDateTime(toStd(text), &ok);
        return ok && t == value.dateTime();
    }
    case Value::Kind::Logical: {
        // The base's recast decides which texts count as logical; a field it leaves as another
        // kind does not even match false.
        const Value l = bkSpreadsheet::recast(Value(toStd(text)));
        return l.isLogical() && l.logical() == value.logical();
    }
    // Texts do not get here, since findValueInColumn compares them itself. A null value does, and
    // matches no field.
    default: return false;
    }
}

} // namespace

bkCSVSheet::bkCSVSheet(QObject* parent) : bkSpreadsheet(parent) { m_name = QStringLiteral("bkCSVSheet"); }

bkChilkatCSV* bkCSVSheet::document()
{
    // The result comes back through afterGetObjectRef, which sets m_csv. That is a QPointer: it
    // turns null when the document is destroyed, and the next call then asks again.
    if (!m_csv) getObjectRef(QStringLiteral("chilkatCSV"));
    return m_csv;
}

void bkCSVSheet::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    bkSpreadsheet::afterGetObjectRef(keyLower, member);
    // The key arrives in lower case, although document() asks for "chilkatCSV".
    if (keyLower != QLatin1String("chilkatcsv")) return;
    auto* csv = qobject_cast<bkChilkatCSV*>(member);
    // Only a newly made document takes the sheet's settings, so changing cDelimiter later does not
    // reach a document already held.
    if (csv && lIsNewObjRef()) {
        csv->setDelimiter(toStd(m_cDelimiter));
        csv->lHasColumnNames = m_lHasColumnNames;
    }
    // A member of another class leaves null here, which openSheet and createSheet report as a
    // missing document.
    m_csv = csv;
}

int bkCSVSheet::nRows() const { return m_lSheetOpen && m_csv ? m_csv->numRows() : -1; }

int bkCSVSheet::nColumns() const { return m_lSheetOpen && m_csv ? m_csv->numColumns() : -1; }

// This and getColumnNumber hide the base's functions of the same name, so unqualified calls in
// this class get indexes from 0. Don't subtract 1 again at the call.
int bkCSVSheet::getRowReference(const QString& cellReference) { return bkSpreadsheet::getRowReference(cellReference) - 1; }

int bkCSVSheet::getColumnNumber(const QString& columnReference)
{
    return bkSpreadsheet::getColumnNumber(columnReference) - 1;
}

bool bkCSVSheet::fail(const std::string& why)
{
    m_cErrorText = QString::fromStdString(why);
    return false;
}

// ---------------------------------------------------------------- files

bool bkCSVSheet::openSheet(const QString& fileName, const QString&)
{
    // The sheet counts as closed until the load succeeds, so a cancelled choice or a missing file
    // also closes a sheet opened earlier.
    m_lSheetOpen = false;
    QString file = fileName;
    if (file.isEmpty()) file = bk::exchange::askSheetFile(QStringLiteral("csv,txt"), QStringLiteral("Select CSV/TSV file"));
    // A cancelled choice answers false without setting an error text.
    if (file.isEmpty()) return false;
    m_cCSVFile = file;
    if (!QFileInfo::exists(file)) return fail("The file " + toStd(file) + " does not exist.");
    bkChilkatCSV* csv = document();
    if (!csv) return fail("No CSV document could be made.");
    m_lSheetOpen = csv->loadFile(toStd(file));
    if (!m_lSheetOpen) fail(csv->cErrorText);
    return m_lSheetOpen;
}

bool bkCSVSheet::createSheet(const QString& title, const QString&)
{
    bkChilkatCSV* csv = document();
    if (!csv) return fail("No CSV document could be made.");
    // Loading the empty text drops what a document already held. With an empty title m_cCSVFile
    // keeps its value.
    csv->loadFromString({});
    if (!title.isEmpty()) m_cCSVFile = title;
    m_lSheetOpen = true;
    return true;
}

bool bkCSVSheet::saveSheet() { return saveSheet(QString()); }

bool bkCSVSheet::saveSheet(const QString& csvFile, const Value& maxRows)
{
    // A name given here serves this save only; m_cCSVFile is not changed.
    const QString file = csvFile.isEmpty() ? m_cCSVFile : csvFile;
    bkChilkatCSV* csv = m_lSheetOpen ? m_csv.data() : nullptr;
    if (!csv) return fail("No CSV file is open.");
    if (file.isEmpty()) return fail("No file was given to save the sheet to.");
    // A limit below one row would make no files at all: it counts as none.
    if (!maxRows.isNumeric() || maxRows.toInt() < 1 || maxRows.toInt() > csv->numRows()) {
        if (!csv->saveFile(toStd(file))) return fail(csv->cErrorText);
        return true;
    }
    // The limit now lies between 1 and the row count. A limit equal to the count still makes one
    // numbered file.
    return saveSplit(file, int(maxRows.toInt()));
}

bool bkCSVSheet::saveSplit(const QString& file, int limit)
{
    const bkChilkatCSV& sheet = *m_csv;
    const int rows = sheet.numRows();
    const int columns = sheet.numColumns();
    // Rounded up: 25 rows with a limit of 10 give (25 + 9) / 10 = 3 files, the last holding rows
    // 20 to 24.
    const int files = (rows + limit - 1) / limit;
    const QFileInfo info(file);
    // Only the last extension is cut off, so "products.old.csv" gives "products.old001.csv" as its
    // first file.
    const QString stem = info.dir().filePath(info.completeBaseName());
    const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int k = 1; k <= files; ++k) {
        QObject* made = bkObjectFactory::instance().make(QStringLiteral("chilkatCSV"));
        auto* part = qobject_cast<bkChilkatCSV*>(made);
        if (!part) {
            delete made;
            return fail("No CSV document could be made.");
        }
        // The numbered files are plain CSV whatever the source's form.
        part->setDelimiter(",");
        part->lHasColumnNames = true;
        for (int c = 0; c < columns; ++c) part->setColumnName(c, sheet.getColumnName(c));
        const int first = (k - 1) * limit;
        // Row r of the sheet becomes row r - first of the part, so the rows of each file start at
        // 0 again.
        for (int r = first; r < std::min(rows, first + limit); ++r)
            for (int c = 0; c < columns; ++c) part->setCell(r - first, c, sheet.getCell(r, c));
        const QString name = stem + QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0')) + extension;
        const bool saved = part->saveFile(toStd(name));
        if (!saved) fail(part->cErrorText);
        // Released before the result is acted on, so a failed save leaves no part document behind;
        // fail has copied its error text by then. Files written in earlier rounds stay on the
        // disk.
        part->release();
        if (!saved) return false;
    }
    return true;
}

// ---------------------------------------------------------------- cells

Value bkCSVSheet::getCellValue(const QString& cellReference)
{
    if (!m_lSheetOpen || !m_csv) return Value();
    return Value(m_csv->getCell(getRowReference(cellReference), getColumnNumber(getColumnReference(cellReference))));
}

bool bkCSVSheet::setCellValue(const QString& cellReference, const Value& value)
{
    bkChilkatCSV* csv = m_lSheetOpen ? m_csv.data() : nullptr;
    return csv && csv->setCell(getRowReference(cellReference), getColumnNumber(getColumnReference(cellReference)),
                               toStd(textForm(value)));
}

QString bkCSVSheet::getColumnHeader(const Value& column)
{
    if (!m_lSheetOpen || !m_csv) return {};
    // A text names the column by its letters and a number counts from 1: "B" and 2 both give index
    // 1.
    const int index = column.isText() ? getColumnNumber(QString::fromStdString(column.text())) : int(column.toInt()) - 1;
    return QString::fromStdString(m_csv->getColumnName(index));
}

bool bkCSVSheet::deleteRow(int row) { return m_lSheetOpen && m_csv && m_csv->deleteRow(row - 1); }

bool bkCSVSheet::deleteColumn(const Value& column)
{
    // Column number 0 gives index -1, which the check below refuses.
    const int index = column.isText() ? getColumnNumber(QString::fromStdString(column.text())) : int(column.toInt()) - 1;
    return m_lSheetOpen && m_csv && index >= 0 && m_csv->deleteColumn(index);
}

int bkCSVSheet::findValueInColumn(const QString& column, const Value& value, bool caseSensitive)
{
    if (!m_lSheetOpen || !m_csv) return -1;
    const int col = getColumnNumber(column);
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString wanted = value.isText() ? QString::fromStdString(value.text()) : QString();
    for (int r = 1; r <= nRows(); ++r) {
        const std::string field = m_csv->getCell(r - 1, col);
        // A text "Ann" finds "Annex", and "anna" too unless caseSensitive is set; the flag has no
        // effect on other kinds. The answer counts from 1, as deleteRow expects it.
        if (value.isText() ? QString::fromStdString(field).startsWith(wanted, cs) : fieldIs(field, value)) return r;
    }
    return -1;
}

void bkCSVSheet::clearRange(const QString& range)
{
    if (!m_lSheetOpen || !m_csv) return;
    const QStringList ends = range.split(QLatin1Char(':'));
    // A single reference serves as both corners. The corners may come in any order: "C4:A2" clears
    // rows 1 to 3 and columns 0 to 2.
    const QString first = ends.value(0), last = ends.value(1, ends.value(0));
    const int r1 = getRowReference(first), r2 = getRowReference(last);
    const int c1 = getColumnNumber(getColumnReference(first)), c2 = getColumnNumber(getColumnReference(last));
    // Only fields the document holds: clearing never grows it.
    for (int r = std::max(0, std::min(r1, r2)); r <= std::min(nRows() - 1, std::max(r1, r2)); ++r)
        for (int c = std::max(0, std::min(c1, c2)); c <= std::min(nColumns() - 1, std::max(c1, c2)); ++c)
            m_csv->setCell(r, c, {});
}

void bkCSVSheet::clearSheet()
{
    // Covers a closed sheet too, where both counts are -1. The column names are left alone, since
    // the range spans data rows only.
    if (nRows() < 1 || nColumns() < 1) return;
    clearRange(QStringLiteral("A1:") + getColumnName(Value(nColumns())) + QString::number(nRows()));
}

bool bkCSVSheet::loadCursor(const Value& data, bool create)
{
    if (create && !createSheet(QString(), QString())) return false;
    bkChilkatCSV* csv = m_lSheetOpen ? m_csv.data() : nullptr;
    if (!csv) return false;
    const auto tree = data.isObject() ? std::dynamic_pointer_cast<bk::Record>(data.object()) : nullptr;
    const Value rows = tree && tree->hasProperty("values") ? tree->get("values") : Value();
    const auto list = rows.isObject() ? std::dynamic_pointer_cast<bk::Collection>(rows.object()) : nullptr;
    // Data without a "values" collection adds nothing and still counts as success.
    if (!list) return true;
    // Taken once before the loop, because the count grows with the rows written. With 5 rows held,
    // the first new row gets index 5.
    const int held = csv->numRows();
    for (int i = 1; i <= list->count(); ++i) {
        const Value& row = list->item(i);
        const auto cells = row.isObject() ? std::dynamic_pointer_cast<bk::Collection>(row.object()) : nullptr;
        // A row without cells still takes its place.
        if (!cells || cells->count() == 0) {
            csv->setCell(held + i - 1, 0, {});
            continue;
        }
        for (int j = 1; j <= cells->count(); ++j) csv->setCell(held + i - 1, j - 1, toStd(textForm(cells->item(j))));
    }
    return true;
}

// ---------------------------------------------------------------- the base's view

QString bkCSVSheet::cellText(int row, int column) const
{
    if (!m_lSheetOpen || !m_csv || row < 1 || column < 1) return {};
    // Row 1 is the header line, so data row 0 is the base's row 2. putSheetCell must keep the same
    // shift.
    return QString::fromStdString(row == 1 ? m_csv->getColumnName(column - 1) : m_csv->getCell(row - 2, column - 1));
}

// Ten data rows give 11, an open sheet without rows gives 1 for its header line, and a closed one
// gives 0.
int bkCSVSheet::sheetRows() const { return nRows() < 0 ? 0 : nRows() + 1; }

int bkCSVSheet::sheetColumns() const { return std::max(0, nColumns()); }

void bkCSVSheet::putSheetCell(int row, int column, const QString& text)
{
    if (!m_lSheetOpen || !m_csv || row < 1 || column < 1) return;
    if (row == 1)
        m_csv->setColumnName(column - 1, toStd(text));
    else
        m_csv->setCell(row - 2, column - 1, toStd(text));
}
