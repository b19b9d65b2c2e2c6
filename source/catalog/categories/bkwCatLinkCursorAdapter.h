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

protected:
    void addTags() override;
    void setupSelectCmd() override;

private:
    bk::catalog::ParentScope m_scope;
};
