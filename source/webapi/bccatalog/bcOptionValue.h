#pragma once

#include "bcBizObj.h"

// The values of one shared option (nWebFKOption). An option holds at most
// 250 values, so one page of 250 reads them all; the cap on pages only
// guards against a store that keeps answering.
class bcOptionValue : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(qlonglong nWebFKOption MEMBER m_nWebFKOption)

public:
    explicit bcOptionValue(QObject* parent = nullptr);
    void addTags() override;

    qlonglong m_nWebFKOption = 0;
};
