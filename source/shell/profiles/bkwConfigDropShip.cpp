#include "bkwConfigDropShip.h"

#include "AppServices.h"

using bk::shell::nameList;

bkwConfigDropShip::bkwConfigDropShip(QObject* parent) : bkwProfile(parent)
{
    setName(QStringLiteral("bkwConfigDropShip"));
    setRootName(QStringLiteral("configDropShip"));
    addSettings({
        {"cAcuSportWebServiceRootURL", deploymentRootURL()},
        {"cAvailabilityDescription", QString()},
        {"cAvailabilityDescFirearms", QString()},
        {"cCreateSpecsAs", QStringLiteral("Table")},
        {"cDropShipSKU", QStringLiteral("DropShipItem")},
        {"cTextTemplatePosition", QStringLiteral("BOTTOM")},
        {"lCreateAsActive", false},
        {"lEnableDropShip", false},
        {"lSpecsAsWarranty", false},
        {"nThresholdPercentage", 50.0},
        {"cOptionsMgrScript", QString()},
    });
    keep(nameList({"cAcuSportWebServiceRootURL", "cAvailabilityDescription", "cAvailabilityDescFirearms",
                   "cCreateSpecsAs", "cDropShipSKU", "cTextTemplatePosition", "lCreateAsActive", "lEnableDropShip",
                   "lSpecsAsWarranty", "nThresholdPercentage"}));
}

QString bkwConfigDropShip::fileName() const
{
    return bk::AppServices::current().cGlobalPath() + bk::shell::profileFileName(name(), QStringLiteral("bkw"));
}

QString bkwConfigDropShip::deploymentRootURL() { return qEnvironmentVariable("WEXMORA_ACUSPORT_ROOT_URL"); }
