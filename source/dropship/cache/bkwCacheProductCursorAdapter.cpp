#include "bkwCacheProductCursorAdapter.h"

#include "CacheLookups.h"
#include "PictureFiles.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "bkwImageCursorAdapter.h"
#include "procutils.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QUrl>

#include <memory>

using bk::Value;

bkwCacheProductCursorAdapter::bkwCacheProductCursorAdapter(QObject* parent) : bkwDataCacheCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCacheProductCursorAdapter");
    m_alias = QStringLiteral("wxcacheproduct");
    m_tables = QStringLiteral("Product");
    m_cursorSchema = QStringLiteral(
        "Slctd I, pk I, fkFeed I, fkCategory I, firstSave T, lastSave T, active L, description M, isDropShippable L, "
        "itemClass C(10), itemDescription C(50), itemGroup I, itemStatus C(50), MAPPrice Y, MAPType C(1), "
        "masterModelHeader C(50), modelHeader C(50), mpn C(20), name C(240), oemName C(30), quantity I, "
        "quantityBox I, quantityCase I, retailPrice Y, sku C(20), upc C(20), vendorGroup C(50), weight N(12, 4), "
        "wildCatEligible L, attributeJSON M");
    // Slctd is the grid's own mark: no column of the table.
    m_updatableFieldList = QStringLiteral(
        "fkFeed, fkCategory, firstSave, lastSave, active, description, isDropShippable, itemClass, itemDescription, "
        "itemGroup, itemStatus, MAPPrice, MAPType, masterModelHeader, modelHeader, mpn, name, oemName, quantity, "
        "quantityBox, quantityCase, retailPrice, sku, upc, vendorGroup, weight, wildCatEligible, attributeJSON");
    setupSelectCmd();
    setFieldDefault(QStringLiteral("fkFeed"), Value(int64_t(0)));
    setFieldDefault(QStringLiteral("active"), Value(true));
}

void bkwCacheProductCursorAdapter::setNFKFeed(qint64 feed)
{
    changeSelection("nFKFeed", [&] {
        m_nFKFeed = feed;
        setFieldDefault(QStringLiteral("fkFeed"), Value(int64_t(feed)));
    });
}

void bkwCacheProductCursorAdapter::setLAllFeeds(bool on)
{
    changeSelection("lAllFeeds", [&] { m_lAllFeeds = on; });
}

void bkwCacheProductCursorAdapter::setNFKCategory(qint64 category)
{
    changeSelection("nFKCategory", [&] { m_nFKCategory = category; });
}

void bkwCacheProductCursorAdapter::setupSelectCmd()
{
    QStringList conditions;
    if (!m_lAllFeeds) conditions << QStringLiteral("fkFeed = %1").arg(m_nFKFeed);
    if (m_nFKCategory != 0) conditions << QStringLiteral("fkCategory = %1").arg(m_nFKCategory);
    QString cmd = QStringLiteral("select 0 as Slctd, * from Product");
    if (!conditions.isEmpty()) cmd += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    setCommand(cmd);
}

void bkwCacheProductCursorAdapter::addTags()
{
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkFeed"), QStringLiteral("fkFeed"));
    addTag(QStringLiteral("SKU"), QStringLiteral("UPPER(sku)"));
    addTag(QStringLiteral("UPC"), QStringLiteral("UPPER(upc)"));
    addTag(QStringLiteral("Name"), QStringLiteral("UPPER(name)"));
    addTag(QStringLiteral("OEMName"), QStringLiteral("UPPER(oemName)"));
}

void bkwCacheProductCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("Slctd"), QStringLiteral("Selected"), 60, QStringLiteral("chk"));
    addGridColumn(QStringLiteral("sku"), QStringLiteral("SKU"), 120, {}, QStringLiteral("SKU"));
    addGridColumn(QStringLiteral("upc"), QStringLiteral("UPC"), 120, {}, QStringLiteral("UPC"));
    addGridColumn(QStringLiteral("quantity"), QStringLiteral("Qty"), 60, {});
    addGridColumn(QStringLiteral("oemName"), QStringLiteral("Brand"), 150, {}, QStringLiteral("OEMName"));
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 300, {}, QStringLiteral("Name"));
}

int bkwCacheProductCursorAdapter::queryBySKU(const QVariant& sku)
{
    return guardOr("queryBySKU", 0, [&] { return bk::dropship::queryBySKU(*this, sku); });
}

int bkwCacheProductCursorAdapter::queryByUPC(const QVariant& upc)
{
    return guardOr("queryByUPC", 0, [&] { return bk::dropship::queryByUPC(*this, upc); });
}

bkwImageCursorAdapter* bkwCacheProductCursorAdapter::images()
{
    const bool made = property("oImage").value<QObject*>() != nullptr;
    auto* image = qobject_cast<bkwImageCursorAdapter*>(getObjectRef(QStringLiteral("cacheImage"), QStringLiteral("oImage")));
    if (image && !made) {
        image->setNFKProduct(0);
        image->query();
    }
    return image;
}

bool bkwCacheProductCursorAdapter::getImage() { return fetchImage(false); }

bool bkwCacheProductCursorAdapter::getImageToKeep() { return fetchImage(true); }

bool bkwCacheProductCursorAdapter::getImageToKeepCheckedLater() { return fetchImage(true, true); }

namespace {

// One worker for the picture checks and the pictures fetched ahead: a
// create run fetches and checks one picture at a time while it writes the
// rows of the one before.
struct CheckWorker : QThreadPool {
    CheckWorker() { setMaxThreadCount(1); }
};

QThreadPool& checkWorker()
{
    static CheckWorker pool;
    return pool;
}

QString newPictureFile() { return QDir::tempPath() + QStringLiteral("/feedImage") + bk::uniqueToken() + QStringLiteral(".jpg"); }

} // namespace

