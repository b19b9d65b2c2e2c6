#pragma once

#include "CommandLine.h"
#include "bkLabel.h"

#include <QVariant>

#include <vector>

class bkApplication;

// The first member of the application object: reads the global command
// line into its switches, has the application take the home folder and the
// runtime settings, and answers the help switch by showing the switch list
// and ending the run.
class bkCommandLineLoader : public bkLabel {
    Q_OBJECT
    Q_PROPERTY(QVariantList aSwitches READ aSwitches)

public:
    explicit bkCommandLineLoader(QObject* parent = nullptr);

    // values[0]: the application object.
    bool init(const QVariantList& values = {}) override;

    // Reads gcCommandLine; a line that is not a text, or is empty, gives no switch.
    void parseCommandLine();
    QVariant getSwitchValue(const QString& name) const;
    const std::vector<bk::CommandSwitch>& switches() const { return m_switches; }
    // One row per switch: name and value as typed.
    QVariantList aSwitches() const;

private:
    bkApplication* m_app = nullptr;
    std::vector<bk::CommandSwitch> m_switches;
};
