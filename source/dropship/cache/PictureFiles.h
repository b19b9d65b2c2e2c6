#pragma once

#include <QSize>
#include <QString>

namespace bk::dropship {

// The size of the picture a fetched file holds, exactly as reading it
// whole with QImageReader would give it; an invalid size when that read
// gives no picture (an error page that came with a good status, a file
// cut short in its header, a format no reader knows). A JPEG is decoded
// at an eighth of its size: every byte of its coded data is still read
// and judged by the same decoder, only fewer pixels are made.
QSize pictureSize(const QString& file);

} // namespace bk::dropship
