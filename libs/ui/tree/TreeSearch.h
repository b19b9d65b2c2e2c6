#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class bkCursorAdapter;
class bkTreeview;
class bkWaitMessage;
class QObject;

namespace bk::ui {

// The search over a tree's node texts and the walk through the matching
// records that its Next and Previous buttons take, shared by the tree-view
// container and the tree-view maintenance form.
struct TreeSearch {
    // The nodes that stay open when the rest collapse: the root, or the
    // root and the storefront nodes.
    enum class Keep { Root, RootAndStorefronts };

    // Collapses every node but the kept ones; with check boxes shown a
    // checked node stays in sight.
    static void collapse(bkTreeview& tree, Keep keep);
    // Collapses as above, then brings into view every node whose upper-case
    // text holds the text; answers how many did. An empty text matches none.
    static int markMatches(bkTreeview& tree, const QString& text, Keep keep);
    // The walk of a Find text: "Searching" on the bar while there is a
    // text, the marks under a hold on the form's drawing, their number in
    // count; then select() for the matches, or "Not found." for the given
    // seconds and collapse().
    static void filter(bkTreeview& tree, bkWaitMessage& bar, const QString& text, Keep keep, double notFoundSeconds,
                       int& count, const std::function<void()>& select, const std::function<void()>& collapse);
    // Every node open, the root selected.
    static void expandAll(bkTreeview& tree);
    // In tag order, the record of the given occurrence of the text within
    // the field's upper-case value: the first, the next after the current
    // one when the occurrence is above the current, else the first and then
    // the next occurrence - 1 times. The text is data, never part of the
    // condition. Answers its pk; 0 when no record meets the condition.
    static int64_t locateOccurrence(bkCursorAdapter& cursor, const QString& tag, const QString& field,
                                    const QString& text, int occurrence, int current);
    // The Find text as the search takes it: trimmed and upper-cased.
    static QString searchText(const QString& typed) { return typed.trimmed().toUpper(); }
    // The nearest object at or above the control that searches a tree (it
    // answers selectOccurrence); null when none.
    static QObject* searchOwner(const QObject* control);
};

} // namespace bk::ui
