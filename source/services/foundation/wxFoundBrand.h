#pragma once

#include "wxFoundBizObj.h"

// The platform's brands, as the client reads and writes them.
class wxFoundBrand : public wxFoundBizObj {
    Q_OBJECT

public:
    explicit wxFoundBrand(QObject* parent = nullptr) : wxFoundBizObj(parent)
    {
        m_name = QStringLiteral("wxFoundBrand");
        m_cEndPoint = QStringLiteral("brands");
        m_cResource = QStringLiteral("Brand");
        m_alias = QStringLiteral("foundBrand");
    }
};
