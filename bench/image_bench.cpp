// Resizes generated 3000x2000 JPEGs into the 800x600 box with bkImageX and,
// when the real ImageMagick is installed, the same files with
// "convert -resize 800x600" for comparison. Usage: image_bench [count]
#include "bkImageX.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Paints a gradient with coloured squares over it and encodes it in memory, so the benchmark needs
// no picture files of its own.
QByteArray makeJpeg()
{
    QImage img(3000, 2000, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 3000, 2000);
    g.setColorAt(0, QColor(200, 30, 30));
    g.setColorAt(0.5, QColor(30, 200, 90));
    g.setColorAt(1, QColor(20, 40, 220));
    p.fillRect(img.rect(), g);
    // The remainders keep each 200-pixel square inside the picture: x is at most 2799 and y at
    // most 1799. For i = 30 the square starts at 110, 30.
    for (int i = 0; i < 60; ++i) p.fillRect((i * 97) % 2800, (i * 61) % 1800, 200, 200, QColor::fromHsv(i * 6 % 360, 200, 220));
    // The painter must let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 85);
    return bytes;
}

// Being present is not enough: the program must finish within ten seconds, exit with 0 and name
// ImageMagick in its output.
bool realImageMagick()
{
    const QString convert = QStringLiteral("/usr/bin/convert");
    if (!QFile::exists(convert)) return false;
    QProcess p;
    p.start(convert, {QStringLiteral("-version")});
    if (!p.waitForFinished(10000)) return false;
    return p.exitCode() == 0 && p.readAllStandardOutput().contains("ImageMagick");
}

} // namespace

int main(int argc, char** argv)
{
    // At least one image is made. Text that is not a number reads as 0 and so also gives 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    QDir(dir.path()).mkpath(QStringLiteral("magick"));

    const QByteArray jpeg = makeJpeg();
    QStringList files;
    for (int i = 0; i < count; ++i) {
        // Pads to three digits, as in src007.jpg. From 1000 on the names simply grow longer.
        const QString path = dir.filePath(QStringLiteral("src%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        QFile f(path);
        // A short write, as on a full disk, ends the run before anything is timed.
        if (!f.open(QIODevice::WriteOnly) || f.write(jpeg) != jpeg.size()) return 1;
        files << path;
    }
    std::printf("%d generated 3000x2000 JPEGs of %lld bytes each, box 800x600\n", count, static_cast<long long>(jpeg.size()));

    bkImageX image;
    image.cOutPath = dir.filePath(QStringLiteral("out"));
    QElapsedTimer t;
    t.start();
    int written = 0;
    // An empty result counts as a failure, which lowers the rate and the exit code's check.
    for (const QString& f : files)
        if (!image.resize(f).isEmpty()) ++written;
    const double ours = t.elapsed() / 1000.0;
    std::printf("bkImageX:            %d images in %.2f s = %.1f images/s\n", written, ours, written / ours);

    if (!realImageMagick()) {
        std::printf("ImageMagick comparison skipped: /usr/bin/convert is not the real ImageMagick here\n");
        return written == count ? 0 : 1;
    }
    // Restarted so that the version check above is not charged to convert.
    t.restart();
    int converted = 0;
    for (const QString& f : files) {
        const QString out = dir.filePath(QStringLiteral("magick/") + QFileInfo(f).fileName());
        // Waits for one new process per image, so the cost of starting convert is part of its
        // time.
        if (QProcess::execute(QStringLiteral("/usr/bin/convert"), {f, QStringLiteral("-resize"), QStringLiteral("800x600"), out}) == 0)
            ++converted;
    }
    const double theirs = t.elapsed() / 1000.0;
    std::printf("convert -resize:     %d images in %.2f s = %.1f images/s\n", converted, theirs, converted / theirs);
    // A ratio of rates, so above 1 means bkImageX is faster: 50 images/s against 25 prints 2.00x.
    std::printf("bkImageX / convert:  %.2fx\n", (written / ours) / (converted / theirs));
    // Only bkImageX decides the exit code; failed conversions merely show in the count.
    return written == count ? 0 : 1;
}
