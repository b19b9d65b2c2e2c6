#pragma once

#include "bkOptionsMgr.h"

// The application object's XML option lists: the per-user file in the
// application home and the shared file beside the database folder that the
// user's own options name. After each load the global path and the shutdown
// signal files follow the database.
class bkWexmoraOptionsMgr : public bkOptionsMgr {
    Q_OBJECT
public:
    explicit bkWexmoraOptionsMgr(QObject* parent = nullptr);

    // The shared file for a database: the folder above its folder, the
    // application name and "Global.xml".
    static QString globalFileFor(const QString& database, const QString& appName);

protected:
    void afterLoadOptions(const QString& mode) override;
};
