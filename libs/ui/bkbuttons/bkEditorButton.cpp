#include "bkEditorButton.h"

#include "ControlKit.h"
#include "arrayutils.h"
#include "bkCast.h"
#include "bkEditBox.h"
#include "bkRuntimeError.h"

#include <QColorDialog>

bkEditorButton::bkEditorButton(QWidget* parent) : bkCommandButton(parent) { setText(QStringLiteral("X")); }

void bkEditorButton::tags(const QString& tip, const QString& start, const QString& end)
{
    setToolTip(tip);
    m_cStartTag = start;
    m_cEndTag = end;
}

void bkEditorButton::refresh()
{
    if (!m_oEditBox) m_oEditBox = qobject_cast<bkEditBox*>(bk::ui::findOnForm(this, m_cEditBox));
}

bkEditBox* bkEditorButton::editBox()
{
    refresh();
    if (!m_oEditBox) throw bkRuntimeError(1925, "Unknown member " + m_cEditBox.toStdString() + ".");
    return m_oEditBox;
}

QString bkEditorButton::modifyEditBoxText()
{
    bkEditBox* box = editBox();
    const QString t = box->value();
    const int s = box->selStart();
    const int l = box->selLength();
    return t.left(s) + m_cStartTag + t.mid(s, l) + m_cEndTag + t.mid(s + l);
}

void bkEditorButton::replaceEditBoxValue()
{
    bkEditBox* box = editBox();
    const int s = box->selStart();
    const int l = box->selLength();
    box->setValue(modifyEditBoxText());
    box->select(s + int(m_cStartTag.size()), l);
    box->setFocus();
}

bkHTMLBoldButton::bkHTMLBoldButton(QWidget* parent) : bkEditorButton(parent)
{
    setText(QStringLiteral("B"));
    tags(QStringLiteral("Bold"), QStringLiteral("<b>"), QStringLiteral("</b>"));
}

bkHTMLItalicButton::bkHTMLItalicButton(QWidget* parent) : bkEditorButton(parent)
{
    setText(QStringLiteral("I"));
    tags(QStringLiteral("Italic"), QStringLiteral("<i>"), QStringLiteral("</i>"));
}

bkHTMLUnderlineButton::bkHTMLUnderlineButton(QWidget* parent) : bkEditorButton(parent)
{
    setText(QStringLiteral("U"));
    tags(QStringLiteral("Underline"), QStringLiteral("<u>"), QStringLiteral("</u>"));
}

bkHTMLBreakButton::bkHTMLBreakButton(QWidget* parent) : bkEditorButton(parent)
{
    setText(QStringLiteral("\u21B5"));
    tags(QStringLiteral("Line break"), QStringLiteral("<br>\r"));
}

bkHTMLParagraphButton::bkHTMLParagraphButton(QWidget* parent) : bkEditorButton(parent)
{
    setText(QString(QChar(182)));
    tags(QStringLiteral("Paragraph break"), QStringLiteral("<p>\r\r"));
}

bkHTMLBulletButton::bkHTMLBulletButton(QWidget* parent) : bkEditorButton(parent)
{
    setText(QStringLiteral("\u2022"));
    tags(QStringLiteral("Bullet"), QStringLiteral("\r<li>"));
}

void bkHTMLBulletButton::onClick()
{
    bkEditBox* box = editBox();
    box->select(std::min(box->selStart() + 1, int(box->value().size())), 0);
    replaceEditBoxValue();
}

bkHTMLColorButton::bkHTMLColorButton(QWidget* parent) : bkEditorButton(parent)
{
    setText(QStringLiteral("\u25A0"));
    tags(QStringLiteral("Color"), QString(), QStringLiteral("</span>"));
}

void bkHTMLColorButton::onClick()
{
    const auto colour = askColor();
    if (!colour) return;
    const int64_t n = colour->red() + colour->green() * 256 + int64_t(colour->blue()) * 65536;
    bkCast cast;
    m_cStartTag = QStringLiteral("<span style=\"color:%1;\">").arg(QString::fromStdString(cast.intToWebColor(n)));
    replaceEditBoxValue();
}

std::optional<QColor> bkHTMLColorButton::askColor()
{
    const QColor c = QColorDialog::getColor(Qt::black, this);
    if (!c.isValid()) return std::nullopt;
    return c;
}

bkEditorSortButton::bkEditorSortButton(QWidget* parent) : bkEditorButton(parent)
{
    setText(QStringLiteral("A > Z"));
    setToolTip(QStringLiteral("Sort list"));
}

void bkEditorSortButton::replaceEditBoxValue()
{
    bkEditBox* box = editBox();
    const int s = box->selStart();
    const int l = box->selLength();
    box->setValue(QString::fromStdString(bk::sortcsvlist(box->value().toStdString())));
    box->select(std::min(s, int(box->value().size())), std::min(l, int(box->value().size()) - std::min(s, int(box->value().size()))));
    box->setFocus();
}
