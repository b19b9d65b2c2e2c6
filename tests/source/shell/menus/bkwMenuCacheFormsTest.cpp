// Drop Ship > "AcuSport Product Cache" from the main window with the
// drop-ship switch and both feed switches on: the real form manager opens
// the real supplier form over a native catalogue, the supplier catalogue on
// the test PostgreSQL.

#include "MenuWorld.h"

#include "NativeStore.h"
#include "../../dropship/SupplierServer.h"

#include "FakeServer.h"
#include "Globals.h"
#include "ModalDriver.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkHTTP.h"
#include "bkOKCancelButtons.h"
#include "bkProgress.h"
#include "bkwCreateAllProductsDialog.h"
#include "bkCursorAdapter.h"
#include "bkGridCells.h"
#include "bkwCacheForm.h"
#include "bkwFormMgr.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using menutest::MenuWorld;
using menutest::NativeStore;

namespace {

// Fixture over two stores: a native catalogue on disk that holds one product of the shop's own,
// and a supplier catalogue that holds three AcuSport products. The second feed, Sports South, has
// no products, so every row a test sees comes from feed 1. The form manager and the global that
// names it are made only by openAcuSportForm, so both can still be empty in TearDown.
class CacheFormsMenu : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        // Without the test PostgreSQL the tests are skipped, not failed. TearDown still runs after
        // a skip in SetUp, so it has to cope with a manager that was never made and a catalogue
        // that was never opened.
        const std::string why = suppliers.open();
        if (!why.empty()) GTEST_SKIP() << why;
        catalogue.file.open(catalogue, catalogue.dir.file("data/cacheforms"));
        // The UPC is the same as that of supplier product 1, while the SKU and name differ. That
        // shared code is what marks ACU-100 as already in the catalogue and leaves two of the
        // three supplier rows to be ticked.
        catalogue.insertRow("product", {"sku", "name", "upc"},
                            {bk::Value("R-1"), bk::Value("Our rifle"), bk::Value("012345678905")});
        suppliers.addFeed(1, "AcuSport", "Acu");
        suppliers.addFeed(2, "Sports South", "SS");
        suppliers.db().exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES (1, 0, 1, 'Guns', 'Guns')");
        suppliers.db().exec("INSERT INTO Product (pk, fkFeed, fkCategory, active, isDropShippable, sku, upc, name, "
                            "oemName, quantity, retailPrice) VALUES "
                            "(1, 1, 1, true, true, 'ACU-100', '012345678905', 'Bolt rifle', 'Ridge', 4, 499.99), "
                            "(2, 1, 1, true, true, 'ACU-200', '036000291452', 'Rifle scope', 'Optix', 2, 150), "
                            "(3, 1, 1, true, true, 'ACU-300', '111111111111', 'Sling', 'Ridge', 8, 20)");
    }
    void TearDown() override
    {
        // The forms go first, while the manager, the catalogue and the supplier connection they
        // work on are all still there. Closing either store earlier would leave an open form over
        // a closed cursor.
        if (manager) manager->closeAll();
        // No event loop runs here, so deletions posted with deleteLater during the closing are
        // carried out by hand before anything the forms use is released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The global wraps a bare pointer to the manager, so it is withdrawn before the manager is
        // destroyed.
        m_forms.reset();
        manager.reset();
        if (catalogue.file.scope) catalogue.file.close(catalogue);
        suppliers.close();
        MenuWorld::TearDown();
    }

    // Drop Ship > "AcuSport Product Cache" with the drop-ship and feed
    // switches on, and the form it opened; null when none opened.
    bkwCacheForm* openAcuSportForm(QVariantMap appSettings = {}, QVariantMap remoteSwitches = {})
    {
        // Inserting a map overwrites equal keys, so the database path, company name and switches
        // set here win over what the caller passed. Callers can only add further settings.
        appSettings.insert({{"cDatabase", QString::fromStdString(catalogue.file.path)}, {"cCompanyName", QStringLiteral("Ridgeline")}});
        remoteSwitches.insert({{"lDropShipEnabled", true}, {"lFeedACUEnabled", true}, {"lFeedSSEnabled", true}});
        open(appSettings, {}, remoteSwitches);
        manager.reset(qobject_cast<bkFormMgr*>(factory->make(QStringLiteral("FormMgr"))));
        if (!manager) return nullptr;
        // The menu command looks for its forms through this global, so the real manager must be
        // published before the entry is chosen.
        m_forms.emplace("oForms", bk::QObjectAdapter::wrap(manager.get()));
        if (!choose(popup("_cache"), QStringLiteral("AcuSport Product Cache"))) return nullptr;
        // The menu gives back no pointer to the form it opened, so the form is looked for among
        // the application's top-level windows. The cast to the AcuSport class passes over the main
        // window and other forms.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<bkwCacheAcuSportForm*>(w)) return c;
        return nullptr;
    }

    cachetest::SupplierServer suppliers;
    NativeStore catalogue;
    std::unique_ptr<bkFormMgr> manager;
    std::optional<bk::GlobalScope> m_forms;
};

