#pragma once

#include "quorvelBizObj.h"

// The service's facets, read whole into the cursor by webPK.
class quorvelFacet : public quorvelBizObj {
    Q_OBJECT

public:
    explicit quorvelFacet(QObject* parent = nullptr);

protected:
    void addTags() override;
};
