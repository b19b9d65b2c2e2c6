/*
 * Runs product pulls and CSV imports through the sync engine and checks what reaches the
 * catalogue: product texts, supplier links, categories, photo rows and the image files behind
 * them. Supplier products sit in a PostgreSQL catalogue, with their pictures on a fake web server,
 * and meet a back-office item through a shared UPC. The import tests add a second fake server and
 * a local folder as image sources. Global settings and engine properties choose the behaviour, so
 * they are set before the run they are meant for. Results are read back from the catalogue tables
 * and from the images folder.
 */
#include "ProductPullTestSupport.h"

#include "../../dropship/SupplierServer.h"
#include "FakeServer.h"
#include "bkUPC.h"
#include "procutils.h"

#include <QImage>
#include <QImageReader>

using namespace pulltest;

namespace {

// The format is given apart from the path, so a file may carry an extension that doesn't tell its
// content. A failed save returns an empty string, which callers test with isEmpty.
QString writeImage(const QString& path, const char* format, Qt::GlobalColor colour)
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, format) ? path : QString();
}

// The shared supplier catalogue on the test PostgreSQL, read by its real
// table classes, and the supplier's image site, a fake web server.
class SupplierContent : public ProductImport {
protected:
    void SetUp() override
    {
        // The base fixture is fully set up before the supplier database is tried, so TearDown has
        // real work to do even when the test is skipped.
        ProductImport::SetUp();
        const std::string why = suppliers.open();
        if (!why.empty()) GTEST_SKIP() << why;
        supplierSite = folder() + QStringLiteral("supplier-site/");
        QDir().mkpath(supplierSite);
        ASSERT_TRUE(supplierWeb.start(QStringLiteral("http_fake.py"), {QStringLiteral("--site-dir"), supplierSite}))
            << supplierWeb.why().toStdString();
        images = folder() + QStringLiteral("images/");
        QDir().mkpath(images);
        // The imageSource of a photo row is a file name within this folder; the tests join the two
        // to find the file.
        app.setProperty("cSourceImagesFolder", images);
        remoteScope.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
    }
    void TearDown() override
    {
        // The engine goes before the settings object and the supplier database that its run was
        // given.
        engine.reset();
        remoteScope.reset();
        suppliers.close();
        ProductImport::TearDown();
    }
    // A supplier product with UPC 012345678905; its image, when given, is
    // offered on the supplier's site.
    void supplierProduct(int64_t pk, int64_t feed, const std::string& name, const QString& image = {}, int64_t category = 0)
    {
        // The fixed UPC is the one the tests later use to find the Red Cap in the catalogue. Two
        // calls with different feeds therefore offer two candidates for one item.
        suppliers.db().exec("INSERT INTO Product (pk, fkFeed, fkCategory, active, upc, name, description) "
                            "VALUES (?1, ?2, ?3, true, '012345678905', ?4, ?5)",
                            {bk::Value(pk), bk::Value(feed), bk::Value(category), bk::Value(name),
                             bk::Value(name + " from feed " + std::to_string(feed))});
        if (image.isEmpty()) return;
        // The key in front, as in p10-supplier.jpg, lets several products offer the same picture;
        // QFile::copy doesn't overwrite and would fail on a second copy of the same name.
        const QString file = QStringLiteral("p%1-").arg(pk) + QFileInfo(image).fileName();
        ASSERT_TRUE(QFile::copy(image, supplierSite + file));
        const std::string url = QStringLiteral("http://127.0.0.1:%1/site/%2").arg(supplierWeb.port(0)).arg(file).toStdString();
        suppliers.db().exec("INSERT INTO Image (fkProduct, url, type) VALUES (?1, ?2, 'jpg')", {bk::Value(pk), bk::Value(url)});
    }
    int64_t photos(const std::string& where, const std::vector<bk::Value>& args = {})
    {
        return value("select count(*) from photo where " + where, args).toInt();
    }
    // The image file names of one product in display order. An unknown SKU gives an empty list,
    // since the subquery is then null and matches no row.
    std::vector<std::string> photoFiles(const std::string& sku)
    {
        bk::CursorPtr rows = store->select("select rtrim(imageSource) from photo where parent = 'PRODUCT' and fk = "
                                           "(select pk from product where rtrim(sku) = ?1) order by ordinal, pk",
                                           {bk::Value(sku)});
        std::vector<std::string> out;
        // Rows count from 1 and columns from 0.
        for (bk::RecNo r = 1; rows && r <= rows->reccount(); ++r) out.push_back(rows->value(r, 0).toString());
        return out;
    }

