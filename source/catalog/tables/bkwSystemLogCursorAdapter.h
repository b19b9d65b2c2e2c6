#pragma once

#include "bkwCursorAdapter.h"

// The system log: one row per message of the application, each through a
// new table object, so the row's time is when the object was made.
class bkwSystemLogCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwSystemLogCursorAdapter(QObject* parent = nullptr);

protected:
    void setFieldDefaults() override;
    void addTags() override;
};
