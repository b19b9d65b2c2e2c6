#pragma once

#include "bkCursorAdapter.h"

// The cursor adapter over databases that are always on the server (a back
// office's own database, the shared supplier catalogue). Subclasses give the
// alias and buildConnectionString; an adapter whose connection cannot be
// opened is not made.
class bkSQLCursorAdapter : public bkCursorAdapter {
    Q_OBJECT

public:
    explicit bkSQLCursorAdapter(QObject* parent = nullptr);
    ~bkSQLCursorAdapter() override;
};
