#pragma once

#include "wxQBOBizObj.h"

// The company's customers: the one that receives the web orders' receipts is
// found by its display name, and the options page lists every display name.
class wxQBOCustomer : public wxQBOBizObj {
    Q_OBJECT
public:
    explicit wxQBOCustomer(QObject* parent = nullptr);

    Q_INVOKABLE int query() override { return wxQBOBizObj::query(); }
    Q_INVOKABLE int queryByDisplayName(const QString& name);
    // The key when exactly one customer has the name, else "-1".
    Q_INVOKABLE QString getIdByDisplayName(const QString& name);
    // The display names in row order as one comma-separated list, a name
    // holding a comma or a quote quoted so that it stays one choice; empty
    // when there is no customer or the query failed.
    Q_INVOKABLE QString getDisplayNamesCSV();
};
