#pragma once

#include "bkwCursorAdapter.h"

// The timing log. The application's own table object is append-only: its
// queries select nothing, so writing a row never reads the table.
class wxBenchmarkCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(bool lAppendOnly MEMBER m_lAppendOnly)

public:
    explicit wxBenchmarkCursorAdapter(QObject* parent = nullptr);

protected:
    void addTags() override;
    void setupSelectCmd() override;

private:
    bool m_lAppendOnly = false;
};
