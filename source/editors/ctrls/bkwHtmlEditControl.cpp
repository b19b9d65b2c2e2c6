#include "bkwHtmlEditControl.h"

#include "FieldBinding.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamReader>

namespace {

// A character no description holds: where it shows in a parsed copy is
// where text put at that place in the HTML would show.
const QChar kMark(0xE000);

// Elements whose content never shows as text of the view.
bool hiddenContent(const QString& tag)
{
    static const QStringList names{QStringLiteral("head"), QStringLiteral("style"), QStringLiteral("script"),
                                   QStringLiteral("title"), QStringLiteral("textarea")};
    return names.contains(tag, Qt::CaseInsensitive);
}

// The places between the text's tokens (never inside a tag, a comment, an
// entity or an element whose content does not show), in order.
std::vector<int> placesOf(const QString& html)
{
    std::vector<int> places;
    const int n = int(html.size());
    int i = 0;
    while (i < n) {
        places.push_back(i);
        const QChar c = html[i];
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const int end = int(html.indexOf(QLatin1String("-->"), i + 4));
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (c == QLatin1Char('<') && i + 1 < n &&
            (html[i + 1].isLetter() || html[i + 1] == QLatin1Char('/') || html[i + 1] == QLatin1Char('!') ||
             html[i + 1] == QLatin1Char('?'))) {
            int j = i + 1;
            QChar quote;
            while (j < n && (!quote.isNull() || html[j] != QLatin1Char('>'))) {
                if (quote.isNull() && (html[j] == QLatin1Char('"') || html[j] == QLatin1Char('\''))) quote = html[j];
                else if (html[j] == quote) quote = QChar();
                ++j;
            }
            int k = i + 1;
            while (k < j && (html[k].isLetterOrNumber())) ++k;
            const QString tag = html.mid(i + 1, k - i - 1);
            i = j < n ? j + 1 : n;
            if (!tag.isEmpty() && hiddenContent(tag)) {
                const int close = int(html.indexOf(QStringLiteral("</") + tag, i, Qt::CaseInsensitive));
                const int gt = close < 0 ? -1 : int(html.indexOf(QLatin1Char('>'), close));
                i = gt < 0 ? n : gt + 1;
            }
            continue;
        }
        if (c == QLatin1Char('&')) {
            int j = i + 1;
            while (j < n && j - i < 12 && (html[j].isLetterOrNumber() || html[j] == QLatin1Char('#'))) ++j;
            i = (j < n && html[j] == QLatin1Char(';') && j > i + 1) ? j + 1 : i + 1;
            continue;
        }
        ++i;
    }
    places.push_back(n);
    return places;
}

struct Probe {
    int position = -1; // where the mark shows; -1 when it does not
    QString text;      // the view's text without the mark
};

Probe probe(const QString& html, int offset)
{
    QTextDocument doc;
    doc.setHtml(html.left(offset) + kMark + html.mid(offset));
    const QTextCursor found = doc.find(QString(kMark));
    return {found.isNull() ? -1 : found.selectionStart(), doc.toPlainText().remove(kMark)};
}

QString textOf(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

QString fieldText(const bk::Value& v) { return v.isText() ? QString::fromStdString(v.text()) : QString(); }

} // namespace

bkwHtmlEditControl::bkwHtmlEditControl(QWidget* parent) : QTextEdit(parent), MemberKit(this, QStringLiteral("bkwHtmlEditControl"))
{
    setAcceptRichText(true);
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!m_loading && (removed || added)) guard("typed", [this] { typed(); });
    });
}

int bkwHtmlEditControl::sourceOffset(const QString& html, int position)
{
    const std::vector<int> places = placesOf(html);
    const QString shown = textOf(html);
    // The first place that shows at the position or later; the mark's
    // position never falls as the place moves on through the text.
    int lo = 0, hi = int(places.size()) - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        int at = mid;
        Probe p = probe(html, places[std::size_t(at)]);
        while (p.position < 0 && at < hi) p = probe(html, places[std::size_t(++at)]);
        if (p.position >= 0 && p.position >= position) hi = mid;
        else lo = at + 1;
    }
    // Of the places that show exactly there, the last whose text leaves the
    // view as it was around it: text between two paragraphs would make a
    // third, text between two blanks would keep both.
    int chosen = -1;
    for (int i = lo, looked = 0; i < int(places.size()) && looked < 64; ++i, ++looked) {
        const Probe p = probe(html, places[std::size_t(i)]);
        if (p.position < 0) continue;
        // A blank between tags may show one place further on by itself.
        if (p.position > position + 1) break;
        if (p.position == position && p.text == shown) chosen = i;
    }
    if (chosen < 0) chosen = lo;
    return places[std::size_t(std::min(chosen, int(places.size()) - 1))];
}

