#pragma once

#include "bkClassFactory.h"

// The program's class lookup. Before the table is asked, the key may be
// replaced by the plug-in "bkwClassFactory.getClass"; once both profiles
// exist, "webapp" + X names the web store's class (its cClassPrefix + X) and
// "boapp" + X the back office's (its cClassPrefix + "_" + X), and such a key
// that the table does not hold makes nothing (as does a "boapp" key while
// no back office is set up); "bcProductAttr" is served as
// "bcProductSKU" while the store has no Stencil template.
class bkwClassFactory : public bkClassFactory {
    Q_OBJECT

public:
    explicit bkwClassFactory(QObject* parent = nullptr);

    QString getClass(const QString& key, const QString& classLib = {}, const QString& application = {}) override;
    // The key as the lookup will see it; sets bound when it names a class
    // of an active profile.
    QString rewriteKey(const QString& key, bool& bound);
};
