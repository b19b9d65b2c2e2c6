#pragma once

#include "bcBizObj.h"

// The links of one option set (nWebFKOptionset) to shared options: each
// names the option (webFKOption), its caption in the set, whether a buyer
// must choose, and its place (ordinal).
class bcOptionsetOption : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(qlonglong nWebFKOptionset MEMBER m_nWebFKOptionset)

public:
    explicit bcOptionsetOption(QObject* parent = nullptr);

    // Always the current row: a link is only ever saved where it stands.
    bool save(const bk::RecordPtr& ignored = nullptr) override;
    // A link cannot be moved to another option: the store refuses an
    // update that names one.
    void preSaveHook(const bk::RecordPtr& remote) override;
    void addTags() override;

    qlonglong m_nWebFKOptionset = 0;
};
