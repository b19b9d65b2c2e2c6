#pragma once

#include "bcBizObj.h"

// An option set of the store (v2): the shared options a product offers.
// Its oOptionsetOption member always holds the links of the current set.
class bcOptionset : public bcBizObj {
    Q_OBJECT

public:
    explicit bcOptionset(QObject* parent = nullptr);

    // Links the option into the current set unless it is linked already.
    Q_INVOKABLE void linkOption(qlonglong optionId, const QString& name, bool notRequired);
    void addTags() override;

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
};
