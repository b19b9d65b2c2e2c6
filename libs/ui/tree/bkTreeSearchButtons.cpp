/*
 * Drives a tree search from buttons that hold no search state themselves. Next and Previous look
 * the owner up anew at each refresh and click and read its count and occurrence then, so nothing
 * has to be kept in step. Without an owner the count is 0, both hide, and a click does nothing.
 */
#include "bkTreeSearchButtons.h"

#include "QObjectAdapter.h"
#include "TreeSearch.h"

using namespace bk;

namespace {

struct SearchState {
    QObject* owner = nullptr;
    int count = 0;
    int occurrence = 0;
};

SearchState stateOf(const QObject* button)
{
    SearchState s;
    s.owner = bk::ui::TreeSearch::searchOwner(button);
    if (!s.owner) return s;
    s.count = s.owner->property("nFilterCount").toInt();
    s.occurrence = s.owner->property("nFilterOccurrence").toInt();
    return s;
}

void step(const QObject* button, int by)
{
    const SearchState s = stateOf(button);
    if (!s.owner) return;
    const Value text = QObjectAdapter::invoke(s.owner, "searchText", {});
    QObjectAdapter::invoke(s.owner, "selectOccurrence", {text, Value(int64_t(s.occurrence + by))});
}

} // namespace

bkTreeNextButton::bkTreeNextButton(QWidget* parent) : bkCommandButton(parent)
{
    setText(QStringLiteral("Next"));
    hide();
}

void bkTreeNextButton::refresh()
{
    const SearchState s = stateOf(this);
    setVisible(s.count > 0);
    // At occurrence 3 of 3 the test 3 < 3 fails, so Next is disabled while Previous still leads to
    // 2.
    setEnabled(s.occurrence < s.count);
}

void bkTreeNextButton::onClick() { step(this, 1); }

bkTreePreviousButton::bkTreePreviousButton(QWidget* parent) : bkCommandButton(parent)
{
    setText(QStringLiteral("Previous"));
    hide();
}

void bkTreePreviousButton::refresh()
{
    const SearchState s = stateOf(this);
    setVisible(s.count > 0);
    setEnabled(s.occurrence > 1);
}

void bkTreePreviousButton::onClick() { step(this, -1); }

// The operation name is kept as a bare pointer, so its text must outlive the button, as a string
// literal does.
bkTreeCommandButton::bkTreeCommandButton(const QString& caption, const char* operation, QWidget* parent)
    : bkCommandButton(parent), m_operation(operation)
{
    setText(caption);
}

void bkTreeCommandButton::onClick()
{
    if (QObject* owner = bk::ui::TreeSearch::searchOwner(this)) QObjectAdapter::invoke(owner, m_operation, {});
}