bkwCacheProductCursorAdapter::~bkwCacheProductCursorAdapter()
{
    // The worker reads and writes the files: it ends before anything goes.
    if (m_check.valid()) m_check.wait();
    dropImageAhead();
}

std::future<bkwCacheProductCursorAdapter::Picture> bkwCacheProductCursorAdapter::fetchOnWorker(const QString& url,
                                                                                              const QString& file)
{
    // The worker's own client, one for every picture it fetches; it goes
    // with the adapter, which waits for the worker first.
    if (!m_workerClient) {
        QObject* made = bkObjectFactory::instance().make(QStringLiteral("http"));
        m_workerClient.reset(qobject_cast<bkHTTP*>(made));
        if (!m_workerClient && made) delete made;
        // Scratch copies, read and deleted by the caller: no need to wait for the disk.
        if (m_workerClient) m_workerClient->lDurableFiles = false;
    }
    bkHTTP* client = m_workerClient.get();
    if (!client) {
        std::promise<Picture> none;
        none.set_value({});
        return none.get_future();
    }
    auto task = std::make_shared<std::packaged_task<Picture()>>([client, url, file]() -> Picture {
        if (!client->httpGetToFile(url.toStdString(), file.toStdString())) return {};
        bk::syncInBackground(file);
        return {true, bk::dropship::pictureSize(file)};
    });
    std::future<Picture> done = task->get_future();
    checkWorker().start([task] { (*task)(); });
    return done;
}

bool bkwCacheProductCursorAdapter::pictureChecked()
{
    if (!m_check.valid()) return !m_cImageFile.isEmpty();
    const Picture picture = m_check.get();
    if (!picture.fetched) {
        m_cImageFile.clear();
        traceMsg(QStringLiteral("No image from ") + m_checkedUrl, QStringLiteral("getImage"), false);
        return false;
    }
    // Gone since it was fetched, it is no longer this check's to judge: the
    // caller finds it missing, as it would have after a check made at once.
    if (!picture.size.isValid() && QFile::exists(m_cImageFile)) {
        QFile::remove(m_cImageFile);
        m_cImageFile.clear();
        traceMsg(QStringLiteral("No image from ") + m_checkedUrl, QStringLiteral("getImage"), false);
        return false;
    }
    if (picture.size.isValid()) m_imageSize = picture.size;
    return true;
}

void bkwCacheProductCursorAdapter::dropImageAhead()
{
    if (!m_ahead.done.valid()) return;
    m_ahead.done.wait();
    m_ahead.done = {};
    if (QFile::exists(m_ahead.file)) QFile::remove(m_ahead.file);
    m_ahead = {};
}

void bkwCacheProductCursorAdapter::fetchImageAhead(qint64 product)
{
    guard("fetchImageAhead", [&] {
        if (m_ahead.done.valid() && m_ahead.product == product) return;
        dropImageAhead();
        bkwImageCursorAdapter* image = product > 0 ? images() : nullptr;
        const QString url = image ? image->urlOfProduct(product) : QString();
        // What is not fetched now is fetched, or refused, on its own row.
        const QString scheme = QUrl(url).scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return;
        m_ahead.product = product;
        m_ahead.url = url;
        m_ahead.file = newPictureFile();
        m_ahead.done = fetchOnWorker(url, m_ahead.file);
    });
}

bool bkwCacheProductCursorAdapter::fetchImage(bool toKeep, bool checkLater)
{
    return guard("getImage", [&]() -> bool {
        pictureChecked();
        m_cImageFile.clear();
        m_imageSize = QSize();
        bk::Cursor& c = requireCursor();
        if (c.eof()) return false;
        const qint64 product = c.get("pk").toInt();
        if (toKeep && checkLater && m_ahead.done.valid() && m_ahead.product == product) {
            m_check = std::move(m_ahead.done);
            m_cImageFile = m_ahead.file;
            m_checkedUrl = m_ahead.url;
            m_ahead = {};
            return true;
        }
        dropImageAhead();
        bkwImageCursorAdapter* image = images();
        if (!image) return false;
        const QString url = image->urlOfProduct(product);
        if (url.isEmpty()) return false;
        // The address comes from the shared database: only a web address is
        // fetched, never a local file or another scheme.
        const QString scheme = QUrl(url).scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            traceMsg(QStringLiteral("Image address refused: ") + url, QStringLiteral("getImage"), false);
            return false;
        }
        auto* http = qobject_cast<bkHTTP*>(getObjectRef(QStringLiteral("http"), QStringLiteral("oHTTP")));
        if (!http) return false;
        const QString file = newPictureFile();
        // A scratch copy, read and deleted by the caller: no need to wait for the disk.
        http->lDurableFiles = false;
        const bool fetched = http->httpGetToFile(url.toStdString(), file.toStdString());
        // Kept, it is forced to the disk before its second name is made:
        // that starts now, while the picture is checked and the rows written.
        if (fetched && toKeep) bk::syncInBackground(file);
        if (fetched && checkLater) {
            auto task = std::make_shared<std::packaged_task<Picture()>>(
                [file] { return Picture{true, bk::dropship::pictureSize(file)}; });
            m_check = task->get_future();
            checkWorker().start([task] { (*task)(); });
            m_cImageFile = file;
            m_checkedUrl = url;
            return true;
        }
        // An error page that came with a good status is no product photo.
        const QSize size = fetched ? bk::dropship::pictureSize(file) : QSize();
        if (!size.isValid()) {
            QFile::remove(file);
            traceMsg(QStringLiteral("No image from ") + url, QStringLiteral("getImage"), false);
            return false;
        }
        m_cImageFile = file;
        m_imageSize = size;
        return true;
    });
}
