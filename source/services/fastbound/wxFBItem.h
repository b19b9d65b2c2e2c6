#pragma once

#include "wxFBBizObj.h"

// FastBound items: read, and updated by id; the service's items are never
// added from here.
class wxFBItem : public wxFBBizObj {
    Q_OBJECT
public:
    explicit wxFBItem(QObject* parent = nullptr);
};
