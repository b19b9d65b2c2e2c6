#pragma once

// The supplier catalogue of the browse and create tests and what turns it
// into catalogue products: the real AcuSport cost lookup against its fake,
// the pictures on the HTTP fake, the category map, and a pricing link table
// the tests can make refuse. For a catalogue on the server or in a file.

#include "../../forms/FormsTestSupport.h"
#include "../services/SupplierFakes.h"

#include "CatalogWorld.h"
#include "FakeServer.h"
#include "ModalDriver.h"
#include "ServerBackend.h"
#include "bkCheckBox.h"
#include "bkOKCancelButtons.h"
#include "bkProgress.h"
#include "bkTextBox.h"
#include "bkwCacheCost.h"
#include "bkwCreateAllProductsDialog.h"
#include "registerUiClasses.h"
#include "wxCacheLinkCursorAdapter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

namespace cachecreate {

using bk::Value;

// Feeds 1 AcuSport, 2 Sports South, 3 ParkDesigns; feed 1's tree Guns >
// Rifles > Bolt Action, feed 2 one category. Feed 1's products: two
// drop-shippable active ones in Bolt Action, two in Rifles (one without a
// UPC), one inactive and one not drop-shippable.
inline void fillSuppliers(bk::ServerBackend& cache)
{
    cache.exec("INSERT INTO feed (pk, name, shortName, active) VALUES (1, 'AcuSport', 'Acu', true), "
               "(2, 'Sports South', 'SS', true), (3, 'ParkDesigns', 'PD', true)");
    cache.exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES "
               "(1, 0, 1, 'Guns', 'Guns'), (2, 1, 1, 'Rifles', '     Guns:Rifles'), "
               "(3, 2, 1, 'Bolt Action', '          Guns:Rifles:Bolt Action'), (4, 0, 2, 'Knives', 'Knives')");
    cache.exec(
        "INSERT INTO Product (pk, fkFeed, fkCategory, active, isDropShippable, sku, upc, name, oemName, quantity, "
        "MAPPrice, retailPrice, mpn, description, attributeJSON) VALUES "
        "(1, 1, 3, true, true, 'ACU-100', '012345678905', 'Bolt rifle', 'Ridge', 4, 0, 499.99, 'BR-1', "
        "'A bolt rifle.', '{\"Caliber\":\"308\"}'), "
        "(2, 1, 3, true, true, 'ACU-200', '036000291452', 'Scope [3-9x]', 'Optix', 2, 129, 150, 'SC-39', '', '{}'), "
        "(3, 1, 2, true, true, 'ACU-300', '', 'O''Neil knife', 'Blade', 0, 0, 0, '', '', NULL), "
        "(4, 1, 2, true, true, 'ACU-400', '111111111111', '$ saver .AND. more', 'Thrift', 1, 0, 20, '', '', NULL), "
        "(5, 1, 3, false, true, 'ACU-500', '222222222222', 'Old rifle', 'Ridge', 0, 0, 10, '', '', NULL), "
        "(6, 1, 3, true, false, 'ACU-600', '333333333333', 'Shop only', 'Ridge', 0, 0, 10, '', '', NULL), "
        "(7, 2, 4, true, true, 'SS-1', '444444444444', 'Folding knife', 'Edge', 9, 0, 20, '', '', NULL)");
}

// The first supplier UPC as a stand-alone product, the second as a family
// member that does not sync as a product.
inline void fillCatalogue(catalogtest::CatalogWorld& w)
{
    w.insertRow("product", {"sku", "name", "upc", "fkfamily", "alwayssyncasproduct"},
                {Value("R-1"), Value("Our bolt rifle"), Value("012345678905"), Value(int64_t(0)), Value(false)});
    w.insertRow("product", {"sku", "name", "upc", "fkfamily", "alwayssyncasproduct"},
                {Value("R-2"), Value("Scope member"), Value("036000291452"), Value(int64_t(9)), Value(false)});
}

// What the pricing link table does as a product's link is saved: the
// tests refuse it, take the fetched picture away, or press Cancel in the
// progress window there.
inline std::function<void(int64_t cacheProduct)>& onLinkSave()
{
    static std::function<void(int64_t)> hook;
    return hook;
}

class WatchedCacheLinks : public wxCacheLinkCursorAdapter {
protected:
    void preSaveHook() override
    {
        if (onLinkSave()) onLinkSave()(getValue(QStringLiteral("fkCacheProduct")).toInt());
        wxCacheLinkCursorAdapter::preSaveHook();
    }
};

