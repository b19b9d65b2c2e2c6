#pragma once

#include "bkwCursorAdapter.h"

// The links of products and families to subcategories of the two-level
// model, scoped like the category links by owner kind and key. Setting the
// scope does not close an open cursor: callers set it, then query.
class bkwSubcatLinkCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent READ cParent WRITE setCParent)
    Q_PROPERTY(qint64 nParentPK READ nParentPK WRITE setNParentPK)
    Q_PROPERTY(bool lAllLinks READ lAllLinks WRITE setLAllLinks)

public:
    explicit bkwSubcatLinkCursorAdapter(QObject* parent = nullptr);

    QString cParent() const { return m_cParent; }
    void setCParent(const QString& kind);
    qint64 nParentPK() const { return m_nParentPK; }
    void setNParentPK(qint64 key);
    bool lAllLinks() const { return m_lAllLinks; }
    void setLAllLinks(bool on) { m_lAllLinks = on; }

    // A number: a held link to that subcategory; a text: a held link whose
    // full name equals it, case and trailing blanks aside; anything else false.
    Q_INVOKABLE bool isLinked(const QVariant& subcategory);
    // Every link's stored full name rewritten in the cursor from its
    // subcategory's path and name; nothing is saved here.
    Q_INVOKABLE void refreshNames();

protected:
    void addTags() override;
    void setupSelectCmd() override;

private:
    QString m_cParent;
    qint64 m_nParentPK = 0;
    bool m_lAllLinks = false;
};
