#pragma once

#include "bkwDataCacheCursorAdapter.h"

// The drop-ship suppliers of the shared catalogue (1 AcuSport, 2 Sports
// South, 3 ParkDesigns), every row.
class bkwFeedCursorAdapter : public bkwDataCacheCursorAdapter {
    Q_OBJECT

public:
    explicit bkwFeedCursorAdapter(QObject* parent = nullptr);

    // Trimmed texts of the supplier with the key; empty without one.
    Q_INVOKABLE QString getFeedName(qint64 key);
    Q_INVOKABLE QString getShortName(qint64 key);
    // Rows {name cut or filled to the longest name, pk}, by upper-case name;
    // one row {"", 0} when there is no supplier.
    Q_INVOKABLE QVariantList getListArray();

protected:
    void setupSelectCmd() override;
    void addTags() override;

private:
    QString textOf(qint64 key, const char* field);
};
