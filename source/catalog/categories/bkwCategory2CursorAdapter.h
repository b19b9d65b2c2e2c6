#pragma once

#include "bkwCursorAdapter.h"

#include <set>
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
    // Keys of the cursor's rows whose parent is the key.
    std::vector<qint64> childKeys(qint64 key);
    // True when the row's new parent chain (read from the table) reaches
    // the row itself.
    bool parentChainReaches(qint64 self, qint64 parent);

private:
    bool m_lAllCategories = true;
    bool m_lAllTrees = false;
    int m_nWebFKTree = 1;
    int m_defaultTree = 1;
    bool m_lUpdateChildren = false;
    bool m_refused = false;
};
