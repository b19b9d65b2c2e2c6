#pragma once

#include "wxQBOBizObj.h"

// The company the profile is connected to; its name is read after a sign-in.
class wxQBOCompanyInfo : public wxQBOBizObj {
    Q_OBJECT
public:
    explicit wxQBOCompanyInfo(QObject* parent = nullptr);
    Q_INVOKABLE int query() override { return wxQBOBizObj::query(); }
};
