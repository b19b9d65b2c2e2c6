#pragma once

#include "bkwDataCacheCursorAdapter.h"

#include <map>
#include <set>
#include <vector>

// The suppliers' category trees of the shared catalogue. Each row keeps its
// indented path from the top in fullName, rebuilt by every save and passed
// on to its children when it changes.
//
// The trees are written by programs outside this one: every walk up or down
// a tree stops at a key it has already met, so a ring of parents ends the
// walk (such a category's path is empty, as for a missing parent).
class bkwCacheCategoryCursorAdapter : public bkwDataCacheCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKFeed READ nFKFeed WRITE setNFKFeed)
    Q_PROPERTY(bool lAllFeeds READ lAllFeeds WRITE setLAllFeeds)
    Q_PROPERTY(bool lUpdateChildren MEMBER m_lUpdateChildren)

public:
    explicit bkwCacheCategoryCursorAdapter(QObject* parent = nullptr);

    static constexpr int kIndent = 5;
    static constexpr int kFullNameLength = 160;

    qint64 nFKFeed() const { return m_nFKFeed; }
    // Also the supplier of new rows; takes effect at the next query.
    void setNFKFeed(qint64 feed);
    bool lAllFeeds() const { return m_lAllFeeds; }
    void setLAllFeeds(bool on);

    Q_INVOKABLE QString getName(qint64 key);
    // Of the current row, or of the row with the key; empty when a parent is
    // missing or the parents run in a ring.
    Q_INVOKABLE QString getFullName(qint64 key = 0);
    // The key of the category with the path ("Top:Middle:Leaf") and vendor
    // identifier; with create, the missing levels are made and the last
    // level always anew. 0 when none and not created.
    Q_INVOKABLE qint64 getPKByName(const QString& fullName, const QString& vendorID, bool create);
    Q_INVOKABLE qint64 getPKByVendorID(const QString& vendorID);
    Q_INVOKABLE bool isParent(qint64 parentKey, qint64 childKey);
    // The key, then the keys of its descendants in cursor order.
    Q_INVOKABLE QVariantList getLineageArray(qint64 key);
    // Rows {full name filled to the longest, pk} by upper-case trimmed path,
    // after a new query; one row {"", 0} when there is none.
    Q_INVOKABLE QVariantList getListArray();
    // Saves every direct child of the category (the current one for 0), so
    // that their paths follow a changed one.
    Q_INVOKABLE void updateChildren(qint64 key = 0);

protected:
    void setupSelectCmd() override;
    void addTags() override;
    void preSaveHook() override;
    void postSaveHook() override;
    void cascadeDeletes(int64_t key) override;

private:
    struct Node {
        qint64 parent = 0;
        QString name;
        bool duplicate = false;
    };
    std::map<qint64, Node> nodes();
    bk::RecNo rowOf(qint64 key);
    bool goToKey(qint64 key);
    std::vector<qint64> childKeys(qint64 key);
    qint64 insertLevel(const QString& name, qint64 parent, const QString& vendorID);

    qint64 m_nFKFeed = 0;
    bool m_lAllFeeds = false;
    bool m_lUpdateChildren = false;
    // Categories whose children are being saved or deleted now.
    std::set<qint64> m_walking;
};
