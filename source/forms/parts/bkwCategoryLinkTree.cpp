/*
 * Shows the category tree with a tick at each category linked to the host editor's current record,
 * and writes changed ticks back as link rows. The host supplies the tables: its own cursor is the
 * owner, and the link and category tables are found by name. Loading, refreshing and saving all go
 * through readLinks(), which queries the links again for the present owner. Ticks live only in the
 * tree until save() compares them with those rows.
 */
#include "bkwCategoryLinkTree.h"

#include "ControlKit.h"
#include "Cursor.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"

using bk::editors::HostEditor;

bkwCategoryLinkTree::bkwCategoryLinkTree(QWidget* parent) : bkTreeview(parent)
{
    setShowCheckboxes(true);
    // The kind of owner, used both to query links and to mark new ones; a tree for another kind of
    // record must set its own before loading.
    setCParent(QStringLiteral("PRODUCT"));
}

bkCursorAdapter* bkwCategoryLinkTree::linkTable() const
{
    return qobject_cast<bkCursorAdapter*>(HostEditor(this).cursorAdapter(QStringLiteral("bkcatlink")));
}

bkCursorAdapter* bkwCategoryLinkTree::categoryTable() const
{
    return qobject_cast<bkCursorAdapter*>(HostEditor(this).cursorAdapter(QStringLiteral("bkcategory2")));
}

bkCursorAdapter* bkwCategoryLinkTree::ownerTable() const { return qobject_cast<bkCursorAdapter*>(HostEditor(this).oCursor()); }

// Returns 0 when the owner table is missing, closed or past its last row; save() takes 0 as
// nothing to link to.
int64_t bkwCategoryLinkTree::ownerKey() const
{
    bkCursorAdapter* owner = ownerTable();
    if (!owner || !owner->isOpen() || owner->eof()) return 0;
    return owner->getValue(QStringLiteral("pk")).toInt();
}

bkCursorAdapter* bkwCategoryLinkTree::readLinks()
{
    bkCursorAdapter* links = linkTable();
    if (!links) return nullptr;
    // Kind and owner key are set before query(), so the rows read belong to the record the host is
    // on now.
    links->setProperty("cParent", m_cParent);
    links->setProperty("nParentPK", qint64(ownerKey()));
    links->query();
    return links->isOpen() ? links : nullptr;
}

bool bkwCategoryLinkTree::reloadLinks()
{
    // An already assigned category cursor is kept; the host's table is only the default.
    if (!oCursor()) setOCursor(categoryTable());
    bkCursorAdapter* links = readLinks();
    return reloadTreeview(links, QVariant(qlonglong(ownerKey())));
}

bool bkwCategoryLinkTree::refreshLinkNode(QTreeWidgetItem* node)
{
    if (!node) return false;
    const QString key = nodeKey(node);
    // The company's node holds everything: its refresh is the reload.
    if (node == rootNode()) return reloadLinks();
    bkCursorAdapter* links = readLinks();
    const QVariant owner = qlonglong(ownerKey());
    if (!isStorefrontKey(key)) return refreshNode(node, links, owner);
    // A storefront's children are the top categories of its tree, whose id
    // is the key after "BC".
    if (!oCursor()) setOCursor(categoryTable());
    // For example "BC3" gives the id "3", passed on as the number 3; an id that isn't a number is
    // passed as text.
    const QString id = key.mid(2);
    bool numeric = false;
    const qlonglong number = id.toLongLong(&numeric);
    // Runs from the last child to the first, because each removal shifts the indexes behind it.
    // The old children go before the new ones are added, or they would appear twice.
    for (int i = node->childCount() - 1; i >= 0; --i) removeSubtree(node->child(i));
    const bool ok = addTopNodes(numeric ? QVariant(number) : QVariant(id), links, owner);
    Refresh();
    return ok;
}

// Counts only full ticks, not partial ones. A ticked company or storefront node counts as well,
// unless untickNonCategories() ran first.
bool bkwCategoryLinkTree::anyTicked() const
{
    for (QTreeWidgetItem* n : allNodes())
        if (n->checkState(0) == Qt::Checked) return true;
    return false;
}

