#include "../OptionsTestSupport.h"
#include "bkCombobox.h"
#include "bkwWebOptBigCommerce.h"

#include <QLineEdit>

using namespace optionstest;

namespace {

const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0, 0));

// The options dialog with the real BigCommerce group over stand-in
// profiles that hold every setting the group binds.
class DialogOnBigCommerce : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        bk::ui::registerKit<bkwWebOptBigCommerce>(QStringLiteral("bkwWebOptBigCommerce"));
        wxGetOrdersBy::setClock([] { return kNow; });
        bkObjectFactory::registerClass(QStringLiteral("bkwWebBigCommerce"), [](const QVariantList&) -> QObject* {
            auto* p = new StandInProfile();
            p->setKey(QStringLiteral("webBigCommerce"));
            fill(p, nextStoreHash());
            p->setProperty("lSyncRedirects", true);
            return p;
        });
        for (const char* s : {"lAutoRelateProducts", "lEnableFFLFeatures", "lSalePriceMessage"}) app.setProperty(s, false);
        app.setProperty("cWebDAVDriveLetter", QString());
        fill(profile("oWebApp"), QStringLiteral("first-hash"));
    }
    void TearDown() override
    {
        wxGetOrdersBy::setClock({});
        OptionsTest::TearDown();
    }

    // The store hash a BigCommerce profile made from now on holds; such a
    // profile also syncs redirects, which the first one does not.
    static QString& nextStoreHash()
    {
        static QString h;
        return h;
    }
    // Every toggle off except "Make Family Member SKU Unique".
    static void fill(QObject* p, const QString& storeHash)
    {
        for (const auto& row : bkwBigCommerceToggles::toggles())
            if (row.variable.startsWith(QStringLiteral("oWebApp.")))
                p->setProperty(row.variable.mid(8).toLatin1().constData(), false);
        p->setProperty("lMakeFamilyMemberSKUUnique", true);
        for (const char* s : {"cClientID", "cAccessToken", "cStoreFrontURL", "cAdminURL", "cUserWebDAV", "cPassword",
                              "cWebDAVURL", "cGiftCertSKU", "cOrderStatusList"})
            p->setProperty(s, QString());
        p->setProperty("cStoreHash", storeHash);
        p->setProperty("cOptionTypeDefault", QStringLiteral("RB"));
        p->setProperty("cGetInvoicesBy", QStringLiteral("Since Last Order"));
        p->setProperty("nLastOrder", 0);
        p->setProperty("tLastInvoiceSyncStart", QDateTime());
        p->setProperty("cURLStructureCategory", QStringLiteral("Short"));
        for (const char* fee : {"nFFLTransferFee1", "nFFLTransferFee2", "nFFLTransferFee3"}) p->setProperty(fee, 0.0);
    }

    bkwWebOptBigCommerce* group() const
    {
        QObject* page = dialog->pageOf(QStringLiteral("Ecommerce App"));
        return qobject_cast<bkwWebOptBigCommerce*>(
            page ? bk::QObjectAdapter::objectOf(page->property("oWebAppOptions")) : nullptr);
    }
    void chooseStore(const QString& store)
    {
        auto* list = control<bkCombobox>(QStringLiteral("cboWebApp"));
        list->setCurrentIndex(list->findText(store));
        emit list->activated(list->currentIndex());
        QCoreApplication::processEvents();
    }
    static bool grid(bkwWebOptBigCommerce* g, int row)
    {
        return g->grdToggles->options()->value(bk::RecNo(row), "optionValue").toBool();
    }
    static void tick(bkwWebOptBigCommerce* g, int row, bool on)
    {
        const bk::CursorPtr c = g->grdToggles->options();
        c->setValue(row, c->fieldIndex("optionValue"), bk::Value(on));
    }
};

// Ticks in the toggles grid reach the profile and the application only
// when the dialog is confirmed; Cancel leaves every one as it was.
TEST_F(DialogOnBigCommerce, TogglesReachTheSettingsOnOkOnly)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        fill(profile("oWebApp"), QStringLiteral("first-hash"));
        app.setProperty("lAutoRelateProducts", false);
        bkwOptions& d = open();
        visit(QStringLiteral("Ecommerce App"));
        bkwWebOptBigCommerce* g = group();
        ASSERT_TRUE(g);
        g->pgfBigCommerce->setActivePage(4);
        tick(g, 2, true);   // Auto-update Category URLs
        tick(g, 3, true);   // Auto-relate products, an application setting
        tick(g, 11, false); // Make Family Member SKU Unique
        calls().clear();
        ok ? d.accept() : d.reject();
        QObject* web = profile("oWebApp");
        EXPECT_EQ(web->property("lCategoryURLAutoUpdate").toBool(), ok);
        EXPECT_EQ(app.property("lAutoRelateProducts").toBool(), ok);
        EXPECT_EQ(web->property("lMakeFamilyMemberSKUUnique").toBool(), !ok);
        EXPECT_EQ(calls().contains(QStringLiteral("webBigCommerce.save")), ok);
        delete dialog.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Another store and back: the BigCommerce group is made again over the
// profile made for the new choice, and the one left behind is gone.
TEST_F(DialogOnBigCommerce, ChoosingAnotherStoreAndBackMakesAGroupOverTheNewProfile)
{
    open();
    visit(QStringLiteral("Ecommerce App"));
    QPointer<bkwWebOptBigCommerce> first = group();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->findChild<QLineEdit*>(QStringLiteral("txtStoreHash"))->text(), QStringLiteral("first-hash"));
    QObject* firstProfile = profile("oWebApp");
    EXPECT_FALSE(grid(first, 22)); // Sync redirects
    tick(first, 18, true);         // Sync Coupons, never saved

    chooseStore(QStringLiteral("Shopify"));
    EXPECT_TRUE(first.isNull()) << "the group of the store left is removed";
    EXPECT_FALSE(group());

    nextStoreHash() = QStringLiteral("second-hash");
    chooseStore(QStringLiteral("BigCommerce"));
    bkwWebOptBigCommerce* second = group();
    ASSERT_TRUE(second);
    ASSERT_NE(profile("oWebApp"), firstProfile);
    EXPECT_EQ(second->findChild<QLineEdit*>(QStringLiteral("txtStoreHash"))->text(), QStringLiteral("second-hash"));
    EXPECT_TRUE(grid(second, 22)) << "the new grid reads the new profile";
    EXPECT_FALSE(grid(second, 18)) << "the new grid does not carry the old tick";
    EXPECT_FALSE(profile("oWebApp")->property("lSyncCoupons").toBool());
    second->pgfBigCommerce->setActivePage(4);
    screenshot(dialog, QStringLiteral("options-BigCommerce-Toggles"));
}

} // namespace
