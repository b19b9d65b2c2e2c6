#pragma once

#include "wxFoundBizObj.h"

// The platform's category tree, read flat: every category of the tree is one
// row, each after all of its descendants.
class wxFoundCategory : public wxFoundBizObj {
    Q_OBJECT

public:
    explicit wxFoundCategory(QObject* parent = nullptr);

protected:
    bool fillHook(const bk::Value& node) override;
};