    cachetest::SupplierServer suppliers;
    FakeServer supplierWeb;
    QString supplierSite;
    QString images;
    QObject remote;
    std::optional<bk::GlobalScope> remoteScope;
};

// ---- the drop-ship enhancement of new back-office items ----

TEST_F(SupplierContent, ThePriorityListChoosesTheSupplierProductThatEnhancesANewItemAndLinksIt)
{
    remote.setProperty("lDropShipEnabled", true);
    const QString picture = writeImage(folder() + QStringLiteral("supplier.jpg"), "JPG", Qt::red);
    ASSERT_FALSE(picture.isEmpty());
    supplierProduct(10, 1, "Feed one cap", picture);
    supplierProduct(20, 2, "Feed two cap", picture);
    struct Case {
        const char* title;
        const char* order;
        const char* name;     // of the new Red Cap (the back office's when not enhanced)
        int64_t linkedTo;     // 0: no link row
        int images;
    };
    // Products 10 and 20 share the UPC. With an empty list the texts and image of feed 1 are taken
    // but no link is written; "2, 1" takes product 20 and links it; "3" names a feed that has no
    // such product, so nothing is taken from the other feeds either.
    const std::vector<Case> cases{
        {"no list: the first found", "", "Feed one cap", 0, 1},
        {"feed 2 before feed 1", "2, 1", "Feed two cap", 20, 1},
        {"a listed feed without the UPC", "3", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The item has to be new again in each case, because a product already in the catalogue is
        // not enhanced. Links and photos are cleared as well, so the counts below belong to the
        // current case.
        store->exec("delete from product");
        store->exec("delete from cacheLink");
        store->exec("delete from photo");
        remote.setProperty("cDropShipEnhanceFeedOrder", QString::fromLatin1(c.order));
        ASSERT_TRUE(pull()) << messages(1).join(QLatin1Char('\n')).toStdString();
        const bk::Value cap = value("select pk from product where upc = '012345678905'");
        ASSERT_FALSE(cap.isNull());
        const bk::Value name = value("select rtrim(name) from product where pk = ?1", {cap});
        if (c.name) {
            EXPECT_EQ(name, bk::Value(c.name));
            // The feed number follows from linkedTo: 20 means feed 2, and the other named case
            // expects feed 1. A further case with another feed would need this expression changed.
            EXPECT_EQ(value("select rtrim(description) from product where pk = ?1", {cap}).toString(),
                      "<p>" + std::string(c.name) + " from feed " + (c.linkedTo == 20 ? "2" : "1") + "</p>")
                << "the supplier's description, in a paragraph of its own";
        } else {
            // Without enhancement the name comes from the back office, so it is enough that the
            // item's own name occurs in it.
            EXPECT_NE(name.toString().find("Red Cap"), std::string::npos) << name.toString();
        }
        EXPECT_EQ(value("select count(*) from cacheLink").toInt(), c.linkedTo ? 1 : 0);
        if (c.linkedTo) {
            EXPECT_EQ(value("select fkProduct from cacheLink").toInt(), cap.toInt());
            EXPECT_EQ(value("select fkCacheProduct from cacheLink").toInt(), c.linkedTo);
        }
        EXPECT_EQ(photos("parent = 'PRODUCT' and fk = ?1", {cap}), c.images);
        if (c.images) EXPECT_TRUE(QFileInfo::exists(images + QString::fromStdString(photoFiles(value("select rtrim(sku) from product where pk = ?1", {cap}).toString()).front())));
        // The other new items have no UPC in the cache and keep their own names.
        EXPECT_EQ(count("rtrim(sku) = 'White Cap' and rtrim(name) like '%Cap%'"), 1);
    }
    EXPECT_TRUE(QFileInfo::exists(picture)) << "the supplier's own file is not the temporary copy";
}

TEST_F(SupplierContent, AnEnhancedItemTakesTheOwnCategoryMappedFromItsSupplierCategory)
{
    // Product 20 of feed 2 lies in supplier category 5, which the map turns into the own category
    // "Summer hats".
    remote.setProperty("lDropShipEnabled", true);
    remote.setProperty("cDropShipEnhanceFeedOrder", QStringLiteral("2"));
    suppliers.db().exec("INSERT INTO Category (pk, fkParent, fkFeed, vendorID, name, fullName) VALUES "
                        "(5, 0, 2, '', 'Headwear', 'Headwear'), (6, 0, 1, '', 'Hats', 'Hats')");
    insert("category2", {{"name", bk::Value("Summer hats")}, {"fkParent", bk::Value(0)}, {"webFKTree", bk::Value(1)}});
    const bk::Value own = value("select pk from category2");
    insert("CATEGORYCACHEMAP", {{"fkCacheFeed", bk::Value(2)}, {"fkCacheCategory", bk::Value(5)}, {"fkCategory", own}});
    // A second mapping, for feed 1 and category 6, leads to category 99. It would show up in
    // CatLink if the category were taken from the supplier product that was not chosen.
    insert("CATEGORYCACHEMAP", {{"fkCacheFeed", bk::Value(1)}, {"fkCacheCategory", bk::Value(6)}, {"fkCategory", bk::Value(99)}});
    supplierProduct(10, 1, "Feed one cap", {}, 6);
    supplierProduct(20, 2, "Feed two cap", {}, 5);
    // The engine is made here and not through pull(), which would build a new one and lose the
    // setting made on its map below.
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    // The map as it stands: its refresh from the supplier tree is the map's own concern.
    ASSERT_NE(pos->member("oCatCacheMap"), nullptr);
    pos->member("oCatCacheMap")->setProperty("lRefreshMap", false);
    ASSERT_TRUE(pos->syncProducts()) << messages(1).join(QLatin1Char('\n')).toStdString();
    const bk::Value cap = value("select pk from product where upc = '012345678905'");
    EXPECT_EQ(value("select count(*) from CatLink where fkParent = ?1 and fkCategory = ?2", {cap, own}).toInt(), 1);
    // Items the cache does not enhance get no mapped category.
    EXPECT_EQ(value("select count(*) from CatLink where fkParent <> ?1", {cap}).toInt(), 0);
}

TEST_F(SupplierContent, AnItemAddedInactiveIsEnabledByItsSupplierImageWhenTheSettingSaysSo)
{
    remote.setProperty("lDropShipEnabled", true);
    app.setProperty("lAddProductsInactive", true);
    const QString picture = writeImage(folder() + QStringLiteral("supplier.jpg"), "JPG", Qt::red);
    supplierProduct(10, 1, "Feed one cap", picture);
    // The setting is off in the first round and on in the second. The Red Cap, which has a
    // supplier image, follows it, while the White Cap has none and stays inactive both times.
    for (const bool enable : {false, true}) {
        SCOPED_TRACE(enable);
        // Both caps must be added anew, since the active flag under test is the one given to a new
        // item.
        store->exec("delete from product");
        remote.setProperty("lAutoEnableEnhanced", enable);
        ASSERT_TRUE(pull());
        EXPECT_EQ(value("select active from product where upc = '012345678905'").toBool(), enable);
        EXPECT_FALSE(field("White Cap", "active").toBool());
    }
}

TEST_F(SupplierContent, AKnownProductIsNeverEnhanced)
{
    remote.setProperty("lDropShipEnabled", true);
    remote.setProperty("cDropShipEnhanceFeedOrder", QStringLiteral("1"));
    supplierProduct(10, 1, "Feed one cap");
    // The row has the SKU, the UPC and the back office's ListID of the Red Cap, and the supplier
    // product would match by UPC. What keeps the supplier's texts away is that the product is
    // already there.
    product({{"sku", bk::Value("Red Cap")}, {"name", bk::Value("Our red cap")}, {"upc", bk::Value("012345678905")},
             {"posPK", bk::Value(listID("ItemInventory", "Hats:Caps:Red Cap"))}});
    ASSERT_TRUE(pull());
    EXPECT_EQ(field("Red Cap", "name"), bk::Value("Our red cap"));
    EXPECT_EQ(value("select count(*) from cacheLink").toInt(), 0);
}

// ---- images of an import ----

class ImageImport : public SupplierContent {
protected:
    // Adds a web site for the images named in a CSV file, on its own server and in its own folder,
    // apart from the supplier's site.
    void SetUp() override
    {
        SupplierContent::SetUp();
        site = folder() + QStringLiteral("site/");
        QDir().mkpath(site);
        ASSERT_FALSE(writeImage(site + QStringLiteral("green.jpg"), "JPG", Qt::green).isEmpty());
        // JPEG data under a name that doesn't say so: the stored file still has to end in .jpg.
        ASSERT_FALSE(writeImage(site + QStringLiteral("pic.php"), "JPG", Qt::blue).isEmpty());
        // WebP support comes from a Qt image plugin; this check tells a missing plugin apart from
        // a fault in the import.
        ASSERT_TRUE(QImageReader::supportedImageFormats().contains("webp"));
        ASSERT_FALSE(writeImage(site + QStringLiteral("leaf.webp"), "WEBP", Qt::darkGreen).isEmpty());
        ASSERT_TRUE(fake.start(QStringLiteral("http_fake.py"), {QStringLiteral("--site-dir"), site}))
            << fake.why().toStdString();
        web = QStringLiteral("http://127.0.0.1:%1/site/").arg(fake.port(0));
        // Nothing listens on this loopback address: a share link reaches the
        // server only through the direct host.
        beforeImport = [](bkwSyncPOS* pos) {
            // These properties belong to the engine, and importFile makes a new one for each
            // import, so they are set from the callback.
            pos->setProperty("cShareHost", QStringLiteral("127.0.0.2"));
            pos->setProperty("cDirectHost", QStringLiteral("127.0.0.1"));
            return true;
        };
    }
    // A catalogue product with two images of its own, their files in the source folder.
    void productWithImages(const std::string& sku)
    {
        // For the SKU REPL this gives REPL-old1.jpg and REPL-old2.jpg with ordinals 1 and 2. The
        // product row comes first because the photo rows need its key.
        product({{"sku", bk::Value(sku)}, {"name", bk::Value(sku)}});
        const bk::Value pk = field(sku, "pk");
        for (int n = 1; n <= 2; ++n) {
            const std::string file = sku + "-old" + std::to_string(n) + ".jpg";
            ASSERT_FALSE(writeImage(images + QString::fromStdString(file), "JPG", Qt::gray).isEmpty());
            insert("photo", {{"parent", bk::Value("PRODUCT")}, {"fk", pk}, {"imageSource", bk::Value(file)},
                             {"ordinal", bk::Value(n)}});
        }
    }
    // The import's image folder, with the file front.jpg in it.
    QString localImages()
    {
        const QString local = folder() + QStringLiteral("local/");
        QDir().mkpath(local);
        // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
        EXPECT_FALSE(writeImage(local + QStringLiteral("front.jpg"), "JPG", Qt::yellow).isEmpty());
        // importFile hands this folder to the importer, so the call has to come before the import.
        imageFolder = local;
        return local;
    }
    QString site, web;
    FakeServer fake;
};

TEST_F(ImageImport, WebImagesAreFetchedAsJpegFilesAndReplaceAStandAloneProductsImages)
{
    productWithImages("REPL");
    // The first row covers three conversions: a WebP file, a JPEG behind a .php name, and a share
    // link that is reachable only after its host is exchanged. The second row has one image for a
    // product that already has two. The first arg fills every %1 with the site address, the second
    // fills %2 with the port.
    ASSERT_TRUE(importFile(QStringLiteral("sku,name,webImage1,webImage2,webImage3\n"
                                          "FRESH,Fresh,%1leaf.webp,%1pic.php,http://127.0.0.2:%2/site/green.jpg?dl=0\n"
                                          "REPL,,%1green.jpg,,\n")
                               .arg(web)
                               .arg(fake.port(0))))
        << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(counter("nErrors"), 0) << messages(1).join(QLatin1Char('\n')).toStdString();
    const std::vector<std::string> fresh = photoFiles("FRESH");
    ASSERT_EQ(fresh.size(), 3u);
    for (const std::string& f : fresh) {
        SCOPED_TRACE(f);
        const QString file = images + QString::fromStdString(f);
        EXPECT_TRUE(f.size() > 4 && f.substr(f.size() - 4) == ".jpg");
        // The extension alone would not prove the conversion; the reader also has to recognise the
        // data as JPEG.
        EXPECT_EQ(QImageReader(file).format(), QByteArray("jpeg"));
    }
    EXPECT_EQ(photos("impFlag and fk = ?1", {field("FRESH", "pk")}), 3);
    // The former two gave way to the one new image, their files with them.
    const std::vector<std::string> replaced = photoFiles("REPL");
    ASSERT_EQ(replaced.size(), 1u);
    // The replacement starts again at ordinal 1 and is not numbered after the two old images.
    EXPECT_EQ(value("select ordinal from photo where fk = ?1", {field("REPL", "pk")}).toInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(images + QStringLiteral("REPL-old1.jpg")));
    // The downloads' temporary files must be gone from the system's temp folder once the import is
    // over.
    EXPECT_TRUE(QDir::temp().entryList({QStringLiteral("importImage*")}).isEmpty());
}

TEST_F(ImageImport, ARowWithoutImagesOrWhoseImagesAllFailKeepsTheProductsImages)
{
    productWithImages("KEEP");
    struct Case {
        const char* title;
        QString csv;
        int errors;
    };
    // The last case has webImage9 without columns 1 to 8, so a gap in the numbering must not end
    // the search for images. A failed download counts as one error, yet the import itself
    // succeeds.
    const std::vector<Case> cases{
        {"no image columns", QStringLiteral("sku,basePrice\nKEEP,3.00\n"), 0},
        {"the only image cannot be fetched", QStringLiteral("sku,webImage1\nKEEP,%1missing.jpg\n").arg(web), 1},
        {"the only image, the ninth, cannot be fetched", QStringLiteral("sku,webImage9\nKEEP,%1missing.jpg\n").arg(web), 1},
    };
    // One product serves all the cases without a reset, because each of them must leave its two
    // images as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(importFile(c.csv));
        EXPECT_EQ(counter("nErrors"), c.errors);
        EXPECT_EQ(photoFiles("KEEP"), (std::vector<std::string>{"KEEP-old1.jpg", "KEEP-old2.jpg"}));
        EXPECT_TRUE(QFileInfo::exists(images + QStringLiteral("KEEP-old1.jpg")));
    }
    EXPECT_TRUE(messages(1).contains(QStringLiteral("Download failed for web image: ") + web + QStringLiteral("missing.jpg")));
}

