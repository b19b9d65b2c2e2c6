#include "bkwImage.h"

#include <QFileInfo>

QString bkwImage::getOutFile(const QString& inputFile, const QString& outputName) const
{
    const QFileInfo base(bkImageX::getOutFile(inputFile, outputName));
    QString stem = base.completeBaseName();
    stem.remove(QLatin1Char('\''));
    const QString tag = QLatin1Char('-') + cImageType;
    if (!cSuffix.isEmpty() && stem.endsWith(cSuffix))
        stem.insert(stem.size() - cSuffix.size(), tag);
    else
        stem += tag;
    // Only the file name: folders on this system are case-sensitive.
    QString name = stem + QLatin1Char('.') + base.suffix();
    return base.absolutePath() + QLatin1Char('/') + name.toLower();
}
