#include "TreeSearch.h"

#include "DrawingHold.h"
#include "Expr.h"
#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"
#include "bkTreeview.h"
#include "bkWaitMessage.h"

namespace bk::ui {

namespace {

bool kept(const QString& key, TreeSearch::Keep keep)
{
    return key == QLatin1String("Store") || (keep == TreeSearch::Keep::RootAndStorefronts && bkTreeview::isStorefrontKey(key));
}

// One node of the walk: open or closed by the rule; a checked node stays in sight.
void settle(bkTreeview& tree, QTreeWidgetItem* node, TreeSearch::Keep keep)
{
    if (kept(bkTreeview::nodeKey(node), keep)) {
        node->setExpanded(true);
        return;
    }
    node->setExpanded(false);
    if (tree.lShowCheckboxes() && node->checkState(0) == Qt::Checked) tree.expandNode(node);
}

} // namespace

void TreeSearch::collapse(bkTreeview& tree, Keep keep)
{
    for (QTreeWidgetItem* node : tree.allNodes()) settle(tree, node, keep);
}

int TreeSearch::markMatches(bkTreeview& tree, const QString& text, Keep keep)
{
    int count = 0;
    for (QTreeWidgetItem* node : tree.allNodes()) {
        settle(tree, node, keep);
        if (text.isEmpty() || !node->text(0).toUpper().contains(text)) continue;
        tree.expandNode(node->parent());
        tree.scrollToItem(node);
        ++count;
    }
    return count;
}

void TreeSearch::filter(bkTreeview& tree, bkWaitMessage& bar, const QString& text, Keep keep, double notFoundSeconds,
                        int& count, const std::function<void()>& select, const std::function<void()>& collapse)
{
    count = 0;
    if (!text.isEmpty()) bar.waitMessage(QStringLiteral("Searching"));
    DrawingHold hold(tree.window());
    count = markMatches(tree, text, keep);
    if (count > 0) {
        select();
        return;
    }
    hold.resume();
    if (!text.isEmpty()) bar.waitMessage(QStringLiteral("Not found."), notFoundSeconds);
    collapse();
}

void TreeSearch::expandAll(bkTreeview& tree)
{
    tree.expandAll();
    if (QTreeWidgetItem* root = tree.rootNode()) tree.setCurrentItem(root);
}

int64_t TreeSearch::locateOccurrence(bkCursorAdapter& cursor, const QString& tag, const QString& field,
                                     const QString& text, int occurrence, int current)
{
    if (!cursor.isOpen() || field.trimmed().isEmpty()) return 0;
    cursor.setOrder(tag);
    const QString condition = QString::fromStdString(bk::quote(Value(text.toStdString()))) + QStringLiteral(" $ UPPER(") +
        field + QLatin1Char(')');
    bool found = false;
    if (occurrence <= 1) {
        found = cursor.locate(condition);
    } else if (occurrence > current) {
        cursor.continue_();
        found = !cursor.eof();
    } else {
        found = cursor.locate(condition);
        for (int n = 1; found && n < occurrence; ++n) {
            cursor.continue_();
            found = !cursor.eof();
        }
    }
    return found ? cursor.getPK() : 0;
}

QObject* TreeSearch::searchOwner(const QObject* control)
{
    for (QObject* o = control ? control->parent() : nullptr; o; o = o->parent())
        if (QObjectAdapter::hasMethod(o, "selectOccurrence")) return o;
    return nullptr;
}

} // namespace bk::ui