TEST_F(ImageImport, AFamilyMemberImportedWithSwapImageOnlyGetsItsSwapImageAndNoImageRow)
{
    // The fkFamily of the product makes it a family member; the swap image is stored in fields of
    // the product row and not in the photo table.
    insert("family", {{"sku", bk::Value(".Tee")}, {"name", bk::Value("Tee")}, {"active", bk::Value(true)}});
    product({{"sku", bk::Value("TEE-S")}, {"fkFamily", value("select pk from family")}});
    localImages();
    // Takes the place of the callback from SetUp; the share and direct hosts don't matter for an
    // image read from a local folder.
    beforeImport = [](bkwSyncPOS* pos) {
        pos->setProperty("lImportImagesToFamily", false);
        pos->setProperty("lImportImagesAsSwap", true);
        return true;
    };
    ASSERT_TRUE(importFile(QStringLiteral("sku,mediaItem1\nTEE-S,front.jpg\n")));
    EXPECT_EQ(photos("1 = 1"), 0);
    const std::string swap = field("TEE-S", "photoImageSource").toString();
    EXPECT_FALSE(swap.empty());
    EXPECT_TRUE(QFileInfo::exists(images + QString::fromStdString(swap)));
    EXPECT_TRUE(field("TEE-S", "photoChanged").toBool());
}

