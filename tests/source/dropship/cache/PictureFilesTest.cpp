#include "PictureFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using bk::dropship::pictureSize;

namespace {

// A picture whose coded data is not all alike, so that damage anywhere in
// its scan lands in real Huffman codes.
QImage patterned(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, x * y % 256));
    return image.convertToFormat(format);
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image)) ADD_FAILURE() << "could not encode " << format;
    return bytes;
}

QByteArray jpeg(QSize size, QImage::Format format = QImage::Format_RGB32, bool progressive = false)
{
    return encoded(patterned(size, format), "jpeg", progressive);
}

// Where the entropy-coded data of the first scan starts: after the start
// of scan marker and its header.
qsizetype scanStart(const QByteArray& bytes)
{
    const qsizetype sos = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    if (sos < 0) return -1;
    return sos + 2 + (uchar(bytes[sos + 2]) << 8 | uchar(bytes[sos + 3]));
}

QByteArray cut(const QByteArray& bytes, qsizetype length) { return bytes.left(length); }

QByteArray overwritten(QByteArray bytes, qsizetype at, const QByteArray& with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

// An orientation of 6 (turned a quarter clockwise) in an APP1 segment right
// after the start of image.
QByteArray withExifOrientation(const QByteArray& bytes)
{
    const QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08"       // big-endian, first directory at 8
                          "\x00\x01"                         // one entry
                          "\x01\x12\x00\x03\x00\x00\x00\x01" // orientation, short, one value
                          "\x00\x06\x00\x00"                 // 6
                          "\x00\x00\x00\x00",                // no next directory
                          26);
    const QByteArray body = QByteArray("Exif\x00\x00", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
    return bytes.left(2) + segment + bytes.mid(2);
}

// A one-pixel GIF, as a web server hands out for a missing picture.
const QByteArray kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF\x21\xF9\x04\x01\x00\x00\x00\x00"
                      "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
                      43);

struct PictureCase {
    const char* what;
    const char* name; // the file's name: the reader goes by its ending first
    QByteArray bytes;
};

struct Answer {
    bool picture;
    QSize size;
};

Answer wholeRead(const QString& file)
{
    const QImage image = QImageReader(file).read();
    return {!image.isNull(), image.size()};
}

// Each file judged by pictureSize as the whole read judges it; how many of
// the files the whole read takes for pictures is returned.
int compareWithWholeRead(const std::vector<PictureCase>& cases)
{
    QTemporaryDir dir;
    int pictures = 0;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        const Answer whole = wholeRead(file);
        const QSize size = pictureSize(file);
        EXPECT_EQ(size.isValid(), whole.picture);
        if (whole.picture) {
            EXPECT_EQ(size, whole.size);
        }
        pictures += whole.picture ? 1 : 0;
    }
    return pictures;
}

} // namespace

TEST(PictureFiles, AGoodPictureGivesTheSizeOfItsWholeReadAndAnythingElseNone)
{
    const std::vector<PictureCase> good = {
        {"the size of a supplier's photo", "a.jpg", jpeg({200, 150})},
        {"one pixel", "b.jpg", jpeg({1, 1})},
        {"smaller than a block", "c.jpg", jpeg({7, 5})},
        {"just over a block", "d.jpg", jpeg({9, 17})},
        {"not a multiple of the block", "e.jpg", jpeg({201, 97})},
        {"larger", "f.jpg", jpeg({640, 480})},
        {"grey", "g.jpg", jpeg({33, 21}, QImage::Format_Grayscale8)},
        {"progressive", "h.jpg", jpeg({120, 90}, QImage::Format_RGB32, true)},
        {"turned by its EXIF orientation", "i.jpg", withExifOrientation(jpeg({40, 20}))},
        {"PNG", "j.png", encoded(patterned({30, 10}), "png")},
        {"GIF", "k.gif", kGif},
        // The reader of the ending refuses them; the one their bytes name reads them.
        {"a PNG named as a JPEG", "l.jpg", encoded(patterned({30, 10}), "png")},
        {"a GIF named as a JPEG", "m.jpg", kGif},
    };
    EXPECT_EQ(compareWithWholeRead(good), int(good.size()));
    EXPECT_EQ(pictureSize(QTemporaryDir().filePath(QStringLiteral("missing.jpg"))), QSize());

    const std::vector<PictureCase> none = {
        {"an error page that came with a good status", "n.jpg",
         QByteArray("<!DOCTYPE html><html><body><h1>Not Found</h1></body></html>")},
        {"no bytes", "o.jpg", QByteArray()},
        {"only the start of image", "p.jpg", jpeg({200, 150}).left(2)},
        {"a text file", "q.txt", QByteArray("200 150\n")},
    };
    EXPECT_EQ(compareWithWholeRead(none), 0);
}

