#pragma once

#include "bkwCursorAdapter.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// The store's category tree: every row names its parent by key (0 at the
// top) and keeps its indented path from the top in fullName, rebuilt at
// every save and pushed down to every descendant when a name or a parent
// changes.
//
// The parent chains never close into a cycle: a save that would make a
// category its own ancestor is refused, and every upward walk stops at a
// key it has already met, so rows written by other programs cannot hang it.
class bkwCategory2CursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(bool lAllCategories READ lAllCategories WRITE setLAllCategories)
    Q_PROPERTY(bool lAllTrees READ lAllTrees WRITE setLAllTrees)
    Q_PROPERTY(int nWebFKTree READ nWebFKTree WRITE setNWebFKTree)
    Q_PROPERTY(bool lUpdateChildren MEMBER m_lUpdateChildren)

public:
    explicit bkwCategory2CursorAdapter(QObject* parent = nullptr);

    static constexpr int kFullNameLength = 240;
    static constexpr int kIndent = 5;

    // The base save, refused (false, cErrorText) when the row's parent chain
    // would reach the row itself; the stored parent is then put back.
    Q_INVOKABLE bool save(const QVariant& rows = {}, bool noCascade = false);

    bool lAllCategories() const { return m_lAllCategories; }
    void setLAllCategories(bool on);
    bool lAllTrees() const { return m_lAllTrees; }
    void setLAllTrees(bool on);
    int nWebFKTree() const { return m_nWebFKTree; }
    void setNWebFKTree(int tree);

    // The indented path of the category with that key in the cursor (0: the
    // current row); empty when the key or an ancestor is not in the cursor.
    Q_INVOKABLE QString getFullName(qint64 key = 0);
    // The stored name of the category in the cursor (the pointer moves there).
    Q_INVOKABLE QString getName(qint64 key);
    Q_INVOKABLE qint64 getPKByWebPK(qint64 webPK);
    // Rows {fullName cut to the longest path, pk} of the whole table, parents
    // before their descendants; one row {"", 0} for an empty table.
    Q_INVOKABLE QVariantList getListArray();

    // ---- paths ----
    // The key of the category whose full name (indentation and case
    // ignored) is the path; with createMissing the missing levels are made
    // (impFlag true) inside one write transaction after the cursor is read
    // again, so two workstations making the same path end with one row.
    Q_INVOKABLE qint64 getPKByName(const QString& path, bool createMissing);
    using bkwCursorAdapter::getPKByName;
    // Links the product (a record with fkFamily) or family to the category
    // (a key or a path); true when a link was added or, with the back-office
    // profile's lForceBackOfficeCategory, other links of the owner went.
    bool link(const QVariant& target, const bk::RecordPtr& record, bool createMissing = false);
    // Deletes the owner's link to the category (a path is never created).
    bool unlink(const QVariant& target, const bk::RecordPtr& record);
    // The hidden top-level catch-all category, made when the cursor lacks it.
    Q_INVOKABLE qint64 getNoCategoryPK();
    // The category the user picks in the category picker (factory key
    // "categoryPicker"): its key, or its full name without the indentation;
    // 0 and "" when the picker is cancelled or cannot be made.
    Q_INVOKABLE qint64 getPKWithPicker();
    Q_INVOKABLE QString getFullNameWithPicker();

    // ---- inherited settings and branch queries ----
    // Read from the table, every level and web tree:
    Q_INVOKABLE bool isHidden(qint64 key);
    // Any ancestor hidden; a broken chain counts as hidden.
    Q_INVOKABLE bool isParentHidden(qint64 key = 0);
    Q_INVOKABLE bool hasChildren(qint64 key = 0);
    // The key and every descendant, each once ("" when the cursor lacks the key).
    Q_INVOKABLE QString getBranchKeysDown(qint64 key = 0);
    // Read from the cursor's rows; an ancestor outside the cursor ends the walk:
    Q_INVOKABLE bool isRestricted(qint64 key = 0);
    Q_INVOKABLE QString getTaxProviderTaxCode(qint64 key = 0);
    Q_INVOKABLE bool isParent(qint64 ancestor, qint64 descendant);
    // The key and its ancestors up to the top; "" when the chain breaks.
    Q_INVOKABLE QString getBranchKeysUp(qint64 key = 0);
    // The key, then every cursor row below it, in cursor order.
    Q_INVOKABLE QVariantList getLineageArray(qint64 key);

    // The record the web push sends: the parent's current web key read from
    // the table and the hidden flag inherited from the ancestors.
    bk::RecordPtr getRecord(bool blank = false, bool trim = false) override;

    // The web request's outcome (the base's bookkeeping), and the page URL
    // the store reported after a category save when it differs from the
    // stored one; an empty URL (a failed request) keeps the stored one.
    void saveSync(QObject* web, bool qtyOnly = false) override;

    // One column "FullName" filling the grid less 20 pixels, then a redraw.
    void setupSelectGrid(bk::GridTarget& grid) override;
    // The root "Store", then every category of the cursor under its parent's
    // node (parents first); "<blank>" for an empty name; children sorted
    // unless the category has a priority above 0.
    void setupSelectTreeview(bk::TreeTarget& tree) override;

    // Saves every row whose parent is the key, through an object that holds
    // the whole table, so each child's own children follow depth first.
    void updateChildren(qint64 key = 0);

    // The full path of one key as the pure rule builds it from names top down.
    static QString composeFullName(const QStringList& namesTopDown);

