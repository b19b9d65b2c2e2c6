#pragma once

#include "bkwProfile.h"

// The configured back office, as the global oBackOfficeApp: the class prefix
// of its connector classes, its capability flags and its settings, in one
// file per back office beside the catalogue's folder. Callers read the
// settings by name and never ask which kind of profile they hold.
class bkwBackOfficeApp : public bkwProfile {
    Q_OBJECT

public:
    explicit bkwBackOfficeApp(QObject* parent = nullptr);

    // The system name, which is also the root element of the file.
    QString systemName() const { return rootName(); }
    QString fileName() const override;
    // The settings of the contract with their defaults, which every kind of
    // back-office profile offers.
    static const bk::shell::Settings& contractSettings();

protected:
    // The class name names the file.
    void describe(const QString& className, const QString& systemName, const QString& classPrefix);
};
