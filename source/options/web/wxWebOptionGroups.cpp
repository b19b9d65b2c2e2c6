/*
 * Sets up the option groups of B2B Wave and Shopify on a shared two-page frame. Each build()
 * places the frame first, fills its connection page with bound text rows and calls the frame's
 * init() last, which arranges the get-orders-by controls. Later refreshes reach those controls
 * through applyRules().
 */
#include "wxWebOptionGroups.h"

#include "bkCheckBox.h"
#include "bkPage.h"
#include "bkTextBox.h"

#include <QGridLayout>

using namespace bk::options;

namespace {

void masked(bkTextBox* box) { box->setPasswordChar(QStringLiteral("*")); }

} // namespace

wxWebOptionsPageFrame* wxWebOptionsFrameGroup::placeFrame(const char* name)
{
    m_frame = new wxWebOptionsPageFrame(this);
    m_frame->setMinimumSize(540, 260);
    addPageFrame(this, QString::fromLatin1(name), {}, m_frame);
    return m_frame;
}

void wxWebOptionsFrameGroup::applyRules()
{
    // m_frame is null until build() has called placeFrame(); a refresh before that does nothing.
    if (m_frame) m_frame->refreshGetOrders();
}

wxWebOptB2BWave::wxWebOptB2BWave(QWidget* parent) : wxWebOptionsFrameGroup(parent, QStringLiteral("wxWebOptB2BWave")) {}

void wxWebOptB2BWave::build()
{
    placeFrame("pgfWebApp");
    GroupRows r{m_frame->pageConnection, groupGrid(m_frame->pageConnection)};
    r.text("lblSiteID", QStringLiteral("Subdomain"), "txtSubdomain", "oWebApp.cSubdomain");
    masked(r.text("lblAPIKey", QStringLiteral("API Key"), "txtAPIKey", "oWebApp.cAPIKey"));
    r.text("lblStorefrontURL", QStringLiteral("Storefront URL"), "txtStorefrontURL", "oWebApp.cStoreFrontURL");
    // Placed by geometry, without a grid, because the get-orders-by controls on this page are too.
    // Their value row starts at 12 + 32 = 44 and ends at 68, so y = 80 is clear of it.
    addCheck(m_frame->pageSettings, nullptr, 0, 0, QStringLiteral("chkSyncProductStatus"),
             QStringLiteral("Sync Product Statuses"), QStringLiteral("oWebApp.lSyncProductStatus"))
        ->setGeometry(10, 80, 250, 22);
    m_frame->init();
}


wxWebOptShopify::wxWebOptShopify(QWidget* parent) : wxWebOptionsFrameGroup(parent, QStringLiteral("wxWebOptShopify")) {}

void wxWebOptShopify::build()
{
    placeFrame("pgfWebOptions");
    GroupRows r{m_frame->pageConnection, groupGrid(m_frame->pageConnection)};
    masked(r.text("lblAccessToken", QStringLiteral("Access Token"), "txtAccessToken", "oWebApp.cAccessToken"));
    r.text("lblShopName", QStringLiteral("Shop Name"), "txtShopName", "oWebApp.cShopName");
    m_frame->init();
}