TEST_F(ImageImport, LocalFilesGoToTheProductOrToAMembersFamilyAndAMissingOneIsAnError)
{
    insert("family", {{"sku", bk::Value(".Tee")}, {"name", bk::Value("Tee")}, {"active", bk::Value(true)}});
    const bk::Value family = value("select pk from family");
    product({{"sku", bk::Value("TEE-S")}, {"fkFamily", family}});
    product({{"sku", bk::Value("SOLO")}});
    const QString local = localImages();
    // No options are set, so the engine's own defaults decide that a member's image goes to its
    // family.
    beforeImport = nullptr;
    ASSERT_TRUE(importFile(
        QStringLiteral("sku,mediaItem1,mediaItem2,mediaItem9\nSOLO,missing.jpg,front.jpg,gone.jpg\nTEE-S,front.jpg,,\n")));
    // SOLO names three files and two are missing, which gives two errors and one photo. A missing
    // file doesn't stop the files after it, and mediaItem9 is read although columns 3 to 8 are
    // absent.
    EXPECT_EQ(counter("nErrors"), 2);
    EXPECT_TRUE(messages(1).contains(QStringLiteral("mediaItem1: ") + local + QStringLiteral("missing.jpg does not exist.")));
    EXPECT_TRUE(messages(1).contains(QStringLiteral("mediaItem9: ") + local + QStringLiteral("gone.jpg does not exist.")));
    EXPECT_EQ(photoFiles("SOLO").size(), 1u);
    // The member itself gets no photo row; the image appears once, under the family's key.
    EXPECT_EQ(photos("parent = 'PRODUCT' and fk = ?1", {field("TEE-S", "pk")}), 0);
    EXPECT_EQ(photos("parent = 'FAMILY' and fk = ?1 and impFlag", {family}), 1);
}

