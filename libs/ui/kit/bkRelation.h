#pragma once

#include "bkContainer.h"

// The lightest non-visual base: error routing, and on destruction cleanup,
// releaseMembers and the release of the O-members. It never refuses to make
// a member while it goes.
class bkRelation : public bkContainer {
    Q_OBJECT

public:
    explicit bkRelation(QObject* parent = nullptr) : bkContainer(parent) { m_name = QStringLiteral("bkRelation"); }

protected:
    void destroySteps() override
    {
        cleanup();
        releaseMembers();
        autoReleaseMembers();
    }
};
