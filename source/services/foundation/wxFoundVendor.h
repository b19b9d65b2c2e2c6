#pragma once

#include "wxFoundBizObj.h"

// The platform's vendors, as the client reads and writes them.
class wxFoundVendor : public wxFoundBizObj {
    Q_OBJECT

public:
    explicit wxFoundVendor(QObject* parent = nullptr) : wxFoundBizObj(parent)
    {
        m_name = QStringLiteral("wxFoundVendor");
        m_cEndPoint = QStringLiteral("vendors");
        m_cResource = QStringLiteral("Vendor");
        m_alias = QStringLiteral("foundVendor");
    }
};
