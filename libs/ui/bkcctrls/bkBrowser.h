#pragma once

#include "bkContainerControl.h"

class QTextBrowser;
class QUrl;

// A page viewer that fills its container. Local pages show inside it; a web
// address, and every web link clicked, opens in the desktop's browser.
class bkBrowser : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QString cURL MEMBER m_cURL)
public:
    explicit bkBrowser(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void navigate(const QString& address);
    QTextBrowser* oBrowser() const { return m_browser; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTextBrowser* m_browser;
    QString m_cURL;
};
