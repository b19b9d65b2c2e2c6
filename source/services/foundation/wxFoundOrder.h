#pragma once

#include "wxFoundBizObj.h"

// Orders have no endpoint on the platform's external API: the object exists
// so that the family is complete, and addresses nothing.
class wxFoundOrder : public wxFoundBizObj {
    Q_OBJECT

public:
    explicit wxFoundOrder(QObject* parent = nullptr) : wxFoundBizObj(parent)
    {
        m_name = QStringLiteral("wxFoundOrder");
    }

protected:
    bool canRequest() override
    {
        m_cErrorText = QStringLiteral("Foundation orders have no endpoint.");
        return false;
    }
};
