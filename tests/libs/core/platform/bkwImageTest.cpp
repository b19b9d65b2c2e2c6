/*
 * Checks that bkwImage adds the kind of picture to the output name and writes the file name in
 * lower case. The first test only computes names from a table, and the second runs resize to show
 * that the written file uses the same naming.
 */
#include "bkwImage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct TypedNameCase {
    const char* input;
    const char* outputName;
    const char* imageType;
    const char* suffix;
    const char* expected;
};

// The third row shows the order of the parts: "Big Shoe" becomes big-shoe, then come -alt1 and the
// suffix _Z, all in lower case, which gives big-shoe-alt1_z.jpg.
const TypedNameCase kTypedNames[] = {
    {"/p/Blue Shoe.png", "", "CatPhoto", "", "blueshoe-catphoto.jpg"},
    {"/p/Bob's Hat.png", "", "thumb", "", "bobshat-thumb.jpg"},       // apostrophes dropped
    {"/p/shoe.png", "Big Shoe", "alt1", "_Z", "big-shoe-alt1_z.jpg"}, // type goes before the suffix
    {"/p/SKU-100.png", "", "SKU", "", "sku-100-sku.jpg"},
};

} // namespace

TEST(bkwImageNames, KindOfPictureInTheNameAndLowerCaseFileName)
{
    QTemporaryDir dir;
    // The capital letter is there to catch a conversion that lowers the whole path instead of the
    // file name. The folder is never created.
    const QString folder = dir.filePath(QStringLiteral("Resized"));
    for (const TypedNameCase& c : kTypedNames) {
        SCOPED_TRACE(c.input);
        bkwImage image;
        image.cOutPath = folder;
        image.cImageType = QString::fromUtf8(c.imageType);
        image.cSuffix = QString::fromUtf8(c.suffix);
        // The folder keeps its case: on this system it would be another folder.
        EXPECT_EQ(image.getOutFile(QString::fromUtf8(c.input), QString::fromUtf8(c.outputName)),
                  folder + QLatin1Char('/') + QString::fromUtf8(c.expected));
    }
}

TEST(bkwImageNames, ResizeWritesUnderTheTypedName)
{
    QTemporaryDir dir;
    QImage img(1000, 500, QImage::Format_RGB32);
    img.fill(Qt::gray);
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("Wide.png"))));
    bkwImage image;
    image.cOutPath = dir.path();
    image.cImageType = QStringLiteral("Logo");
    // The switch is set by property name. The picture is scaled to 800x400 and the background
    // fills it up to the 800x600 checked below.
    image.setProperty("lStandardizeImageRatios", true);
    const QString out = image.resize(dir.filePath(QStringLiteral("Wide.png")));
    EXPECT_EQ(out, dir.filePath(QStringLiteral("wide-logo.jpg")));
    EXPECT_EQ(QImage(out).size(), QSize(800, 600));
}
