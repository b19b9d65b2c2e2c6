#pragma once

#include "bkHTTP.h"

#include <QPointer>

// The HTTP client of the update check: reads the update description and
// downloads the installer, optionally with the top-level progress window
// and its Cancel button.
class bkwHTTPUpdate : public bkHTTP {
    Q_OBJECT
    Q_PROPERTY(bool lShowDialog MEMBER lShowDialog)
    Q_PROPERTY(QObject* oProgress READ oProgress)
    Q_PROPERTY(QString cCaption MEMBER cCaption)
    Q_PROPERTY(qint64 nContentSize MEMBER nContentSize)

public:
    explicit bkwHTTPUpdate(QObject* parent = nullptr);
    ~bkwHTTPUpdate() override;
    bool init(const QVariantList& = {}) { return true; }

    bool lShowDialog = false;
    QString cCaption = QStringLiteral("Downloading update...");
    qint64 nContentSize = 0;
    // A download that announces or brings more is stopped; 0: no limit.
    qint64 nMaxDownloadSize = 0;

    QObject* oProgress() const { return m_progress.data(); }
    // Whether the last download was stopped by the user.
    bool cancelled() const { return m_cancelled; }
    // Whether the last download was stopped at nMaxDownloadSize.
    bool tooLarge() const { return m_tooLarge; }

    // The work buffer for a download of the given size: 8192 bytes, doubled
    // while below a hundredth of the size, so a download takes about 100 reads.
    static int workBufferFor(qint64 contentSize);
    // "Received: 1,234K of 5,678K".
    static QString receivedText(qint64 received, qint64 expected);

    void OnHTTPBufferUpdate(int64_t bytes, int reads, std::string_view chunk) override;

private:
    void releaseProgress();
    QPointer<QObject> m_progress;
    bool m_cancelled = false;
    bool m_tooLarge = false;
};
