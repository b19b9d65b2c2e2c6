/*
 * Shows a self-referencing table as a tree and lets the user move a branch by dragging it. A
 * reload empties the tree, adds the root and reads the table recursively, hanging rows under the
 * node whose key belongs to their parent. The key index m_nodes holds bare pointers to the Qt
 * items, so items and index must change together. A mouse-down sets the source node and a
 * drag-over the target; the drop moves the item, calls save, and then reloads the tree or rereads
 * the target's branch, depending on the answer.
 */
#include "bkTreeview.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "ServerBackend.h"
#include "SqlDialect.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "bkCursorAdapter.h"
#include "bkErrorMgr.h"
#include "bkObjectFactory.h"
#include "bkShape.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

#include <memory>

using namespace bk;

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

const QString kNoCursor = QStringLiteral("The treeview's oCursor property hasn't been initialized");

// Must stay equal to the literal in rootNode(), which looks the root up by the same text.
QString storeKey() { return QStringLiteral("Store"); }

// A member made through the factory, released through its kit.
struct Dispose {
    void operator()(QObject* o) const
    {
        // An object with a kit is released through it; a plain delete is left for objects that
        // have none.
        if (MemberKit* kit = MemberKit::of(o))
            kit->releaseObject();
        else
            delete o;
    }
};

// Makes the part of a storefront key after "BC". addStorefronts and addTopNodes both build the key
// from it, so a numeric 3 gives "BC3" in both places and the rows find their storefront.
QString treeIdText(const Value& v)
{
    if (v.isNumeric()) return QString::number(v.toInt());
    return QString::fromStdString(v.toString()).trimmed();
}

// The web-store profile is an application object or, where no window holds
// it, a plain record: the switch is read from either.
bool multiStorefront()
{
    const Value web = Globals::get("oWebApp");
    if (!web.isObject() || !web.object()) return false;
    const Value on = web.object()->getProperty("lEnableMultiStorefront");
    // The switch may be stored as a logical or as a number; a number other than 0 means on, and a
    // value of another type means off.
    return on.isLogical() ? on.logical() : on.isNumeric() && on.toDouble() != 0;
}

} // namespace

bkTreeview::bkTreeview(QWidget* parent) : QTreeWidget(parent), bkKitControl(this, QStringLiteral("bkTreeview"))
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Siblings stay in the order in which they are added, which is the ORDER BY of readRows.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The drag scrolls by its own rules near the edges.
    setAutoScroll(false);
    // Fires for a change of an item's data, not just its check mark; nodeChanged filters out the
    // rest.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        atBoundary([&] { nodeChanged(item); }, "bkTreeview.nodeCheck");
    });
    // A mouse-down already runs Click through mouseDownAt, so one ordinary click on a node reaches
    // Click twice. An override has to bear that.
    connect(this, &QTreeWidget::itemClicked, this, [this] { atBoundary([this] { Click(); }, "bkTreeview.click"); });
}

bkTreeview::~bkTreeview() { teardown(); }

bool bkTreeview::init(const QVariantList&)
{
    setAllowDragDrop(m_lAllowDragDrop);
    setFrameShape(QFrame::NoFrame);
    // The border needs a parent to lie on and is made once, so a second init neither adds a shape
    // nor shrinks the tree again.
    if (QWidget* host = parentWidget(); host && !m_shape) {
        m_shape = new bkShape(host);
        m_shape->setObjectName(QStringLiteral("shpTreeview"));
        m_shape->setName(QStringLiteral("shpTreeview"));
        m_shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_shape->setLineWidth(1);
        const QRect r = geometry();
        m_shape->setGeometry(r);
        m_shape->show();
        m_shape->lower();
        // The tree gives up one pixel on each side so that the frame behind it shows. A tree of
        // 200 x 100 at (10, 10) becomes 198 x 98 at (11, 11); followShape reverses this and gives
        // the shape its 200 x 100 at (10, 10) again.
        setGeometry(r.adjusted(1, 1, -1, -1));
    }
    return true;
}

// The object is gone after this call, so a caller must not touch it again.
void bkTreeview::release() { delete this; }

void bkTreeview::followShape()
{
    // Move and resize events can come before init has made the shape, or after the parent has
    // deleted it; the QPointer is null in both cases.
    if (m_shape) m_shape->setGeometry(geometry().adjusted(-1, -1, 1, 1));
}

