#pragma once

#include "wxFoundBizObj.h"

// The platform's items. The platform keeps an item's state as the status
// "published" or "draft" (or another); the catalogue sees the logical active,
// true only for a published item.
class wxFoundItem : public wxFoundBizObj {
    Q_OBJECT

public:
    explicit wxFoundItem(QObject* parent = nullptr);

    // Takes the place of the handle rule: active decides the status.
    void preSaveHook(const bk::RecordPtr& remote) override;

protected:
    bool fillHook(const bk::Value& node) override;
    void setFieldDefaults() override;
};
