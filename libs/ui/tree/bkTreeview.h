#pragma once

#include "GridColumns.h"
#include "bkCursorAdapter.h"
#include "bkKitControl.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTreeWidget>
#include <QVariant>

#include <cstdint>

class bkRecordInterface;
class bkShape;

// The tree of a self-referencing table (pk, FKParent, name and, where the
// table has it, Priority) under one root named after the company. Keys are
// unique texts: "Store" for the root, "BC" + the tree's web id for a
// storefront of a store with several, "K" + the pk in 19 digits for a record.
// The number after a key's first character is the record key; 0 for the root
// and the storefronts.
//
// The tree reads the cursor's table with one select per shown record, so it
// shows what is stored. Siblings keep the order in which they are added
// (Priority, then name); the control never sorts them.
class bkTreeview : public QTreeWidget, public bkKitControl, public bk::TreeTarget, public bk::GridTarget {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QObject* oCursor READ oCursorObject WRITE setOCursorObject)
    Q_PROPERTY(bool lShowCheckboxes READ lShowCheckboxes WRITE setShowCheckboxes)
    Q_PROPERTY(QString cParent MEMBER m_cParent)
    Q_PROPERTY(bool lAllowDragDrop READ lAllowDragDrop WRITE setAllowDragDrop)

public:
    explicit bkTreeview(QWidget* parent = nullptr);
    ~bkTreeview() override;

    // The creation steps: drag and drop and check boxes as set, the flat
    // look and the one-pixel border shape on the parent.
    virtual bool init(const QVariantList& values = {});
    void release();
    void releaseObject() override { release(); }

    bkCursorAdapter* oCursor() const { return m_oCursor; }
    void setOCursor(bkCursorAdapter* cursor) { m_oCursor = cursor; }
    bool lShowCheckboxes() const { return m_lShowCheckboxes; }
    void setShowCheckboxes(bool on) { m_lShowCheckboxes = on; }
    bool lAllowDragDrop() const { return m_lAllowDragDrop; }
    void setAllowDragDrop(bool on);
    QString cParent() const { return m_cParent; }
    void setCParent(const QString& parent) { m_cParent = parent; }

    // ---- filling ----
    // linkCursor and parentKey, given together with check boxes shown, check
    // the nodes of the linked records. False without oCursor.
    Q_INVOKABLE bool reloadTreeview(QObject* linkCursor = nullptr, const QVariant& parentKey = {});
    bool addTopNodes(const QVariant& treeId = {}, QObject* linkCursor = nullptr, const QVariant& parentKey = {});
    bool addChildren(const QVariant& parentPK = {}, QObject* linkCursor = nullptr, const QVariant& parentKey = {});
    bool refreshNode(QTreeWidgetItem* node, QObject* linkCursor = nullptr, const QVariant& parentKey = {});
    // The node and every ancestor up to the root.
    void expandNode(QTreeWidgetItem* node);

    // The host's hook: called with true after every drop, when the host
    // writes the move, and with false when the host form saves its members.
    // Answers whether the move (or the marks) was stored; a drop whose
    // save answers false reloads the tree. The base stores nothing.
    Q_INVOKABLE virtual bool save(bool fromDragDrop = false);

    // Runs at every mouse-down and on the control's own click.
    virtual void Click();

    // ---- nodes ----
    QTreeWidgetItem* node(const QString& key) const { return m_nodes.value(key); }
    QTreeWidgetItem* rootNode() const { return m_nodes.value(QStringLiteral("Store")); }
    static QString nodeKey(const QTreeWidgetItem* node);
    // The number after the key's first character; 0 when none follows.
    static int64_t keyValue(const QString& key);
    static bool isRecordKey(const QString& key) { return key.startsWith(QLatin1Char('K')); }
    static bool isStorefrontKey(const QString& key) { return key.startsWith(QLatin1String("BC")); }
    QTreeWidgetItem* selectedNode() const { return m_oSelectedNode; }
    QTreeWidgetItem* targetNode() const { return m_oTarget; }
    QTreeWidgetItem* dropHighlight() const { return m_dropHighlight; }
    // Nodes in display order, depth first.
    QList<QTreeWidgetItem*> allNodes() const;
    // Selects the node of the key and brings it into view; false when the
    // tree has no such node.
    bool selectKey(const QString& key);

    // The node shown just above, or just below, the given one: what the drag
    // scrolls into view near the top or the bottom edge.
    static QTreeWidgetItem* nodeAbove(QTreeWidgetItem* node);
    static QTreeWidgetItem* nodeBelow(QTreeWidgetItem* node);

    // ---- the mouse and the drag, in the tree's own pixels ----
    void mouseDownAt(const QPoint& viewportPos);
    // y as the drag reports it, in the parent's pixels like the tree's top.
    void dragOverAt(const QPoint& viewportPos);
    // The drop on the node under the pointer at the last drag-over.
    void dragDrop();
    void dragComplete();

    // ---- the tree target of the cursor adapter ----
    void addNode(const QString& key, const QString& parentKey, const QString& text, bool childrenSorted) override;
    // A tree has no columns to lay out.
    void setupColumn(int, const QString&, const QString&, int, const QString&, const QString&) override {}
    void setHeaderTag(int, const QString&) override {}
    void Refresh() override;

signals:
    void nodeClick();
    // The cursor-less message went out; tests and hosts may listen.
    void messagePosted(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // The border shape follows the tree.
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void followShape();
    // The node and its children taken out of the tree and its key index.
    void removeSubtree(QTreeWidgetItem* item);

    // The message of the tree through the application object.
    void post(const QString& text);

    QPointer<bkCursorAdapter> m_oCursor;
    bool m_lShowCheckboxes = false;
    QString m_cParent;
    bool m_lAllowDragDrop = false;

private:
    struct LinkScope {
        QSet<int64_t> linked;
        bool active = false;
    };
    struct ChildRow {
        int64_t pk = 0;
        int64_t parent = 0;
        QString name;
    };
    QObject* oCursorObject() const;
    void setOCursorObject(QObject* o);
    bool requireCursor();
    LinkScope linksFor(QObject* linkCursor, const QVariant& parentKey) const;
    // One select on the cursor's table, in a result set of its own.
    std::vector<ChildRow> readRows(const QString& condition, const std::vector<QVariant>& args, bool byPriority);
    QTreeWidgetItem* addRecordNode(const ChildRow& row, const QString& parentKey, const QString& text);
    void addSubtree(int64_t parentPK, const LinkScope& links);
    void addStorefronts();
    void forgetSubtree(QTreeWidgetItem* item);
    void setHighlight(QTreeWidgetItem* item);
    void nodeChanged(QTreeWidgetItem* item);
    bool hostAdding() const;
    bool isDescendant(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) const;
    bool lTreeHasPriority();
    void trace(const QString& text) const;

    QHash<QString, QTreeWidgetItem*> m_nodes;
    QTreeWidgetItem* m_oSelectedNode = nullptr;
    QTreeWidgetItem* m_oTarget = nullptr;
    QTreeWidgetItem* m_dropHighlight = nullptr;
    QPointer<bkShape> m_shape;
    // What the last reload was given, for the reload and refresh after a drop.
    QPointer<QObject> m_linkCursor;
    QVariant m_parentKey;
};
