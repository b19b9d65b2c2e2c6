#pragma once

#include "bkCaptionMgr.h"

// The program's caption manager: only the rows of the active web store
// (cWebApp of the application object) are seen.
class bkwCaptionMgr : public bkCaptionMgr {
    Q_OBJECT
public:
    explicit bkwCaptionMgr(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    // Limits the lookup to the rows of that store.
    void setWebApp(const QString& webApp);
};
