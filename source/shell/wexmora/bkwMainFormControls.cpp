/*
 * Gives the main window's buttons, date labels and column panels their look and keeps it in step
 * with the sync state. A button gets its picture, fill, rule and action from outside; refresh()
 * asks the rule, or the web profile when there is none, whether to enable it, and paintEvent()
 * draws that state. A date label reads its callbacks in refresh() and turns the age of the stamp
 * into text, font and colour. What is shown therefore follows the last refresh().
 */
#include "bkwMainFormControls.h"

#include "ControlKit.h"
#include "QObjectAdapter.h"

#include <QIcon>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QLocale>

using bk::QObjectAdapter;

namespace {

QString colourText(const QColor& c) { return c.name(QColor::HexRgb); }

} // namespace

bkwMainFormButton::bkwMainFormButton(QWidget* parent) : bkCommandButton(parent)
{
    m_lNoBorder = true;
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(32, 32));
}

bool bkwMainFormButton::init(const QVariantList& values)
{
    if (!m_cCaption.isEmpty()) setText(m_cCaption);
    return bkCommandButton::init(values);
}

void bkwMainFormButton::setPicture(const QString& file)
{
    // An empty path leaves the present picture in place.
    const QString path = bk::ui::graphicsFile(file);
    if (!path.isEmpty()) setIcon(QIcon(path));
}

void bkwMainFormButton::setFill(const QColor& colour)
{
    // The same fill for the enabled and the disabled look; a disabled
    // button shows itself by its greyed picture and caption.
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: none; }"
                                 "QPushButton:disabled { background-color: %1; color: #808080; }")
                      .arg(colourText(colour)));
}

bool bkwMainFormButton::canSync()
{
    QObject* web = QObjectAdapter::globalObject("oWebApp");
    if (!web || !QObjectAdapter::hasMethod(web, "canSync")) return false;
    return QObjectAdapter::toVariant(QObjectAdapter::invoke(web, "canSync", {})).toBool();
}

void bkwMainFormButton::refresh()
{
    setEnabled(m_rule ? m_rule() : canSync());
}

void bkwMainFormButton::onClick()
{
    if (m_action) m_action();
}

void bkwMainFormButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton panel;
    initStyleOption(&panel);
    // The style draws the panel only; picture and caption go one above the other.
    panel.text.clear();
    panel.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, panel);
    const QFontMetrics metrics(font());
    const int gap = 2;
    const QSize picture = icon().isNull() ? QSize() : iconSize();
    // With a picture of 32 pixels, a gap of 2 and a caption line of 16 the block is 50 high; in a
    // button of 80 the picture starts at 15 and the caption at 49.
    const int height = picture.height() + (picture.isEmpty() ? 0 : gap) + metrics.height();
    int top = (rect().height() - height) / 2;
    if (!picture.isEmpty()) {
        const QPixmap pixmap = icon().pixmap(picture, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        painter.drawPixmap((rect().width() - picture.width()) / 2, top, pixmap);
        top += picture.height() + gap;
    }
    // The caption is drawn by hand, so the disabled grey of setFill() (#808080) is chosen here
    // again.
    painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(128, 128, 128));
    painter.drawText(QRect(0, top, rect().width(), metrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, text());
}

QSize bkwMainFormButton::sizeHint() const
{
    // Room for what paintEvent() draws plus a margin: a 32 pixel picture over a caption 60 wide
    // and 16 high gives 76 by 62.
    const QFontMetrics metrics(font());
    return {std::max(iconSize().width(), metrics.horizontalAdvance(text())) + 16,
            iconSize().height() + 2 + metrics.height() + 12};
}

bkwMainFormDateLabel::bkwMainFormDateLabel(Stamp stamp, Clock clock, const QColor& normal, QWidget* parent)
    : bkLabelControl(parent), m_stamp(std::move(stamp)), m_clock(std::move(clock)), m_normal(normal)
{
    setText(QStringLiteral("Last sync"));
    // A label does not fill itself with its palette's Window colour by default; without this the
    // colours of setBackground() would not show.
    setAutoFillBackground(true);
    setBackground(normal);
    refresh();
}

void bkwMainFormDateLabel::setBackground(const QColor& colour)
{
    m_background = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void bkwMainFormDateLabel::refresh()
{
    const QDateTime stamp = m_stamp ? m_stamp() : QDateTime();
    QFont f = font();
    // Bold is the starting state, so "Never" and both warnings are bold; the recent case takes it
    // back.
    f.setBold(true);
    setFont(f);
    if (!stamp.isValid()) {
        setText(QStringLiteral("Last: Never"));
        return;
    }
    setText(QStringLiteral("Last: ") + QLocale().toString(stamp, QLocale::ShortFormat));
    // In seconds: 90000 (25 hours) gives yellow, 180000 (50 hours) red. Exactly 86400 still counts
    // as recent, and so does a stamp ahead of the clock, whose age is negative.
    const qint64 age = stamp.secsTo(m_clock ? m_clock() : QDateTime::currentDateTime());
    if (age > 172800) {
        setToolTip(QStringLiteral("You have not synced in more than 48 hours!"));
        setBackground(QColor(255, 0, 0));
    } else if (age > 86400) {
        setToolTip(QStringLiteral("You have not synced in more than 24 hours!"));
        setBackground(QColor(255, 255, 0));
    } else {
        setToolTip({});
        f.setBold(false);
        setFont(f);
        setBackground(m_normal);
    }
}

bkwMainFormShape::bkwMainFormShape(const QColor& fill, int curvature, QWidget* parent) : bkShape(parent), m_fill(fill)
{
    setObjectName(QStringLiteral("shape"));
    // The curvature is halved into a radius: 30 gives corners of 15 pixels.
    setStyleSheet(QStringLiteral("bkwMainFormShape { background-color: %1; border-radius: %2px; }")
                      .arg(colourText(fill))
                      .arg(curvature / 2));
}
