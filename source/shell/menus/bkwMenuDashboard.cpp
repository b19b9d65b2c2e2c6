#include "bkwMenuDashboard.h"

#include "QObjectAdapter.h"

using bk::QObjectAdapter;
using bk::shell::MenuEntry;

QList<MenuEntry> bkwMenuDashboard::entries()
{
    const QString oem = caption(QStringLiteral("dashboardMenu.oemBar"), QStringLiteral("Manufacturers"));
    const QString invoices = caption(QStringLiteral("dashboardMenu.InvoiceBar"), QStringLiteral("Invoices"));
    const QString web = QObjectAdapter::readProperty(app(), "cWebApp").toString();
    const QString backOffice = QObjectAdapter::readProperty(app(), "cPOSSystem").toString();
    const auto first = [](const QString& s) { return s.isEmpty() ? QChar() : s.front(); };

    MenuEntry webPopup{web, first(web)};
    webPopup.popup = {runsButton(QStringLiteral("Store Admin"), QLatin1Char('A'), "cmdStoreAdmin"),
                      runsButton(QStringLiteral("Storefront"), QLatin1Char('f'), "cmdReviewStorefront"),
                      MenuEntry::separator(),
                      runsButton(QStringLiteral("Sync ") + invoices + QStringLiteral(" to Wexmora"), QLatin1Char('S'),
                                 "cmdSyncWebInvoices")};
    // A popup that names a system appears only when one is configured: an
    // empty name would make an untitled popup and a dangling "to".
    webPopup.onlyWhen = [web] { return !web.isEmpty(); };
    MenuEntry backOfficePopup{backOffice, first(backOffice)};
    backOfficePopup.onlyWhen = [backOffice] { return !backOffice.isEmpty(); };
    backOfficePopup.popup = {
        runsButton(QStringLiteral("Sync Invoices to ") + backOffice, QLatin1Char('S'), "cmdSyncPOSInvoices")};
    return {runsButton(QStringLiteral("Categories"), QLatin1Char('C'), "cmdEditCategories"),
            runsButton(oem, first(oem), "cmdEditOEM"),
            runsButton(QStringLiteral("Products"), QLatin1Char('P'), "cmdEditProducts"),
            runsButton(QStringLiteral("Families"), QLatin1Char('F'), "cmdEditFamilies"),
            MenuEntry::separator(),
            runsButton(invoices, first(invoices), "cmdEditInvoices"),
            MenuEntry::separator([web, backOffice] { return !web.isEmpty() || !backOffice.isEmpty(); }),
            webPopup,
            backOfficePopup};
}
