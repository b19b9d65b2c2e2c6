// The web engine's product push with a B2B Wave profile whose pictures
// travel inside the records: the profile's image class prepares the changed
// photos and the product's PATCH body carries them.

#include "WaveStoreSupport.h"

#include "bkCast.h"

#include <QFile>

using namespace wavepushtest;
using bk::Value;

namespace {

// Plants one product the store already holds: productNumber 5 matches the seeded id 5, which makes
// the push a PATCH to products/5.
class WaveImagesPush : public WavePush {
protected:
    void SetUp() override
    {
        WavePush::SetUp();
        // Must follow the base SetUp, which blanks the image class.
        webApp->setProperty("cClassImageSync", QStringLiteral("b2bwaveImageSync"));
        webApp->setProperty("lSyncImagesWithObject", true);
        plantCategory(1, 21);
        control("seed/products", json::array({{{"id", 5}, {"code", "CAP1"}, {"name", "Cap"}}}));
        plantProduct(1, "CAP1", {{"productNumber", Value(int64_t(5))}});
        link("PRODUCT", 1, 1);
    }
    // Writes the source picture and its row together, always for product 1. The changed flag marks
    // the photo as one to send.
    void photo(int64_t pk, int ordinal)
    {
        insertRow("photo", {{"pk", Value(pk)}, {"parent", Value("PRODUCT")}, {"fk", Value(int64_t(1))},
                            {"ordinal", Value(ordinal)}, {"imageSource", Value(picture(QStringLiteral("cap%1.jpg").arg(pk)).toStdString())},
                            {"changed", Value(true)}});
    }
    // Reads a file the engine's run produces, so call it only after the push. The length is passed
    // explicitly because image bytes may include zeros.
    std::string resizedBase64(const std::string& name)
    {
        QFile f(app.property("cResizedImagesFolder").toString() + QString::fromStdString(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray b = f.readAll();
        return bkCast().charToBase64(std::string_view(b.constData(), std::size_t(b.size())));
    }
};

TEST_F(WaveImagesPush, TheChangedPhotosTravelInsideTheProductsPatchBody)
{
    photo(11, 1);
    photo(12, 2);
    webpushtest::WebEnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->syncProducts(false, qlonglong(0)));
    EXPECT_EQ(engine->nErrors(), 0);
    const auto bodies = waveBodies("PATCH", "products/5");
    ASSERT_EQ(bodies.size(), 1u) << waveLines().size();
    const json product = bodies[0]["product"];
    ASSERT_TRUE(product.contains("image_data")) << product.dump().substr(0, 300);
    // The file names are taken from the body itself, then each picture's data is compared with the
    // resized file of that name. Of the two photos, one fills the product's own image fields and
    // the other is the single gallery entry.
    const std::string first = product["image_file_name"].get<std::string>();
    EXPECT_EQ(product["image_data"], resizedBase64(first));
    ASSERT_EQ(product["gallery_images"].size(), 1u);
    const std::string second = product["gallery_images"][0]["image_file_name"].get<std::string>();
    EXPECT_NE(second, first);
    EXPECT_EQ(product["gallery_images"][0]["image_data"], resizedBase64(second));
    // Both photos must lose their changed flag, the gallery one included, or a later push would
    // find them changed still.
    EXPECT_EQ(stored("select count(*) from photo where changed").toInt(), 0);
    EXPECT_TRUE(stamped("select lastSync from photo where pk = 12"));
}

} // namespace
