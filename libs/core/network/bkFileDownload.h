#pragma once

#include "bkCustom.h"
#include "bkHTTP.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

// The download client of bkFileDownload: an HTTP client that turns the
// transfer's buffer reads into progress events for a progress window.
class fdHTTPClient : public bkHTTP {
    Q_OBJECT
    Q_PROPERTY(bool lShowDialog MEMBER lShowDialog)
    Q_PROPERTY(std::string cCaptionRoot MEMBER cCaptionRoot)
    Q_PROPERTY(std::string cCaption MEMBER cCaption)
    Q_PROPERTY(int64_t nContentSize MEMBER nContentSize)
public:
    explicit fdHTTPClient(QObject* parent = nullptr);
    ~fdHTTPClient() override;

    bool lShowDialog = false;
    std::string cCaptionRoot = "Downloading file: ";
    std::string cCaption;
    // From the response's Content-Length; 0 when it sent none.
    int64_t nContentSize = 0;

    Q_INVOKABLE void SetCaption(std::string_view text) { cCaption = cCaptionRoot + std::string(text); }
    // Hides the progress window if one is shown.
    Q_INVOKABLE void hideProgress();

signals:
    void progressReset();
    void progressCaption(const QString& caption);
    void progressTotal(int total);
    void progressStatus(const QString& text);
    void progressUpdate(int count);
    void progressHide();

protected:
    void OnHTTPBufferUpdate(int64_t bytes, int reads, std::string_view chunk) override;

private:
    int m_defaultWorkBufferSize;
    bool m_progressShown = false;
};

// Downloads one file from a URL into a local folder, reporting the bytes
// received as progress events; Cancel stops the transfer.
class bkFileDownload : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(std::string cOnlineFileURL MEMBER cOnlineFileURL)
    Q_PROPERTY(std::string cDownloadPath MEMBER cDownloadPath)
    Q_PROPERTY(bool lShowDialog MEMBER lShowDialog)
    Q_PROPERTY(int nConnectTimeout MEMBER nConnectTimeout)
    Q_PROPERTY(std::string cCAFile MEMBER cCAFile)
    Q_PROPERTY(bool lError MEMBER lError)
    Q_PROPERTY(std::string cErrorMsg MEMBER cErrorMsg)
public:
    explicit bkFileDownload(QObject* parent = nullptr);
    ~bkFileDownload() override;

    std::string cOnlineFileURL;
    // The system's temporary folder unless set.
    std::string cDownloadPath;
    bool lShowDialog = true;
    int nConnectTimeout = 10;
    // Certificate authorities to trust instead of the system's (empty: the system's).
    std::string cCAFile;
    bool lError = false;
    std::string cErrorMsg;

    // True when the file was stored whole in cDownloadPath. A URL without
    // "://" gives false and leaves lError and cErrorMsg as they were.
    Q_INVOKABLE bool Download();
    Q_INVOKABLE fdHTTPClient* getHTTPClient();
    // The local name of the URL's file: its last path segment, decoded,
    // without characters a file name cannot hold. Empty when nothing usable
    // is left ("", ".", "..").
    Q_INVOKABLE static std::string cleanFileName(std::string_view url);

public slots:
    void Cancel();

signals:
    void progressReset();
    void progressCaption(const QString& caption);
    void progressTotal(int total);
    void progressStatus(const QString& text);
    void progressUpdate(int count);
    void progressHide();

private:
    void SetError(const std::string& message = {});
    bool download();

    fdHTTPClient* oHTTP = nullptr;
};
