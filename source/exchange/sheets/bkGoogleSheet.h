#pragma once

#include "Spreadsheet.h"
#include "bkSpreadsheet.h"

#include <string>
#include <string_view>

class bkOAuth2;
class bkHTTP;

// The Google Sheets client. This part of it signs in: before every request
// it trades the stored refresh token for a fresh access token, and only when
// that fails does the user sign in again in the browser (the desktop's, or
// the program's browser dialog), by the authorisation code flow with PKCE,
// the redirect coming back to a listener on 127.0.0.1. The token endpoint's
// answer is kept in the token file (googleTokenFile.h), in the user's
// application home or, with lUseGlobalCreds, in the shared global path.
//
// The client id and secret are the installation's (WEXMORA_GOOGLE_CLIENT_ID,
// WEXMORA_GOOGLE_CLIENT_SECRET, sealed with the installation key); their
// property names are among the secret names, so dumps and traces hide them.
//
// The sheet operations move the base's grid to and from one sheet (tab) of a
// spreadsheet through the Sheets API: rows travel in chunks of nRowChunk, the
// grid on Google's side is grown first to hold what is written (a write
// beyond it is refused), and a request counts as done only on a 2xx answer;
// anything else leaves the status and Google's message in cErrorText. The
// token goes in the Authorization header only, so no copy file holds it.
class bkGoogleSheet : public bkSpreadsheet, public bk::Spreadsheet {
    Q_OBJECT
    Q_PROPERTY(QString cClientID MEMBER m_cClientID)
    Q_PROPERTY(QString cSecret MEMBER m_cSecret)
    Q_PROPERTY(QString cToken MEMBER m_cToken)
    Q_PROPERTY(QString cTokenFile MEMBER m_cTokenFile)
    Q_PROPERTY(bool lUseGlobalCreds READ lUseGlobalCreds WRITE setLUseGlobalCreds)
    Q_PROPERTY(bool lUseDefaultBrowser MEMBER m_lUseDefaultBrowser)
    Q_PROPERTY(int nListenPort MEMBER m_nListenPort)
    // The provider's endpoints; a deployment (or a test) may point elsewhere.
    Q_PROPERTY(QString cAuthorizationEndpoint MEMBER m_cAuthorizationEndpoint)
    Q_PROPERTY(QString cTokenEndpoint MEMBER m_cTokenEndpoint)
    // How long the browser is waited for, in ms: the desktop's, the dialog.
    Q_PROPERTY(int nBrowserWaitMs MEMBER m_nBrowserWaitMs)
    Q_PROPERTY(int nDialogWaitMs MEMBER m_nDialogWaitMs)
    // The spreadsheets collection of the API and the host of the web
    // application (settings: WEXMORA_GOOGLE_SHEETS_API_URL, _WEB_URL).
    Q_PROPERTY(QString cAPIEndpoint MEMBER m_cAPIEndpoint)
    Q_PROPERTY(QString cSheetsWebHost MEMBER m_cSheetsWebHost)
    Q_PROPERTY(QString cSpreadsheetID MEMBER m_cSpreadsheetID)
    Q_PROPERTY(QString cValueInputOption MEMBER m_cValueInputOption)
    Q_PROPERTY(QString cValueRenderOption READ cValueRenderOption WRITE setCValueRenderOption)
    Q_PROPERTY(bool lSaveYNasBoolean MEMBER m_lSaveYNasBoolean)
    Q_PROPERTY(bool lShowInBrowser MEMBER m_lShowInBrowser)
    Q_PROPERTY(bool lUseChilkatJSON MEMBER m_lUseChilkatJSON)
    Q_PROPERTY(int nRowChunk MEMBER m_nRowChunk)
    // The sheet's grid as Google holds it: rows, columns.
    Q_PROPERTY(int nGoogleSheetRowCount MEMBER m_nGoogleSheetRowCount)
    Q_PROPERTY(int nGoogleSheetColumnCount MEMBER m_nGoogleSheetColumnCount)
    Q_PROPERTY(QString cSaveJSON READ cSaveJSON)

public:
    explicit bkGoogleSheet(QObject* parent = nullptr);
    ~bkGoogleSheet() override;

    // The base's, then the client's registration and setTokenFilePath.
    bool init(const QVariantList& values = {}) override;

    bool lUseGlobalCreds() const { return m_lUseGlobalCreds; }
    // Moves the token file at once.
    void setLUseGlobalCreds(bool on);
    QString cToken() const { return m_cToken; }
    QString cTokenFile() const { return m_cTokenFile; }