TEST_F(CacheFormsMenu, TheDropShipPadOpensTheAcuSportFormOverTheCatalogue)
{
    bkwCacheForm* cache = openAcuSportForm();
    ASSERT_NE(cache, nullptr) << boxTexts().join('|').toStdString();
    EXPECT_EQ(cache->windowTitle(), QStringLiteral("AcuSport Product Cache"));
    // The menu's category-map command closes the forms by this name.
    EXPECT_TRUE(cache->name().startsWith(QStringLiteral("bkwCache")));
    cache->resize(760, 480);
    cache->chkAll->click();
    EXPECT_EQ(cache->oCursor()->nFilterCount(), 3);
    // The rifle is in the catalogue already: only the other two tick.
    cache->selectAllRows();
    EXPECT_EQ(cache->nSelected(), 2);
    // The caption joins the number of ticked rows, the plural and the cCompanyName setting. The
    // ampersand marks the Alt key and is part of the button's text.
    EXPECT_EQ(cache->cmdCreate->text(), QStringLiteral("Add 2 &Products to Ridgeline Catalog"));
    cache->grdSelect->selectRow(2);
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    // Lets pending layout and paint events through after the resize and selection, so that the
    // picture shows the finished form.
    QCoreApplication::processEvents();
    EXPECT_TRUE(cache->grab().toImage().save(folder + QStringLiteral("/shell_dropship_cache_list.png")));
}

