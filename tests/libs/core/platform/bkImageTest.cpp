/*
 * Checks how bkImage derives output file names, guards its properties, and copies or converts
 * source pictures. The name tests only compute strings, while the copy tests write small generated
 * pictures into a temporary folder and look at what arrives. The fixture points the settings at
 * that folder and installs a service object that records messages, so a test can also tell whether
 * the user was told about a failure. Settings have to be complete before the image object is built
 * from them.
 */
#include "bkImage.h"

#include "AppServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// Stands in for the application services so that no dialog opens; the recorded texts are compared
// at the end of a test.
class CapturingServices : public bk::AppServices {
public:
    int postMessage(const QString& text, bool waitNotice, int, int, bool) override
    {
        // Wait notices are left out, so the list holds only the other messages and an empty list
        // means that none of those was posted.
        if (!waitNotice) messages << text;
        return -1;
    }
    QStringList messages;
};

// One row of input and settings for getOutFile; the expected text leaves out the folder, which
// differs on every run.
struct NameCase {
    const char* input;
    const char* outputName;
    const char* suffix;
    const char* type;
    bool removeSpaces;
    const char* expected; // file name in cOutPath
};

// Blanks in the input's own name are removed, while blanks and slashes in a given output name
// become hyphens. A given name also loses what follows its last dot: "Blue Shoe 1.5" is cut to
// "Blue Shoe 1" and ends as Blue-Shoe-1.jpg.
const NameCase kNameCases[] = {
    {"/pics/My Photo.png", "", "", "jpg", true, "MyPhoto.jpg"},
    {"/pics/My Photo.png", "Blue Shoe 1.5", "", "jpg", true, "Blue-Shoe-1.jpg"},
    {"/pics/My Photo.png", "", "", "jpg", false, "My Photo.jpg"},
    {"/pics/shoe.png", "", "_s", "png", true, "shoe_s.png"},
    {"/pics/shoe_s.png", "", "_s", "jpg", true, "shoe_s.jpg"},  // suffix not doubled
    {"/pics/a.png", "sub/dir name", "", "jpg", true, "sub-dir-name.jpg"}, // a folder in the name stays in the name
};

} // namespace

TEST(bkImageNames, OutputFileNames)
{
    QTemporaryDir dir;
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(testing::Message() << c.input << " / " << c.outputName);
        // A new object for each row keeps the suffix and type of one row from reaching the next.
        bkImage image;
        image.cOutPath = dir.path();
        image.cSuffix = QString::fromUtf8(c.suffix);
        image.setOutType(QString::fromUtf8(c.type));
        image.lRemoveSpacesFromName = c.removeSpaces;
        EXPECT_EQ(image.getOutFile(QString::fromUtf8(c.input), QString::fromUtf8(c.outputName)),
                  dir.path() + QLatin1Char('/') + QString::fromUtf8(c.expected));
    }
}

TEST(bkImageNames, EmptyOutPathIsTheCurrentFolder)
{
    bkImage image;
    // Only the path is set by the caller here, so this also fixes the defaults: type jpg and
    // removal of blanks.
    EXPECT_EQ(image.getOutFile(QStringLiteral("/x/My Photo.png")), QDir::currentPath() + QStringLiteral("/MyPhoto.jpg"));
}

TEST(bkImageProperties, OutputTypeAndRatio)
{
    bkImage image;
    EXPECT_EQ(image.outType(), QStringLiteral("jpg"));
    EXPECT_TRUE(image.setProperty("cOutType", QStringLiteral("PNG")));
    EXPECT_EQ(image.property("cOutType").toString(), QStringLiteral("png"));
    EXPECT_EQ(image.property("cOutTypeMIME").toString(), QStringLiteral("image/png"));
    // Neither gif nor a number is accepted as type. The earlier png must survive both attempts.
    image.setProperty("cOutType", QStringLiteral("gif"));
    image.setProperty("cOutType", 5);
    EXPECT_EQ(image.outType(), QStringLiteral("png")) << "refused values keep the type";
    // The default box is 800 by 600. The ratio is worked out from the current width and height, so
    // 50 by 100 gives 0.5 further down.
    EXPECT_DOUBLE_EQ(image.ratio(), 800.0 / 600.0);
    image.setProperty("nMaxWidth", 50);
    image.setProperty("nMaxHeight", 100);
    EXPECT_DOUBLE_EQ(image.property("nRatio").toDouble(), 0.5);
}

TEST(bkImageProperties, BackgroundColourFromTheSettingOnlyInTheBaseClass)
{
    bk::ImageSettings s;
    // Three pairs of hex digits in mixed case: 10 is 16, A0 is 160 and fF is 255.
    s.cImageBackgroundColor = QStringLiteral("10A0fF");
    bkImage image(s);
    EXPECT_EQ(image.nRed, 16);
    EXPECT_EQ(image.nGreen, 160);
    EXPECT_EQ(image.nBlue, 255);
}

