#pragma once

#include "bcBizObj.h"

// An image of one product. The catalogue counts its images from 1, the
// store from 0; the store's addresses carry a cache-busting query that the
// catalogue does not keep.
class bcProductImage : public bcBizObj {
    Q_OBJECT

public:
    explicit bcProductImage(QObject* parent = nullptr);

    // The address up to its first "?"; an address without one stays whole.
    Q_INVOKABLE static QString fixURL(const QString& address);
    // fixURL on the record's four addresses, by their store names or, when
    // it has urlStandard, by their catalogue names.
    Q_INVOKABLE void fixURLs(const bk::RecordPtr& record);

    bool fillHook(const bk::Value& node) override;
    void preSaveHook(const bk::RecordPtr& remote) override;
    void postSaveHook(const bk::RecordPtr& local) override;
    void addTags() override;
};
