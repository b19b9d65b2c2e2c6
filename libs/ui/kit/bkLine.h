#pragma once

#include "bkContainer.h"

// The line base as a non-visual object: the member kit, and every
// object-valued property released on destruction.
class bkLine : public bkContainer {
    Q_OBJECT

public:
    explicit bkLine(QObject* parent = nullptr) : bkContainer(parent) { m_name = QStringLiteral("bkLine"); }

protected:
    bool releasesEveryObject() const override { return true; }
};
