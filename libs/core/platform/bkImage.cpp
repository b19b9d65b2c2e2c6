/*
 * Scales pictures into a box, writes them as JPEG or PNG, and stores source pictures under fresh
 * names. resize asks getOutFile for the target and scaledSize for the size, then either copies the
 * file as it is or has compose draw it on the background colour before saving. copySourceImage
 * sends WEBP files through convertWEBPtoJPG first and copies the result. The colour fields are
 * filled from the settings by getBackGroundColor, and failures come back as empty strings.
 */
#include "bkImage.h"

#include "AppServices.h"
#include "bkCast.h"
#include "procutils.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

// An empty colour setting leaves the default "FFFFFF" in place; copied over, it would make
// getBackGroundColor produce black.
bk::ImageSettings bk::ImageSettings::fromServices()
{
    const AppServices& app = AppServices::current();
    ImageSettings s;
    s.cSourceImagesFolder = app.cSourceImagesFolder();
    s.cGlobalPath = app.cGlobalPath();
    if (!app.cImageBackgroundColor().isEmpty()) s.cImageBackgroundColor = app.cImageBackgroundColor();
    return s;
}

bkImage::bkImage(bk::ImageSettings settings, QObject* parent)
    : bkSession(parent), m_settings(std::move(settings))
{
    m_name = QStringLiteral("bkImage");
    getBackGroundColor();
}

// Leaves the colour fields at their initial 255, whatever the settings say, and leaves m_name to
// the subclass.
bkImage::bkImage(bk::ImageSettings settings, SkipColorSetup, QObject* parent)
    : bkSession(parent), m_settings(std::move(settings))
{
}

// The type and its MIME name change together, and resize compares file suffixes with the
// lower-case value kept here.
void bkImage::setOutType(const QString& type)
{
    const QString t = type.toLower();
    if (t == QLatin1String("jpg")) {
        m_outType = t;
        m_outTypeMIME = QStringLiteral("image/jpeg");
    } else if (t == QLatin1String("png")) {
        m_outType = t;
        m_outTypeMIME = QStringLiteral("image/png");
    }
}

void bkImage::setMaxWidth(int w)
{
    m_maxWidth = w;
    setRatio();
}

void bkImage::setMaxHeight(int h)
{
    m_maxHeight = h;
    setRatio();
}

// Must run after each change of the box; both setters do so. A zero height gives 0.0 instead of a
// division by zero.
void bkImage::setRatio()
{
    m_ratio = m_maxHeight != 0 ? double(m_maxWidth) / double(m_maxHeight) : 0.0;
}

// Works in 64 bits because the products of two sides can exceed an int. A picture that already
// fits comes back unchanged, so nothing is enlarged.
QSize bkImage::scaledSize(const QSize& picture) const
{
    const qint64 w = picture.width(), h = picture.height();
    const qint64 mw = m_maxWidth, mh = m_maxHeight;
    if (w <= mw && h <= mh) return picture;
    // Ratios compared by cross-multiplying, so that equal ratios are equal
    // whatever the floating point would say.
    const qint64 pictureSide = w * mh, boxSide = h * mw;
    // Each side is cut on its own here: with the ratio not kept, 1600x300 in an 800x600 box
    // becomes 800x300. The zero checks also keep the divisions below from dividing by zero.
    if (!lMaintainAspectRatio || pictureSide == boxSide || w == 0 || h == 0)
        return QSize(int(std::min(w, mw)), int(std::min(h, mh)));
    // A picture wider in proportion than the box fills its width: 1600x900 in 800x600 compares
    // 960000 with 720000 and gives 800x450. Otherwise the height is filled, and 900x1600 gives
    // 337x600, the fraction being dropped.
    if (pictureSide > boxSide) return QSize(int(mw), int(h * mw / w));
    return QSize(int(w * mh / h), int(mh));
}

QString bkImage::getOutFile(const QString& inputFile, const QString& outputName) const
{
    QString base;
    if (outputName.isEmpty()) {
        base = QFileInfo(inputFile).completeBaseName();
    } else {
        const std::string converted = bkCast().toWindowsFileName(outputName.toStdString(), true);
        base = QFileInfo(QString::fromStdString(converted)).completeBaseName();
    }
    if (lRemoveSpacesFromName) base.remove(QLatin1Char(' '));
    // A name that already ends in the suffix does not get it twice.
    if (!cSuffix.isEmpty() && !base.endsWith(cSuffix)) base += cSuffix;
    // The suffix may bring a "." of its own: whatever follows the last one is
    // the extension that the output type replaces.
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // With the suffix "_web.tmp", "photo" becomes "photo_web" before the output type is added. A
    // dot in first place is left alone, as cutting there would empty the name.
    if (dot > 0) base.truncate(dot);
    // Without an output path the file goes to the process's current directory.
    QString folder = QDir(cOutPath.isEmpty() ? QDir::currentPath() : cOutPath).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + base + QLatin1Char('.') + m_outType;
}

// The colour fields can be set freely as properties, and QColor is invalid for components outside
// 0 to 255.
QColor bkImage::backgroundColor() const
{
    return QColor(std::clamp(nRed, 0, 255), std::clamp(nGreen, 0, 255), std::clamp(nBlue, 0, 255));
}

