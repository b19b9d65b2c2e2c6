/*
 * Turns a page path into a storefront address and a description's length into a coloured count,
 * without keeping state.
 */
#include "bkwStorefrontText.h"

#include <QLineEdit>
#include <QPalette>

namespace bk::forms {

QString storefrontAddress(const QString& url, const QString& storefront)
{
    QString u = url.trimmed();
    if (u.isEmpty()) return {};
    if (u.contains(QLatin1String("://"))) return u;
    // "/shoes" and "shoes/" both become "/shoes/"; a path with both slashes or neither is joined
    // as it stands.
    const bool leading = u.startsWith(QLatin1Char('/'));
    const bool trailing = u.endsWith(QLatin1Char('/'));
    if (leading && !trailing) u += QLatin1Char('/');
    else if (trailing && !leading) u.prepend(QLatin1Char('/'));
    return storefront + u;
}

CharacterCount characterCount(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    const int count = int(n);
    const QColor amber(216, 153, 7);
    QColor colour;
    // The tests run upwards, each relying on the ones before: 49 is amber, 149 green, 150 amber,
    // 161 red.
    if (count == 0) colour = QColor(0, 0, 0);
    else if (count < 50) colour = amber;
    else if (count < 150) colour = QColor(0, 170, 0);
    // 160 is still within what most stores show in full: a warning, not an error.
    else if (count <= 160) colour = amber;
    else colour = QColor(255, 0, 0);
    return {count, colour};
}

void showCharacterCount(QLineEdit* box, const QString& text)
{
    if (!box) return;
    const CharacterCount c = characterCount(text);
    box->setText(QString::number(c.count));
    // Starts from the box's own palette, so only the text colour changes.
    QPalette p = box->palette();
    p.setColor(QPalette::Text, c.colour);
    box->setPalette(p);
}

} // namespace bk::forms
