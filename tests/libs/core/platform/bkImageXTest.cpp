/*
 * Checks how pictures are scaled into a box and written, for bkImage and for bkImageX, which can
 * also place the picture on a background of a standard ratio. Test pictures are generated in one
 * plain colour, sent through getImageFromFile, getDimensions and resize, and the written file is
 * read back to compare its size and a few pixels. The table carries the arithmetic of the fit, and
 * the later tests cover the unchanged copy, PNG output and the failures. Failure shows as an empty
 * path returned by resize.
 */
#include "bkImage.h"
#include "bkImageX.h"

#include "AppServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// Saves a picture of one colour, in the format given by the name's extension, and returns its
// path. A failed save is reported with EXPECT because the ASSERT macros cannot be used in a
// function that returns a value.
QString writePicture(const QTemporaryDir& dir, const QString& name, int w, int h, QColor color = Qt::red)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(color);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path));
    return path;
}

// One picture, the box it must fit and the sizes expected from it. The background columns hold
// only when lStandardizeImageRatios is on; without it the background equals the scaled picture.
struct FitCase {
    int w, h;             // picture
    int boxW, boxH;       // box
    bool keepAspect;
    int outW, outH;       // scaled picture
    int bgW, bgH;         // background with the standard-ratio switch
    int left, top;        // where the picture is drawn on it
};

// Fractions are cut, not rounded. 1331x1000 is scaled by 600 / 1000, so the width 798.6 becomes
// 798 and the left margin is (800 - 798) / 2 = 1. For 400x200 the box ratio 4:3 asks for a height
// of 300 at width 400, which leaves (300 - 200) / 2 = 50 above the picture.
const FitCase kFitCases[] = {
    {400, 300, 800, 600, true, 400, 300, 400, 300, 0, 0},     // smaller and same ratio: untouched
    {1000, 500, 800, 600, true, 800, 400, 800, 600, 0, 100},  // wider than the box
    {500, 1000, 800, 600, true, 300, 600, 800, 600, 250, 0},  // taller than the box
    {400, 200, 800, 600, true, 400, 200, 400, 300, 0, 50},    // never enlarged, background to the ratio
    {1331, 1000, 800, 600, true, 798, 600, 800, 600, 1, 0},   // whole part by truncation
    {1000, 500, 800, 600, false, 800, 500, 800, 600, 0, 50},  // ratio not kept
    {1000, 500, 50, 50, true, 50, 25, 50, 50, 0, 12},         // thumbnail box
    {1600, 1200, 800, 600, true, 800, 600, 800, 600, 0, 0},   // same ratio, larger
};

} // namespace

TEST(bkImageXFit, ScaledSizeAndBackgroundOfGeneratedPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " into " << c.boxW << "x" << c.boxH
                                        << (c.keepAspect ? "" : " (ratio not kept)"));
        // Rows with the same size share one file name and simply overwrite it. The input is a .png
        // and the output a .jpg, so both can live in the same folder.
        const QString in = writePicture(dir, QStringLiteral("p%1x%2.png").arg(c.w).arg(c.h), c.w, c.h);
        // The ratio switch must be off at the first getDimensions call, hence a new object for
        // each row.
        bkImageX image;
        image.setMaxWidth(c.boxW);
        image.setMaxHeight(c.boxH);
        image.lMaintainAspectRatio = c.keepAspect;
        image.cOutPath = dir.path();

        const QImage picture = image.getImageFromFile(in);
        ASSERT_FALSE(picture.isNull());
        bkImageX::Dimensions d = image.getDimensions(&picture);
        EXPECT_EQ(d.imageWidth, c.outW);
        EXPECT_EQ(d.imageHeight, c.outH);
        EXPECT_EQ(d.backgroundWidth, c.outW) << "the background follows the picture without the switch";
        EXPECT_EQ(d.backgroundHeight, c.outH);

        // Only the background and the offsets may change with the switch; the picture keeps its
        // scaled size.
        image.lStandardizeImageRatios = true;
        d = image.getDimensions(&picture);
        EXPECT_EQ(d.backgroundWidth, c.bgW);
        EXPECT_EQ(d.backgroundHeight, c.bgH);
        EXPECT_EQ(d.left(), c.left);
        EXPECT_EQ(d.top(), c.top);

        const QString out = image.resize(in);
        ASSERT_FALSE(out.isEmpty());
        const QImage written(out);
        // The file has the size of the background, not that of the scaled picture.
        ASSERT_EQ(written.size(), QSize(c.bgW, c.bgH));
        // The margin is the white background, the middle is the picture.
        if (c.top > 1) { EXPECT_GT(qGreen(written.pixel(c.bgW / 2, 0)), 240); }
        // A margin of one pixel, as in the 1331x1000 row, is not sampled because JPEG compression
        // mixes it with the red beside it.
        if (c.left > 1) { EXPECT_GT(qGreen(written.pixel(0, c.bgH / 2)), 240); }
        // The picture is centred, so the middle pixel belongs to it in each row. Limits replace
        // exact values because the output is JPEG.
        const QRgb middle = written.pixel(c.bgW / 2, c.bgH / 2);
        EXPECT_GT(qRed(middle), 200);
        EXPECT_LT(qGreen(middle), 60);
    }
}

