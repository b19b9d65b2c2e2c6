/*
 * Shows a page or an HTML text in a dialog whose size can change while its centre stays put. Every
 * size change ends in placeMembers, which lays out border, page and button bar from the current
 * size and the hide flag, so that flag must be right before a resize.
 */
#include "bkHTMLViewer.h"

#include "ControlKit.h"
#include "bkBrowser.h"
#include "bkOKCancelButtons.h"
#include "bkShape.h"

#include <QTextBrowser>

bkHTMLViewer::bkHTMLViewer(QWidget* parent)
    : bkModalDialog(parent), oBrowser(bk::ui::namedMember<bkBrowser>(this, "oBrowser")),
      shpBrowserBorder(bk::ui::namedMember<bkShape>(this, "shpBrowserBorder"))
{
    setName(QStringLiteral("bkHTMLViewer"));
    setWindowTitle(QStringLiteral("HTML Viewer"));
    shpBrowserBorder->setFrameStyle(QFrame::Box | QFrame::Plain);
    shpBrowserBorder->setLineWidth(1);
    shpBrowserBorder->lower();
    resize(800, 600);
    placeMembers();
}

void bkHTMLViewer::setCURL(const QString& address)
{
    // Leading blanks are ignored: "  <p>Hi</p>" is shown as HTML, other text is navigated to.
    guard("cURL_assign", [&] {
        if (address.trimmed().startsWith(QLatin1Char('<')))
            oBrowser->oBrowser()->setHtml(address);
        else
            oBrowser->navigate(address);
        m_cURL = address;
    });
}

void bkHTMLViewer::setLHideOKCancel(bool hide)
{
    if (hide == m_lHideOKCancel) return;
    // Set before setHeight, because the layout reads it. At height 600 the dialog shrinks to 563,
    // and the page frame stays 600 - 8 - 37 = 563 - 8 = 555 high.
    m_lHideOKCancel = hide;
    ctrOKCancel->setVisible(!hide);
    // The page keeps its size: the dialog gives up, or takes back, the bar's room.
    setHeight(height() + (hide ? -kBarHeight : kBarHeight));
}

void bkHTMLViewer::setWidth(int w)
{
    const int old = width();
    resize(w, height());
    move(x() + (old - w) / 2, y());
}

void bkHTMLViewer::setHeight(int h)
{
    const int old = height();
    resize(width(), h);
    move(x(), y() + (old - h) / 2);
}

void bkHTMLViewer::resizeEvent(QResizeEvent* e)
{
    bkModalDialog::resizeEvent(e);
    placeMembers();
}

void bkHTMLViewer::placeMembers()
{
    const int bar = m_lHideOKCancel ? 0 : kBarHeight;
    const QRect frame(4, 4, std::max(0, width() - 8), std::max(0, height() - 8 - bar));
    shpBrowserBorder->setGeometry(frame);
    // One pixel inside the frame, so the border line stays visible.
    oBrowser->setGeometry(frame.adjusted(1, 1, -1, -1));
    ctrOKCancel->setGeometry(width() - 180, height() - bar + 4, 172, 29);
}
