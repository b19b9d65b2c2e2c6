#pragma once

#include "bkwCursorAdapter.h"

// The base of tables whose rows belong to a parent row of a named parent
// table (parent, fkParent). A subclass's select carries the placeholders
// "<<cParent>>" and "<<nFKParent>>" in its where condition; they become
// named parameters of the query, never select text.
class wxLinkCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent READ cParent WRITE setCParent)
    Q_PROPERTY(qint64 nFKParent READ nFKParent WRITE setNFKParent)
    Q_PROPERTY(bool lAllRecords READ lAllRecords WRITE setLAllRecords)

public:
    explicit wxLinkCursorAdapter(QObject* parent = nullptr);

    QString cParent() const { return m_cParent; }
    void setCParent(const QString& parent);
    qint64 nFKParent() const { return m_nFKParent; }
    void setNFKParent(qint64 key);
    bool lAllRecords() const { return m_lAllRecords; }
    void setLAllRecords(bool all);

protected:
    void setupSelectCmd() override;

    QString m_cParent;
    qint64 m_nFKParent = 0;
    bool m_lAllRecords = false;
};
