#include "bkTextControls.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "procutils.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

namespace bk::ui {

QString webLink(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        t.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return t;
    return QStringLiteral("http://") + t;
}

void openLink(const QString& link)
{
    if (!link.isEmpty()) bk::shellexec(link, {}, QStringLiteral("Open"));
}

QString mailtoLink(const QString& address)
{
    const QString recipient = address.trimmed();
    if (recipient.isEmpty()) return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded: every "?", "&", "#" and "%" of the address is the recipient's.
    url.setPath(recipient, QUrl::DecodedMode);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace bk::ui

bool bkCursorFieldTextBox::init(const QVariantList& values)
{
    const bk::Value v = bk::ui::boundField(m_controlSource).value();
    if (v.isText()) setMaxLength(int(QString::fromStdString(v.text()).size()));
    return bkTextBox::init(values);
}

bool bkTextBoxEmail::plausible(const QString& address)
{
    if (address.isEmpty()) return true;
    const int at = int(address.indexOf(QLatin1Char('@')));
    return at > 0 && address.mid(at + 1).contains(QLatin1Char('.'));
}

void bkTextBoxEmail::focusOutEvent(QFocusEvent* e)
{
    bkTextBox::focusOutEvent(e);
    if (plausible(text())) return;
    if (auto* services = bk::AppServices::installed())
        services->postMessage(QStringLiteral("Invalid email address"), false, 0, 2000);
    QTimer::singleShot(0, this, [this] { setFocus(); });
}

QString bkCommaDelimitedEditBox::tidy(QString list)
{
    while (list.contains(QStringLiteral(" ,"))) list.replace(QStringLiteral(" ,"), QStringLiteral(","));
    while (list.contains(QStringLiteral(", "))) list.replace(QStringLiteral(", "), QStringLiteral(","));
    while (list.contains(QStringLiteral("  "))) list.replace(QStringLiteral("  "), QStringLiteral(" "));
    while (list.startsWith(QLatin1Char(' '))) list.remove(0, 1);
    list.remove(QLatin1Char('\r'));
    list.remove(QLatin1Char('\n'));
    return list;
}

void bkCommaDelimitedEditBox::focusOutEvent(QFocusEvent* e)
{
    bkEditBox::focusOutEvent(e);
    const QString tidied = tidy(value());
    if (tidied != value()) setValue(tidied);
}

weblinkTextbox::weblinkTextbox(QWidget* parent) : bkTextBox(parent)
{
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
}

QString weblinkTextbox::linkFor(const QString& text)
{
    if (text.isEmpty()) return {};
    if (text.contains(QLatin1Char('@'))) return bk::ui::mailtoLink(text);
    return bk::ui::webLink(text);
}

void weblinkTextbox::mousePressEvent(QMouseEvent* e)
{
    bkTextBox::mousePressEvent(e);
    guard("click", [this] { bk::ui::openLink(linkFor(text())); });
}
