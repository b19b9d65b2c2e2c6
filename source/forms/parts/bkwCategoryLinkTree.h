#pragma once

#include "bkTreeview.h"
#include "bkTreeviewContainer.h"

class bkCursorAdapter;

// The category tree of an edit page with a tick per category the owner (the
// host form's main table: a product or a family) is linked to. The host
// holds the link table "bkcatlink" and the category table "bkcategory2";
// cParent names the owner kind written into the links ("PRODUCT" or
// "FAMILY"). Saving writes the ticks as links: a new tick adds one link
// carrying the category's full name, a removed tick deletes that link only.
class bkwCategoryLinkTree : public bkTreeview {
    Q_OBJECT
public:
    explicit bkwCategoryLinkTree(QWidget* parent = nullptr);

    // The links read again for the owner, then every node with its tick.
    Q_INVOKABLE bool reloadLinks();
    // The links read again, then the node's children with their ticks: a
    // storefront's are the top categories of its tree, the company node's
    // the whole tree.
    bool refreshLinkNode(QTreeWidgetItem* node);
    // Run by the host's save of its panels; a drop moves no link.
    bool save(bool fromDragDrop = false) override;

    bool anyTicked() const;
    // Unticks the top node (its text is the company name) and the storefront
    // nodes: only category nodes become links.
    void untickNonCategories(const QString& companyName);

    // The host's tables, null when it has none.
    bkCursorAdapter* linkTable() const;
    bkCursorAdapter* categoryTable() const;
    bkCursorAdapter* ownerTable() const;

private:
    int64_t ownerKey() const;
    // The link table pointed at the owner and read.
    bkCursorAdapter* readLinks();
    QString fullNameOf(int64_t category) const;
};

// The tree container of an edit page, holding the link tree in place of the
// plain one.
class bkwCategoryLinkTreeContainer : public bkTreeviewContainer {
    Q_OBJECT
public:
    explicit bkwCategoryLinkTreeContainer(QWidget* parent = nullptr);
    bkwCategoryLinkTree* tree() const { return m_tree; }

private:
    bkwCategoryLinkTree* m_tree = nullptr;
};
