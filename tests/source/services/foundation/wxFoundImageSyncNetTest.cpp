// The Foundation image upload over a catalogue on the native back end and
// the fake site: unchanged photos only list the item's images and clear
// those no photo holds; a replaced photo is uploaded before its old image
// goes, and a failed upload keeps the old image.

#include "FoundationTestSupport.h"

#include "NativeCatalog.h"
#include "bkwProductCursorAdapter.h"
#include "wxFoundImageSync.h"
#include "wxFoundItemImage.h"

#include <QDir>
#include <QImage>

using namespace foundationtest;
using bk::Value;
using nlohmann::json;

namespace {

// Joins the fake Foundation site with a product catalogue in a temporary folder, so that the
// upload of a product's photos can be checked on both sides. SetUp creates the image folders and
// one product linked to a site item; photo then adds a picture file with its row, and seed puts
// images on the site. syncPhotos runs the step once, after which imageLines gives the order of the
// requests, imageIds the images left on the site and stored the values in the catalogue. Photos
// and images must be in place before syncPhotos is called.
class FoundationImages : public FoundationFake, public catalogtest::CatalogWorld {
protected:
    void SetUp() override
    {
        FoundationFake::SetUp();
        m_file.open(*this, m_folder.filePath(QStringLiteral("data/riRadUdira")).toStdString());
        // Both folder names end in a slash because file names are appended to them directly.
        sources = m_folder.filePath(QStringLiteral("Source Images")) + QLatin1Char('/');
        resized = m_folder.filePath(QStringLiteral("Resized Images")) + QLatin1Char('/');
        QDir().mkpath(sources);
        QDir().mkpath(resized);
        oApp->set("cSourceImagesFolder", Value(sources.toStdString()));
        oApp->set("cResizedImagesFolder", Value(resized.toStdString()));
        oApp->set("lAllowThumbnailSelect", Value(false));
        oApp->set("cPOSSystem", Value("QuickBooks"));
        oWebApp->set("lUseMultiImage", Value(true));
        // The webPKC links the product to the item kItem on the site, and the uploads must carry
        // that id as item_id.
        insertRow("product", {"pk", "name", "upc", "sku", "webPKC"},
                  {Value(int64_t(7)), Value("Red Lamp"), Value(""), Value("RL-1"), Value(kItem)});
    }
    void TearDown() override
    {
        // The catalogue is closed first and the fake site after it, the reverse of SetUp.
        m_file.close(*this);
        FoundationFake::TearDown();
    }
    bk::CatalogBackend& store() override { return *m_file.backend; }
    bool server() const override { return false; }

    void photo(int64_t pk, int ordinal, bool changed, const std::string& webKey)
    {
        const QString name = QStringLiteral("p%1.jpg").arg(pk);
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        // A real JPEG is written because a changed photo is turned into a prepared file before it
        // is sent, and that needs a picture that can be read.
        ASSERT_TRUE(img.save(sources + name));
        insertRow("photo", {"pk", "parent", "fk", "ordinal", "imageSource", "changed", "webPKC"},
                  {Value(pk), Value("PRODUCT"), Value(int64_t(7)), Value(ordinal), Value(name.toStdString()),
                   Value(changed), Value(webKey)});
    }
    // Runs the product step for product 7 as the engine would.
    bool syncPhotos(QString& error)
    {
        Owned<wxFoundImageSync> sync(makeObject<wxFoundImageSync>());
        if (!sync) return false;
        // The qualified name picks the catalogue's make, not the one that builds the service
        // clients.
        auto owner = CatalogWorld::make<bkwProductCursorAdapter>();
        EXPECT_EQ(owner->queryByPK(7), 1);
        // The sync gets a plain pointer, so owner must stay alive until syncProduct has returned.
        sync->oLocal = owner.get();
        sync->cAltText = QStringLiteral("Red Lamp - ");
        const bool done = sync->syncProduct();
        // The text is copied out because the sync object ends with this function.
        error = sync->cErrorText;
        return done;
    }
    std::vector<std::string> imageIds()
    {
        std::vector<std::string> ids;
        for (const auto& r : records("item_images")) ids.push_back(r["id"].get<std::string>());
        return ids;
    }
    // The requests about item images, as "METHOD path" without the base.
    std::vector<std::string> imageLines()
    {
        // The paging parameters are cut off at the question mark, so the expected lines name only
        // the method and the path.
        std::vector<std::string> out;
        for (const std::string& line : requestLines())
            if (line.find("item_images") != std::string::npos) out.push_back(line.substr(0, line.find('?')));
        return out;
    }

    static inline const std::string kItem = fid(1);
    QTemporaryDir m_folder;
    catalogtest::NativeCatalogFile m_file;
    QString sources, resized;
};

} // namespace

