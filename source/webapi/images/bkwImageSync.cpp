#include "bkwImageSync.h"

#include "CatalogSettings.h"
#include "RecordInterface.h"
#include "WebApiHost.h"
#include "bkCast.h"
#include "bkwImage.h"
#include "getProductImageName.h"

#include <QDir>
#include <QFileInfo>

using bk::Value;
using bk::catalog::setting;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

namespace {
std::string key(const QString& s) { return s.toStdString(); }

int sizeSetting(const QString& name, int fallback)
{
    const Value v = setting("oApp", key(name));
    return v.isNumber() && v.toInt() > 0 ? int(v.toInt()) : fallback;
}

QString fileSafe(const QString& text)
{
    return QString::fromStdString(bkCast().toWindowsFileName(text.toStdString(), true));
}
} // namespace

bkwImageSync::bkwImageSync(QObject* parent) : bkSession(parent) { m_name = QStringLiteral("bkwImageSync"); }

bool bkwImageSync::init(const QVariantList& values)
{
    if (!bkSession::init(values)) return false;
    return guardOr("init", false, [&] {
        cSourceFolder = withSlash(settingText("oApp", "cSourceImagesFolder"));
        cSizedFolder = withSlash(settingText("oApp", "cResizedImagesFolder"));
        // A new installation has no folder of resized pictures yet, and a
        // picture that cannot be written there never reaches the store.
        if (!cSizedFolder.isEmpty()) QDir().mkpath(cSizedFolder);
        if (bkwImage* img = image()) {
            bk::ImageSettings s = img->settings();
            s.cSourceImagesFolder = cSourceFolder;
            const QString colour = settingText("oApp", "cImageBackgroundColor");
            if (!colour.trimmed().isEmpty()) s.cImageBackgroundColor = colour.trimmed();
            img->setSettings(s);
            img->getBackGroundColor();
            img->cOutPath = cSizedFolder;
            img->lStandardizeImageRatios = settingFlag("oApp", "lStandardizeImageRatios");
        }
        return true;
    });
}

bkwImage* bkwImageSync::image() { return qobject_cast<bkwImage*>(getObjectRef(QStringLiteral("image"))); }

