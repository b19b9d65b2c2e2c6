/*
 * Reads and saves family members as version 2 SKUs. On a query the rows can get option labels
 * through m_kit. On a save the kit turns the row's options into store ids, with m_oParentProduct
 * as the source of the family's data, and stages the swap image.
 */
#include "bcProductSKU.h"

#include "WebApiHost.h"
#include "webtext.h"

using namespace bk;
using namespace bk::webapi::catalog;
using bk::webapi::asRecord;
using bk::webapi::WebApiHost;

bcProductSKU::bcProductSKU(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcProductSKU");
    m_cResource = QStringLiteral("ProductsSKUs");
    m_cEndPoint = QStringLiteral("products/{id}/skus.json");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
    // A row's store id lives in attributeID, the field the attrID tag indexes.
    m_cWebPK = QStringLiteral("attributeID");
}

qlonglong bcProductSKU::productId() const
{
    // An id set on the object wins; 0 falls back to the product number of the parent row.
    return m_nWebFKProduct != 0 ? m_nWebFKProduct : idOf(memberOf(m_oParentProduct, "productNumber"));
}

int bcProductSKU::query()
{
    // Comes before the base query, so that labels are not made from options remembered for an
    // earlier query.
    m_kit.forgetOptions();
    return bcBizObj::query();
}

void bcProductSKU::preSaveHook(const RecordPtr& remote)
{
    if (!remote) return;
    // Returns before the options are resolved, so a quantity-only save needs no parent product and
    // cannot touch options or image.
    if (m_lSyncQuantityOnly) {
        keepOnly(remote, {"id", "inventory_level"});
        return;
    }
    Value options = newList();
    bool any = false;
    for (const VariantRowKit::Entry& e : m_kit.resolveOptions(remote, m_oParentProduct, productId())) {
        auto entry = Record::make();
        entry->set("product_option_id", Value(int64_t(e.productOptionId)));
        entry->set("option_value_id", Value(int64_t(e.optionValueId)));
        appendTo(options, Value(std::static_pointer_cast<Object>(entry)));
        any = true;
    }
    // When nothing resolves, the member is left alone and no empty list is sent.
    if (any) remote->set("options", options);
    // A new SKU sends its quantity even when quantities are otherwise left out.
    if (m_lOmitQuantity && !m_lAdd) remote->remove("inventory_level");
    const QString file = textOf(memberOf(remote, "image_file"));
    // The local file name gives way to what staging returns; a blank name is not staged.
    if (!file.isEmpty()) remote->set("image_file", Value(m_kit.stageSwapImage(file).toStdString()));
    // The store works out adjusted_price from the price and refuses a body
    // that carries it, so only price goes.
}

void bcProductSKU::remapToBCHook(const RecordPtr& local, const RecordPtr& remote)
{
    // On a Stencil store a member that takes the family's price sends none.
    if (remote && WebApiHost::current().lStencilTemplate() && flagOf(memberOf(local, "useFamilyPrice")))
        remote->set("price", Value());
}

bool bcProductSKU::fillHook(const Value& node)
{
    // Labels go by the product_id of the record itself, not by productId().
    if (m_lParseOptionLabelsOnQuery)
        if (const RecordPtr record = asRecord(node))
            m_kit.labelOptions(record, m_oParentProduct, idOf(memberOf(record, "product_id")));
    return true;
}

void bcProductSKU::addTags()
{
    addTag(QStringLiteral("attrID"), QStringLiteral("attributeID"));
    addTag(QStringLiteral("sku"), QStringLiteral("UPPER(sku)"));
    bcBizObj::addTags();
}
