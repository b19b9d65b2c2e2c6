#pragma once

#include "bkSpreadsheet.h"

#include <QPointer>

class bkChilkatCSV;

// A sheet kept in a CSV (or other delimited) file, held whole in a CSV
// document from openSheet until release; nothing reaches the disk before
// saveSheet. The header line is apart from the rows: A1 is the first data
// row's first field, and the document's own indexes count from 0 (B3 is row
// 2, column 1). The shared operations of the base (cursorToSheet,
// sheetToCursor, getMaxLen) see the header line as their row 1.
class bkCSVSheet : public bkSpreadsheet {
    Q_OBJECT
    Q_PROPERTY(QString cCSVFile MEMBER m_cCSVFile)
    Q_PROPERTY(QString cDelimiter MEMBER m_cDelimiter)
    Q_PROPERTY(bool lHasColumnNames MEMBER m_lHasColumnNames)
    Q_PROPERTY(int nRows READ nRows)
    Q_PROPERTY(int nColumns READ nColumns)

public:
    explicit bkCSVSheet(QObject* parent = nullptr);

    // The document's data rows and columns; -1 while no file is open.
    int nRows() const;
    int nColumns() const;
    // Made on first use with cDelimiter and lHasColumnNames.
    bkChilkatCSV* document();

    // An empty name asks for the file (nobody is asked in quiet mode); a
    // missing file answers false.
    bool openSheet(const QString& fileName, const QString& sheetName = {}) override;
    // A new, empty document under the title (the file saveSheet writes).
    bool createSheet(const QString& title, const QString& sheetName = {}) override;
    bool saveSheet() override;
    // Without a row limit (not a number), or with one above the row count,
    // the document goes to the file. Otherwise its rows are split into
    // numbered files ("products001.csv" ...), each with the header line and
    // the comma whatever cDelimiter says; the first failure stops the split.
    bool saveSheet(const QString& csvFile, const bk::Value& maxRows = {});

    // The field's text, never recast; null while no file is open.
    bk::Value getCellValue(const QString& cellReference);
    bool setCellValue(const QString& cellReference, const bk::Value& value);
    QString getColumnHeader(const bk::Value& column);
    bool deleteRow(int row);
    bool deleteColumn(const bk::Value& column) override;
    // The first data row whose field matches, or -1: a text matches a field
    // that begins with it, another value a field that reads as that value.
    int findValueInColumn(const QString& column, const bk::Value& value, bool caseSensitive = false);
    // Empties the fields of the data rows and columns of the range.
    void clearRange(const QString& range);
    void clearSheet() override;
    // Appends the rows of data's "values" (a new document first with create).
    bool loadCursor(const bk::Value& data, bool create);

    // The document's indexes: the base's numbers less 1.
    static int getRowReference(const QString& cellReference);
    static int getColumnNumber(const QString& columnReference);

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    QString cellText(int row, int column) const override;
    int sheetRows() const override;
    int sheetColumns() const override;
    void putSheetCell(int row, int column, const QString& text) override;

private:
    bool fail(const std::string& why);
    bool saveSplit(const QString& file, int limit);

    QString m_cCSVFile;
    QString m_cDelimiter = QStringLiteral(",");
    bool m_lHasColumnNames = true;
    QPointer<bkChilkatCSV> m_csv;
};
