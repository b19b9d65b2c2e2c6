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
        {"cCacheDriver", QStringLiteral("FreeTDS")},
        {"cCacheServer", QString()},
        {"nCachePort", 1433},
        {"cCacheDatabase", QStringLiteral("wxProductCache")},
        {"cCacheUsername", QString()},
        {"cCachePassword", QString()},
        {"cFTPServer", QString()},
        {"cFTPUsername", QString()},
        {"cFTPPassword", QString()},
        {"cFTPUploadFolder", QStringLiteral("acusport")},
        {"cAcuSportSoapNamespace", QStringLiteral("urn:AcuWebService")},
        {"cAcuSportSoapAction", QString()},
        {"cSportsSouthAPIPath", qEnvironmentVariable("WEXMORA_SPORTSSOUTH_ROOT_URL")},
        {"cAcuFTPServer", QString()},
        {"cAcuFTPUsername", QString()},
        {"cAcuFTPPassword", QString()},
        {"cParkDesignsSFTPServer", QString()},
        {"cParkDesignsKnownHostsFile", QString()},
    });
    keep(nameList({"cAcuSportWebServiceRootURL", "cAvailabilityDescription", "cAvailabilityDescFirearms",
                   "cCreateSpecsAs", "cDropShipSKU", "cTextTemplatePosition", "lCreateAsActive", "lEnableDropShip",
                   "lSpecsAsWarranty", "nThresholdPercentage"}));
    // The supplier catalogue's server and the image server: the installation's values, none built in.
    keep(nameList({"cCacheDriver", "cCacheServer", "nCachePort", "cCacheDatabase", "cCacheUsername", "cCachePassword",
                   "cFTPServer", "cFTPUsername", "cFTPPassword", "cFTPUploadFolder"}));
    keepSecrets(nameList({"cCachePassword", "cFTPPassword"}));
    // The supplier services' addresses and the names their SOAP calls need.
    keep(nameList({"cAcuSportSoapNamespace", "cAcuSportSoapAction", "cSportsSouthAPIPath"}));
    // The AcuSport feed's FTP account and the ParkDesigns upload server.
    keep(nameList({"cAcuFTPServer", "cAcuFTPUsername", "cAcuFTPPassword", "cParkDesignsSFTPServer",
                   "cParkDesignsKnownHostsFile"}));
    keepSecrets(nameList({"cAcuFTPPassword"}));
}

QString bkwConfigDropShip::fileName() const
{
    return bk::AppServices::current().cGlobalPath() + bk::shell::profileFileName(name(), QStringLiteral("bkw"));
}

QString bkwConfigDropShip::deploymentRootURL() { return qEnvironmentVariable("WEXMORA_ACUSPORT_ROOT_URL"); }
