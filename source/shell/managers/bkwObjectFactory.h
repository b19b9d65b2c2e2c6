#pragma once

#include "bkObjectFactory.h"

// The program's object factory: every lookup goes through bkwClassFactory.
class bkwObjectFactory : public bkObjectFactory {
    Q_OBJECT

public:
    explicit bkwObjectFactory(QObject* parent = nullptr);
    // values[0], when given: the data session, as the base's.
    bool init(const QVariantList& values = {}) override;
};
