#include "bkHTMLEditorButtons.h"

#include "ControlKit.h"
#include "HtmlEditorControl.h"
#include "bkHTML.h"
#include "bkRuntimeError.h"

#include <QApplication>
#include <QClipboard>

namespace {
// The bound field of "alias.field"; an alias that is not open fails.
bk::ui::BoundField requireField(const QString& source)
{
    auto bound = bk::ui::boundField(source);
    if (!bound.cursor) throw bkRuntimeError(13, "Alias of " + source.toStdString() + " is not found.");
    return bound;
}
} // namespace

HtmlEditorControl* bkHTMLEditorTargetButton::target() const
{
    if (m_cTargetControl.isEmpty()) return nullptr;
    auto* t = dynamic_cast<HtmlEditorControl*>(bk::ui::findOnForm(this, m_cTargetControl));
    if (!t) throw bkRuntimeError(1925, "Unknown member " + m_cTargetControl.toStdString() + ".");
    return t;
}

bkHTMLClearFormatting::bkHTMLClearFormatting(QWidget* parent) : bkHTMLEditorTargetButton(parent)
{
    setText(QStringLiteral("Clear Formatting"));
}

void bkHTMLClearFormatting::onClick()
{
    HtmlEditorControl* editor = target();
    if (!editor) return;
    bkHTML html;
    if (!m_cControlSource.isEmpty()) {
        const auto bound = requireField(m_cControlSource);
        const bk::Value v = bound.value();
        bound.cursor->replace(bound.field, bk::Value(html.stripHTML(v.isText() ? v.text() : std::string(), true)));
        editor->refreshControl();
    } else {
        editor->setValue(QString::fromStdString(html.stripHTML(editor->value().toStdString(), true)));
    }
}

bkHTMLPastePlain::bkHTMLPastePlain(QWidget* parent) : bkHTMLEditorTargetButton(parent)
{
    setText(QStringLiteral("Paste as Plain Text"));
}

void bkHTMLPastePlain::onClick()
{
    HtmlEditorControl* editor = target();
    if (!editor) return;
    QString text = QApplication::clipboard()->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    text.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    // The editor takes mode 0 as markup: plain text stays text.
    text = text.toHtmlEscaped();
    const QString source = editor->controlSource();
    editor->setControlSource(QString());
    editor->insertAtCursor(text, 0);
    if (!source.isEmpty()) {
        const auto bound = requireField(source);
        bound.cursor->replace(bound.field, bk::Value(editor->documentHTML().toStdString()));
    }
    editor->setControlSource(source);
    editor->focusControl();
}
