#pragma once

#include "bkwCursorAdapter.h"

// Related products: each row relates a product or family (parent, fkParent)
// to another product or family (child, fkChild). The scope properties are
// the defaults of new rows; cParent and nFKParent also narrow the next
// query, and none of them closes the open cursor.
class bkwProductRelatedCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent READ cParent WRITE setCParent)
    Q_PROPERTY(qint64 nFKParent READ nFKParent WRITE setNFKParent)
    Q_PROPERTY(QString cChild READ cChild WRITE setCChild)
    Q_PROPERTY(bool lAllRelated MEMBER m_lAllRelated)

public:
    explicit bkwProductRelatedCursorAdapter(QObject* parent = nullptr);

    QString cParent() const { return m_cParent; }
    void setCParent(const QString& kind);
    qint64 nFKParent() const { return m_nFKParent; }
    void setNFKParent(qint64 key);
    QString cChild() const { return m_cChild; }
    void setCChild(const QString& kind);

    // The web product numbers of the related records in cursor order,
    // joined by ","; records not on the web are left out. On BigCommerce the
    // list stops before it would pass 250 characters.
    Q_INVOKABLE QString getRelatedList();

protected:
    void addTags() override;
    void setupSelectCmd() override;

private:
    QString m_cParent;
    qint64 m_nFKParent = 0;
    QString m_cChild;
    bool m_lAllRelated = false;
};
