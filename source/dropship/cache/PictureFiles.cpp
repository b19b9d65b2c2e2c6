#include "PictureFiles.h"

#include <QImage>
#include <QImageReader>

namespace bk::dropship {

namespace {

QSize sizeOfWholeRead(const QString& file)
{
    const QImage picture = QImageReader(file).read();
    return picture.isNull() ? QSize() : picture.size();
}

// Whether the whole picture would pass the reader's allocation limit at
// its widest pixel (32 bits): a picture the whole read refuses for its
// size is judged by that read. Without a limit, the default one bounds
// the shortcut all the same.
bool withinAllocationLimit(const QSize& size)
{
    constexpr qint64 kDefaultLimitMB = 128;
    const int limit = QImageReader::allocationLimit();
    const qint64 ceiling = (limit > 0 ? qMin<qint64>(limit, kDefaultLimitMB) : kDefaultLimitMB) << 20;
    return qint64(size.width()) * 4 * size.height() <= ceiling;
}

} // namespace

QSize pictureSize(const QString& file)
{
    QImageReader reader(file);
    // The format first: it looks at the file's first bytes before the
    // header is read, as the whole read does.
    if (reader.format() != "jpeg" || reader.autoTransform()) return sizeOfWholeRead(file);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || !withinAllocationLimit(size)) return sizeOfWholeRead(file);
    // Rounded down, so that the decoder scales by an eighth in its inverse
    // transform; the few pixels it makes are then thrown away.
    reader.setScaledSize(QSize(qMax(1, size.width() / 8), qMax(1, size.height() / 8)));
    return reader.read().isNull() ? QSize() : size;
}

} // namespace bk::dropship
