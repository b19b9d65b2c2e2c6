#include "wxBackOfficeCelerant.h"

wxBackOfficeCelerant::wxBackOfficeCelerant(QObject* parent) : wxBackOfficeAppJSON(parent)
{
    m_name = QStringLiteral("wxOptionsCelerant");
    setOptionsFileName(QStringLiteral("Celerant.json"));
    addSettings({
        {"cClassPrefix", QStringLiteral("bocel")},
        {"cSKU", QStringLiteral("ProductNumber")},
        {"lLinkBrandsByName", true},
        {"cDBAppServerAddress", QString()},
        {"cSQLUsername", QString()},
        {"cSQLPassword", QString()},
        {"nConnectionTimeout", 30.0},
        {"nInventoryStoreID", 1.0},
        {"nOrderStoreID", 1.0},
        {"cOrdersEndpointURL", QString()},
        {"lTermSaleOverridesWebPrice", true},
        // Empty until a load: the file, or the registered default below.
        {"cUPCMap", QString()},
        // The unixODBC driver that reaches the SQL Server.
        {"cSQLDriver", QStringLiteral("FreeTDS")},
    });
}

void wxBackOfficeCelerant::registerOptions()
{
    wxBackOfficeAppJSON::registerOptions();
    trace(QStringLiteral("Registering Celerant options..."));
    registerSettings({"cDBAppServerAddress", "cSQLUsername"});
    registerSettings({"cSQLPassword"}, true);
    registerSettings({"nConnectionTimeout", "nInventoryStoreID", "nOrderStoreID", "cOrdersEndpointURL",
                      "lTermSaleOverridesWebPrice"});
    registerOption(QStringLiteral("cUPCMap"), QStringLiteral("First 12/13"));
    registerSettings({"cSQLDriver"});
    trace(QStringLiteral("Celerant options registered"));
}
