#pragma once

#include "Value.h"
#include "bkCustom.h"

#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class bkWorkbookXlsx;
class bkExcelApplication;

namespace bk::excel {
// The directions of a range's End, by the spreadsheet application's numbers.
constexpr int xlToLeft = -4159;
constexpr int xlToRight = -4161;
constexpr int xlUp = -4162;
constexpr int xlDown = -4121;
// The extent of every worksheet.
constexpr int kSheetRows = 1048576;
constexpr int kSheetColumns = 16384;
} // namespace bk::excel

// A block of cells of one worksheet: a cell, a rectangle, whole rows or whole
// columns. A null range stands for "nothing" (a find that found nothing).
class bkExcelRange {
public:
    bkExcelRange() = default;
    bkExcelRange(bkExcelApplication* app, int workbook, int sheet, int top, int left, int bottom, int right);

    bool isNull() const { return m_app == nullptr; }
    int row() const { return m_top; }
    int column() const { return m_left; }
    // The top-left cell's value; null for an empty cell.
    bk::Value value() const;
    // Every cell of the range takes the value, read as the application reads
    // typed input: a text behind an apostrophe stays text without it, a text
    // that is a plain number becomes that number, the empty text empties.
    bool setValue(const bk::Value& value) const;
    // Whole rows move the rows below up, whole columns the columns to the
    // right left; a block of cells cannot be deleted here.
    bool remove() const;
    // The first cell of the range's first column holding the value (a text
    // matches a text that begins with it), or a null range.
    bkExcelRange find(const bk::Value& what, bool matchCase) const;
    void select() const;
    // From the top-left cell towards the direction: the end of the block of
    // filled cells it is in, else the next filled cell, else the edge.
    bkExcelRange end(int direction) const;

private:
    bkExcelApplication* m_app = nullptr;
    int m_workbook = 0, m_sheet = 0;
    int m_top = 0, m_left = 0, m_bottom = 0, m_right = 0;
};

class bkExcelWorksheet {
public:
    bkExcelWorksheet() = default;
    bkExcelWorksheet(bkExcelApplication* app, int workbook, int sheet) : m_app(app), m_workbook(workbook), m_sheet(sheet) {}

    bool isNull() const { return m_app == nullptr; }
    int index() const { return m_sheet; }
    QString name() const;
    bool setName(const QString& name) const;
    void activate() const;
    // "B2" or "A1:C5"; null for a text that is no reference.
    bkExcelRange range(const QString& reference) const;
    // "B" or "B:D".
    bkExcelRange columns(const QString& name) const;
    bkExcelRange rows(int row) const;
    bkExcelRange cells(int row, int column) const;
    int rowCount() const { return bk::excel::kSheetRows; }
    int columnCount() const { return bk::excel::kSheetColumns; }

private:
    bkExcelApplication* m_app = nullptr;
    int m_workbook = 0, m_sheet = 0;
};

class bkExcelWorkbook {
public:
    bkExcelWorkbook() = default;
    bkExcelWorkbook(bkExcelApplication* app, int workbook) : m_app(app), m_workbook(workbook) {}

    bool isNull() const { return m_app == nullptr; }
    // By number from 1 or by name (letter case ignored); null when none.
    bkExcelWorksheet sheets(int number) const;
    bkExcelWorksheet sheets(const QString& name) const;
    // A workbook here holds worksheets only: the same as sheets.
    bkExcelWorksheet worksheets(int number) const { return sheets(number); }
    bkExcelWorksheet worksheets(const QString& name) const { return sheets(name); }
    // Under the name it was opened or last saved as; false for a workbook
    // never saved.
    bool save();
    bool saveAs(const QString& path);
    void close(bool saveChanges = false);
    QString fullName() const;

private:
    bkExcelApplication* m_app = nullptr;
    int m_workbook = 0;
};

class bkExcelWorkbooks {
public:
    explicit bkExcelWorkbooks(bkExcelApplication* app) : m_app(app) {}
    // A new workbook of one sheet "Sheet1", active.
    bkExcelWorkbook add();
    // Null (with the application's cErrorText) for a file that cannot be read.
    bkExcelWorkbook open(const QString& path);
    // From 1 in the order opened; null beyond the count.
    bkExcelWorkbook item(int number) const;
    int count() const;

private:
    bkExcelApplication* m_app;
};

// The window of the active workbook.
class bkExcelWindow {
public:
    explicit bkExcelWindow(bkExcelApplication* app) : m_app(app) {}
    bool freezePanes() const;
    // On: the rows above and the columns left of the active sheet's
    // selection stay in view (the sheet's frozen split); off: no split.
    void setFreezePanes(bool on);

private:
    bkExcelApplication* m_app;
};

// The spreadsheet application, as far as the program drives one. None is
// installed or started: this is the program's own, keeping its workbooks in
// the XLSX workbook class and writing them itself. The binary ".xls" format
// is refused: nothing here reads or writes it.
class bkExcelApplication : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(bool Visible MEMBER m_visible)
    Q_PROPERTY(QString cErrorText READ errorText)

public:
    explicit bkExcelApplication(QObject* parent = nullptr);
    ~bkExcelApplication() override;

    bkExcelWorkbooks workbooks() { return bkExcelWorkbooks(this); }
    // Null while no workbook is open.
    bkExcelWorkbook activeWorkbook();
    bkExcelWorksheet activeSheet();
    bkExcelWindow activeWindow() { return bkExcelWindow(this); }
    // Every workbook is closed without saving.
    void quit();

    // Kept for the callers that set it; there is no window to show.
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    QString errorText() const { return m_errorText; }

private:
    friend class bkExcelRange;
    friend class bkExcelWorksheet;
    friend class bkExcelWorkbook;
    friend class bkExcelWorkbooks;
    friend class bkExcelWindow;

    struct OpenBook {
        int number = 0;
        QString path;
        int activeSheet = 1;
        std::map<int, std::pair<int, int>> selection; // sheet -> top-left selected cell
    };
    OpenBook* book(int workbook);
    bool fail(const QString& why);
    // False, with the reason, for a path in the binary format.
    bool refuseBinary(const QString& path, const char* doing);

    std::unique_ptr<bkWorkbookXlsx> m_xlsx;
    std::vector<OpenBook> m_books; // in the order opened
    int m_active = 0; // number of the active workbook, 0: none
    bool m_visible = false;
    QString m_errorText;
};