int bkwHtmlEditControl::viewPosition(const QString& html, int offset) { return std::max(0, probe(html, offset).position); }

QString bkwHtmlEditControl::bodyFragment(const QString& documentHtml)
{
    const int body = int(documentHtml.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive));
    if (body < 0) return documentHtml;
    const int open = int(documentHtml.indexOf(QLatin1Char('>'), body));
    int close = int(documentHtml.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive));
    if (open < 0) return {};
    if (close < 0) close = int(documentHtml.size());
    QString fragment = documentHtml.mid(open + 1, close - open - 1);
    if (fragment.startsWith(QLatin1Char('\n'))) fragment.remove(0, 1);
    return fragment;
}

void bkwHtmlEditControl::load(const QString& html)
{
    m_loading = true;
    m_html = html;
    m_edited = false;
    setHtml(html);
    m_loading = false;
}

QString bkwHtmlEditControl::documentHTML() const
{
    if (!m_edited) return m_html;
    // A view emptied by the person holds no text: the field becomes empty.
    if (document()->isEmpty()) return {};
    return bodyFragment(document()->toHtml());
}

void bkwHtmlEditControl::setValue(const QString& html)
{
    guard("setValue", [&] {
        load(html);
        writeBack();
    });
}

void bkwHtmlEditControl::setControlSource(const QString& source)
{
    guard("setControlSource", [&] {
        m_controlSource = source.trimmed();
        refreshControl();
    });
}

void bkwHtmlEditControl::refreshControl()
{
    guard("refreshControl", [this] {
        if (m_controlSource.isEmpty()) return;
        const auto bound = bk::editors::fieldOf(this, m_controlSource);
        if (!bound.cursor) return;
        const QString text = fieldText(bound.value());
        // The view keeps its caret while the field still holds what it shows.
        if (text != documentHTML()) load(text);
    });
}

void bkwHtmlEditControl::focusControl() { setFocus(); }

void bkwHtmlEditControl::insertAtCursor(const QString& text, int mode)
{
    guard("insertAtCursor", [&] { splice(mode == 0 ? text : text.toHtmlEscaped()); });
}

void bkwHtmlEditControl::insertText(const QString& text)
{
    guard("insertText", [&] { splice(text.toHtmlEscaped()); });
}

void bkwHtmlEditControl::insertXML(const QString& markup)
{
    guard("insertXML", [&] { splice(markup); });
}

void bkwHtmlEditControl::splice(const QString& markup)
{
    const QString base = documentHTML();
    const int at = sourceOffset(base, textCursor().selectionStart());
    const QString html = base.left(at) + markup + base.mid(at);
    load(html);
    QTextCursor caret(document());
    caret.setPosition(std::min(viewPosition(html, at + int(markup.size())), document()->characterCount() - 1));
    setTextCursor(caret);
    writeBack();
}

void bkwHtmlEditControl::typed()
{
    m_edited = true;
    writeBack();
}

void bkwHtmlEditControl::writeBack()
{
    if (m_controlSource.isEmpty()) return;
    const auto bound = bk::editors::fieldOf(this, m_controlSource);
    if (!bound.cursor || bound.cursor->eof()) return;
    const QString html = documentHTML();
    if (fieldText(bound.value()) != html) bound.cursor->replace(bound.field, bk::Value(html.toStdString()));
}

void bkwHtmlEditControl::setStyles(const QString& pathOrXml)
{
    guard("setStyles", [&] {
        m_styles = pathOrXml;
        m_styleList.clear();
        QString xml = pathOrXml;
        if (!pathOrXml.trimmed().startsWith(QLatin1Char('<'))) {
            QFile f(pathOrXml);
            xml = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        }
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("style")) {
                const QString name = r.attributes().value(QLatin1String("name")).toString().trimmed();
                if (!name.isEmpty())
                    m_styleList.append({name, r.attributes().value(QLatin1String("elt")).toString().trimmed()});
            }
        }
    });
}

QStringList bkwHtmlEditControl::styleNames() const
{
    QStringList names;
    for (const auto& s : m_styleList) names << s.first;
    return names;
}

QString bkwHtmlEditControl::styleElement(const QString& name) const
{
    for (const auto& s : m_styleList)
        if (s.first.compare(name, Qt::CaseInsensitive) == 0) return s.second;
    return {};
}
