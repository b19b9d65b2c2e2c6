#pragma once

#include "ParentScope.h"
#include "bkwCursorAdapter.h"

// The links of products and families to categories of the tree: one row
// per link, naming the owner by kind ("PRODUCT" or "FAMILY") and key and
// keeping the category's full name for display. Normally scoped to the
// links of one owner; a new object holds no scope and finds nothing.
class bkwCatLinkCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent READ cParent WRITE setCParent)
    Q_PROPERTY(qint64 nParentPK READ nParentPK WRITE setNParentPK)
    Q_PROPERTY(bool lAllLinks READ lAllLinks WRITE setLAllLinks)

public:
    explicit bkwCatLinkCursorAdapter(QObject* parent = nullptr);

    QString cParent() const { return m_scope.kind(); }
    void setCParent(const QString& kind);
    qint64 nParentPK() const { return m_scope.key(); }
    void setNParentPK(qint64 key);
    bool lAllLinks() const { return m_scope.all(); }
    void setLAllLinks(bool on);

    // Deletes every link whose field equals the value, of any owner; the
    // object then holds no scope.
    void deleteByCascade(const QString& keyField, const bk::Value& keyValue);

    // On the links held: a key; a key list ("12,15"); a full name, exactly
    // or, with descendants, as the start of the linked names; for a key with
    // descendants at last its whole branch from the table.
    Q_INVOKABLE bool isLinked(const QVariant& category, bool withDescendants = false);
    Q_INVOKABLE bool isLinkedByKeysList(const QString& keys);
    // Null unless the links of exactly one owner are held; then whether the
    // category of a held link, or one of its ancestors, is restricted.
    Q_INVOKABLE QVariant isRestricted();
    // The web object's aCategories: the web key of each held link's
    // category that has one, in link order, from the member oCategories;
    // one empty element when there is none. No cursor moves.
    Q_INVOKABLE void populateCategoryArray(QObject* webProduct);
    // Every link's categoryName brought in line with its category's full
    // name (without the indentation); a blank full name (a missing
    // ancestor) leaves the stored name.
    Q_INVOKABLE void refreshNames();

    // The category model's object (the factory key the web-store profile's
    // cClassLocalCategory names, "category2" unless set), made on first use.
    bkwCursorAdapter* categories();

protected:
    void addTags() override;
    void setupSelectCmd() override;

private:
    // A new object from the factory in this object's data session.
    QObject* makeInSession(const QString& key);

    bk::catalog::ParentScope m_scope;
};
