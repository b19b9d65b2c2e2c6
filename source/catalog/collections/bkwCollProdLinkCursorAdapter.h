#pragma once

#include "bkwCursorAdapter.h"

// The further collections of a product or family beyond the one in its own
// fkCollectionProduct. The cursor carries the collection's name and the
// member's name; a link whose collection row is gone is not shown. Scoped
// to one member; a change of scope closes the cursor.
class bkwCollProdLinkCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent READ cParent WRITE setCParent)
    Q_PROPERTY(qint64 nFKParent READ nFKParent WRITE setNFKParent)
    Q_PROPERTY(bool lAllLinks MEMBER m_lAllLinks)

public:
    explicit bkwCollProdLinkCursorAdapter(QObject* parent = nullptr);

    QString cParent() const { return m_cParent; }
    void setCParent(const QString& kind);
    qint64 nFKParent() const { return m_nFKParent; }
    void setNFKParent(qint64 key);

protected:
    void addTags() override;
    void setupSelectCmd() override;

private:
    QString m_cParent;
    qint64 m_nFKParent = 0;
    bool m_lAllLinks = false;
};
