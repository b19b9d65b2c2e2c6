#pragma once

#include "bkwProfile.h"

// The drop-ship supplier settings, as the global oConfigDropShip, in the
// shared folder's "configdropship.xml". Whether the drop-ship features are
// offered is the remote configuration's switch, not this object's.
class bkwConfigDropShip : public bkwProfile {
    Q_OBJECT

public:
    explicit bkwConfigDropShip(QObject* parent = nullptr);
    QString fileName() const override;

    // The supplier's web-service root of this deployment: the environment
    // variable WEXMORA_ACUSPORT_ROOT_URL; empty when it is not set.
    static QString deploymentRootURL();
};
