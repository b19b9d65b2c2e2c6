#pragma once

#include "bkSpreadsheet.h"

#include <QPointer>

class bkExcelApplication;
class bkExcelWorksheet;

// A sheet kept in a workbook file, driven through the spreadsheet
// application's automation interface (member "excel", made on first use).
// References are the workbook's own: A1 is the top-left cell, row 1 the
// header row. Nothing reaches the disk before saveSheet; a sheet released
// with changes closes its workbook without saving them.
class bkExcelSheet : public bkSpreadsheet {
    Q_OBJECT
    Q_PROPERTY(QString cWorkBookFile MEMBER m_cWorkBookFile)
    Q_PROPERTY(bool lPreserveLeadingZeroes MEMBER m_lPreserveLeadingZeroes)
    Q_PROPERTY(bool lStoreNumericStringsAsStrings MEMBER m_lStoreNumericStringsAsStrings)
    Q_PROPERTY(bool lVisible READ lVisible WRITE setLVisible)
    Q_PROPERTY(int nHeaderRow MEMBER m_nHeaderRow)
    Q_PROPERTY(int nRows READ nRows)
    Q_PROPERTY(int nColumns READ nColumns)

public:
    explicit bkExcelSheet(QObject* parent = nullptr);

    bkExcelApplication* excel();
    bool lVisible() const { return m_lVisible; }
    // Shown or hidden at once while the application runs.
    void setLVisible(bool visible);
    // The last filled column of row nHeaderRow, walking left from the sheet's end.
    int nColumns() const;
    // The lowest last filled row over columns 1 to nColumns, walking up.
    int nRows() const;

    // An empty name asks for the workbook (nobody is asked in quiet mode); a
    // missing file is created with the sheet name.
    bool openSheet(const QString& workbookFile, const QString& sheetName = {}) override;
    // A new workbook saved under the file's full path; false while a sheet is open.
    bool createSheet(const QString& fileName, const QString& sheetName = {}) override;
    bool saveSheet() override;
    void selectSheet(const QString& sheetName);

    // The value as the workbook holds it (number, date, text or logical),
    // never recast; null while no sheet is open.
    bk::Value getCellValue(const QString& cellReference);
    // Texts of digits go in as text or as numbers by the two switches; the
    // answer is whether the cell reads back the same value.
    bool setCellValue(const QString& cellReference, const bk::Value& value);
    void clearRange(const QString& range);
    void clearSheet() override;
    void deleteRow(int row);
    bool deleteColumn(const bk::Value& column) override;
    // The row found, or 0.
    int findValueInColumn(const QString& column, const bk::Value& value, bool caseSensitive = false);
    bool freezeRows(int rows) override;
    // Rows of a workbook are not turned into a business object.
    bkBizObj* createExportCursor() override { return nullptr; }

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    void cleanup() override;
    void putSheetCell(int row, int column, const QString& text) override;

private:
    bkExcelWorksheet sheet() const;
    bool fail(const QString& why);

    QString m_cWorkBookFile;
    bool m_lPreserveLeadingZeroes = true;
    bool m_lStoreNumericStringsAsStrings = true;
    bool m_lVisible = false;
    int m_nHeaderRow = 1;
    QPointer<bkExcelApplication> m_excel;
};
