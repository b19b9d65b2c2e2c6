#pragma once

#include "bkwBackOfficeCursorAdapter.h"

#include <QStringList>

// The base of the readers that query the Axis database straight over ODBC:
// the connection text from the Axis profile, every value in it braced, and
// the filter on the profile's store and company. Read-only; every row is
// fetched at once.
//
// The statements are written in SQL that SQL Server and PostgreSQL both
// run (casts, COALESCE, CASE, CONCAT); padding and proper case are done
// here, not in the statement.
class bkwAxisCursorAdapter : public bkwBackOfficeCursorAdapter {
    Q_OBJECT

public:
    explicit bkwAxisCursorAdapter(QObject* parent = nullptr);
    ~bkwAxisCursorAdapter() override;

    // The connection of the profile, then cWhere on the adapter's table.
    bool init(const QVariantList& values = {}) override;

    // "Driver={...};Server={...};Database={...};Uid={...};Pwd={...};"
    static QString connectionText(const QString& driver, const QString& server, const QString& database,
                                  const QString& user, const QString& password);
    // The keys' form in the pull cursors: trimmed, right-aligned in 30.
    static QString alignedKey(const QString& key);
    // The profile's store number as the statements write it.
    static QString storeID();

protected:
    QString buildConnectionString() override;
    void setupSelectCmd() override;
    // Keys padded and the flags made logical: a condition in a select comes
    // back as the number 0 or 1.
    void postQueryHook() override;
    // The statement of the next query; empty for a reader without one.
    virtual QString buildSelect() { return {}; }
    virtual QStringList keyFields() const { return {QStringLiteral("posPK")}; }
    virtual QStringList logicalFields() const { return {}; }

    // The table the store and company filter names.
    QString m_cTable;
};
