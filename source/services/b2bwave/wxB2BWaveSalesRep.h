/*
 * Declares the sales rep object, which adds index tags and field defaults to its base.
 */
#pragma once

#include "wxB2BWaveBizObj.h"

// The store's sales reps.
class wxB2BWaveSalesRep : public wxB2BWaveBizObj {
    Q_OBJECT

public:
    explicit wxB2BWaveSalesRep(QObject* parent = nullptr);

protected:
    void addTags() override;
    void setFieldDefaults() override;
};
