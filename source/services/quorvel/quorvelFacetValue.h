#pragma once

#include "quorvelBizObj.h"

// The service's facet values, each with webFKFacet, the service id of its
// facet; read whole into the cursor by webPK.
class quorvelFacetValue : public quorvelBizObj {
    Q_OBJECT

public:
    explicit quorvelFacetValue(QObject* parent = nullptr);

protected:
    void addTags() override;
};
