#pragma once

#include "bkModalDialog.h"

class bkBrowser;
class bkShape;

// A modal window with a page viewer: a local file or an HTML text shows in
// it, a web address goes to the desktop's browser. Width and height changes
// keep the dialog centred where it was; lHideOKCancel takes the OK/Cancel
// bar away and gives its room to the page.
class bkHTMLViewer : public bkModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cURL READ cURL WRITE setCURL)
    Q_PROPERTY(bool lHideOKCancel READ lHideOKCancel WRITE setLHideOKCancel)
    Q_PROPERTY(int Width READ width WRITE setWidth)
    Q_PROPERTY(int Height READ height WRITE setHeight)

public:
    explicit bkHTMLViewer(QWidget* parent = nullptr);

    QString cURL() const { return m_cURL; }
    // Navigates first, then keeps the address.
    void setCURL(const QString& address);
    bool lHideOKCancel() const { return m_lHideOKCancel; }
    void setLHideOKCancel(bool hide);
    void setWidth(int w);
    void setHeight(int h);

    bkBrowser* oBrowser;
    bkShape* shpBrowserBorder;

    static constexpr int kBarHeight = 37;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeMembers();
    QString m_cURL;
    bool m_lHideOKCancel = false;
};
