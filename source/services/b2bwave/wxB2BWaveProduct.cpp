/*
 * Shapes a product record for the store just before it is sent. The engine places the object on a
 * row, which resets categories and gallery to blank placeholders, then fills those lists and sets
 * the quantity flags. preSaveHook turns all of this into members of the outgoing record, and
 * serializeBody corrects one member name in the finished text. postSaveHook ends the
 * single-quantity exception and notes the product's page path.
 */
#include "wxB2BWaveProduct.h"

#include "Record.h"
#include "WebApiHost.h"

using namespace bk;
using bk::webapi::WebApiHost;

namespace {

bool isBlank(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

// Whole numbers travel as numbers and anything else as trimmed text: " 42 " becomes 42, "A7" stays
// "A7".
Value idValue(const QVariant& v)
{
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? Value(static_cast<int64_t>(n)) : Value(v.toString().trimmed().toStdString());
}

} // namespace

wxB2BWaveProduct::wxB2BWaveProduct(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveProduct");
    m_cResource = QStringLiteral("product");
    m_cEndPoint = QStringLiteral("products");
    m_alias = QStringLiteral("waveProduct");
    m_cWebPKField = QStringLiteral("productNumber");
    m_lPaginateQueries = true;
    m_nIterationBlockSize = 250;
    m_cParseSubNodes = QStringLiteral("extra_fields");
}

bool wxB2BWaveProduct::init(const QVariantList& values)
{
    if (!wxB2BWaveBizObj::init(values)) return false;
    // Read once here, so a changed setting takes effect only at the next init; 60000 applies when
    // none is set.
    m_nRESTIdleTimeoutMS = WebApiHost::current().webAppSetting("nProductRESTIdleTimeoutMS", 60000).toInt();
    return true;
}

void wxB2BWaveProduct::setFieldDefaults()
{
    setDefaults({{"can_backorder", Value(WebApiHost::current().webAppSetting("lAllowBackorder", false).toBool())}});
}

void wxB2BWaveProduct::preSaveHook(const RecordPtr& remote)
{
    if (!remote) return;
    remote->set("vat_class_id", Value(1));
    if (m_lSyncQuantityOnly) {
        // Names compared exactly: a quantity save carries the quantity alone.
        for (std::size_t i = remote->size(); i-- > 0;) {
            const std::string name = remote->nameAt(i);
            if (name != "id" && name != "quantity") remote->remove(name);
        }
        return;
    }
    // An omitted quantity still goes with a new product, and with an update while
    // m_lIncludeSingleQty is set.
    if (m_lOmitQuantity && !lAdd() && !m_lIncludeSingleQty) remote->remove("quantity");
    // Without a new first picture the store keeps the one it has: empty
    // image members would ask it to drop that one.
    if (remote->get("image_data").isEmpty())
        for (const char* m : {"image_data", "image_content_type", "image_file_name"}) remote->remove(m);
    const Value status = remote->get("status_id");
    // The status is left out when its sync is switched off, or when it is a numeric 0; an empty
    // status is not numeric and stays.
    if (!WebApiHost::current().webAppSetting("lSyncProductStatus", true).toBool() ||
        (remote->hasProperty("status_id") && status.isNumeric() && status.toInt() == 0))
        remote->remove("status_id");
    // Ids 12, 15, 18 give category_id 12 and two product_categories rows, 15 and 18. A blank first
    // id sends none of the list, whatever follows it.
    if (!m_aCategories.isEmpty() && !isBlank(m_aCategories.first())) {
        remote->set("category_id", idValue(m_aCategories.first()));
        if (m_aCategories.size() > 1) {
            auto more = Collection::make();
            for (int i = 1; i < m_aCategories.size(); ++i) {
                auto link = Record::make();
                link->set("category_id", idValue(m_aCategories.at(i)));
                more->add(Value(std::shared_ptr<Object>(link)));
            }
            remote->set("product_categories", Value(std::shared_ptr<Object>(more)));
        }
    }
    // The placeholder row has a blank file name, which means no gallery; only the first row is
    // tested, and then every row goes.
    const QVariantList first = m_aGalleryImages.isEmpty() ? QVariantList() : m_aGalleryImages.first().toList();
    if (!first.isEmpty() && !isBlank(first.value(0))) {
        auto gallery = Collection::make();
        for (const QVariant& rowValue : m_aGalleryImages) {
            const QVariantList row = rowValue.toList();
            auto image = Record::make();
            image->set("image_file_name", Value(row.value(0).toString().toStdString()));
            image->set("image_content_type", Value("image/jpeg"));
            image->set("image_data", Value(row.value(1).toString().toStdString()));
            gallery->add(Value(std::shared_ptr<Object>(image)));
        }
        remote->set("gallery_images", Value(std::shared_ptr<Object>(gallery)));
    }
}

std::string wxB2BWaveProduct::serializeBody(const Value& envelope)
{
    std::string text = wxB2BWaveBizObj::serializeBody(envelope);
    // Both spacings a serializer may write are covered, at any depth. Quotes inside a text value
    // are escaped, so such text does not match.
    for (const char* form : {"\"map\":", "\"map\" :"}) {
        const std::string from(form);
        std::string to = from;
        to.replace(1, 3, "MAP");
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

void wxB2BWaveProduct::postSaveHook(const RecordPtr& local)
{
    // The exception holds for one save; the engine must set it again for the next product.
    m_lIncludeSingleQty = false;
    const qlonglong number = local ? local->get("productNumber").toInt() : 0;
    // Number 57 gives /products/view/57; without a positive number the previous path stays.
    if (number > 0) m_cURL = QStringLiteral("/products/view/") + QString::number(number);
}

void wxB2BWaveProduct::recordPointerChanged()
{
    // One blank entry each is what preSaveHook reads as nothing to send, so the former row's lists
    // cannot go out with this one.
    m_aCategories = QVariantList{QVariant()};
    m_aGalleryImages = QVariantList{QVariant(QVariantList{QString(), QString()})};
    wxB2BWaveBizObj::recordPointerChanged();
}
