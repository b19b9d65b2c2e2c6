// Supplier content for new products (the drop-ship enhancement from the
// supplier cache, its link row and image) and the images an import names.
// The supplier cache objects are reached by factory key and by name only.

#include "bkwSyncPOS.h"
#include "bkwSyncPOSRows.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "SqliteDatabase.h"
#include "bkHTTP.h"
#include "bkImage.h"
#include "bkwCategoryCacheMapCursorAdapter.h"
#include "bkwCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "procutils.h"

#include <QDir>
#include <QTemporaryFile>
#include <QFile>
#include <QFileInfo>

using bk::RecordPtr;
using bk::Value;
using bk::catalog::settingFlag;
using bk::catalog::settingText;
using namespace bk::syncpos;

namespace {

// A by-name call, as scripts make them, so that the supplier classes need
// share no header with the engine.
Value callByName(QObject* target, const char* method, const std::vector<Value>& args)
{
    // Every failure ends in an empty Value: no object, no scriptable wrapper, or an exception from
    // the call. Callers can therefore use the supplier cache without checking first whether it is
    // there.
    if (!target) return Value();
    const Value wrapped = bk::QObjectAdapter::wrap(target);
    if (!wrapped.isObject() || !wrapped.object()) return Value();
    // A supplier object without the operation leaves the row as it is.
    try {
        return wrapped.object()->callMethod(method, args);
    } catch (const std::exception& e) {
        bk::AppServices::current().trace(QStringLiteral("Supplier cache: ") + QString::fromUtf8(e.what()),
                                         QStringLiteral("bkwSyncPOS.dropShipEnhance"));
        return Value();
    }
}

// Lower-case endings without the dot. importProductImages lowers an address's ending before
// looking it up here, and falls back to jpg when it is not listed.
const QStringList kImageTypes{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                              QStringLiteral("png"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp")};

} // namespace

// ---- the supplier cache ----

void bkwSyncPOS::dropShipPriorityArray()
{
    // The flag is set before the setting is read, so an empty setting is not read again for each
    // product either. Blank items are dropped and the order is kept: 12, 7,,3 gives 12, 7 and 3.
    if (m_lEnhanceFeedsMade) return;
    m_lEnhanceFeedsMade = true;
    const QString order = settingText("oRemoteConfig", "cDropShipEnhanceFeedOrder");
    for (const QString& item : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString text = item.trimmed();
        if (!text.isEmpty()) m_aEnhanceFeeds << text.toInt();
    }
}

void bkwSyncPOS::enhanceFromSupplierCache(const bk::RecordPtr& record) { dropShipEnhance(record); }

// Looks the product's UPC up in the supplier cache, picks one supplier row and hands the record to
// prepRecord with it. What later steps need stays in members: dropShipAddImages reads the image
// flag, writeSupplierLink the cache key and link flag. The result is true as soon as the UPC is
// found, even if no row is chosen.
bool bkwSyncPOS::dropShipEnhance(const bk::RecordPtr& record)
{
    QObject* cache = member("oCacheProduct");
    auto* rows = qobject_cast<bkRecordInterface*>(cache);
    const std::string upc = trimmedOf(record, "upc");
    if (!settingFlag("oRemoteConfig", "lDropShipEnabled") || !rows || upc.empty()) return false;
    if (callByName(cache, "queryByUPC", {Value(upc)}).toInt() <= 0) return false;
    dropShipPriorityArray();
    // Zero means no row chosen yet, and it also ends the inner loop once a row is found.
    int64_t chosen = 0;
    if (m_aEnhanceFeeds.isEmpty()) {
        rows->goTop();
        if (!rows->eof()) chosen = rows->recno();
    } else {
        // The outer loop runs over the feeds, so their order decides, not that of the rows. With
        // the order 12, 7 and rows from feeds 7 and 12, the row of feed 12 wins although it comes
        // second. If no row belongs to a listed feed, none is taken.
        for (int feed : m_aEnhanceFeeds) {
            for (rows->goTop(); !rows->eof() && !chosen; rows->skip())
                if (rows->getValue(QStringLiteral("fkFeed")).toInt() == feed) chosen = rows->recno();
            if (chosen) break;
        }
    }
    if (!chosen) return true;
    rows->goto_(Value(chosen));
    callByName(cache, "prepRecord", {Value(record), Value(""), Value(true)});
    m_lGetImageFromCache = true;
    m_nCacheProductKey = rows->getValue(QStringLiteral("pk")).toInt();
    // A link row is wanted only if a feed order is configured; a row taken merely because it came
    // first gives content and image but no lasting link.
    m_lLinkCacheProduct = !m_aEnhanceFeeds.isEmpty();
    // The map answers its current row for category 0: a supplier product
    // without a category maps to none.
    const int64_t supplierCategory = rows->getValue(QStringLiteral("fkCategory")).toInt();
    auto* map = qobject_cast<bkwCategoryCacheMapCursorAdapter*>(member("oCatCacheMap"));
    if (map && supplierCategory > 0) {
        // The feed is set before the query, because a supplier's category key has meaning only
        // within its own feed. If the query fails, the mapped category keeps its previous value.
        map->setNFKCacheFeed(rows->getValue(QStringLiteral("fkFeed")).toInt());
        if (map->query() >= 0) m_nFKCategoryFromCacheMap = map->getFKCategory(supplierCategory);
    }
    return true;
}

// Needs the key of a stored product, so it can run only after the new product has been saved. It
// relies on the cache key that dropShipEnhance left behind, and does nothing if that step asked
// for no link.
void bkwSyncPOS::writeSupplierLink(qint64 productKey)
{
    auto* links = qobject_cast<bkwCursorAdapter*>(member("oCacheLink"));
    if (!m_lLinkCacheProduct || !links || productKey <= 0) return;
    if (!links->isOpen()) links->query();
    auto row = bk::Record::make();
    row->set("fkProduct", keyValue(productKey));
    row->set("fkCacheProduct", keyValue(m_nCacheProductKey));
    if (links->insert(row)) links->save();
}

void bkwSyncPOS::addSupplierCacheImage(const bk::RecordPtr& record) { dropShipAddImages(record); }

void bkwSyncPOS::dropShipAddImages(const bk::RecordPtr& product)
{
    // Works once per enhanced product: dropShipEnhance raises the flag and the end of this method
    // lowers it, whether or not an image came. Otherwise the next product could receive this one's
    // picture.
    if (!m_lGetImageFromCache) return;
    QObject* cache = member("oCacheProduct");
    auto* products = qobject_cast<bkwProductCursorAdapter*>(oProducts());
    emit progressStatus(QStringLiteral("Retrieving image for ") + qs(trimmedOf(product, "name")) + QStringLiteral("..."));
    callByName(cache, "getImage", {});
    // The supplier object leaves its result in a property rather than returning it, so the call
    // above must come first. The name is then checked against the disk, as it may be empty or
    // point to no file.
    const QString file = cache ? cache->property("cImageFile").toString().trimmed() : QString();
    if (!file.isEmpty() && QFileInfo(file).isFile() && products) {
        auto* photo = qobject_cast<bkwPhotoCursorAdapter*>(getPhoto());
        if (photo) photo->addImage(file, products->getRecord(false, true));
        // The file was only a carrier and is deleted after addImage has run, so the picture must
        // have been taken over by then.
        QFile::remove(file);
        // The new product is activated only when an image file was there. The change is made on
        // the current row and not saved in this method.
        if (settingFlag("oRemoteConfig", "lAutoEnableEnhanced")) products->replace(QStringLiteral("active"), Value(true));
    }
    emit progressStatus(QString());
    m_lGetImageFromCache = false;
}

// ---- images named by an import row ----

QString bkwSyncPOS::fixImageURL(const QString& address) const
{
    // Turns a share address into one that can be fetched directly, by exchanging the host if one
    // is configured. The part from the question mark on is cut from all addresses, not just shared
    // ones: pic.png?dl=0 becomes pic.png, which also lets the caller read the file ending.
    QString fixed = address;
    const bool share = fixed.contains(QLatin1String("dropbox"), Qt::CaseInsensitive) ||
                       (!m_cShareHost.isEmpty() && fixed.contains(m_cShareHost, Qt::CaseInsensitive));
    if (share && !m_cShareHost.isEmpty()) fixed.replace(m_cShareHost, m_cDirectHost, Qt::CaseInsensitive);
    const qsizetype query = fixed.indexOf(QLatin1Char('?'));
    return query >= 0 ? fixed.left(query) : fixed;
}

bool bkwSyncPOS::importImages(const bk::RecordPtr& record, bool) { return importProductImages(record); }

// Stores one file in up to two independent places: as a photo row, and as the product's source
// image. True means at least one of them worked. The photo adapter's parent type and key must be
// set beforehand, as importProductImages does.
bool bkwSyncPOS::storeImportImage(const QString& file, bool toRows, bool asSwap)
{
    auto* photo = qobject_cast<bkwPhotoCursorAdapter*>(getPhoto());
    auto* products = qobject_cast<bkwProductCursorAdapter*>(oProducts());
    if (!photo || !products) return false;
    bool stored = false;
    if (toRows) {
        // The owner follows the parent type set on the photo adapter. For a family it is the
        // current family row, which importProductImages has sought before.
        const bool family = photo->cParent() == QLatin1String("FAMILY");
        RecordPtr owner = family && oFamilies() ? oFamilies()->getRecord(false, true) : products->getRecord(false, true);
        if (photo->addImage(file, owner)) {
            photo->replace(QStringLiteral("impFlag"), Value(true));
            photo->save();
            stored = true;
        }
    }
    if (asSwap) {
        bk::ImageSettings settings = bk::ImageSettings::fromServices();
        const QString folder = settingText("oApp", "cSourceImagesFolder");
        // The configured folder overrides the default only if it is not empty, so an unset option
        // does not wipe out the folder from the service settings.
        if (!folder.isEmpty()) settings.cSourceImagesFolder = folder;
        bkImage image(settings);
        const QString copied = image.copySourceImage(file, QFileInfo(file).fileName());
        if (!copied.isEmpty()) {
            // These two fields change on the current product row without a save here; writing them
            // to the table is left to the caller.
            products->replace(QStringLiteral("photoImageSource"), Value(copied.toStdString()));
            products->replace(QStringLiteral("photoChanged"), Value(true));
            stored = true;
        }
    }
    return stored;
}

namespace {

// The versions of the photo table and of its owners' table; 0 when they are
// not known (a server back end), which no earlier read matches.
std::pair<uint64_t, uint64_t> photoVersions(bkwPhotoCursorAdapter& photo)
{
    // A server connection has no local table versions to read, and an error while reading them is
    // treated the same way.
    if (photo.isServer()) return {0, 0};
    try {
        bk::SqliteDatabase& db = photo.connection();
        return {db.tableVersion("photo"), db.tableVersion("product")};
    } catch (const std::exception&) {
        return {0, 0};
    }
}

} // namespace

// Remembers that the photo rows of a product have just been read, so that photoRowsRead can later
// spare the second query. The old note is cleared first, so a refused call leaves none behind.
// Only a plain product read for exactly this key qualifies.
void bkwSyncPOS::notePhotoRead(bkwPhotoCursorAdapter* photo, qint64 key)
{
    m_photoRead = {};
    if (!photo || photo->lAllPhotos() || photo->cParent() != QLatin1String("PRODUCT") || photo->nFK() != key) return;
    const bk::CursorPtr rows = photo->cursor();
    const auto [photos, products] = photoVersions(*photo);
    // A version of 0 means unknown. Noting it would be dangerous, since two unknown versions would
    // compare as equal and pass for unchanged.
    if (!rows || photos == 0 || products == 0) return;
    m_photoRead = {rows, key, photos, products};
}

// Tells whether the noted rows can still be used as they are. The note is taken and cleared at
// once, so it serves for one question only, whatever the answer.
bool bkwSyncPOS::photoRowsRead(bkwPhotoCursorAdapter* photo, qint64 key)
{
    const PhotoRead read = m_photoRead;
    m_photoRead = {};
    if (!photo || read.key == 0 || read.key != key || photo->lAllPhotos() || photo->nFK() != key ||
        photo->cParent() != QLatin1String("PRODUCT"))
        return false;
    const bk::CursorPtr rows = photo->cursor();
    // The adapter must still hold the very cursor that was noted. The note refers to it weakly, so
    // a cursor that has since been released gives null and counts as not read. Pending changes
    // rule it out too, as table versions do not show them.
    if (!rows || rows != read.rows.lock() || rows->hasPendingChanges()) return false;
    return photoVersions(*photo) == std::make_pair(read.photos, read.products);
}

// Imports the images a row names for the current product: up to nine files from a local folder,
// then up to nine web addresses. Each goes through storeImportImage. Afterwards the old photos of
// a stand-alone product are removed, and the photo adapter is set back to the product.
bool bkwSyncPOS::importProductImages(const bk::RecordPtr& record)
{
    auto* products = qobject_cast<bkwProductCursorAdapter*>(oProducts());
    auto* photo = qobject_cast<bkwPhotoCursorAdapter*>(getPhoto());
    if (!record || !products || !photo || products->eof()) return false;
    bk::AppServices& app = bk::AppServices::current();
    const QString folderName = m_oPOSProducts ? m_oPOSProducts->property("cImageFolder").toString().trimmed() : QString();
    // Without an image folder the mediaItem columns are ignored altogether, and only web images
    // are imported.
    const bool local = !folderName.isEmpty();
    const QString folder =
        local && !folderName.endsWith(QLatin1Char('/')) ? folderName + QLatin1Char('/') : folderName;
    const qint64 productKey = products->getPK();
    const qint64 familyKey = products->getValue(QStringLiteral("fkFamily")).toInt();
    // A product counts as a member only if its family row is really found. The seek also makes
    // that row current, which storeImportImage needs to find the owner.
    const bool member = familyKey != 0 && oFamilies() && oFamilies()->seek(keyValue(familyKey), QStringLiteral("pk"));
    // A stand-alone product gets photo rows of its own, and a member's images go to the family if
    // that option is on. For a member without it no rows are written; at most its first image is
    // stored as the swap picture.
    const bool toRows = !member || m_lImportImagesToFamily;
    const bool toFamily = member && m_lImportImagesToFamily;
    photo->setCParent(toFamily ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT"));
    photo->setNFK(toFamily ? familyKey : productKey);
    // A new product's rows were read as it was added; unless anything was
    // written since, they are read again only to be the same.
    if (!toFamily && photoRowsRead(photo, productKey)) photo->goTop();
    else photo->query();
    // The rows that are there before this row's images.
    std::vector<int64_t> former;
    // Keys are kept rather than row numbers, so the old photos can still be told apart after new
    // rows have been added to the same cursor.
    if (const bk::CursorPtr c = photo->cursor())
        for (bk::RecNo r = 1; r <= c->reccount(); ++r)
            if (!c->isDeleted(r)) former.push_back(c->value(r, "pk").toInt());

    // Three separate facts: the row names an image, a photo row was written, a swap picture was
    // written. Only the second may cause old photos to be deleted, as a swap adds no row to
    // replace them.
    bool named = false, stored = false, swapped = false;
    auto missing = [&](const QString& column, const QString& path) {
        logError(column + QStringLiteral(": ") + path + QStringLiteral(" does not exist."), origin("importProductImages"));
        if (app.lTraceEnabled())
            app.trace(QStringLiteral("Image file not found:\r\n\t") + path, origin("importProductImages"));
    };
    // The image columns of a row, each asked for at every row.
    static constexpr const char* kMediaItems[] = {"mediaItem1", "mediaItem2", "mediaItem3", "mediaItem4", "mediaItem5",
                                                  "mediaItem6", "mediaItem7", "mediaItem8", "mediaItem9"};
    static constexpr const char* kWebImages[] = {"webImage1", "webImage2", "webImage3", "webImage4", "webImage5",
                                                 "webImage6", "webImage7", "webImage8", "webImage9"};
    for (int n = 1; n <= 9; ++n) {
        const char* field = kMediaItems[n - 1];
        const std::string name = local ? trimmedOf(record, field) : std::string();
        if (name.empty()) continue;
        const QString column = QString::fromLatin1(field);
        named = true;
        const QString path = folder + qs(name);
        if (!QFileInfo(path).isFile()) {
            missing(column, path);
            // A missing file is logged and the loop goes on, so one bad name does not stop the
            // remaining images.
            continue;
        }
        if (app.lTraceEnabled()) app.trace(QStringLiteral("Importing image:\r\n\t") + path, origin("importProductImages"));
        // Only the first column of either kind can supply the swap picture, because the product
        // has a single field for it.
        const bool asSwap = m_lImportImagesAsSwap && member && n == 1;
        if (!toRows && !asSwap) continue;
        if (storeImportImage(path, toRows, asSwap)) {
            stored = stored || toRows;
            swapped = swapped || asSwap;
        }
    }
    for (int n = 1; n <= 9; ++n) {
        const std::string given = trimmedOf(record, kWebImages[n - 1]);
        if (given.empty()) continue;
        const QString address = fixImageURL(qs(given).trimmed());
        if (address.isEmpty()) continue;
        named = true;
        emit progressStatus(qs(trimmedOf(record, "sku")) + QStringLiteral(": downloading image") + QString::number(n) +
                            QStringLiteral("..."));
        // For an address without a dot the search gives -1, so the whole address is taken as the
        // type, is not in the list, and becomes jpg. An ending such as PNG is lowered and kept.
        QString type = address.mid(address.lastIndexOf(QLatin1Char('.')) + 1).toLower();
        if (!kImageTypes.contains(type)) type = QStringLiteral("jpg");
        // The name is claimed in the folder, so another program downloading
        // at the same moment never shares it.
        QTemporaryFile claim(QDir::temp().filePath(QStringLiteral("importImageXXXXXX.") + type));
        // The file must outlive the claiming object, since it is downloaded into and read later.
        // In return, each path below has to delete it by hand.
        claim.setAutoRemove(false);
        const QString temp = claim.open() ? claim.fileName() : QString();
        // The handle is closed before the download opens the same name for writing. If the claim
        // failed, the name is empty and the download is not attempted.
        claim.close();
        bkHTTP http;
        const bool fetched = !temp.isEmpty() && http.httpGetToFile(address.toStdString(), temp.toStdString());
        if (fetched) {
            if (app.lTraceEnabled()) {
                app.trace(QStringLiteral("Downloaded ") + address, origin("importProductImages"));
                app.trace(QStringLiteral("Wrote file ") + temp, origin("importProductImages"));
            }
        } else {
            // The claimed file exists even when the download fails, so it is removed here as well.
            if (!temp.isEmpty()) QFile::remove(temp);
            if (app.lTraceEnabled()) app.trace(QStringLiteral("Download failed for ") + address, origin("importProductImages"));
        }
        if (fetched && QFileInfo(temp).isFile()) {
            const bool asSwap = m_lImportImagesAsSwap && member && n == 1;
            if ((toRows || asSwap) && storeImportImage(temp, toRows, asSwap)) {
                stored = stored || toRows;
                swapped = swapped || asSwap;
            }
            QFile::remove(temp);
        } else {
            logError(QStringLiteral("Download failed for web image: ") + address, origin("importProductImages"));
        }
        emit progressStatus(QString());
    }
    // A stand-alone product's former images give way only to new ones, so a
    // row without images, or whose images all fail, keeps the pictures.
    if (!member && named && stored && !former.empty()) {
        // Each old photo is sought by its key because adding images has moved the cursor; a key no
        // longer there is skipped.
        for (int64_t pk : former)
            if (photo->seek(keyValue(pk), QStringLiteral("pk"))) photo->delete_();
        // The deletions are saved before setOrdinals runs, so the removed photos are out of the
        // way when it works, and a second save stores its result.
        photo->save();
        photo->setOrdinals();
        photo->save();
    }
    // The family is sought again before it is saved, as its row may no longer be the current one
    // after the images were stored.
    if (stored && toFamily && oFamilies() && oFamilies()->seek(keyValue(familyKey), QStringLiteral("pk"))) oFamilies()->save();
    // The photo adapter is shared, and storeImportImage, notePhotoRead and photoRowsRead all go by
    // its parent type. Left on the family, later photo work for this product would reach the wrong
    // owner.
    photo->setCParent(QStringLiteral("PRODUCT"));
    photo->setNFK(productKey);
    return stored || swapped;
}