QString bkwImageSync::withSlash(QString folder)
{
    folder = folder.trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

QString bkwImageSync::text(const Value& v)
{
    if (v.isText()) return QString::fromStdString(v.text()).trimmed();
    if (v.isNull()) return {};
    return QString::fromStdString(v.toString()).trimmed();
}

QVariant bkwImageSync::webSetting(const char* name, const QVariant& fallback)
{
    const Value v = setting("oWebApp", name);
    if (v.isNull()) return bk::webapi::WebApiHost::current().webAppSetting(name, fallback);
    if (v.isLogical()) return v.toBool();
    if (v.isNumber()) return QVariant::fromValue(qlonglong(v.toInt()));
    return QString::fromStdString(v.isText() ? v.text() : v.toString());
}

void bkwImageSync::trace(const QString& line) const
{
    bk::webapi::WebApiHost::current().trace(line, m_name, false);
}

bkRecordInterface* bkwImageSync::local() const { return qobject_cast<bkRecordInterface*>(oLocal); }

QString bkwImageSync::localText(const char* field) const
{
    bkRecordInterface* l = local();
    return l ? text(l->getValue(QString::fromLatin1(field))) : QString();
}

bool bkwImageSync::localFlag(const char* field) const
{
    bkRecordInterface* l = local();
    return l && l->getValue(QString::fromLatin1(field)).toBool();
}

void bkwImageSync::setLocal(const char* field, const Value& value)
{
    if (bkRecordInterface* l = local()) l->replace(QString::fromLatin1(field), value);
}

bool bkwImageSync::connect()
{
    lConnected = true;
    return true;
}

bool bkwImageSync::sync()
{
    return guard("sync", [&] {
        auto& host = bk::webapi::WebApiHost::current();
        const QString bench = host.benchmarkStart();
        if (!lIgnoreConnected && !lConnected) return false;
        lError = false;
        cErrorText.clear();
        const QString webClass = oWeb ? QString::fromLatin1(oWeb->metaObject()->className()) : QString();
        const QString cls = webClass.toLower();
        const QString name = localText("name");
        bool result = false;
        // "subcategory" holds "category", and the SKU and variant classes hold
        // "product": the order of the tests matters.
        if (cls.contains(QLatin1String("subcategory"))) {
            trace(QStringLiteral("Syncing subcategory image for: ") + name + QLatin1Char('.'));
            result = syncSubcategory();
        } else if (cls.contains(QLatin1String("category"))) {
            trace(QStringLiteral("Syncing category image for: ") + name + QLatin1Char('.'));
            result = syncCategory();
        } else if (cls.contains(QLatin1String("sku")) || cls.contains(QLatin1String("variant"))) {
            trace(QStringLiteral("Syncing sku image for: ") + name + QLatin1Char('.'));
            result = syncSKU();
        } else if (cls.contains(QLatin1String("product")) || cls.contains(QLatin1String("family"))) {
            // A family's photos are a product's: its store object is one.
            trace(QStringLiteral("Syncing product images for SKU #: ") + localText("sku") + QLatin1Char('.'));
            result = syncProduct();
        } else if (cls.contains(QLatin1String("oem")) || cls.contains(QLatin1String("brand"))) {
            trace(QStringLiteral("Syncing oem image for: ") + name + QLatin1Char('.'));
            result = syncOEM();
        } else {
            return false;
        }
        host.benchmarkStop(bench, webClass + QStringLiteral(" sync images"), m_name);
        return result;
    });
}

QString bkwImageSync::resize(const QString& source, const QString& base, const QString& type,
                             const QString& widthSetting, const QString& heightSetting, int defaultWidth,
                             int defaultHeight)
{
    bkwImage* img = image();
    if (!img) return {};
    img->setMaxWidth(sizeSetting(widthSetting, defaultWidth));
    img->setMaxHeight(sizeSetting(heightSetting, defaultHeight));
    img->cImageType = type;
    const QString out = img->resize(source, base, settingFlag("oApp", "lForceImageResize"));
    return out.isEmpty() ? QString() : QFileInfo(out).fileName();
}

bool bkwImageSync::prepare(const Kind& k)
{
    const QString sourceName = localText(k.source);
    const QString sourcePath = cSourceFolder + sourceName;
    const QString current = localText(k.name);
    const bool remote = k.member && current.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
    const bool hasSource = !sourceName.isEmpty() && QFileInfo(sourcePath).isFile();
    if (!hasSource) {
        setLocal(k.source, Value(std::string()));
        setLocal(k.name, Value(std::string()));
        setLocal(k.changed, Value(false));
        return false;
    }
    trace(QStringLiteral("Resize image ") + sourcePath);
    const bool missing = !remote && (current.isEmpty() || !QFileInfo(cSizedFolder + current).isFile());
    bool changed = localFlag(k.changed);
    // Members that share a source follow one another: the first one whose
    // file is missing makes it for all of them.
    if ((missing || lSyncForce) && (!k.member || sourceName != cLastSKUImageSource)) {
        changed = true;
        setLocal(k.changed, Value(true));
        if (k.member) cLastSKUImageSource = sourceName;
    }
    if (!changed) return false;
    const QString made =
        resize(sourcePath, k.base, k.type, k.sizeWidth, k.sizeHeight, k.defaultWidth, k.defaultHeight);
    setLocal(k.name, Value(made.toStdString()));
    return !made.isEmpty();
}

QString bkwImageSync::recordBaseName() const
{
    QString name = localText("name");
    name.replace(QLatin1Char('.'), QLatin1Char('-'));
    QString base = fileSafe(name + QLatin1Char('-') + localText("pk"));
    while (base.contains(QLatin1String("--"))) base.replace(QLatin1String("--"), QLatin1String("-"));
    return base;
}

bool bkwImageSync::syncProduct(const QString& sizeName)
{
    return guard("syncProduct", [&] {
        // Upload classes replace this branch; the base serves the legacy
        // fields of a named size family only.
        if (sizeName.isEmpty()) return false;
        const QString size = sizeName.toLower();
        const QString cap = size.left(1).toUpper() + size.mid(1);
        const std::string src = key(size + QStringLiteral("ImageSource"));
        const std::string nm = key(size + QStringLiteral("ImageName"));
        const std::string ch = key(size + QStringLiteral("Changed"));
        const QString base = getProductImageName();
        const bool photo = size == QLatin1String("photo");
        const Kind k{src.c_str(),
                     nm.c_str(),
                     ch.c_str(),
                     QStringLiteral("nMax") + cap + QStringLiteral("Width"),
                     QStringLiteral("nMax") + cap + QStringLiteral("Height"),
                     photo ? 400 : 0,
                     photo ? 400 : 0,
                     size.left(5),
                     base};
        const bool made = prepare(k);
        if (photo && localFlag("photoZoom") && !localText("photoImageName").isEmpty())
            resize(cSourceFolder + localText("photoImageSource"), base, QStringLiteral("photo_zoom"),
                   QStringLiteral("nMaxZoomWidth"), QStringLiteral("nMaxZoomHeight"), 1280, 1280);
        return made || !localText(nm.c_str()).isEmpty();
    });
}

bool bkwImageSync::syncCategory()
{
    guard("syncCategory", [&] {
        prepare({"photoSource", "photo", "photoChanged", QStringLiteral("nMaxCatPhotoWidth"),
                 QStringLiteral("nMaxCatPhotoHeight"), 400, 400, QStringLiteral("CatPhoto"), recordBaseName()});
    });
    return true;
}

bool bkwImageSync::syncSubcategory()
{
    guard("syncSubcategory", [&] {
        prepare({"imageSource", "imageName", "imageChanged", QStringLiteral("nMaxCatPhotoWidth"),
                 QStringLiteral("nMaxCatPhotoHeight"), 400, 400, QStringLiteral("thumb"), recordBaseName()});
    });
    return true;
}

bool bkwImageSync::syncOEM()
{
    guard("syncOEM", [&] {
        prepare({"logoSource", "logoName", "logoChanged", QStringLiteral("nMaxLogoWidth"),
                 QStringLiteral("nMaxLogoHeight"), 250, 250, QStringLiteral("Logo"), recordBaseName()});
    });
    return true;
}

bool bkwImageSync::syncSKU()
{
    return guard("syncSKU", [&] {
        return prepare({"photoImageSource", "photoImageName", "photoChanged", QStringLiteral("nMaxZoomWidth"),
                        QStringLiteral("nMaxZoomHeight"), 1280, 1280, QStringLiteral("SKU"),
                        fileSafe(localText("sku")), true});
    });
}

bool bkwImageSync::syncAlt(bkRecordInterface* photo)
{
    return guard("syncAlt", [&] {
        if (!photo || photo->eof()) return false;
        const auto get = [&](const char* f) { return text(photo->getValue(QString::fromLatin1(f))); };
        const auto put = [&](const char* f, const Value& v) { photo->replace(QString::fromLatin1(f), v); };
        const QString sourceName = get("imageSource");
        const QString sourcePath = cSourceFolder + sourceName;
        const QString current = get("imageName");
        if (sourceName.isEmpty() || !QFileInfo(sourcePath).isFile()) {
            put("imageSource", Value(std::string()));
            put("imageName", Value(std::string()));
            put("changed", Value(false));
            return false;
        }
        trace(QStringLiteral("Resize image ") + sourcePath);
        if (current.isEmpty() || !QFileInfo(cSizedFolder + current).isFile() || lSyncForce) put("changed", Value(true));
        if (photo->getValue(QStringLiteral("changed")).toBool()) {
            const bool multi = webSetting("lUseMultiImage", false).toBool();
            const QString ordinal = QString::number(photo->getValue(QStringLiteral("ordinal")).toInt());
            const QString base = getProductImageName();
            if (!multi) {
                const QString made = resize(sourcePath, base, cAltName + ordinal, QStringLiteral("nMaxPhotoWidth"),
                                            QStringLiteral("nMaxPhotoHeight"), 400, 400);
                put("imageName", Value(made.toStdString()));
            }
            if (photo->getValue(QStringLiteral("zoom")).toBool() || multi) {
                if (bkwImage* img = image())
                    img->lStandardizeImageRatios = settingFlag("oApp", "lStandardizeImageRatios") &&
                                                   !photo->getValue(QStringLiteral("nonStandardAspectRatio")).toBool();
                const QString made = resize(sourcePath, base, cAltName + ordinal + (multi ? QString() : QStringLiteral("_zoom")),
                                            QStringLiteral("nMaxZoomWidth"), QStringLiteral("nMaxZoomHeight"), 1280, 1280);
                if (multi) put("imageName", Value(made.toStdString()));
            }
        }
        return !get("imageName").isEmpty();
    });
}

QString bkwImageSync::getProductImageName(const bk::RecordPtr& record)
{
    return bk::catalog::getProductImageName(record, local());
}

void bkwImageSync::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    if (keyLower != QLatin1String("photo") || !member || !oLocal) return;
    const bool family = oLocal->inherits("bkwFamilyCursorAdapter");
    member->setProperty("cParent", family ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT"));
}
