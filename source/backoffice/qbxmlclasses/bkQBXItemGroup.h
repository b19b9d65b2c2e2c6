#pragma once

#include "bkQBXItem.h"

// QuickBooks group items. Without a FullName column they are only queried.
class bkQBXItemGroup : public bkQBXItem {
    Q_OBJECT

public:
    explicit bkQBXItemGroup(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
    void addTags() override;
};
