/*
 * Adapts product images between store and catalogue. Records that are read in and records just
 * saved both pass through fixURLs, so addresses lose their query either way, while preSaveHook
 * shifts the sort order on the way out.
 */
#include "bcProductImage.h"

#include "bcCatalogKit.h"
#include "webtext.h"

using namespace bk;
using namespace bk::webapi::catalog;
using bk::webapi::asRecord;

namespace {
const char* const kStoreNames[] = {"standard_url", "thumbnail_url", "tiny_url", "zoom_url"};
const char* const kCatalogueNames[] = {"urlStandard", "urlThumbnail", "urlTiny", "urlZoom"};
} // namespace

bcProductImage::bcProductImage(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcProductImage");
    m_cResource = QStringLiteral("ProductsImages");
    m_cEndPoint = QStringLiteral("products/{id}/images.json");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
}

QString bcProductImage::fixURL(const QString& address)
{
    // "a.jpg?c=2" gives "a.jpg"; a leading "?" gives an empty string.
    const int q = address.indexOf(QLatin1Char('?'));
    return q < 0 ? address : address.left(q);
}

void bcProductImage::fixURLs(const RecordPtr& record)
{
    if (!record) return;
    // One set of names is cleaned per record, and urlStandard alone picks which. Absent or
    // non-text addresses are passed over.
    const bool catalogue = record->hasProperty("urlStandard");
    for (const char* name : catalogue ? kCatalogueNames : kStoreNames)
        if (record->hasProperty(name) && record->get(name).isText())
            record->set(name, Value(fixURL(QString::fromStdString(record->get(name).text())).toStdString()));
}

bool bcProductImage::fillHook(const Value& node)
{
    fixURLs(asRecord(node));
    return true;
}

void bcProductImage::preSaveHook(const RecordPtr& remote)
{
    // Position 1 in the catalogue goes out as 0. A body without sort_order is left alone, so no
    // position is made up.
    if (remote && remote->hasProperty("sort_order"))
        remote->set("sort_order", Value(int64_t(idOf(remote->get("sort_order")) - 1)));
}

void bcProductImage::postSaveHook(const RecordPtr& local) { fixURLs(local); }

void bcProductImage::addTags()
{
    addTag(QStringLiteral("WebPK"), QStringLiteral("WebPK"));
    bcBizObj::addTags();
}
