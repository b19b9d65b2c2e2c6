#pragma once

#include <QString>

class bkRecordInterface;

namespace bk {

// What the exports ask of the Google Sheets client (factory key
// "googleSheet"). The client is a QObject of the spreadsheet subsystem that
// also derives from this interface, so the data layer never includes it.
class Spreadsheet {
public:
    virtual ~Spreadsheet() = default;
    // Creates a sheet with the title (or clears the one open), writes a row of
    // the names of source.getFields("|") and one row per row of the source
    // from goTop to eof, saves it and freezes the first row. A given
    // doNotShowInBrowser makes the client's show-in-browser setting its
    // opposite. False when a request to the sheet service failed.
    virtual bool cursorToSheet(bkRecordInterface& source, const QString& title, bool doNotShowInBrowser) = 0;
    // The same, keeping the client's show-in-browser setting; a client
    // without one never shows the sheet.
    virtual bool cursorToSheet(bkRecordInterface& source, const QString& title)
    {
        return cursorToSheet(source, title, true);
    }
    // Opens the named sheet of an existing spreadsheet, so that cursorToSheet
    // rewrites it in place. False when it could not be read.
    virtual bool openSheet(const QString& /*spreadsheetId*/, const QString& /*sheetName*/) { return false; }
    // Why the last operation failed.
    virtual QString cErrorText() const { return {}; }
    // The address for editing the current sheet in the browser.
    virtual QString getSheetURL() const = 0;
};

} // namespace bk
