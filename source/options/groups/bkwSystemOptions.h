#pragma once

#include "OptionsKit.h"

// The base of the option group of one web store, placed on the "Ecommerce
// App" page as oWebAppOptions.
class bkwWebOptions : public bkwOptionsPanel {
    Q_OBJECT
public:
    explicit bkwWebOptions(QWidget* parent = nullptr, const QString& name = QStringLiteral("bkwWebOptions"))
        : bkwOptionsPanel(parent, name)
    {
    }
};

// The base of the option group of one back office, placed on the "Back
// Office" page as oBackOfficeOptions. clearOptions() runs just before the
// group is removed for another system: a group clears there the settings
// that belong to its system alone.
class bkwBackOfficeOptions : public bkwOptionsPanel {
    Q_OBJECT
public:
    explicit bkwBackOfficeOptions(QWidget* parent = nullptr, const QString& name = QStringLiteral("bkwBackOfficeOptions"))
        : bkwOptionsPanel(parent, name)
    {
    }
    Q_INVOKABLE virtual void clearOptions() {}
};
