// Pictures inside the B2B Wave records: fixture photos of a catalogue
// product and brand prepared, put into the product and brand saves, and
// sent to the fake B2B Wave store.

#include "images/ImageSyncTestSupport.h"

#include "FakeControl.h"
#include "FakeServer.h"
#include "bkCast.h"
#include "registerServicesClasses.h"
#include "wxB2BWaveBrand.h"
#include "wxB2BWaveImageSync.h"
#include "wxB2BWaveProduct.h"

#include <QTemporaryDir>

using namespace imagetest;
using bk::Value;
using nlohmann::json;

namespace {

// Fixture for picture runs. `host` holds the service settings, `tls` the certificate directory and
// `wave` the running fake, and all three last for one test, so tests with several cases share one
// database and one store. A test inserts local rows, runs the sync, saves the store object and
// then judges the outcome from the request body, the `changed` flags and the resized files.
class WaveRecordImages : public ImageCatalog {
public:
    void SetUp() override
    {
        ImageCatalog::SetUp();
        bk::services::registerClasses();
        ASSERT_TRUE(tls.isValid());
        // The fake has to be running before the settings below are written, because the API
        // address needs its port. It gets the same directory from which `cAPICAFile` and
        // `control()` later take `ca.pem`.
        ASSERT_TRUE(wave.start(QStringLiteral("b2bwave_fake.py"),
                               {QStringLiteral("--tls-dir"), tls.path(), QStringLiteral("--key"), QStringLiteral("img-key")}))
            << wave.why().toStdString();
        host.setWebApp(QStringLiteral("B2BWave"));
        host.setWebAppSetting(QStringLiteral("cAPIKey"), QStringLiteral("img-key"));
        host.setWebAppSetting(QStringLiteral("cSubdomain"), QStringLiteral("shop-1"));
        host.setWebAppSetting(QStringLiteral("cAPIURLPattern"),
                              QStringLiteral("https://127.0.0.1:%1/{subdomain}/api/").arg(wave.port()));
        host.setWebAppSetting(QStringLiteral("cAPICAFile"), tls.filePath(QStringLiteral("ca.pem")));
        // Store product 5 and local product 7 belong together through `productNumber` 5 and the
        // code BW-20. The photo rows hang on the local key 7, not on the store id.
        control("seed/products", {{{"id", 5}, {"code", "BW-20"}, {"name", "Blue Widget"}}});
        control("seed/brands", {{{"id", 31}, {"name", "Acme"}}});
        insertRow("product", {"pk", "name", "upc", "sku", "productNumber"},
                  {Value(int64_t(7)), Value("Blue Widget"), Value(""), Value("BW-20"), Value(int64_t(5))});
    }
    json control(const std::string& route, const json& body = nullptr)
    {
        return fakeControl(wave.port(), tls.filePath(QStringLiteral("ca.pem")), route, body);
    }
    // Without a source a real picture is made whose width depends on the ordinal, so ordinal 2
    // gives 80 by 40 and the photos differ from each other. A given source goes into the row as it
    // is and no file is made for it, which lets a test name a picture that does not exist.
    void photo(int64_t pk, int ordinal, bool changed, const QString& source = {})
    {
        const QString file = source.isEmpty() ? picture(QStringLiteral("p%1.jpg").arg(pk), 60 + 10 * ordinal, 40) : source;
        insertRow("photo", {"pk", "parent", "fk", "ordinal", "imageSource", "changed"},
                  {Value(pk), Value("PRODUCT"), Value(int64_t(7)), Value(ordinal), Value(file.toStdString()), Value(changed)});
    }
    // One product run as the engine drives it: the store object on the row,
    // the image sync, the record into the object, the save; the body sent.
    json pushProduct(bool connect = true, bool force = false, bool* result = nullptr)
    {
        // Put on a blank row for the known store id, as the engine does.
        webapitest::Owned<wxB2BWaveProduct> web(webapitest::makeObject<wxB2BWaveProduct>());
        // The sync gets this object as `oWeb` before any record is put into it, so a row must
        // already be there.
        web->appendBlank();
        auto table = this->table<bkwProductCursorAdapter>(7);
        Engine<wxB2BWaveImageSync> sync;
        if (connect) sync->connect();
        sync->lSyncForce = force;
        sync->oLocal = table.get();
        sync->oWeb = web.p;
        // One record serves both steps: the sync works with it first, then `setRecord()` hands it
        // to the store object. The sync has to run before the save, since the body read back below
        // is the one that save sends.
        const bk::RecordPtr record = table->getRecord();
        sync->oProductRecord = record;
        const bool ok = sync->sync();
        // The sync result is only reported, never asserted, and the save follows even after a
        // false one. Tests of a failed or unconnected sync can therefore still look at the body
        // that went out.
        if (result) *result = ok;
        sync->oProductRecord = nullptr;
        web->setRecord(record);
        EXPECT_TRUE(web->save()) << web->cErrorText().toStdString();
        // The save must be the last request logged, because `back()` is taken without a search.
        // The logged body is itself JSON text, hence the second parse before `product` is lifted
        // out.
        const json log = control("requests");
        return json::parse(log.back()["body"].get<std::string>())["product"];
    }
    std::string resizedBase64(const std::string& name)
    {
        // The name is appended directly, so `resized` must bring its own trailing separator.
        QFile f(resized + QString::fromStdString(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray b = f.readAll();
        // The length is passed explicitly because picture data can hold zero bytes, at which a
        // plain C string would end. The view only borrows from `b`, which has to live until the
        // call returns.
        return bkCast().charToBase64(std::string_view(b.constData(), std::size_t(b.size())));
    }
    std::vector<std::string> galleryNames(const json& product)
    {
        std::vector<std::string> names;
        // A product without the member yields an empty array here, so the result is an empty list
        // and can be compared with a case that expects no gallery. Each entry's data is checked
        // against the resized file of the same name on the way.
        for (const json& g : product.value("gallery_images", json::array())) {
            EXPECT_EQ(g["image_content_type"], "image/jpeg");
            EXPECT_EQ(g["image_data"], resizedBase64(g["image_file_name"].get<std::string>())) << g["image_file_name"];
            names.push_back(g["image_file_name"].get<std::string>());
        }
        return names;
    }
    int changedPhotos() { return int(stored("select count(*) from photo where changed = 1").toInt()); }

    webapitest::TestHost host;
    QTemporaryDir tls;
    FakeServer wave;
};

TEST_F(WaveRecordImages, ChangedPhotosTravelAsRecordMembersAndGalleryRowsInOrdinalOrder)
{
    struct Case {
        const char* name;
        // Ordinal 1 goes into the record's own `image_*` members and later ordinals become gallery
        // rows, which is why `members` and `gallery` are expected separately.
        std::vector<std::pair<int, bool>> photos; // ordinal, changed
        bool force;
        bool members;
        std::vector<std::string> gallery;
    };
    const Case cases[] = {
        {"ordinal 1 alone", {{1, true}}, false, true, {}},
        {"ordinals 1, 2 and 3", {{1, true}, {2, true}, {3, true}}, false, true,
         {"blue-widget-bw-20-alt2.jpg", "blue-widget-bw-20-alt3.jpg"}},
        {"nothing changed", {{1, false}, {2, false}}, false, false, {}},
        {"a forced run", {{1, false}, {2, false}, {3, false}}, true, true,
         {"blue-widget-bw-20-alt2.jpg", "blue-widget-bw-20-alt3.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per case, so the rows of the previous case have to go
        // before keys start again at 1.
        store().exec("delete from photo", {});
        int64_t pk = 1;
        for (const auto& [ordinal, changed] : c.photos) photo(pk++, ordinal, changed);
        bool ok = false;
        const json product = pushProduct(true, c.force, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(product.contains("image_data"), c.members) << product.dump().substr(0, 300);
        if (c.members) {
            EXPECT_EQ(product["image_file_name"], "blue-widget-bw-20-alt1.jpg");
            EXPECT_EQ(product["image_content_type"], "image/jpeg");
            EXPECT_EQ(product["image_data"], resizedBase64("blue-widget-bw-20-alt1.jpg"));
        }
        EXPECT_EQ(product.contains("gallery_images"), !c.gallery.empty());
        EXPECT_EQ(galleryNames(product), c.gallery);
        EXPECT_EQ(changedPhotos(), 0);
    }
    // Every photo that travelled is stamped.
    EXPECT_EQ(stored("select count(*) from photo where lastSync is null").toInt(), 0);
}

TEST_F(WaveRecordImages, OneChangedGalleryPhotoTakesTheUnchangedOnesAlongUnresized)
{
    photo(1, 1, true);
    photo(2, 2, true);
    photo(3, 3, true);
    // This first run makes the three resized files and clears the flags, so that the next update
    // marks ordinal 3 alone.
    pushProduct();
    // Only the third changes; the second's file must not be made again.
    store().exec("update photo set changed = 1 where ordinal = 3", {});
    const QString second = resized + QStringLiteral("blue-widget-bw-20-alt2.jpg");
    QFile::remove(second);
    // A 30 by 20 picture stands in for the resized file as a marker, since the source is 80 by 40.
    // If the sync made the file again, the size check at the end would fail; `galleryNames()` also
    // proves that the marker's bytes are what was sent.
    QImage(30, 20, QImage::Format_RGB32).save(second);
    const json product = pushProduct();
    EXPECT_FALSE(product.contains("image_data")) << "the first photo did not change";
    EXPECT_EQ(galleryNames(product),
              (std::vector<std::string>{"blue-widget-bw-20-alt2.jpg", "blue-widget-bw-20-alt3.jpg"}));
    EXPECT_EQ(QImage(second).size(), QSize(30, 20));
}

TEST_F(WaveRecordImages, APhotoThatCannotBePreparedEndsTheLoopAndLeavesTheRestWaiting)
{
    photo(1, 1, true);
    // The row names a picture that was never created, so preparing ordinal 2 fails after ordinal 1
    // is done and before ordinal 3 is reached.
    photo(2, 2, true, QStringLiteral("missing.jpg"));
    photo(3, 3, true);
    bool ok = true;
    const json product = pushProduct(true, false, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(product["image_file_name"], "blue-widget-bw-20-alt1.jpg");
    EXPECT_FALSE(product.contains("gallery_images"));
    EXPECT_TRUE(stored("select changed from photo where ordinal = 3").toBool());
    EXPECT_FALSE(stored("select changed from photo where ordinal = 1").toBool());
}

TEST_F(WaveRecordImages, SyncBeforeConnectTouchesNothing)
{
    photo(1, 1, true);
    photo(2, 2, true);
    bool ok = true;
    // The first argument leaves out `connect()`. The sync then reports false, while the product
    // save itself still goes through, only without pictures.
    const json product = pushProduct(false, false, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(product.contains("image_data"));
    EXPECT_FALSE(product.contains("gallery_images"));
    EXPECT_EQ(changedPhotos(), 2);
    EXPECT_TRUE(resizedFiles().isEmpty());
}

TEST_F(WaveRecordImages, ABrandSendsItsLogoOnlyWhenItChanged)
{
    picture(QStringLiteral("acme.png"), 300, 100);
    insertRow("OEM", {"pk", "oemID", "name", "logoSource", "logoChanged"},
              {Value(int64_t(3)), Value(int64_t(31)), Value("Acme"), Value("acme.png"), Value(true)});
    struct Case {
        const char* name;
        bool image;
    };
    // The first run makes the logo; the second finds it made and unchanged.
    const Case cases[] = {{"a changed logo", true}, {"an unchanged logo", false}};
    for (const Case& c : cases) {
        // Both passes use the same OEM row and fake store but new store, table and sync objects,
        // so only what was saved carries over.
        SCOPED_TRACE(c.name);
        webapitest::Owned<wxB2BWaveBrand> web(webapitest::makeObject<wxB2BWaveBrand>());
        web->appendBlank();
        auto table = this->table<bkwOEMCursorAdapter>(3);
        Engine<wxB2BWaveImageSync> sync;
        sync->connect();
        sync->oLocal = table.get();
        sync->oWeb = web.p;
        const bk::RecordPtr record = table->getRecord();
        sync->oOEMRecord = record;
        EXPECT_TRUE(sync->sync());
        web->setRecord(record);
        ASSERT_TRUE(web->save()) << web->cErrorText().toStdString();
        const json brand = json::parse(control("requests").back()["body"].get<std::string>())["brand"];
        EXPECT_EQ(brand.contains("image_data"), c.image) << brand.dump().substr(0, 200);
        EXPECT_EQ(brand.contains("image_content_type"), c.image);
        if (c.image) {
            // The source is a PNG, yet the logo travels under a `.jpg` name built with the local
            // key 3, not the store id 31.
            EXPECT_EQ(brand["image_file_name"], "acme-3-logo.jpg");
            EXPECT_EQ(brand["image_data"], resizedBase64("acme-3-logo.jpg"));
        }
        // The second pass needs a row whose logo counts as unchanged, so the flag is cleared and
        // saved through the table before the next one is opened.
        table->replace(QStringLiteral("logoChanged"), Value(false));
        table->save();
    }
}

} // namespace
