#pragma once

// The back offices whose settings live in an XML file; each is a table of
// settings over bkwBackOfficeApp, so they stand together here.

#include "bkwBackOfficeApp.h"

class bkwBackOfficeARS : public bkwBackOfficeApp {
    Q_OBJECT
public:
    explicit bkwBackOfficeARS(QObject* parent = nullptr);
    // Opens a table of the ARS data folder (cPOSDataPath) under the alias,
    // or its own name. Until the ARS data layer is part of the build
    // nothing can be opened: the answer is false.
    Q_INVOKABLE bool openTable(const QString& tcTable, const QString& tcAlias = {});
};

class bkwBackOfficeAscend : public bkwBackOfficeApp {
    Q_OBJECT
public:
    explicit bkwBackOfficeAscend(QObject* parent = nullptr);
};

class bkwBackOfficeAxis : public bkwBackOfficeApp {
    Q_OBJECT
public:
    explicit bkwBackOfficeAxis(QObject* parent = nullptr);

protected:
    // Families link by the back-office name until one is chosen. The file
    // written on a first start keeps the empty choice.
    void afterSettingsLoaded() override;
};

class bkwBackOfficeKeystroke : public bkwBackOfficeApp {
    Q_OBJECT
public:
    explicit bkwBackOfficeKeystroke(QObject* parent = nullptr);
};

class bkwBackOfficeQuickBooks : public bkwBackOfficeApp {
    Q_OBJECT
public:
    explicit bkwBackOfficeQuickBooks(QObject* parent = nullptr);
};

class bkwBackOfficeQuickBooksPOS : public bkwBackOfficeApp {
    Q_OBJECT
public:
    explicit bkwBackOfficeQuickBooksPOS(QObject* parent = nullptr);
};
