#pragma once

#include "Cursor.h"
#include "Record.h"
#include "Value.h"
#include "bkSession.h"

#include <QString>

#include <string>
#include <vector>

class bkBizObj;
class bkRecordInterface;

// One sheet as a grid of text cells addressed by references such as B12,
// the headers in row 1. The cells live in a cursor of the object's own data
// session, one memo field per column ("A" to "IU") and one record per row, so
// two sheets never share a cursor. Where the sheet is kept (a file, a
// workbook, a web service) is the subclasses' business: the base's create,
// open, save and freeze do nothing and succeed. The base never shows a
// window; it raises progress signals that its caller binds.
class bkSpreadsheet : public bkSession {
    Q_OBJECT
    Q_PROPERTY(QString alias MEMBER m_alias)
    Q_PROPERTY(int nRows READ nRows)
    Q_PROPERTY(int nColumns READ nColumns)
    Q_PROPERTY(QString cRange READ cRange)
    Q_PROPERTY(QString cSheetName MEMBER m_cSheetName)
    Q_PROPERTY(int nSheetID MEMBER m_nSheetID)
    Q_PROPERTY(bool lSheetOpen MEMBER m_lSheetOpen)
    Q_PROPERTY(bool lHasColumnHeaders MEMBER m_lHasColumnHeaders)
    Q_PROPERTY(bool lFreezeBeforeSave MEMBER m_lFreezeBeforeSave)
    Q_PROPERTY(bool lDebug MEMBER m_lDebug)
    Q_PROPERTY(QString cErrorText MEMBER m_cErrorText)

public:
    // Sheets are at most this wide: "A" to "IU".
    static constexpr int kMaxColumns = 255;

    explicit bkSpreadsheet(QObject* parent = nullptr);
    ~bkSpreadsheet() override;

    int nRows() const { return m_nRows; }
    int nColumns() const { return m_nColumns; }
    QString cRange() const { return m_cRange; }
    QString cErrorText() const { return m_cErrorText; }
    bool lSheetOpen() const { return m_lSheetOpen; }
    // The sheet cursor; null until the first cell or load makes it.
    bk::CursorPtr sheetCursor() const;

    // ---- the shared operations ----
    // Clears an open sheet (it keeps its size) or creates one, writes the
    // field names into row 1 and one row per record, and answers saveSheet.
    virtual bool cursorToSheet(bkRecordInterface& source, const QString& title);
    // A new business object with a field per column, named after its header,
    // and a record per data row (trimmed texts, not recast). The caller owns it.
    bkBizObj* sheetToCursor();
    // Null outside the sheet; recast unless noRecast.
    bk::Value getCellValue(const QString& reference, bool noRecast = false);
    // Grows the sheet to reach the cell.
    void setCellValue(const QString& reference, const bk::Value& value);
    void clearRange(const QString& range);
    virtual void clearSheet();
    void deleteRow(int row);
    // The first matching row (from row 2 while the sheet has headers), or 0.
    int findValueInColumn(const QString& column, const bk::Value& value, bool caseSensitive, bool exact);
    // A number gives its name; a text is answered unchanged.
    static QString getColumnName(const bk::Value& column);
    static int getColumnNumber(const QString& columnReference);
    static QString getColumnReference(const QString& cellReference);
    static int getRowReference(const QString& cellReference);
    QString getColumnHeader(const bk::Value& column);
    // Null when no header begins with the text (case ignored).
    QString getColumnNameByHeader(const QString& header);
    // The longest row of a collection of rows; stored in nColumns.
    int getColumnCount(const bk::Value& rows);
    int getMaxLen(const QString& column);
    virtual bkBizObj* createExportCursor();
    // A cell's text as a number, currency, date, date-time or logical where
    // it reads as one; any other text unchanged.
    static bk::Value recast(const bk::Value& value);
    // The text a value is stored as; decimals of its field, -1 when unknown.
    static QString textForm(const bk::Value& value, int decimals = -1);

    // ---- where the sheet lives: the subclasses ----
    virtual bool createSheet(const QString& title, const QString& sheetName);
    virtual bool openSheet(const QString& spreadsheetId, const QString& sheetName);
    virtual bool saveSheet();
    virtual bool freezeRows(int rows);
    // A sheet kept in the grid has no way to delete a column.
    virtual bool deleteColumn(const bk::Value& column);
    virtual bool setColumnNumberFormat(const QString& column, const QString& format, const QString& pattern);

signals:
    void progressReset();
    void progressTotal(int count, bool additive);
    void progressStatus(const QString& text);
    void progressUpdate(int count);
    void progressCaption(const QString& text);
    void progressHide();

protected:
    // An empty sheet as wide as the longest row of data's "values" (one
    // column without them), at most kMaxColumns.
    void createCursor(const bk::Value& data);
    // Appends data's "values" below the rows held; true.
    bool loadCursor(const bk::Value& data, bool create);
    static QString getFieldsString(int columns);
    QString getExportFieldsString();
    void setRows(int rows);
    void setColumns(int columns);
    void updateRange();
    // The object tree of a JSON text, through the factory's JSON engine.
    bk::Value deserialize(const QString& json);
    // What the shared operations read and write, for a subclass that keeps
    // its cells elsewhere: a cell's text in the base's addressing (row 1 the
    // headers), the extent, and the cell writes of cursorToSheet.
    virtual QString cellText(int row, int column) const;
    virtual int sheetRows() const { return m_nRows; }
    virtual int sheetColumns() const { return m_nColumns; }
    virtual void putSheetCell(int row, int column, const QString& text) { writeCell(row, column, text); }
    // A row of cells from column 1 on, in UTF-8; by default cell by cell.
    virtual void putSheetRow(int row, std::vector<std::string>&& texts);
    // The base's cells written a row at a time: the cursor looked up once.
    void writeRow(int row, std::vector<std::string>&& texts);

    QString m_alias = QStringLiteral("sheet");
    QString m_cSheetName;
    int m_nSheetID = 0;
    bool m_lSheetOpen = false;
    bool m_lHasColumnHeaders = true;
    bool m_lFreezeBeforeSave = false;
    bool m_lDebug = false;
    QString m_cErrorText;

private:
    // The cursor, made empty when there is none.
    bk::CursorPtr ensureCursor();
    void writeCell(int row, int column, const QString& text);

    int m_nRows = 0;
    int m_nColumns = 0;
    QString m_cRange = QStringLiteral("A1:A1");
};
