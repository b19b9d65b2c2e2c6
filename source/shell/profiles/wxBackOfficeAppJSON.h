#pragma once

#include "bkwProfileJSON.h"

// The back-office profile contract over the JSON option store: the same
// property names, defaults and meanings as the XML back-office profiles
// (bkwBackOfficeApp), less the settings only the ARS connector reads, with
// no base price by default and the last invoice sync stamp empty. Only the
// options registered here and by a subclass are stored; the class prefix
// and the capability flags keep their class defaults on every run. The base
// names no file: each back office names its own.
class wxBackOfficeAppJSON : public bkwProfileJSON {
    Q_OBJECT

public:
    explicit wxBackOfficeAppJSON(QObject* parent = nullptr);

    void registerOptions() override;
    // Loads the options.
    void start() override;
};