TEST_F(FoundationImages, UnchangedPhotosListOnceAndClearOnlyTheItemsImagesNoPhotoHolds)
{
    photo(41, 1, false, fid(21));
    photo(42, 2, false, fid(22));
    seed("item_images", json::array({{{"id", fid(21)}, {"item_id", kItem}, {"sort_order", 1}},
                                     {{"id", fid(22)}, {"item_id", kItem}, {"sort_order", 2}},
                                     {{"id", fid(23)}, {"item_id", kItem}, {"sort_order", 3}},     // no photo holds it
                                     {{"id", fid(24)}, {"item_id", fid(2)}, {"sort_order", 1}}})); // another item's
    QString error;
    ASSERT_TRUE(syncPhotos(error)) << error.toStdString();
    // One listing serves both photos, as neither is changed. Image 23 belongs to the item but no
    // photo row has its id, so it is deleted. Image 24 is not held by a photo either, but it hangs
    // on item fid(2) and must survive.
    EXPECT_EQ(imageLines(), (std::vector<std::string>{"GET item_images", "DELETE item_images/" + fid(23)}));
    EXPECT_EQ(imageIds(), (std::vector<std::string>{fid(21), fid(22), fid(24)}));
    EXPECT_EQ(stored("select webPKC from photo where pk = 41").text(), fid(21));
    // Unchanged photos must not cost the work of resizing, so the folder stays empty.
    EXPECT_TRUE(QDir(resized).entryList(QDir::Files).isEmpty()) << "nothing prepared";
}

TEST_F(FoundationImages, AReplacedPhotoIsUploadedBeforeItsOldImageGoes)
{
    // Photo 41 replaces an image already on the site, while 42 has an empty webPKC and was never
    // uploaded. That makes three requests for 41 (list, upload, delete) and two for 42, which has
    // nothing to delete.
    photo(41, 1, true, fid(21));
    photo(42, 2, true, "");
    seed("item_images", json::array({{{"id", fid(21)}, {"item_id", kItem}, {"sort_order", 1}}}));
    QString error;
    ASSERT_TRUE(syncPhotos(error)) << error.toStdString();
    const auto lines = imageLines();
    ASSERT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
    // The listing is read again before each photo.
    EXPECT_EQ(lines[0], "GET item_images");
    EXPECT_EQ(lines[1], "POST item_images");
    EXPECT_EQ(lines[2], "DELETE item_images/" + fid(21)) << "the old image goes after the new one is in";
    EXPECT_EQ(lines[3], "GET item_images");
    EXPECT_EQ(lines[4], "POST item_images");

    // The fields as the site read them, the picture being the prepared file.
    std::vector<json> forms;
    for (const auto& r : requests())
        if (r["method"] == "POST") forms.push_back(r["form"]);
    ASSERT_EQ(forms.size(), 2u);
    // The name of the prepared file is read from the row, where the step stored it, and is then
    // compared with the upload.
    const QString made = stored("select imageName from photo where pk = 41").text().c_str();
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(forms[0]["item_image[item_id]"]["value"], kItem);
    EXPECT_EQ(forms[0]["item_image[sort_order]"]["value"], "1");
    EXPECT_EQ(forms[1]["item_image[sort_order]"]["value"], "2");
    EXPECT_EQ(forms[0]["item_image[file]"]["filename"], made.toStdString());
    EXPECT_EQ(forms[0]["item_image[file]"]["content_type"], "image/jpg");
    // Equal sizes show that the file from the resized folder was sent and not the source picture.
    EXPECT_EQ(forms[0]["item_image[file]"]["size"], QFileInfo(resized + made).size());

    const auto ids = imageIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), fid(21)), 0);
    // Photo 41 was uploaded first, so it holds the first id left on the site and no longer
    // fid(21). Photo 42 holds the second.
    EXPECT_EQ(stored("select webPKC from photo where pk = 41").text(), ids[0]);
    EXPECT_EQ(stored("select webPKC from photo where pk = 42").text(), ids[1]);
    // The flag must be cleared after a successful upload, or the same photos would be sent again
    // in the next run.
    EXPECT_EQ(stored("select count(*) from photo where changed").toInt(), 0);
    EXPECT_FALSE(stored("select lastSync from photo where pk = 41").isNull());
}

TEST_F(FoundationImages, AFailedUploadKeepsTheOldImageAndEndsTheStep)
{
    photo(41, 1, true, fid(21));
    photo(42, 2, true, "");
    seed("item_images", json::array({{{"id", fid(21)}, {"item_id", kItem}, {"sort_order", 1}}}));
    // The fault matches only a POST, so the listing before it still works and the failure falls on
    // the upload of photo 41.
    control("faults", json::array({{{"method", "POST"}, {"path", "item_images"}, {"status", 502}, {"kind", "html"}}}));
    QString error;
    EXPECT_FALSE(syncPhotos(error));
    // The site's error page is handed on as the error text of the step.
    EXPECT_TRUE(error.contains(QLatin1String("<html>"))) << error.toStdString();
    EXPECT_EQ(imageLines(), (std::vector<std::string>{"GET item_images", "POST item_images"}))
        << "nothing deleted, and the second photo waits for the next run";
    // The old image goes only after a successful upload, so the item is not left without a picture
    // when the upload fails.
    EXPECT_EQ(imageIds(), std::vector<std::string>{fid(21)});
    // The row keeps its old id too, so catalogue and site still agree and the next run knows which
    // image to replace.
    EXPECT_EQ(stored("select webPKC from photo where pk = 41").text(), fid(21));
    EXPECT_TRUE(stored("select changed from photo where pk = 41").toBool()) << "sent again next time";
}
