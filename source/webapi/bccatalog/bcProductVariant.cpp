/*
 * Reads and saves family members as version 3 variants. preSaveHook resolves the row's options
 * through m_kit and stages a local swap image, and postSaveHook keeps the image name of the saved
 * row in m_cSwapImageURL. After a query, fillHook has spread the option labels over flat fields
 * and postQueryHook tells whether the product has just its base variant.
 */
#include "bcProductVariant.h"

#include "webtext.h"

using namespace bk;
using namespace bk::webapi::catalog;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

bcProductVariant::bcProductVariant(QObject* parent) : bcBizObjV3(parent)
{
    m_name = QStringLiteral("bcProductVariant");
    m_cResource = QStringLiteral("ProductVariant");
    m_cBaseAPI = QStringLiteral("catalog");
    m_cEndPoint = QStringLiteral("catalog/products/{id}/variants");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
    m_cWebPK = QStringLiteral("attributeID");
}

void bcProductVariant::preSaveHook(const RecordPtr& remote)
{
    // Cleared ahead of the early returns, so the image of an earlier save never remains;
    // postSaveHook fills it again.
    m_cSwapImageURL.clear();
    if (!remote) return;
    // Leaves before options and image are handled, so nothing but the id and the stock level goes
    // out.
    if (m_lSyncQuantityOnly) {
        keepOnly(remote, {"id", "inventory_level"});
        return;
    }
    // The product id set on the object comes first; at 0 the parent row's product number is used.
    const qlonglong product = m_nWebFKProduct != 0 ? m_nWebFKProduct : idOf(memberOf(m_oParentProduct, "productNumber"));
    Value values = newList();
    bool any = false;
    for (const VariantRowKit::Entry& e : m_kit.resolveOptions(remote, m_oParentProduct, product)) {
        auto entry = Record::make();
        entry->set("option_id", Value(int64_t(e.productOptionId)));
        entry->set("id", Value(int64_t(e.optionValueId)));
        entry->set("label", Value(e.label.toStdString()));
        // The entry's ordinal picks the family's option name: ordinal 2 reads attribute2Label.
        entry->set("option_display_name",
                   Value(textOf(memberOf(m_oParentProduct, "attribute" + std::to_string(e.ordinal) + "Label")).toStdString()));
        appendTo(values, Value(std::static_pointer_cast<Object>(entry)));
        any = true;
    }
    // Without a resolved option the body gets no option_values, not an empty list.
    if (any) remote->set("option_values", values);
    // An added variant keeps its stock level in the body whatever the switch says.
    if (m_lOmitQuantity && !m_lAdd) remote->remove("inventory_level");

    const QString image = textOf(memberOf(remote, "image_url"));
    // An empty value or a full web address goes out as it stands; anything else is taken as a
    // local image and staged.
    if (image.isEmpty() || image.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) return;
    traceText(QStringLiteral("Inbound image URL: ") + image);
    traceText(QStringLiteral("Adjusted image URL: ") + m_kit.swapImageAddress(image));
    const QString staged = m_kit.stageSwapImage(image);
    traceText(staged.isEmpty() ? QStringLiteral("Swap image failed to stage.")
                               : QStringLiteral("Swap image successfully staged for sync."));
    remote->set("image_url", Value(staged.toStdString()));
}

void bcProductVariant::postSaveHook(const RecordPtr& local)
{
    if (local) m_cSwapImageURL = textOf(memberOf(local, "photoImageName"));
}

bool bcProductVariant::fillHook(const Value& node)
{
    const RecordPtr record = asRecord(node);
    if (!record || !m_lParseOptionLabelsOnQuery) return true;
    if (auto values = asCollection(record->get("option_values"))) {
        // The row has room for three labels: the second value's label goes to optionValue2, and a
        // fourth value is ignored.
        for (int i = 1; i <= values->count() && i <= 3; ++i)
            if (const RecordPtr v = asRecord(values->item(i)))
                record->set("optionValue" + std::to_string(i), Value(textOf(v->get("label")).toStdString()));
    }
    return true;
}

void bcProductVariant::postQueryHook(const Value&)
{
    m_lNoSKUsExist = false;
    // No rows, or more than one, means the flag stays false.
    if (reccount() != 1) return;
    goTop();
    // Assumed true for the single row until one of its attribute texts proves filled. A field the
    // cursor does not have counts as empty.
    m_lNoSKUsExist = true;
    for (const char* f : {"attributeText1", "attributeText2", "attributeText3"})
        if (isField(QString::fromLatin1(f)) && !textOf(getValue(QString::fromLatin1(f))).isEmpty()) m_lNoSKUsExist = false;
}

void bcProductVariant::addTags()
{
    addTag(QStringLiteral("attrID"), QStringLiteral("attributeID"));
    addTag(QStringLiteral("sku"), QStringLiteral("UPPER(sku)"));
    bcBizObjV3::addTags();
}