    // A new OAuth2 object set up for the sign-in; the caller owns it, null
    // when the factory makes none.
    bkOAuth2* getOAuth2Object();
    void setTokenFilePath();

    static const QString kAllowedPage;
    static const QString kDeniedPage;
    static const QString kScope;

    // The sign-in's own: public for the callers that only need a token.
    bool getToken();

    // ---- the sheet operations ----
    // Reads the named sheet (empty: "Sheet1") of the spreadsheet (empty: the
    // current cSpreadsheetID) into the grid, columns A to HA.
    bool openSheet(const QString& spreadsheetId, const QString& sheetName) override;
    // A new spreadsheet with one sheet (empty name: "Sheet1"), opened empty.
    bool createSheet(const QString& title, const QString& sheetName) override;
    // Writes the whole grid; a grid of no rows sends nothing.
    bool saveSheet() override;
    bool freezeRows(int rows) override;
    // Grows Google's grid by the rows and columns it lacks for the sheet.
    bool appendEmptyRows();
    // Keeps lShowInBrowser.
    bool cursorToSheet(bkRecordInterface& source, const QString& title) override;
    // lShowInBrowser becomes the opposite of doNotShowInBrowser first.
    bool cursorToSheet(bkRecordInterface& source, const QString& title, bool doNotShowInBrowser) override;
    QString getSheetURL() const override;
    void showInBrowser();
    // Number formats are not sent: false.
    bool setColumnNumberFormat(const QString& column, const QString& format, const QString& pattern) override;
    QString cErrorText() const override { return m_cErrorText; }
    // The JSON form of one cell text in a write body (UTF-8).
    std::string getTypedValueString(std::string_view text) const;
    QString getTypedValueString(const QString& text) const;

    QString cValueRenderOption() const { return m_cValueRenderOption; }
    void setCValueRenderOption(const QString& option);
    QString cSaveJSON() const { return m_cSaveJSON; }
    QString cSpreadsheetID() const { return m_cSpreadsheetID; }

    // The body of a write of the range (such as "A1:C20"), stored in cSaveJSON.
    QString getSaveJSON(const QString& range);
    // The same body built as text (the default), UTF-8.
    std::string getSaveJSONString(const QString& range) const;

protected:
    bool getGoogleSheetProperties(const QString& spreadsheetId);
    void putSheetRow(int row, std::vector<std::string>&& texts) override { writeRow(row, std::move(texts)); }

    bool refreshToken();
    bool authorizeViaBrowser(const QString& authUrl, bkOAuth2& flow);

private:
    struct Answer;
    // One request with the bearer token; ok only on a 2xx answer, else the
    // reason (status and Google's message, or the transport's) is in why.
    Answer send(const char* verb, const QString& url, const std::string& body = {});
    bool sendBatch(const std::string& body, const QString& copyFile);
    // The body of a write built as one JSON array of strings per row.
    std::string getSaveJSONObject(const QString& range) const;
    // getTypedValueString appended to out.
    void appendTypedValue(std::string& out, std::string_view text) const;
    QString valuesAddress(const QString& range) const;
    void writeCopy(const QString& fileName, const QByteArray& content, bool append = false) const;
    bool waitInDesktopBrowser(const QString& authUrl, bkOAuth2& flow);
    void waitInDialog(const QString& authUrl, bkOAuth2& flow);

    QString m_cClientID;
    QString m_cSecret;
    QString m_cToken;
    QString m_cTokenFile = QStringLiteral("googleSheetsToken.json");
    bool m_lUseGlobalCreds = false;
    bool m_lUseDefaultBrowser = true;
    int m_nListenPort = 56789;
    QString m_cAuthorizationEndpoint;
    QString m_cTokenEndpoint;
    int m_nBrowserWaitMs = 120000;
    int m_nDialogWaitMs = 300000;
    QString m_cAPIEndpoint;
    QString m_cSheetsWebHost;
    QString m_cSpreadsheetID;
    QString m_cValueInputOption = QStringLiteral("RAW");
    QString m_cValueRenderOption = QStringLiteral("FORMATTED_VALUE");
    bool m_lSaveYNasBoolean = true;
    bool m_lShowInBrowser = false;
    bool m_lUseChilkatJSON = false;
    int m_nRowChunk = 2000;
    int m_nGoogleSheetRowCount = 0;
    int m_nGoogleSheetColumnCount = 0;
    QString m_cSaveJSON;
};
