#pragma once

#include "wxB2BWaveBizObj.h"

// The store's brands. A brand is not read by id: the whole list is read, and
// its existence is tested by an update that changes nothing.
class wxB2BWaveBrand : public wxB2BWaveBizObj {
    Q_OBJECT

public:
    explicit wxB2BWaveBrand(QObject* parent = nullptr);

protected:
    void setFieldDefaults() override;
    void preSaveHook(const bk::RecordPtr& remote) override;
};
