#pragma once

#include "wxB2BWaveBizObj.h"

// Families have no resource of their own on this store: the object exists for
// the engine and sends nothing.
class wxB2BWaveFamily : public wxB2BWaveBizObj {
    Q_OBJECT

public:
    explicit wxB2BWaveFamily(QObject* parent = nullptr);
};
