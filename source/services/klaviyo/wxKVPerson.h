#pragma once

#include "wxKVBizObj.h"

// Klaviyo persons (subscribers), read and updated by id under the service's
// person path; never added or deleted from here.
class wxKVPerson : public wxKVBizObj {
    Q_OBJECT
public:
    explicit wxKVPerson(QObject* parent = nullptr);
};
