#include "wxWebB2BWave.h"

wxWebB2BWave::wxWebB2BWave(QObject* parent) : wxWebAppJSON(parent)
{
    m_name = QStringLiteral("wxWebB2BWave");
    setOptionsFileName(QStringLiteral("B2BWave.json"));
    addSettings({
        {"cClassPrefix", QStringLiteral("b2bwave")},
        {"cClassImageSync", QStringLiteral("b2bwaveImageSync")},
        {"cLogoImage", QStringLiteral("graphics\\B2BWave.logo.png")},
        {"lUsePriceList", true},
        {"lSyncImagesWithObject", true},
        {"lSyncProductStatus", true},
        {"lSyncQuantitySeparately", true},
        {"lSyncSalesReps", true},
        {"cAPIKey", QString()},
        {"cSubdomain", QString()},
        {"lAllowBackorder", false},
        {"nProductRESTIdleTimeoutMS", 60000.0},
        // The deployment's, never stored: where the store's API lives, with
        // the store's subdomain in place of "{subdomain}", and the
        // authorities that address is checked against (empty: the system's).
        {"cAPIURLPattern", qEnvironmentVariable("WEXMORA_B2BWAVE_API_URL",
                                                QStringLiteral("https://{subdomain}.b2bwave.com/api/"))},
        {"cAPICAFile", qEnvironmentVariable("WEXMORA_B2BWAVE_CA_FILE")},
    });
}

void wxWebB2BWave::registerOptions()
{
    wxWebAppJSON::registerOptions();
    trace(QStringLiteral("Registering B2BWave options..."));
    registerSettings({"cAPIKey", "cSubdomain"}, true);
    registerSettings({"lAllowBackorder", "lSyncProductStatus", "nProductRESTIdleTimeoutMS"});
    trace(QStringLiteral("B2BWave options registered"));
}
