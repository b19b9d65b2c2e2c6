#pragma once

#include "bkSession.h"

class bcOption;
class bcOptionValue;
class bcOptionset;

// The three option sets of FFL-only products ("FFL1" to "FFL3", one per
// transfer fee level): a pick-up choice between the store and a local
// dealer, and the dealer the buyer names. Found, made when missing, and
// their ids handed to the web engine.
class bcFFLOptions : public bkSession {
    Q_OBJECT

public:
    explicit bcFFLOptions(QObject* parent = nullptr);

    // Sets the engine's nFFLFKOptionSet1..3, nFFLFKOption1..3 and
    // nFFLFKValue1..3; false as soon as a level's ship-to-dealer value is
    // missing (the later levels keep 0).
    Q_INVOKABLE bool getFFLOptionSets(QObject* engine);
    // The set of the level with both options, the two pick-up values and
    // both links; the object answered holds the new set.
    Q_INVOKABLE QObject* createFFLOptionSet(QObject* optionset, int level);

    // The fee as the store shows it: four decimals.
    static QString feeText(double fee);

private:
    bcOptionset* optionsets();
    bcOption* options();
    bcOptionValue* optionValues();
};
