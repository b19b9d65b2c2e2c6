#pragma once

#include <QColor>
#include <QString>

class QLineEdit;

// Small pieces of the product, family and category edit pages that must read
// the same on all three: the storefront address of a page path and the
// length warning of a search description.
namespace bk::forms {

// The address a page path is shown under: nothing for an empty path, a full
// address (with "://") as it stands, else the storefront followed by the path
// with a slash added at the end for "/x" and at the front for "x/".
QString storefrontAddress(const QString& url, const QString& storefront);

// The length of a search description as the stores count it (trailing
// blanks do not count) and its colour: black for none, amber below 50 and
// from 150 to 160, green from 50 to 149, red above 160.
struct CharacterCount {
    int count = 0;
    QColor colour;
};
CharacterCount characterCount(const QString& text);

// The count written into its read-only box, in its colour.
void showCharacterCount(QLineEdit* box, const QString& text);

} // namespace bk::forms