protected:
    void setupSelectCmd() override;
    void addTags() override;
    void setFieldDefaults() override;
    void preSaveHook() override;
    void postSaveHook() override;
    void postQueryHook() override;
    void cascadeDeletes(int64_t key) override;

    // A fresh object on the whole table in this object's data session.
    bkwCategory2CursorAdapter* wholeTable();
    // The query, with the index tags also inside a transaction (the base
    // builds them only outside one): the rows are read again under a write
    // lock and then sought by key.
    int queryWithTags();
    // On the server: takes the category table's write lock for the open
    // transaction, so a second workstation's look-up of a path waits for
    // this one's inserts.
    void lockTableForPaths();
    // Keys of the cursor's rows whose parent is the key.
    std::vector<qint64> childKeys(qint64 key);
    // True when the row's new parent chain (read from the table) reaches
    // the row itself.
    bool parentChainReaches(qint64 self, qint64 parent);

private:
    struct Node {
        qint64 parent = 0;
        bool hidden = false;
        bool restricted = false;
        QString taxCode;
    };
    using Nodes = std::map<qint64, Node>;
    // A category of a parent chain as the stored table holds it.
    struct Link {
        qint64 parent = 0;
        bool hidden = false;
        bk::Value webKey;
    };
    using ParentChain = std::map<qint64, Link>;
    // The category with that key, read from the table, and with upwards its
    // ancestors up to the first hidden one.
    ParentChain storedChain(qint64 key, bool upwards);
    // The rows of the stored table read by storedChain, kept while the
    // catalogue file holds what it held at the reads: a walk reads each
    // category once, not once per row that names it.
    struct ChainCache {
        std::optional<std::pair<qint64, qint64>> version;
        std::map<qint64, Link> links;
        std::set<qint64> absent;
    };
    // The file's change counters: another connection's commits, then this
    // connection's own changes; none on a server.
    std::optional<std::pair<qint64, qint64>> storedVersion();
    ParentChain readChain(qint64 key, bool upwards);
    static Nodes nodesOf(bkwCategory2CursorAdapter& t);
    Nodes tableNodes();
    // Whether an ancestor of self is hidden; true when self is not a node.
    static bool parentHiddenIn(const Nodes& nodes, qint64 self);
    // The given key, or the current row's for 0 (0 past the end).
    qint64 keyOrCurrent(qint64 key);
    // The cursor row whose full name (trimmed, case ignored) is the path.
    qint64 keyOfPath(const QString& path);
    qint64 addChild(const QString& name, qint64 parent);
    // The target's key held by the cursor, or 0; links scoped to the owner.
    qint64 linkTarget(const QVariant& target, const bk::RecordPtr& record, bool createMissing,
                      class bkwCatLinkCursorAdapter*& links);

    bool m_lAllCategories = true;
    bool m_lAllTrees = false;
    int m_nWebFKTree = 1;
    int m_defaultTree = 1;
    bool m_lUpdateChildren = false;
    bool m_helper = false;
    ChainCache m_chainCache;
};
