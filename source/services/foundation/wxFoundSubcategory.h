#pragma once

#include "wxFoundBizObj.h"

// Subcategories are categories of the tree on this platform: the object has
// neither endpoint nor API base, and addresses nothing.
class wxFoundSubcategory : public wxFoundBizObj {
    Q_OBJECT

public:
    explicit wxFoundSubcategory(QObject* parent = nullptr) : wxFoundBizObj(parent)
    {
        m_name = QStringLiteral("wxFoundSubcategory");
    }

    bool init(const QVariantList& values = {}) override
    {
        if (!wxFoundBizObj::init(values)) return false;
        setCAPIPath(QString());
        return true;
    }

protected:
    bool canRequest() override
    {
        m_cErrorText = QStringLiteral("Foundation subcategories have no endpoint.");
        return false;
    }
};
