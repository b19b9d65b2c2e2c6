#pragma once

#include "bkCursorAdapter.h"

// The cursor adapter over databases that are always on the server (a back
// office's own database, the shared supplier catalogue). Subclasses give the
// alias and buildConnectionString; an adapter whose connection cannot be
// opened is not made.
class bkSQLCursorAdapter : public bkCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(int nSQLKeepAliveInterval READ nSQLKeepAliveInterval WRITE setNSQLKeepAliveInterval)

public:
    explicit bkSQLCursorAdapter(QObject* parent = nullptr);
    ~bkSQLCursorAdapter() override;

    int nSQLKeepAliveInterval() const { return m_nSQLKeepAliveInterval; }
    // Takes effect on a running keep-alive timer at once.
    void setNSQLKeepAliveInterval(int ms);

protected:
    int keepAliveInterval() const override { return m_nSQLKeepAliveInterval; }

    int m_nSQLKeepAliveInterval = 300000;
};