const char* bkImage::encoderFormat() const
{
    return m_outType == QLatin1String("png") ? "PNG" : "JPG";
}

// The canvas is filled before drawing, so the background shows through transparent parts and
// around a target smaller than the canvas. A canvas that cannot be created is returned as a null
// image, which callers must check.
QImage bkImage::compose(const QImage& picture, const QSize& canvas, const QRect& target) const
{
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return out;
    out.fill(backgroundColor());
    const QImage scaled = picture.size() == target.size()
        ? picture
        : picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    p.drawImage(target.topLeft(), scaled);
    p.end();
    return out;
}

QString bkImage::resize(const QString& inputFile, const QString& outputName, bool force)
{
    Q_UNUSED(force);
    const QString out = getOutFile(inputFile, outputName);
    if (!QFileInfo(inputFile).isFile()) return {};
    QImage picture;
    if (!picture.load(inputFile)) return {};
    const QSize size = scaledSize(picture.size());
    // A picture that needs neither scaling nor another type is copied byte for byte, which avoids
    // a second lossy JPEG encoding; its transparency is then not flattened. The suffix must match
    // exactly, so "jpeg" is encoded again as "jpg".
    if (size == picture.size() && QFileInfo(inputFile).suffix().toLower() == m_outType)
        return bk::apicopyfile(inputFile, out, false) ? out : QString();
    const QImage canvas = compose(picture, size, QRect(QPoint(0, 0), size));
    if (canvas.isNull() || !canvas.save(out, encoderFormat())) return {};
    return out;
}

QString bkImage::copySourceImage(const QString& file, const QString& newName)
{
    QString source = file;
    if (QFileInfo(file).suffix().toLower() == QLatin1String("webp")) {
        source = convertWEBPtoJPG(file);
        if (source.isEmpty()) {
            bk::AppServices::current().postMessage(QStringLiteral("Unable to convert .webp image."));
            return {};
        }
    }
    const QFileInfo src(source);
    // The extension comes from the real source, not from newName, so a converted WEBP is stored as
    // .jpg even when the new name ends otherwise. The stem is cut to 150 characters before the
    // token is added.
    QString stem = QFileInfo(newName.isEmpty() ? source : newName).completeBaseName().left(150);
    const QString ext = src.suffix().isEmpty() ? QString() : QLatin1Char('.') + src.suffix();
    QString name = stem + bk::uniqueToken() + ext;
    name.remove(QLatin1Char(' '));

    QString folder = m_settings.cSourceImagesFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    // Split so that the counter lands before the extension: a taken "cat123.jpg" is tried next as
    // "cat123(1).jpg", then "cat123(2).jpg".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString nameStem = dot > 0 ? name.left(dot) : name;
    const QString nameExt = dot > 0 ? name.mid(dot) : QString();
    QString dest = folder + name;
    for (int n = 1; QFileInfo::exists(dest); ++n) {
        name = nameStem + QStringLiteral("(%1)").arg(n) + nameExt;
        dest = folder + name;
    }
    if (QFileInfo(dest).absoluteFilePath() == src.absoluteFilePath()) return name;
    if (!src.isFile()) return {};
    // A picture converted from WEBP is kept in its own folder, so not a scratch file.
    if (!bk::apicopyfile(source, dest, true, lScratchSources && source == file)) return {};
    return name;
}

// Encodes to a temporary file first, so a failed encoding does not touch the imageConvert folder.
// The temporary file is removed whether or not the copy succeeds.
QString bkImage::convertWEBPtoJPG(const QString& webpFile)
{
    QString global = m_settings.cGlobalPath;
    if (!global.isEmpty() && !global.endsWith(QLatin1Char('/'))) global += QLatin1Char('/');
    const QString folder = global + QStringLiteral("imageConvert");
    if (!QDir().mkpath(folder)) return {};

    QImageReader reader(webpFile, "webp");
    const QImage picture = reader.read();
    // A null picture also results when Qt has no WEBP image plugin available.
    if (picture.isNull()) return {};
    // Transparent parts become white, as the pictures are shown on white.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    p.end();

    const QString temp = QDir::tempPath() + QLatin1Char('/') + bk::uniqueToken() + QStringLiteral(".jpg");
    if (!flat.save(temp, "JPG")) {
        QFile::remove(temp);
        return {};
    }
    const QString out = folder + QLatin1Char('/') + QFileInfo(webpFile).completeBaseName() + QStringLiteral(".jpg");
    const bool copied = bk::apicopyfile(temp, out, false);
    QFile::remove(temp);
    return copied ? out : QString();
}

// Reads two hex digits per component: "FF8000" gives 255, 128 and 0. A missing pair counts as 0.
// setSettings does not call this, so call it again after changing the colour there.
void bkImage::getBackGroundColor()
{
    const std::string hex = m_settings.cImageBackgroundColor.toStdString();
    const bkCast cast;
    auto pair = [&](std::size_t at) {
        return hex.size() >= at + 2 ? int(cast.hexToInt(hex.substr(at, 2))) : 0;
    };
    nRed = pair(0);
    nGreen = pair(2);
    nBlue = pair(4);
}
