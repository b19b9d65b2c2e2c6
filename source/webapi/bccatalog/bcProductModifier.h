#pragma once

#include "bcBizObjV3.h"

// A v3 modifier of one product. A checkbox modifier has two option values,
// yes and no, whose store ids follow the record pointer.
class bcProductModifier : public bcBizObjV3 {
    Q_OBJECT
    Q_PROPERTY(qlonglong nWebFKYes MEMBER m_nWebFKYes)
    Q_PROPERTY(qlonglong nWebFKNo MEMBER m_nWebFKNo)

public:
    explicit bcProductModifier(QObject* parent = nullptr);

    // Both ids from the store's answer to the save when it holds exactly
    // two option values (after a save), else from the current row.
    Q_INVOKABLE void raiseOptionValueIDs(bool afterSave = false);

    bool fillHook(const bk::Value& node) override;
    void postQueryHook(const bk::Value& data) override;
    void postSaveHook(const bk::RecordPtr& local) override;
    void addTags() override;

    qlonglong m_nWebFKYes = 0;
    qlonglong m_nWebFKNo = 0;

protected:
    void recordPointerChanged() override;
};
