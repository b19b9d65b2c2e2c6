#include "wxWebShopify.h"

wxWebShopify::wxWebShopify(QObject* parent) : wxWebAppJSON(parent)
{
    m_name = QStringLiteral("wxWebShopify");
    setOptionsFileName(QStringLiteral("Shopify.json"));
    setSealEmptySecrets(true);
    addSettings({
        {"cClassPrefix", QStringLiteral("shop")},
        {"cClassImageSync", QStringLiteral("shopImageSync")},
        {"cLogoImage", QStringLiteral("graphics\\shopify logo_monotone_black_png.png")},
        {"cAccessToken", QString()},
        {"cShopName", QString()},
    });
}

void wxWebShopify::registerOptions()
{
    wxWebAppJSON::registerOptions();
    trace(QStringLiteral("Registering Shopify options..."));
    registerSettings({"cAccessToken"}, true);
    registerSettings({"cShopName"});
    trace(QStringLiteral("Shopify options registered"));
}
