/*
 * Counts in a table how often each family name was put to the user, and tells the caller when to
 * stop asking. isPrompted() both answers and counts, so it belongs directly before the question
 * and once per question. Each count is saved at once, while clearHistory() leaves the saving to
 * its caller.
 */
#include "bkwFamiliesPromptedCursorAdapter.h"

#include "Cursor.h"
#include "TextCompare.h"

using bk::Value;

namespace {
constexpr int kNameWidth = 200;
}

bkwFamiliesPromptedCursorAdapter::bkwFamiliesPromptedCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwFamiliesPromptedCursorAdapter");
    m_alias = QStringLiteral("bkfamprompt");
    useTable(QStringLiteral("familiesPrompted"));
}

void bkwFamiliesPromptedCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
}

bool bkwFamiliesPromptedCursorAdapter::isPrompted(const QString& name)
{
    return guard("isPrompted", [&] {
        const std::string given = bk::padToWidth(name.toStdString(), kNameWidth);
        bk::Cursor& c = requireCursor();
        bk::RecNo found = 0;
        const std::string wanted = bk::upper(given);
        // Both names get the same padding and upper case, so letter case and trailing blanks do
        // not make a second row.
        for (bk::RecNo r : visibleRows())
            if (bk::upper(bk::padToWidth(c.value(r, "name").toString(), kNameWidth)) == wanted) {
                found = r;
                break;
            }
        if (found) {
            c.goTo(found);
            const int64_t count = c.get("count").toInt();
            // With a limit of 3, the first three calls store 1, 2 and 3 and return false; the
            // fourth finds 3 and returns true without counting.
            if (count >= m_nMaxPrompts) return true;
            c.replace("count", Value(count + 1));
            save();
            return false;
        }
        new_();
        replace(QStringLiteral("name"), Value(bk::rtrim(given)));
        replace(QStringLiteral("count"), Value(int64_t(1)));
        save();
        return false;
    });
}

void bkwFamiliesPromptedCursorAdapter::clearHistory()
{
    guard("clearHistory", [&] {
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r = 1; r <= c.reccount(); ++r)
            if (!c.isDeleted(r)) c.deleteRow(r);
    });
}
