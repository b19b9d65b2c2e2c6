#pragma once

#include "bkwProfileJSON.h"

// The web-store profile contract over the JSON option store: the property
// names, defaults and meanings of bkwWebApplication, with the category tree
// form and several images per product by default, a few settings of the
// BigCommerce profile declared here too, and neither the order-import days
// nor an options script. The options are loaded while the profile is made,
// so start has nothing left to do. Only the registered options are stored;
// every other property keeps its class default on every run.
class wxWebAppJSON : public bkwProfileJSON {
    Q_OBJECT

public:
    explicit wxWebAppJSON(QObject* parent = nullptr);

    void registerOptions() override;
    // Every store can be synced, whatever its settings.
    Q_INVOKABLE virtual bool canSync() const { return true; }
};