// The create button of the same form with the two rows ticked: the real
// pricing dialog once, the shell's progress window, and both products
// written with their costs from the AcuSport fake and the scope's picture
// from the HTTP fake.
TEST_F(CacheFormsMenu, TheCreateButtonPricesAndMakesTheTwoTickedProducts)
{
    // These folders and both servers are locals of the test body. They are gone before TearDown
    // closes the form, so closing must not depend on them.
    QTemporaryDir home, site, images;
    ASSERT_TRUE(home.isValid() && site.isValid() && images.isValid());
    FakeServer acu, http;
    ASSERT_TRUE(acu.start(QStringLiteral("acusport_fake.py"), {QStringLiteral("--namespace"), QStringLiteral("urn:test:acu"),
                                                               QStringLiteral("--user"), QStringLiteral("acu"),
                                                               QStringLiteral("--password"), QStringLiteral("pw")}))
        << acu.why().toStdString();
    bkHTTP setup;
    setup.cContentType = "application/json";
    setup.cHTTPVerb = "POST";
    // The costs are keyed by UPC and cover just the two products that will be ticked: 100.00 for
    // ACU-200 and 8.00 for ACU-300. They have to be posted before the create button is clicked,
    // since the prices are asked for during that click.
    setup.cPostBuffer = R"({"items": {"036000291452": {"price": "100.00"}, "111111111111": {"price": "8.00"}}})";
    setup.httpPost("http://127.0.0.1:" + std::to_string(acu.port()) + "/_fake/setup");
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(site.filePath(QStringLiteral("scope.jpg")), "JPEG"));
    ASSERT_TRUE(http.start(QStringLiteral("http_fake.py"), {QStringLiteral("--site-dir"), site.path()})) << http.why().toStdString();
    // The picture's address contains the port, which is known only once the HTTP server has
    // started, so this row cannot be part of SetUp. Only product 2 gets a picture, which is why
    // one photo is expected for two products.
    suppliers.db().exec("INSERT INTO Image (fkProduct, url, type) VALUES (2, 'http://127.0.0.1:" + std::to_string(http.port()) +
                        "/site/scope.jpg', 'main')");
    // The shared record is changed in place, so whoever reads the drop-ship settings later sees
    // the test's address and namespace. A global of another type gives a null pointer and ends the
    // test here.
    auto settings = std::dynamic_pointer_cast<bk::Record>(bk::Globals::get("oConfigDropShip").object());
    ASSERT_TRUE(settings);
    settings->set("cAcuSportWebServiceRootURL",
                  bk::Value(QStringLiteral("http://127.0.0.1:%1/acu/service.asmx").arg(acu.port()).toStdString()));
    settings->set("cAcuSportSoapNamespace", bk::Value(std::string("urn:test:acu")));
    bk::AppServices::current().setAppHome(home.path());

    // The user name and password are the ones the AcuSport server was started with. QTemporaryDir
    // gives its path without a closing slash, so one is added for the folder setting.
    bkwCacheForm* cache = openAcuSportForm({{"cSourceImagesFolder", images.path() + QLatin1Char('/')}},
                                           {{"cFeedACUUsername", "acu"}, {"cFeedACUPassword", "pw"}});
    ASSERT_NE(cache, nullptr) << boxTexts().join('|').toStdString();
    cache->resize(760, 480);
    cache->chkAll->click();
    cache->selectAllRows();
    // Fatal, because every count and price below rests on exactly two ticked rows.
    ASSERT_EQ(cache->nSelected(), 2);

    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    // Both flags start at the opposite of what is expected, so the checks below fail if the
    // dialog's handler never runs.
    bool convertShown = false, costShown = true;
    QString progressCaption;
    // Held by pointer so that it can be dropped before the second dialog of this test. Left alive,
    // it would answer that dialog too and press OK where Cancel is wanted.
    auto person = std::make_unique<bk::test::WhenShown<bkwCreateAllProductsDialog>>([&](bkwCreateAllProductsDialog* d) {
        convertShown = !d->chkConvert->isHidden();
        costShown = !d->txtCost->isHidden();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().toImage().save(folder + QStringLiteral("/shell_dropship_pricing_several.png")));
        // The click on the create button is still waiting inside the modal dialog at this point.
        // Without this press it would never return.
        bk::test::press(d->ctrOKCancel->cmdOK);
    });
    bk::test::WhenShown<bkProgress> progress([&](bkProgress* p) { progressCaption = p->caption(); });
    // Both watchers must exist before this click, because the dialog and the progress window come
    // and go inside it. The results are read straight afterwards, so the products have to be
    // written by the time it returns.
    cache->cmdCreate->click();
    EXPECT_EQ(person->times, 1);
    person.reset();
    EXPECT_TRUE(convertShown);
    EXPECT_FALSE(costShown);
    EXPECT_GE(progress.times, 1);
    // The shop's own R-1 was inserted without isDropShip, so only the newly made products are
    // counted.
    EXPECT_EQ(catalogue.stored("select count(*) from product where isDropShip = 1").toInt(), 2);
    EXPECT_EQ(catalogue.stored("select count(*) from cacheLink").toInt(), 2);
    // The price is twice the fetched cost: 100.00 becomes 200 here and 8.00 becomes 16 for product
    // 3. The supplier's retail prices, 150 and 20, would give other figures, so the check also
    // shows which number was used.
    EXPECT_DOUBLE_EQ(catalogue.stored("select price from cacheLink where fkCacheProduct = 2").toDouble(), 200);
    EXPECT_DOUBLE_EQ(catalogue.stored("select price from cacheLink where fkCacheProduct = 3").toDouble(), 16);
    EXPECT_EQ(catalogue.stored("select count(*) from photo").toInt(), 1);
    // Making the products clears the ticks, and with none left the caption falls back to the
    // singular without a number.
    EXPECT_EQ(cache->nSelected(), 0);
    EXPECT_EQ(cache->cmdCreate->text(), QStringLiteral("Add Product to Ridgeline Catalog"));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();

    // For one product the same dialog shows its cost; cancelled, nothing more is written.
    ASSERT_TRUE(cache->oCursor()->seek(bk::Value(std::string("ACU-200")), QStringLiteral("SKU")));
    bk::test::WhenShown<bkwCreateAllProductsDialog> single([&](bkwCreateAllProductsDialog* d) {
        // The first dialog left this flag false, so it becomes true only if this handler runs and
        // finds the cost field shown.
        costShown = !d->txtCost->isHidden();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().toImage().save(folder + QStringLiteral("/shell_dropship_pricing_one.png")));
        bk::test::press(d->ctrOKCancel->cmdCancel);
    });
    EXPECT_FALSE(cache->createProduct());
    EXPECT_EQ(single.times, 1);
    EXPECT_TRUE(costShown);
    EXPECT_EQ(catalogue.stored("select count(*) from cacheLink").toInt(), 2);
}

} // namespace
