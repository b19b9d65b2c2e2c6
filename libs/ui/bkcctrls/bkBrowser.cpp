#include "bkBrowser.h"

#include "bkTextControls.h"

#include <QTextBrowser>
#include <QUrl>

namespace {
bool isWebAddress(const QString& a)
{
    return a.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           a.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) ||
           a.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
}
} // namespace

bkBrowser::bkBrowser(QWidget* parent) : bkContainerControl(parent), m_browser(new QTextBrowser(this))
{
    m_browser->setObjectName(QStringLiteral("oBrowser"));
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { guard("navigate", [&] { navigate(url.toString()); }); });
}

bool bkBrowser::init(const QVariantList& values)
{
    m_browser->setGeometry(rect());
    if (!m_cURL.isEmpty()) navigate(m_cURL);
    return bkContainerControl::init(values);
}

void bkBrowser::navigate(const QString& address)
{
    if (isWebAddress(address)) {
        bk::ui::openLink(bk::ui::webLink(address));
        return;
    }
    m_browser->setSource(address.contains(QStringLiteral("://")) ? QUrl(address) : QUrl::fromLocalFile(address));
}

void bkBrowser::resizeEvent(QResizeEvent* e)
{
    bkContainerControl::resizeEvent(e);
    m_browser->setGeometry(rect());
}