// Gives each test its own folders, settings and message list. The settings are plain members, so a
// test may change them before it builds its bkImage.
class bkImageCopy : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("source"));
        QDir(dir.path()).mkpath(QStringLiteral("global"));
        // The trailing slash matters, because the tests append file names directly to these two
        // folders.
        settings.cSourceImagesFolder = dir.filePath(QStringLiteral("source")) + QLatin1Char('/');
        settings.cGlobalPath = dir.filePath(QStringLiteral("global")) + QLatin1Char('/');
        bk::AppServices::install(&services);
    }
    // The services object is a member of the fixture, so it is uninstalled before the fixture is
    // destroyed and no pointer to it remains.
    void TearDown() override { bk::AppServices::install(nullptr); }

    QTemporaryDir dir;
    bk::ImageSettings settings;
    CapturingServices services;
};

TEST_F(bkImageCopy, CopiesGetUniqueNamesWithoutBlanks)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString in = dir.filePath(QStringLiteral("red shoe.png"));
    ASSERT_TRUE(img.save(in));
    bkImage image(settings);
    const QString a = image.copySourceImage(in);
    const QString b = image.copySourceImage(in);
    // The same source copied twice must give two files; neither copy may replace the other.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QStringLiteral("redshoe_"))) << a.toStdString();
    EXPECT_TRUE(a.endsWith(QStringLiteral(".png")));
    // The name is the source name without its blank, a token of 10 characters that starts with the
    // underscore, and the extension: 7 + 10 + 4 = 21.
    EXPECT_EQ(a.size(), QStringLiteral("redshoe").size() + 10 + 4);
    EXPECT_TRUE(QFileInfo::exists(settings.cSourceImagesFolder + a));
    EXPECT_TRUE(QFileInfo::exists(settings.cSourceImagesFolder + b));

    const QString longName(200, QLatin1Char('n'));
    const QString c = image.copySourceImage(in, longName);
    EXPECT_EQ(c.size(), 150 + 10 + 4) << "a long name is cut to 150 before the token";

    // A missing source is reported by an empty name, not by an exception.
    EXPECT_TRUE(image.copySourceImage(dir.filePath(QStringLiteral("missing.png"))).isEmpty());
}

TEST_F(bkImageCopy, CopyIntoAMissingFolderIsAFailure)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString in = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(img.save(in));
    settings.cSourceImagesFolder = dir.filePath(QStringLiteral("nowhere/"));
    bkImage image(settings);
    EXPECT_TRUE(image.copySourceImage(in).isEmpty());
}

TEST_F(bkImageCopy, WebpIsConvertedToJpegOnWhite)
{
    // WEBP support is an optional Qt plug-in, and without it the test could not even write its
    // input.
    if (!QImageReader::supportedImageFormats().contains("webp"))
        GTEST_SKIP() << "Qt has no WEBP image plug-in here (Debian: qt6-image-formats-plugins)";
    // Left half opaque black, right half transparent.
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) img.setPixel(x, y, qRgba(0, 0, 0, 255));
    const QString in = dir.filePath(QStringLiteral("half clear.webp"));
    ASSERT_TRUE(img.save(in, "webp", 100));

    bkImage image(settings);
    const QString jpg = image.convertWEBPtoJPG(in);
    ASSERT_EQ(jpg, settings.cGlobalPath + QStringLiteral("imageConvert/half clear.jpg"));
    EXPECT_EQ(QImageReader(jpg).format(), "jpeg");
    const QImage out(jpg);
    EXPECT_EQ(out.size(), QSize(40, 20));
    // JPEG is lossy, so the colours are compared with limits. Both points lie 15 pixels from the
    // edge at x = 20, where black and white blur into each other.
    EXPECT_LT(qGreen(out.pixel(5, 10)), 30);
    EXPECT_GT(qGreen(out.pixel(35, 10)), 225) << "transparency becomes white";

    // copySourceImage converts by itself: it is given the .webp and stores a .jpg under the usual
    // unique name.
    const QString copy = image.copySourceImage(in);
    EXPECT_TRUE(copy.startsWith(QStringLiteral("halfclear_")));
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".jpg")));
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(bkImageCopy, UnreadableWebpLeavesNothingAndTellsTheUser)
{
    const QString in = dir.filePath(QStringLiteral("broken.webp"));
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has the marks of a WEBP header but no picture behind them, so the name and the
    // first bytes look right and only the decoding fails.
    f.write("RIFF0000WEBPjunk");
    f.close();
    bkImage image(settings);
    EXPECT_TRUE(image.convertWEBPtoJPG(in).isEmpty());
    EXPECT_TRUE(QDir(settings.cGlobalPath + QStringLiteral("imageConvert")).isEmpty());
    EXPECT_TRUE(image.copySourceImage(in).isEmpty());
    // Two calls have failed by now, yet exactly one message is expected in total.
    EXPECT_EQ(services.messages, QStringList{QStringLiteral("Unable to convert .webp image.")});
    EXPECT_TRUE(QDir(settings.cSourceImagesFolder).isEmpty());
}
