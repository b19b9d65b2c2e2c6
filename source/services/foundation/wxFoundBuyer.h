#pragma once

#include "wxFoundBizObj.h"

// The platform's buyers, as the client reads and writes them.
class wxFoundBuyer : public wxFoundBizObj {
    Q_OBJECT

public:
    explicit wxFoundBuyer(QObject* parent = nullptr) : wxFoundBizObj(parent)
    {
        m_name = QStringLiteral("wxFoundBuyer");
        m_cEndPoint = QStringLiteral("buyers");
        m_cResource = QStringLiteral("Buyer");
        m_alias = QStringLiteral("foundBuyer");
    }
};
