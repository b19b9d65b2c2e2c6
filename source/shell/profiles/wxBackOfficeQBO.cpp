#include "wxBackOfficeQBO.h"

#include <QDateTime>

wxBackOfficeQBO::wxBackOfficeQBO(QObject* parent) : wxBackOfficeAppJSON(parent)
{
    m_name = QStringLiteral("wxBackOfficeQBO");
    setOptionsFileName(QStringLiteral("QBO.json"));
    addSettings({
        {"cClassPrefix", QStringLiteral("boqbo")},
        {"lLinkCategoriesByName", true},
        {"cAccessToken", QString()},
        {"cRefreshToken", QString()},
        {"nAccessTokenExpiresIn", 0.0},
        {"nRefreshTokenExpiresIn", 0.0},
        {"tAccessTokenExpire", QDateTime()},
        {"tRefreshTokenExpire", QDateTime()},
        {"cCompanyID", QString()},
        {"cCompanyName", QString()},
        {"cPOSUPC", QStringLiteral("SKU")},
        {"cTaxCodeId", QString()},
        {"lUseSandboxAPI", false},
    });
}

void wxBackOfficeQBO::registerOptions()
{
    wxBackOfficeAppJSON::registerOptions();
    trace(QStringLiteral("Registering QBO options..."));
    registerSettings({"cAccessToken", "cRefreshToken"}, true);
    registerSettings({"nAccessTokenExpiresIn", "nRefreshTokenExpiresIn", "tAccessTokenExpire", "tRefreshTokenExpire",
                      "cCompanyID", "cCompanyName", "cPOSUPC", "cTaxCodeId", "lUseSandboxAPI"});
    trace(QStringLiteral("QBO options registered"));
}