void bkwCategoryLinkTree::untickNonCategories(const QString& companyName)
{
    for (QTreeWidgetItem* n : allNodes()) {
        if (n->checkState(0) != Qt::Checked) continue;
        // The company's node is recognised by its caption, the others by their keys.
        if (n->text(0) == companyName || isStorefrontKey(nodeKey(n)) || nodeKey(n) == QLatin1String("Store"))
            n->setCheckState(0, Qt::Unchecked);
    }
}

// Searches only the visible category rows and returns an empty string if the table is closed, the
// key isn't found or there is no fullName field.
QString bkwCategoryLinkTree::fullNameOf(int64_t category) const
{
    bkCursorAdapter* categories = categoryTable();
    if (!categories || !categories->isOpen()) return {};
    bk::CursorPtr c = categories->cursor();
    const int fullName = c->fieldIndex("fullName");
    for (bk::RecNo r : categories->visibleRows()) {
        if (c->value(r, "pk").toInt() != category) continue;
        if (fullName < 0) return {};
        return QString::fromStdString(c->value(r, fullName).toString()).trimmed();
    }
    return {};
}

// Adds and deletes only the differences. With links to 5 and 7 and ticks at 7 and 9, the row for 5
// is deleted, 7 is left alone and 9 is added. Links to categories that have no node in the tree
// are not touched.
bool bkwCategoryLinkTree::save(bool fromDragDrop)
{
    if (fromDragDrop) return true;
    const int64_t owner = ownerKey();
    bkCursorAdapter* links = readLinks();
    // Without an owner there is nothing to write and that counts as success. Without a link table
    // it succeeds only if the tree is empty.
    if (!links || owner == 0) return links != nullptr || topLevelItemCount() == 0;
    const QString kind = m_cParent.trimmed();
    bool ok = true;
    for (QTreeWidgetItem* n : allNodes()) {
        const QString key = nodeKey(n);
        // The top and storefront nodes stand for no category.
        if (!isRecordKey(key)) continue;
        const int64_t category = keyValue(key);
        bk::CursorPtr c = links->cursor();
        bk::RecNo row = 0;
        // The rows are listed again for each node, since earlier rounds may have added or deleted
        // some. The row stays 0 when no link matches.
        for (bk::RecNo r : links->visibleRows())
            if (QString::fromStdString(c->value(r, "parent").toString()).trimmed() == kind &&
                c->value(r, "fkParent").toInt() == owner && c->value(r, "fkCategory").toInt() == category) {
                row = r;
                break;
            }
        const bool ticked = n->checkState(0) == Qt::Checked;
        if (ticked && !row) {
            links->new_();
            links->replace(QStringLiteral("parent"), bk::Value(kind.toStdString()));
            links->replace(QStringLiteral("fkParent"), bk::Value(owner));
            links->replace(QStringLiteral("fkCategory"), bk::Value(category));
            links->replace(QStringLiteral("categoryName"), bk::Value(fullNameOf(category).toStdString()));
            // A failed write makes the result false, but the remaining nodes are still handled and
            // earlier changes stay.
            if (!links->save()) ok = false;
        } else if (!ticked && row) {
            // The delete acts on the current record, so the table is moved to the matching row
            // first.
            links->goto_(bk::Value(int64_t(row)));
            if (!links->delete_()) ok = false;
        }
    }
    return ok;
}

bkwCategoryLinkTreeContainer::bkwCategoryLinkTreeContainer(QWidget* parent) : bkTreeviewContainer(parent)
{
    // The container's own tree gives way to the link tree under the same name.
    delete tvSelect;
    // m_tree and the inherited tvSelect point to the same widget, so code that uses either one
    // reaches the link tree.
    m_tree = bk::ui::namedMember<bkwCategoryLinkTree>(this, "tvSelect");
    // Placed with the other members at the container's next resize.
    tvSelect = m_tree;
}
