/*
 * Makes pictures that can all share the box's proportions by widening or heightening the
 * background instead of stretching the picture. resize loads the file, getDimensions scales it
 * with the base class and then lets getBackgroundDimensions size the canvas, and the inherited
 * compose draws the picture centred on it. Unlike the base class, it encodes every picture anew
 * and retries a failed write.
 */
#include "bkImageX.h"

#include "AppServices.h"

#include <QFileInfo>

bkImageX::bkImageX(bk::ImageSettings settings, QObject* parent)
    : bkImage(std::move(settings), SkipColorSetup{}, parent)
{
    m_name = QStringLiteral("bkImageX");
}

QImage bkImageX::getImageFromFile(const QString& file) const
{
    QImage picture;
    if (!picture.load(file)) return {};
    return picture;
}

bkImageX::Dimensions bkImageX::getDimensions(const QSize& picture) const
{
    Dimensions d;
    const QSize s = scaledSize(picture);
    d.imageWidth = s.width();
    d.imageHeight = s.height();
    getBackgroundDimensions(d);
    return d;
}

// A null pointer or null image gives all zeros, for the background too.
bkImageX::Dimensions bkImageX::getDimensions(const QImage* picture) const
{
    if (!picture || picture->isNull()) {
        Dimensions d;
        getBackgroundDimensions(d);
        return d;
    }
    return getDimensions(picture->size());
}

void bkImageX::getBackgroundDimensions(Dimensions& d) const
{
    d.backgroundWidth = d.imageWidth;
    d.backgroundHeight = d.imageHeight;
    // The background then equals the picture; the checks on the box also keep zero divisors out of
    // the code below.
    if (!lStandardizeImageRatios || d.imageWidth == 0 || d.imageHeight == 0 || maxWidth() <= 0 || maxHeight() <= 0)
        return;
    // Only one side grows, so the picture is not cropped. In an 800x600 box a 300x300 picture gets
    // a 400x300 background; at 100x101 the width 134.67 becomes 135, because half the divisor is
    // added before dividing.
    const qint64 w = d.imageWidth, h = d.imageHeight, mw = maxWidth(), mh = maxHeight();
    // Compared and computed in whole numbers; a fractional side is rounded to
    // the nearest pixel.
    if (mw * h > w * mh)
        d.backgroundWidth = int((2 * mw * h + mh) / (2 * mh));
    else if (mw * h < w * mh)
        d.backgroundHeight = int((2 * mh * w + mw) / (2 * mw));
}

QString bkImageX::resize(const QString& inputFile, const QString& outputName, bool force)
{
    Q_UNUSED(force);
    const QString out = getOutFile(inputFile, outputName);
    if (!QFileInfo(inputFile).isFile()) return {};
    const QImage picture = getImageFromFile(inputFile);
    if (picture.isNull()) return {};
    const Dimensions d = getDimensions(&picture);
    const QSize canvas(d.backgroundWidth, d.backgroundHeight);
    const QRect target(d.left(), d.top(), d.imageWidth, d.imageHeight);
    // Each attempt draws the canvas again, so a failed allocation is retried as well as a failed
    // save.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QImage image = compose(picture, canvas, target);
        if (!image.isNull() && image.save(out, encoderFormat())) return out;
    }
    // Only failed writes are reported; a missing or unreadable file just returns empty. The count
    // in the text is fixed and must be kept in step with kAttempts.
    const QString message = QStringLiteral("Unable to resize image after 3 attempts: ") + inputFile;
    bk::AppServices::current().sysLogMessage(message);
    emit sysLogMessage(message);
    return {};
}