TEST(bkImageXFit, BaseClassDrawsIntoTheScaledSizeOnly)
{
    QTemporaryDir dir;
    const QString in = writePicture(dir, QStringLiteral("wide.png"), 1000, 500);
    bkImage image;
    image.cOutPath = dir.path();
    // With the default box of 800 by 600 the picture becomes 800x400, and the base class adds no
    // background to fill the height.
    const QString out = image.resize(in);
    ASSERT_EQ(out, dir.filePath(QStringLiteral("wide.jpg")));
    EXPECT_EQ(QImageReader(out).size(), QSize(800, 400));
    EXPECT_EQ(QImageReader(out).format(), "jpeg");
}

TEST(bkImageXFit, PictureThatFitsAndHasTheOutputTypeIsCopiedUnchanged)
{
    QTemporaryDir dir;
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QString in = dir.filePath(QStringLiteral("small.jpg"));
    // The low quality makes a second compression likely to show: if resize decoded and saved the
    // picture again, the bytes compared below would hardly stay equal.
    ASSERT_TRUE(small.save(in, "JPG", 20));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    bkImage image;
    // The output name is small.jpg as well, so it needs a folder of its own to stay apart from the
    // input.
    image.cOutPath = dir.filePath(QStringLiteral("out"));
    const QString out = image.resize(in);
    ASSERT_FALSE(out.isEmpty());
    QFile a(in), b(out);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(bkImageXFit, PngOutputAndBackgroundColour)
{
    QTemporaryDir dir;
    const QString in = writePicture(dir, QStringLiteral("tall.png"), 500, 1000, Qt::black);
    bkImageX image;
    image.cOutPath = dir.path();
    image.setOutType(QStringLiteral("PNG"));
    image.lStandardizeImageRatios = true;
    image.nRed = 0;
    image.nGreen = 0;
    image.nBlue = 255;
    const QString out = image.resize(in, QStringLiteral("tall out"));
    ASSERT_EQ(QFileInfo(out).fileName(), QStringLiteral("tall-out.png"));
    EXPECT_EQ(QImageReader(out).format(), "png") << "a .png file holds a PNG";
    const QImage written(out);
    // 500x1000 is scaled to 300x600 and starts at (800 - 300) / 2 = 250, so x = 5 is background
    // and x = 400 is picture. PNG is lossless, which allows exact colours.
    EXPECT_EQ(written.pixel(5, 300), qRgb(0, 0, 255));
    EXPECT_EQ(written.pixel(400, 300), qRgb(0, 0, 0));
}

TEST(bkImageXFit, MissingOrUnreadableInputWritesNothing)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // Both classes must behave alike here. The objects are held by base pointer and deleted that
    // way, which works because the destructor of QObject is virtual.
    for (bkImage* image : {static_cast<bkImage*>(new bkImage), static_cast<bkImage*>(new bkImageX)}) {
        SCOPED_TRACE(image->metaObject()->className());
        image->cOutPath = dir.path();
        EXPECT_TRUE(image->resize(dir.filePath(QStringLiteral("none.png"))).isEmpty());
        EXPECT_TRUE(image->resize(junk.fileName()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("junk.jpg"))));
        delete image;
    }
}

TEST(bkImageXFit, UnwritableOutputIsLoggedAfterThreeAttempts)
{
    QTemporaryDir dir;
    const QString in = writePicture(dir, QStringLiteral("p.png"), 100, 100);
    bkImageX image;
    // The folder does not exist and resize does not create it. The picture itself is readable, so
    // the failure lies in the writing.
    image.cOutPath = dir.filePath(QStringLiteral("no/such/folder"));
    QStringList logged;
    QObject::connect(&image, &bkImage::sysLogMessage, [&](const QString& t) { logged << t; });
    EXPECT_TRUE(image.resize(in).isEmpty());
    // One line is logged for the whole series of attempts, not one for each, and it ends with the
    // input path.
    EXPECT_EQ(logged, QStringList{QStringLiteral("Unable to resize image after 3 attempts: ") + in});
}
