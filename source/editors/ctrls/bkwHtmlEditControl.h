#pragma once

#include "HtmlEditorControl.h"
#include "MemberKit.h"

#include <QStringList>
#include <QTextEdit>

// The editing surface of the description editors: a rich view of one HTML
// field. Descriptions go to the web store as they are stored, so the view
// never writes the field back on its own: until the person types in it, the
// document is the field's text to the byte, and an insertion splices the
// new text into that text at the caret's place. Only typing in the view
// rewrites the document, as the body of what the view holds (no document
// head, no doctype, no style sheet of the view's own).
class bkwHtmlEditControl : public QTextEdit, public HtmlEditorControl, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString ControlSource READ controlSource WRITE setControlSource)
    Q_PROPERTY(QString styles READ styles WRITE setStyles)
    Q_PROPERTY(QString data READ data)
    Q_PROPERTY(QString documentHTML READ documentHTML)

public:
    explicit bkwHtmlEditControl(QWidget* parent = nullptr);
    ~bkwHtmlEditControl() override { releaseChildren(); }

    virtual bool init(const QVariantList& = {}) { return true; }
    void release() { delete this; }
    void releaseObject() override { release(); }

    // Mode 0 takes the text as markup; any other mode as plain text.
    void insertAtCursor(const QString& text, int mode) override;
    QString documentHTML() const override;
    QString value() const override { return documentHTML(); }
    // A new document, shown as it is given.
    void setValue(const QString& html) override;
    QString controlSource() const override { return m_controlSource; }
    // Binding shows the field; an empty source unbinds and keeps the
    // document as it stands.
    void setControlSource(const QString& source) override;
    void refreshControl() override;
    void focusControl() override;

    // The text as text (markup characters escaped) or as markup.
    Q_INVOKABLE void insertText(const QString& text);
    Q_INVOKABLE void insertXML(const QString& markup);
    QString data() const { return documentHTML(); }
    Q_INVOKABLE void refresh() { refreshControl(); }
    // Whether the person typed in the view since the document was loaded.
    bool edited() const { return m_edited; }

    // A style list: the path of a style file, or a file's contents. Each
    // style element names a style and the element it makes.
    QString styles() const { return m_styles; }
    void setStyles(const QString& pathOrXml);
    QStringList styleNames() const;
    // The element of a style by name; empty when the list has none.
    QString styleElement(const QString& name) const;

    // The place in the HTML text where text typed at the view's character
    // position would stand; the end of the text when no place shows there.
    static int sourceOffset(const QString& html, int position);
    // The view's character position of a place in the HTML text.
    static int viewPosition(const QString& html, int offset);
    // The body of an HTML document that the view wrote.
    static QString bodyFragment(const QString& documentHtml);

private:
    void load(const QString& html);
    void splice(const QString& markup);
    void typed();
    void writeBack();

    QString m_controlSource;
    QString m_html;
    bool m_edited = false;
    bool m_loading = false;
    QString m_styles;
    QList<QPair<QString, QString>> m_styleList;
};
