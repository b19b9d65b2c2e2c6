#pragma once

#include "bkwProfile.h"

// The configured web store, as the global oWebApp: the class prefix of its
// web resource classes, the classes used for categories and images, its
// capability flags, connection settings and order-import stamps, in one
// file per store beside the catalogue's folder.
class bkwWebApplication : public bkwProfile {
    Q_OBJECT

public:
    explicit bkwWebApplication(QObject* parent = nullptr);

    // Every store can be synced, whatever its settings.
    Q_INVOKABLE virtual bool canSync() const { return true; }
    QString fileName() const override;
    // The settings of the contract with their defaults, which every kind of
    // web-store profile offers.
    static const bk::shell::Settings& contractSettings();

protected:
    // The class name names the file; the store name is the root element.
    void describe(const QString& className, const QString& storeName);
};

class bkwWebBigCommerce : public bkwWebApplication {
    Q_OBJECT

public:
    explicit bkwWebBigCommerce(QObject* parent = nullptr);
};
