#include "bkHTMLEditorButtons.h"

#include "ControlKit.h"
#include "Cursor.h"
#include "DataSession.h"
#include "HtmlEditorControl.h"
#include "bkHTML.h"
#include "bkRuntimeError.h"

#include <QApplication>
#include <QClipboard>

namespace {
// The cursor of "alias.field" in the current data session, and the field.
std::pair<bk::CursorPtr, std::string> boundField(const QString& source)
{
    const int dot = int(source.lastIndexOf(QLatin1Char('.')));
    if (dot < 0) throw bkRuntimeError(1925, "Unknown member " + source.toStdString() + ".");
    bk::CursorPtr c = bk::DataSession::current().find(source.left(dot).toStdString());
    if (!c) throw bkRuntimeError(13, "Alias " + source.left(dot).toStdString() + " is not found.");
    return {c, source.mid(dot + 1).toStdString()};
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
        auto [cursor, field] = boundField(m_cControlSource);
        const bk::Value v = cursor->get(field);
        cursor->replace(field, bk::Value(html.stripHTML(v.isText() ? v.text() : std::string(), true)));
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
    const QString source = editor->controlSource();
    editor->setControlSource(QString());
    editor->insertAtCursor(text, 0);
    if (!source.isEmpty()) {
        auto [cursor, field] = boundField(source);
        cursor->replace(field, bk::Value(editor->documentHTML().toStdString()));
    }
    editor->setControlSource(source);
    editor->focusControl();
}