TEST_F(ImageImport, ANewProductsImagesReplaceTheRowsLeftUnderItsKey)
{
    // An insert is needed first, so that SQLite has a sequence entry for the product table to read
    // from.
    product({{"sku", bk::Value("OLD")}});
    // Rows of a product that is gone, under the key the next product gets.
    const bk::Value next = value("select seq + 1 from sqlite_sequence where lower(name) = 'product'");
    ASSERT_GT(next.toInt(), 0);
    ASSERT_FALSE(writeImage(images + QStringLiteral("LEFT-1.jpg"), "JPG", Qt::gray).isEmpty());
    insert("photo", {{"parent", bk::Value("PRODUCT")}, {"fk", next}, {"imageSource", bk::Value("LEFT-1.jpg")},
                     {"ordinal", bk::Value(1)}});
    localImages();
    beforeImport = nullptr;
    // NEW1 stands first in the file so that it receives the prepared key. NEW2 has no image and
    // shows that a new product without one stays without.
    ASSERT_TRUE(importFile(QStringLiteral("sku,name,mediaItem1\nNEW1,New one,front.jpg\nNEW2,Other one,\n")));
    EXPECT_EQ(counter("nErrors"), 0) << messages(1).join(QLatin1Char('\n')).toStdString();
    // Guards the setup: had NEW1 received another key, the leftover row would not be in its way
    // and the checks below would prove nothing.
    ASSERT_EQ(field("NEW1", "pk"), next);
    const std::vector<std::string> fresh = photoFiles("NEW1");
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_NE(fresh.front(), "LEFT-1.jpg");
    EXPECT_FALSE(QFileInfo::exists(images + QStringLiteral("LEFT-1.jpg")));
    EXPECT_TRUE(photoFiles("NEW2").empty());
}

TEST_F(ImageImport, ImageAddressesLoseTheirQueryAndShareLinksGoToTheDirectHost)
{
    // make() doesn't run beforeImport, so the engine keeps its default share and direct hosts,
    // which the first case relies on.
    bkwSyncPOS* pos = make();
    ASSERT_NE(pos, nullptr);
    struct Case {
        const char* given;
        const char* fixed;
    };
    // The first address loses "?dl=0" and has its host exchanged, with the path kept. The second
    // loses its query alone, and the third has nothing to change.
    const std::vector<Case> defaults{
        {"https://www.dropbox.com/s/abc/shoe.jpg?dl=0", "https://dl.dropboxusercontent.com/s/abc/shoe.jpg"},
        {"https://cdn.example.com/img.png?w=200&h=100", "https://cdn.example.com/img.png"},
        {"https://cdn.example.com/plain.gif", "https://cdn.example.com/plain.gif"},
    };
    for (const Case& c : defaults)
        EXPECT_EQ(pos->fixImageURL(QString::fromLatin1(c.given)).toStdString(), c.fixed) << c.given;
}

} // namespace