void bkTreeview::moveEvent(QMoveEvent* e)
{
    QTreeWidget::moveEvent(e);
    followShape();
}

void bkTreeview::resizeEvent(QResizeEvent* e)
{
    QTreeWidget::resizeEvent(e);
    followShape();
}

void bkTreeview::setAllowDragDrop(bool on)
{
    m_lAllowDragDrop = on;
    setDragEnabled(on);
    setAcceptDrops(on);
    // Drag events arrive through the viewport, so its flag has to match the tree's.
    viewport()->setAcceptDrops(on);
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

QObject* bkTreeview::oCursorObject() const { return m_oCursor; }
// An object of another type leaves the cursor null, and the next fill then posts the message of
// requireCursor.
void bkTreeview::setOCursorObject(QObject* o) { m_oCursor = dynamic_cast<bkCursorAdapter*>(o); }

void bkTreeview::post(const QString& text)
{
    AppServices::current().postMessage(text);
    emit messagePosted(text);
}

bool bkTreeview::requireCursor()
{
    if (m_oCursor) return true;
    post(kNoCursor);
    return false;
}

void bkTreeview::trace(const QString& text) const
{
    AppServices::current().trace(text, QStringLiteral("bkTreeview.addChildren"), true, true);
}

// ====================================================================== keys and nodes

QString bkTreeview::nodeKey(const QTreeWidgetItem* node) { return node ? node->data(0, kKeyRole).toString() : QString(); }

// Skips the first character and reads digits up to the first other character. "K" followed by
// zeros and 42 gives 42; "Store" stops at "t" and "BC7" at "C", so both give 0. Callers rely on 0
// meaning "not a record".
int64_t bkTreeview::keyValue(const QString& key)
{
    int64_t n = 0;
    for (int i = 1; i < key.size() && key[i].isDigit(); ++i) n = n * 10 + key[i].digitValue();
    return n;
}

QList<QTreeWidgetItem*> bkTreeview::allNodes() const
{
    QList<QTreeWidgetItem*> out;
    // The iterator accepts only a non-const tree; the walk itself changes nothing. It also visits
    // the children of collapsed nodes.
    for (QTreeWidgetItemIterator it(const_cast<bkTreeview*>(this)); *it; ++it) out << *it;
    return out;
}

bool bkTreeview::selectKey(const QString& key)
{
    QTreeWidgetItem* item = node(key);
    if (!item) return false;
    setCurrentItem(item);
    scrollToItem(item);
    return true;
}

void bkTreeview::addNode(const QString& key, const QString& parentKey, const QString& text, bool)
{
    // Keys are unique per tree; a second node of one key would lose the first.
    if (key.isEmpty() || m_nodes.contains(key)) return;
    QTreeWidgetItem* parent = parentKey.isEmpty() ? nullptr : m_nodes.value(parentKey);
    // A node whose parent is not in the tree is dropped silently, so parents must be added before
    // their children.
    if (!parentKey.isEmpty() && !parent) return;
    auto* item = new QTreeWidgetItem();
    item->setText(0, text);
    item->setData(0, kKeyRole, key);
    // Filling the tree must not look like user changes to listeners of the tree's signals.
    const QSignalBlocker quiet(this);
    if (m_lShowCheckboxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    m_nodes.insert(key, item);
}

// Clears each pointer the control holds to the item and its descendants. It must run while the
// items still exist, because it reads their keys and children.
void bkTreeview::forgetSubtree(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) forgetSubtree(item->child(i));
    m_nodes.remove(nodeKey(item));
    if (m_oSelectedNode == item) m_oSelectedNode = nullptr;
    if (m_oTarget == item) m_oTarget = nullptr;
    if (m_dropHighlight == item) m_dropHighlight = nullptr;
}

void bkTreeview::removeSubtree(QTreeWidgetItem* item)
{
    forgetSubtree(item);
    // Deleting an item also takes it out of its tree and deletes its children, which is why the
    // whole subtree is forgotten first.
    delete item;
}

bool bkTreeview::isDescendant(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) const
{
    // The walk starts at the parent, so an item does not count as its own descendant.
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

void bkTreeview::expandNode(QTreeWidgetItem* node)
{
    for (QTreeWidgetItem* n = node; n; n = n->parent())
        if (!n->isExpanded()) n->setExpanded(true);
}

QTreeWidgetItem* bkTreeview::nodeAbove(QTreeWidgetItem* node)
{
    if (!node) return nullptr;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent ? parent->indexOfChild(node) : (node->treeWidget() ? node->treeWidget()->indexOfTopLevelItem(node) : -1);
    // A first child has its parent just above it. The first top-level node has no parent, so the
    // answer is null, as it is for a node outside a tree.
    if (index <= 0) return parent;
    // The row above is the last shown node of the previous sibling's branch. If A is expanded with
    // children A1 and A2 and B follows A, the node above B is A2; with A collapsed it is A.
    QTreeWidgetItem* above = parent ? parent->child(index - 1) : node->treeWidget()->topLevelItem(index - 1);
    while (above->isExpanded() && above->childCount() > 0) above = above->child(above->childCount() - 1);
    return above;
}

QTreeWidgetItem* bkTreeview::nodeBelow(QTreeWidgetItem* node)
{
    if (!node) return nullptr;
    if (node->isExpanded() && node->childCount() > 0) return node->child(0);
    QTreeWidgetItem* parent = node->parent();
    if (parent) {
        const int index = parent->indexOfChild(node);
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    }
    QTreeWidget* tree = node->treeWidget();
    const int index = tree ? tree->indexOfTopLevelItem(node) : -1;
    return tree && index + 1 < tree->topLevelItemCount() ? tree->topLevelItem(index + 1) : nullptr;
}

void bkTreeview::Refresh() { viewport()->update(); }

// ====================================================================== reading the table

bool bkTreeview::lTreeHasPriority()
{
    return m_oCursor->isOpen() ? !m_oCursor->getValue(QStringLiteral("Priority")).isNull()
                               : m_oCursor->isField(QStringLiteral("Priority"));
}

// Callers write column names as placeholders because quoting depends on the backend. "{FKParent} =
// ?1" with the argument 42 becomes a WHERE on the quoted column, and 42 is bound as a value rather
// than put into the text.
std::vector<bkTreeview::ChildRow> bkTreeview::readRows(const QString& condition, const std::vector<QVariant>& args,
                                                        bool byPriority)
{
    bkCursorAdapter& a = *m_oCursor;
    DataSession& session = a.workSession();
    const bool server = a.isServer() && a.serverBackend();
    const auto q = [&](const char* name) {
        return QString::fromStdString(server ? a.serverBackend()->dialect().quoteName(name) : SqliteBackend::quoteName(name));
    };
    QString order = q("name");
    if (byPriority && lTreeHasPriority()) order = q("Priority") + QStringLiteral(", ") + order;
    QString where = condition;
    where.replace(QStringLiteral("{FKParent}"), q("FKParent")).replace(QStringLiteral("{webFKTree}"), q("webFKTree"));
    const QString sql = QStringLiteral("SELECT ") + q("pk") + QStringLiteral(", ") + q("FKParent") + QStringLiteral(", ") +
        q("name") + QStringLiteral(" FROM ") +
        QString::fromStdString(server ? a.serverBackend()->dialect().quoteName(a.getTable().toStdString())
                                      : SqliteBackend::quoteName(a.getTable().toStdString())) +
        QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY ") + order;

    // Each level reads into a result set of its own, so that the recursion's
    // levels never share one.
    static int serial = 0;
    std::string alias;
    // The counter is shared by all trees of the program, and a name the session already uses is
    // skipped: if T5 is taken, T6 is tried.
    do alias = "T" + std::to_string(++serial);
    while (session.used(alias));

    std::vector<Value> values;
    for (const QVariant& v : args) values.push_back(QObjectAdapter::toValue(v));
    CursorPtr rows;
    if (server) {
        SessionScope scope(session);
        rows = a.serverBackend()->select(sql.toStdString(), values, nullptr, alias);
    } else {
        rows = a.connection().select(sql.toStdString(), values, nullptr, alias);
    }
    session.open(rows);
    // Closes the result set on every way out, exceptions included. The rows have been copied by
    // then, so a caller that recurses over them leaves no result set open per level.
    struct Close {
        DataSession& s;
        std::string alias;
        ~Close() { s.close(alias); }
    } close{session, alias};

    std::vector<ChildRow> out;
    // Record numbers start at 1, while the column numbers below start at 0 and follow the SELECT
    // list: pk, FKParent, name.
    for (RecNo r = 1; r <= RecNo(rows->reccount()); ++r) {
        ChildRow row;
        row.pk = rows->value(r, 0).toInt();
        const Value parent = rows->value(r, 1);
        // A null parent is read as 0, just as addTopNodes treats both as top level.
        row.parent = parent.isNumeric() ? parent.toInt() : 0;
        const Value name = rows->value(r, 2);
        row.name = name.isNull() ? QString() : QString::fromStdString(name.toString()).trimmed();
        out.push_back(std::move(row));
    }
    return out;
}

bkTreeview::LinkScope bkTreeview::linksFor(QObject* linkCursor, const QVariant& parentKey) const
{
    LinkScope scope;
    auto* links = dynamic_cast<bkRecordInterface*>(linkCursor);
    // Without check boxes, a link cursor or a parent key the set stays empty, and the fill then
    // checks no node.
    if (!m_lShowCheckboxes || !links || !parentKey.isValid() || parentKey.isNull()) return scope;
    scope.active = true;
    CursorPtr c = links->cursor();
    if (!c) return scope;
    const int64_t owner = QObjectAdapter::toValue(parentKey).toInt();
    const QString wanted = m_cParent.trimmed();
    for (RecNo r : links->visibleRows()) {
        const QString parent = QString::fromStdString(c->value(r, "parent").toString()).trimmed();
        // An empty cParent accepts links of every parent kind. With cParent "ITEM" and parent key
        // 7, a link row holding "ITEM", 7 and fkCategory 42 marks record 42; the same row with
        // FKParent 8 is passed over.
        if (!wanted.isEmpty() && parent != wanted) continue;
        if (c->value(r, "FKParent").toInt() != owner) continue;
        scope.linked.insert(c->value(r, "fkCategory").toInt());
    }
    return scope;
}

QTreeWidgetItem* bkTreeview::addRecordNode(const ChildRow& row, const QString& parentKey, const QString& text)
{
    const QString key = getTVKey(row.pk);
    addNode(key, parentKey, text, false);
    // Looking the key up again, rather than returning a new item, also finds a node that was there
    // before, so rows the cursor has already added still get their check marks. The result is null
    // when the parent is missing.
    return m_nodes.value(key);
}

// ====================================================================== filling

bool bkTreeview::reloadTreeview(QObject* linkCursor, const QVariant& parentKey)
{
    return guardOr("reloadTreeview", false, [&] {
        if (!requireCursor()) return false;
        int remembered = 0;
        // Remembers a position in display order, counted from 1, with 0 for none. It is not tied
        // to a record: if the third node was current, the third node is selected after the reload,
        // whichever record it shows.
        if (topLevelItemCount() > 0 && currentItem()) remembered = int(allNodes().indexOf(currentItem())) + 1;

        {
            // Keeps listeners from hearing selection changes for nodes that are about to vanish.
            const QSignalBlocker quiet(this);
            clear();
        }
        // The items are deleted, so the index and the node pointers must go before anything is
        // added. Stale keys would make addNode refuse the same records as duplicates.
        m_nodes.clear();
        m_oSelectedNode = m_oTarget = m_dropHighlight = nullptr;
        m_linkCursor = linkCursor;
        m_parentKey = parentKey;

        const bool storefronts = multiStorefront();
        // Under storefronts every node is read from the table below its
        // storefront: a cursor that fills the tree itself would put its rows
        // under the root first, and the storefronts would find them taken.
        if (!storefronts) m_oCursor->setupSelectTreeview(*this);
        // The cursor may have added the root itself; otherwise it is made here, before the top
        // nodes that hang under it.
        if (!rootNode()) addNode(storeKey(), {}, AppServices::current().cCompanyName(), false);

        if (storefronts)
            addStorefronts();
        else
            addTopNodes({}, linkCursor, parentKey);

        const QList<QTreeWidgetItem*> nodes = allNodes();
        // More than one node means there is something besides the root, so nodes[1] exists and is
        // the first node below it.
        if (nodes.size() > 1 && m_lAllowDragDrop) {
            if (!hostAdding() && remembered > 0 && remembered <= nodes.size()) {
                setCurrentItem(nodes[remembered - 1]);
                scrollToItem(nodes[remembered - 1]);
            } else {
                setCurrentItem(nodes[1]);
                // Setting the current item in code emits no itemClicked, so the click is run by
                // hand for the host to follow the selection.
                Click();
            }
        }
        if (QTreeWidgetItem* root = rootNode()) root->setExpanded(true);
        return true;
    });
}

void bkTreeview::addStorefronts()
{
    std::unique_ptr<QObject, Dispose> trees(bkObjectFactory::instance().make(QStringLiteral("bcCategoryTree")));
    if (!trees) return;
    // With no storefront records the tree is left with its root alone.
    if (QObjectAdapter::invoke(trees.get(), "query", {}).toInt() <= 0) return;
    while (!QObjectAdapter::invoke(trees.get(), "eof", {}).toBool()) {
        const Value record = QObjectAdapter::invoke(trees.get(), "getRecord", {});
        if (record.isObject() && record.object()) {
            const Value id = record.object()->getProperty("webPK");
            const QString name = QString::fromStdString(record.object()->getProperty("name").toString()).trimmed();
            const QString key = QStringLiteral("BC") + treeIdText(id);
            // The storefront has to be in the index before addTopNodes runs, or its rows would
            // find no parent and be dropped.
            addNode(key, storeKey(), name, false);
            addTopNodes(QObjectAdapter::toVariant(id), m_linkCursor, m_parentKey);
            if (QTreeWidgetItem* front = node(key)) front->setExpanded(true);
        }
        // Runs even when the record was unusable, so that the loop moves on.
        QObjectAdapter::invoke(trees.get(), "skip", {});
    }
}

bool bkTreeview::addTopNodes(const QVariant& treeId, QObject* linkCursor, const QVariant& parentKey)
{
    return guardOr("addTopNodes", false, [&] {
        if (!requireCursor()) return false;
        const bool forTree = treeId.isValid() && !treeId.isNull();
        const bool hasTree = m_oCursor->isOpen() ? !m_oCursor->getValue(QStringLiteral("webFKTree")).isNull()
                                                 : m_oCursor->isField(QStringLiteral("webFKTree"));
        // A table without storefront trees has no rows for any of them.
        if (forTree && !hasTree) return true;
        // The parentheses matter once the storefront condition is appended: AND binds tighter than
        // OR, so without them rows with a null parent would match under every storefront.
        QString condition = QStringLiteral("({FKParent} IS NULL OR {FKParent} = 0)");
        std::vector<QVariant> args;
        if (forTree) {
            condition += QStringLiteral(" AND {webFKTree} = ?1");
            args.push_back(treeId);
        }
        const LinkScope links = linksFor(linkCursor, parentKey);
        // Must give the same key as addStorefronts: tree id 3 leads to "BC3". Without a tree id
        // the rows go under the root.
        const QString under = forTree ? QStringLiteral("BC") + treeIdText(QObjectAdapter::toValue(treeId)) : storeKey();
        for (const ChildRow& row : readRows(condition, args, true)) {
            trace(QStringLiteral("Adding ") + row.name + QStringLiteral(" to treeview as key K") + QString::number(row.pk) +
                  QStringLiteral(" under K") + QString::number(row.parent));
            QTreeWidgetItem* item = addRecordNode(row, under, row.name.isEmpty() ? QStringLiteral("<blank>") : row.name);
            if (item && links.linked.contains(row.pk)) {
                item->setCheckState(0, Qt::Checked);
                item->setExpanded(true);
            }
            addSubtree(row.pk, links);
        }
        return true;
    });
}

bool bkTreeview::addChildren(const QVariant& parentPK, QObject* linkCursor, const QVariant& parentKey)
{
    return guardOr("addChildren", false, [&] {
        if (!parentPK.isValid() || parentPK.isNull()) {
            post(QStringLiteral("The ParentPK and cursor object reference must be passed to addChildren"));
            return false;
        }
        if (!requireCursor()) return false;
        // The parent record needs a node in the tree already; rows whose parent key is unknown are
        // not added.
        addSubtree(QObjectAdapter::toValue(parentPK).toInt(), linksFor(linkCursor, parentKey));
        return true;
    });
}

void bkTreeview::addSubtree(int64_t parentPK, const LinkScope& links)
{
    const QString under = getTVKey(parentPK);
    for (const ChildRow& row : readRows(QStringLiteral("{FKParent} = ?1"), {QVariant(qint64(parentPK))}, true)) {
        trace(QStringLiteral("Adding ") + row.name + QStringLiteral(" to treeview as key K") + QString::number(row.pk) +
              QStringLiteral(" under K") + QString::number(row.parent));
        QTreeWidgetItem* item = addRecordNode(row, under, row.name.isEmpty() ? QStringLiteral("<blank>") : row.name);
        // With no node to hang them on, the record's own children are not read either.
        if (!item) continue;
        if (links.linked.contains(row.pk)) {
            item->setCheckState(0, Qt::Checked);
            // Opens the path from the linked node up to the root, so that a checked record is not
            // hidden in a closed branch.
            expandNode(item);
        }
        addSubtree(row.pk, links);
    }
}

bool bkTreeview::refreshNode(QTreeWidgetItem* target, QObject* linkCursor, const QVariant& parentKey)
{
    return guardOr("refreshNode", false, [&] {
        if (!requireCursor()) return false;
        // A null target gives an empty key and so 0, which the next test turns away together with
        // the root and the storefronts.
        const int64_t record = keyValue(nodeKey(target));
        // A node dropped on the root or a storefront stays where the control put it.
        if (!target || record == 0) return true;
        // Runs backwards because each removal shifts the later indexes down. A node just dropped
        // here is deleted too and made anew from the table, so callers must find it again by key.
        // Check marks come back from the link cursor, not from the removed nodes.
        for (int i = target->childCount() - 1; i >= 0; --i) removeSubtree(target->child(i));
        const LinkScope links = linksFor(linkCursor, parentKey);
        for (const ChildRow& row : readRows(QStringLiteral("{FKParent} = ?1"), {QVariant(qint64(record))}, false)) {
            QTreeWidgetItem* item = addRecordNode(row, nodeKey(target), row.name);
            if (item && links.linked.contains(row.pk)) {
                item->setCheckState(0, Qt::Checked);
                expandNode(item);
            }
            addSubtree(row.pk, links);
        }
        Refresh();
        return true;
    });
}

// ====================================================================== events

bool bkTreeview::save(bool)
{
    // Unless a subclass overrides this, each drop ends in the reload that follows a false answer.
    post(QStringLiteral("save method must be customized for this form"));
    return false;
}

void bkTreeview::Click() { emit nodeClick(); }

bool bkTreeview::hostAdding() const
{
    const QObject* host = bk::ui::hostForm(this);
    // A host without an lAdding property gives an invalid variant, which reads as false.
    return host && host != this && host->property("lAdding").toBool();
}

void bkTreeview::nodeChanged(QTreeWidgetItem* item)
{
    // Taking a mark away is allowed on any node, so only newly checked ones go further.
    if (!item || item->checkState(0) != Qt::Checked) return;
    const QString key = nodeKey(item);
    // Only record nodes carry a link.
    if (key == storeKey() || isStorefrontKey(key)) {
        // Undoing the mark would emit itemChanged again, from inside the handler of the first one.
        const QSignalBlocker quiet(this);
        item->setCheckState(0, Qt::Unchecked);
    }
}

void bkTreeview::mouseDownAt(const QPoint& viewportPos)
{
    // Click runs first, so selectedNode() and the current item still show the previous node inside
    // it. Should the handler reload the tree, the lookup below already finds an item of the new
    // one rather than a deleted one.
    Click();
    m_oSelectedNode = itemAt(viewportPos);
}

void bkTreeview::mousePressEvent(QMouseEvent* e)
{
    atBoundary([&] { mouseDownAt(e->position().toPoint()); }, "bkTreeview.mouseDown");
    QTreeWidget::mousePressEvent(e);
}

void bkTreeview::setHighlight(QTreeWidgetItem* item)
{
    if (m_dropHighlight == item) return;
    // The old item still exists at this point, because forgetSubtree and the reload clear the
    // pointer when they drop items.
    if (m_dropHighlight) m_dropHighlight->setBackground(0, QBrush());
    m_dropHighlight = item;
    if (item) item->setBackground(0, palette().brush(QPalette::Highlight).color().lighter(160));
}

void bkTreeview::dragOverAt(const QPoint& viewportPos)
{
    m_oTarget = itemAt(viewportPos);
    if (!m_oTarget) return;
    setHighlight(m_oTarget);
    // The position comes in viewport pixels, while the edge tests use the tree's own height. In a
    // tree 400 high, y up to 15 reveals the node above and y from 295 on the node below; between
    // them nothing scrolls.
    const int y = viewport()->mapTo(this, viewportPos).y();
    QTreeWidgetItem* reveal = nullptr;
    if (y <= 15)
        reveal = nodeAbove(m_oTarget);
    else if (y >= height() - 105)
        reveal = nodeBelow(m_oTarget);
    if (!reveal) return;
    // The pause keeps a held drag from racing through the tree.
    bk::ui::interruptiblePause(0.05);
    scrollToItem(reveal);
}

void bkTreeview::dragDrop()
{
    if (!m_lAllowDragDrop) return;
    QTreeWidgetItem* source = m_oSelectedNode;
    QTreeWidgetItem* target = m_oTarget;
    if (!source || !target) return;
    // The keys are copied now because the reload or refresh further down deletes the items.
    const QString sourceKey = nodeKey(source);
    const QString targetKey = nodeKey(target);
    if (sourceKey == storeKey() || sourceKey == targetKey) return;
    // A node under its own descendant would leave the branch without a way
    // back to the root.
    if (isDescendant(target, source)) return;

    // Qt ignores addChild for an item that still belongs to a parent or a tree, so the source is
    // detached first.
    if (QTreeWidgetItem* parent = source->parent())
        parent->removeChild(source);
    else
        takeTopLevelItem(indexOfTopLevelItem(source));
    target->addChild(source);

    // save runs with the item already in its new place and with selectedNode() and targetNode()
    // still set, so an override can read the move from them.
    if (!save(true)) {
        // What is shown is what is stored.
        reloadTreeview(m_linkCursor, m_parentKey);
        return;
    }
    refreshNode(target, m_linkCursor, m_parentKey);
    // The source pointer may be dead after the refresh, so the node is looked up by key. It is
    // null if the table no longer lists the record under the target.
    if (QTreeWidgetItem* moved = node(sourceKey)) expandNode(moved);
}

void bkTreeview::dragComplete() { setHighlight(nullptr); }

void bkTreeview::startDrag(Qt::DropActions)
{
    // Needs the node set by the last mouse-down; a press on empty space leaves none, and no drag
    // starts.
    if (!m_lAllowDragDrop || !m_oSelectedNode) return;
    // The drop moves the node itself; the view's own move would remove it.
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData();
    mime->setData(QStringLiteral("application/x-wexmora-treenode"), nodeKey(m_oSelectedNode).toUtf8());
    drag->setMimeData(mime);
    // Blocks until the drag has ended, so the highlight is cleared after a drop and after a
    // cancelled drag alike.
    drag->exec(Qt::MoveAction);
    atBoundary([this] { dragComplete(); }, "bkTreeview.dragComplete");
}

void bkTreeview::dragEnterEvent(QDragEnterEvent* e)
{
    // Only a drag begun in this very tree is accepted, because the drop works on m_oSelectedNode
    // and does not read the drag's data.
    if (m_lAllowDragDrop && e->source() == this)
        e->acceptProposedAction();
    else
        e->ignore();
}

void bkTreeview::dragMoveEvent(QDragMoveEvent* e)
{
    if (!m_lAllowDragDrop || e->source() != this) {
        e->ignore();
        return;
    }
    atBoundary([&] { dragOverAt(e->position().toPoint()); }, "bkTreeview.dragOver");
    e->acceptProposedAction();
}

void bkTreeview::dropEvent(QDropEvent* e)
{
    if (!m_lAllowDragDrop || e->source() != this) {
        e->ignore();
        return;
    }
    atBoundary([&] {
        // The pointer may have moved since the last drag-over, so the target is taken afresh from
        // the drop position. Over empty space it is null and dragDrop returns without a move.
        m_oTarget = itemAt(e->position().toPoint());
        dragDrop();
    }, "bkTreeview.dragDrop");
    // The item has been moved by hand already; reporting a copy tells the source that nothing is
    // left to remove.
    e->setDropAction(Qt::CopyAction);
    e->accept();
}