TEST(PictureFiles, ADamagedJpegIsJudgedAsItsWholeReadJudgesIt)
{
    const QByteArray good = jpeg({200, 150});
    const QByteArray progressive = jpeg({120, 90}, QImage::Format_RGB32, true);
    const qsizetype scan = scanStart(good);
    ASSERT_GT(scan, 0);
    const qsizetype coded = good.size() - 2 - scan;
    std::vector<PictureCase> cases = {
        {"cut in its first segment", "a.jpg", cut(good, 20)},
        {"cut before its scan", "b.jpg", cut(good, scan - 10)},
        {"cut where its scan starts", "c.jpg", cut(good, scan)},
        {"cut a third into its scan", "d.jpg", cut(good, scan + coded / 3)},
        {"without its end of image", "e.jpg", cut(good, good.size() - 2)},
        {"without the last byte", "f.jpg", cut(good, good.size() - 1)},
        {"a progressive one cut halfway", "g.jpg", cut(progressive, progressive.size() / 2)},
        {"an end of image inside its scan", "h.jpg", overwritten(good, scan + coded / 2, QByteArray("\xFF\xD9", 2))},
        {"an unknown marker inside its scan", "i.jpg", overwritten(good, scan + coded / 2, QByteArray("\xFF\x05", 2))},
        {"a bogus Huffman table inside its scan", "j.jpg",
         overwritten(good, scan + coded / 2, QByteArray("\xFF\xC4\x00\x05\xFF\xFF\xFF", 7))},
        {"a stray restart marker inside its scan", "k.jpg", overwritten(good, scan + coded / 2, QByteArray("\xFF\xD3", 2))},
        {"zeros over part of its scan", "l.jpg", overwritten(good, scan + coded / 4, QByteArray(24, '\0'))},
        {"a frame header saying it is empty", "m.jpg",
         overwritten(good, good.indexOf(QByteArray("\xFF\xC0", 2)) + 5, QByteArray(4, '\0'))},
    };
    // Noise over the scan at several places.
    quint32 seed = 2463534242u;
    for (int k = 0; k < 6; ++k) {
        QByteArray noise(16, '\0');
        for (char& b : noise) {
            seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
            b = char(seed);
        }
        static const char* const names[] = {"n0.jpg", "n1.jpg", "n2.jpg", "n3.jpg", "n4.jpg", "n5.jpg"};
        cases.push_back({"noise over its scan", names[k], overwritten(good, scan + coded * k / 6, noise)});
    }
    const int pictures = compareWithWholeRead(cases);
    // Both answers occur among them, so the comparison judges both ways.
    EXPECT_GT(pictures, 0);
    EXPECT_LT(pictures, int(cases.size()));
}

TEST(PictureFiles, APictureOverTheReadersAllocationLimitIsJudgedByItsWholeRead)
{
    struct Limit {
        int before = QImageReader::allocationLimit();
        ~Limit() { QImageReader::setAllocationLimit(before); }
    } restore;
    QImageReader::setAllocationLimit(1); // megabytes
    const std::vector<PictureCase> cases = {
        {"colour, 1.2 MB as 32-bit pixels", "a.jpg", jpeg({600, 500})},
        {"grey of the same size", "b.jpg", jpeg({600, 500}, QImage::Format_Grayscale8)},
        {"colour, just under 1 MB as 32-bit pixels", "c.jpg", jpeg({500, 500})},
    };
    // Only the last is within the limit.
    EXPECT_EQ(compareWithWholeRead(cases), 1);
}