// The real AcuSport cost lookup against its fake and the pictures on the
// HTTP fake: ACU-200 costs 100.00 and has a picture, ACU-400 costs 10.00
// and has none, ACU-300 has no code and so no cost, ACU-100 costs 400.00
// and has the same picture. Bolt Action is mapped to the catalogue's
// "Optics".
class CreateWorld {
protected:
    // Empty once everything stands, else why not.
    std::string start(bk::ServerBackend& cache, catalogtest::CatalogWorld& w, formstest::RecordingServices& services,
                      QObject& app, QObject& remote, bk::Record& settings)
    {
        onLinkSave() = nullptr;
        bkObjectFactory::registerClass<bkwCacheCostAcu>(QStringLiteral("bkwCacheCostAcu"));
        bkObjectFactory::registerClass<WatchedCacheLinks>(QStringLiteral("wxCacheLinkCursorAdapter"));
        // The application's progress window is the shell's; its base is the window.
        bk::ui::registerKit<bkProgress>(QStringLiteral("bkwProgress"));
        if (!home.isValid() || !site.isValid() || !images.isValid()) return "no temporary folders";
        services.setAppHome(home.path());
        services.imagesFolder = images.path() + QLatin1Char('/');
        app.setProperty("cSourceImagesFolder", services.imagesFolder);
        if (!acu.start(QStringLiteral("acusport_fake.py"), {QStringLiteral("--namespace"), QStringLiteral("urn:test:acu"),
                                                           QStringLiteral("--user"), QStringLiteral("acu"),
                                                           QStringLiteral("--password"), QStringLiteral("pw")}))
            return acu.why().toStdString();
        suppliertest::control(acu.port(), "setup",
                              {{"items",
                                {{"036000291452", {{"price", "100.00"}}},
                                 {"111111111111", {{"price", "10.00"}}},
                                 {"012345678905", {{"price", "400.00"}}}}}});
        settings.set("cAcuSportWebServiceRootURL",
                     Value(QStringLiteral("http://127.0.0.1:%1/acu/service.asmx").arg(acu.port()).toStdString()));
        settings.set("cAcuSportSoapNamespace", Value(std::string("urn:test:acu")));
        remote.setProperty("cFeedACUUsername", QStringLiteral("acu"));
        remote.setProperty("cFeedACUPassword", QStringLiteral("pw"));

        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        if (!photo.save(site.filePath(QStringLiteral("scope.jpg")), "JPEG")) return "no picture";
        if (!http.start(QStringLiteral("http_fake.py"), {QStringLiteral("--site-dir"), site.path()}))
            return http.why().toStdString();
        const std::string picture = "'http://127.0.0.1:" + std::to_string(http.port()) + "/site/scope.jpg'";
        cache.exec("INSERT INTO Image (fkProduct, url, type) VALUES (2, " + picture + ", 'main'), (1, " + picture + ", 'main')");
        w.insertRow("category2", {"pk", "name", "fkparent", "webfktree", "fullname"},
                    {Value(int64_t(7)), Value("Optics"), Value(int64_t(0)), Value(int64_t(1)), Value("Optics")});
        w.insertRow("CATEGORYCACHEMAP", {"fkcachefeed", "fkcachecategory", "fkcategory", "isfflshiponly"},
                    {Value(int64_t(1)), Value(int64_t(3)), Value(int64_t(7)), Value(false)});
        return {};
    }

    // What the catalogue holds for the supplier product: its products, links, category links and photos.
    struct Made {
        int64_t products, links, categoryLinks, photos;
        bool operator==(const Made&) const = default;
    };
    static Made madeFor(catalogtest::CatalogWorld& w, int64_t cacheProduct)
    {
        const std::string key = std::to_string(cacheProduct);
        const std::string of = "(select pk from product where fkCacheProduct = " + key + ")";
        return {w.stored("select count(*) from product where fkCacheProduct = " + key).toInt(),
                w.stored("select count(*) from cacheLink where fkCacheProduct = " + key).toInt(),
                w.stored("select count(*) from catlink where parent = 'PRODUCT' and fkParent in " + of).toInt(),
                w.stored("select count(*) from photo where parent = 'PRODUCT' and fk in " + of).toInt()};
    }
    static QStringList tempImages() { return QDir(QDir::tempPath()).entryList({QStringLiteral("feedImage*")}, QDir::Files); }
    // The pricing dialog answered OK, what it showed kept.
    struct Shown {
        bool cost = false, map = false, costLabel = false, priceLabel = false, convert = false;
        QString costText, mapText;
    };
    std::unique_ptr<bk::test::WhenShown<bkwCreateAllProductsDialog>> answer(Shown& seen, bool ok = true)
    {
        return std::make_unique<bk::test::WhenShown<bkwCreateAllProductsDialog>>([&seen, ok](bkwCreateAllProductsDialog* d) {
            seen = {!d->txtCost->isHidden(),  !d->txtMAPPrice->isHidden(), !d->lblCost->isHidden(),
                    !d->lblPrice->isHidden(), !d->chkConvert->isHidden(),  d->txtCost->text(), d->txtMAPPrice->text()};
            bk::test::press(ok ? static_cast<QAbstractButton*>(d->ctrOKCancel->cmdOK) : d->ctrOKCancel->cmdCancel);
        });
    }
    static bkProgress* progressWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<bkProgress*>(w); p && p->isVisible()) return p;
        return nullptr;
    }

    QTemporaryDir home, site, images;
    FakeServer acu, http;
};

} // namespace cachecreate
