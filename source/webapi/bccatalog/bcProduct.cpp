/*
 * Translates products between catalogue rows and store bodies. On the way out, setRecord may take
 * a snapshot of the row, remapToBC settles the tax fields, and preSaveHook reshapes the finished
 * body using that snapshot, the category list and the sync flags. On the way back, fillHook
 * flattens categories and metadata into plain fields, while postSaveHook and isInStoreHook pick up
 * the product's address. The snapshot and flags are members, so what is set before a save decides
 * what the body holds.
 */
#include "bcProduct.h"

#include "WebApiHost.h"
#include "bcCatalogKit.h"
#include "webtext.h"

using namespace bk;
using namespace bk::webapi::catalog;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::WebApiHost;

namespace {

// The catalogue fields a family row carries for its options.
const char* const kFamilyFields[] = {
    "webFKOptionSet",        "webFKOption1",          "webFKOption2",          "webFKOption3",
    "attribute1Values",      "attribute2Values",      "attribute3Values",      "attribute1Label",
    "attribute2Label",       "attribute3Label",       "attribute1DisplayType", "attribute2DisplayType",
    "attribute3DisplayType", "attribute1Required",    "attribute2Required",    "attribute3Required"};

// Shipping members of the body and the metadata namespaces they go to, in order.
const char* const kShipping[][2] = {{"shippingDimensionalRules", "shipping.dimensional-rules"},
                                    {"shippingOriginLocations", "shipping.origin-locations"},
                                    {"shippingShippingGroups", "shipping.shipping-groups"}};

} // namespace

bcProduct::bcProduct(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcProduct");
    m_cResource = QStringLiteral("Products");
    m_cWebPK = QStringLiteral("productNumber");
    m_nIterationBlockSize = 100;
}

RecordPtr bcProduct::setRecord(const RecordPtr& record)
{
    RecordPtr result = bcBizObj::setRecord(record);
    // A record without doNotHideZeroQty does not touch the snapshot here, so preSaveHook then
    // reads whatever m_oLocalRecord already holds.
    if (record && record->hasProperty("doNotHideZeroQty")) m_oLocalRecord = makeLocalRecord(record);
    return result;
}

RecordPtr bcProduct::makeLocalRecord(const RecordPtr& record)
{
    auto snapshot = Record::make();
    if (!record) return snapshot;
    // Fields the row lacks are left out, not set to blank, so hasProperty on the snapshot still
    // tells the two apart.
    const auto copy = [&](const char* name) {
        if (record->hasProperty(name)) snapshot->set(name, record->get(name));
    };
    // Both fields together mark a family row. Such a row does not pass on alwaysSyncAsProduct, so
    // its SKU gets no suffix in preSaveHook.
    if (record->hasProperty("webFKOptionSet") && record->hasProperty("webFKOption1")) {
        for (const char* f : kFamilyFields) copy(f);
    } else {
        copy("alwaysSyncAsProduct");
    }
    copy("doNotHideZeroQty");
    copy("active");
    return snapshot;
}

void bcProduct::getURL(const RecordPtr& record)
{
    m_cURL = textOf(memberOf(record, "url"));
    if (m_cURL.isEmpty()) m_cURL = textOf(memberOf(record, "custom_url"));
}

bool bcProduct::addMetaData(const Value& list, const QString& nameSpace, const QString& value)
{
    // Trimming serves only this test; the text is stored as given. "Zone A" yields the key "zone
    // a" and the value "Zone A".
    if (value.trimmed().isEmpty()) return false;
    auto entry = Record::make();
    entry->set("namespace", Value(nameSpace.toStdString()));
    entry->set("key", Value(value.toLower().toStdString()));
    entry->set("value", Value(value.toStdString()));
    appendTo(list, Value(std::static_pointer_cast<Object>(entry)));
    return true;
}

RecordPtr bcProduct::remapToBC(const RecordPtr& given)
{
    // A copy: the caller's record keeps its own tax fields.
    RecordPtr local = given ? given->clone() : Record::make();
    const bool taxable = flagOf(memberOf(local, "taxable"));
    // With automatic tax the class is dropped, and an untaxed product gets the code "NT" unless it
    // already has one. Otherwise the class alone decides: 0 when taxable, 1 when not. This has to
    // precede the base remap, which works from the adjusted copy.
    if (WebApiHost::current().lUseAutoTax()) {
        local->remove("tax_class_id");
        if (!taxable && textOf(memberOf(local, "taxProviderTaxCode")).isEmpty())
            local->set("taxProviderTaxCode", Value(std::string("NT")));
    } else {
        local->set("tax_class_id", Value(int64_t(taxable ? 0 : 1)));
    }
    return bcBizObj::remapToBC(local);
}

void bcProduct::preSaveHook(const RecordPtr& remote)
{
    // Emptied first so that an address from an earlier product cannot pass for this one's;
    // postSaveHook fills it again.
    m_cURL.clear();
    if (!remote) return;
    // Quantity-only wins when both flags are set. Either short body returns here, so no
    // categories, tracking mode or metadata are added to it.
    if (m_lSyncQuantityOnly) {
        keepOnly(remote, {"id", "inventory_level"});
        return;
    }
    if (m_lSyncPriceOnly) {
        keepOnly(remote, {"id", "price"});
        return;
    }

    // The body's own categories never go out; m_aCategories replaces them. Only its first entry
    // decides whether a list is sent, and later nulls are skipped: "12", null, "x7" becomes the
    // number 12 and the text "x7".
    remote->remove("categories");
    if (!m_aCategories.isEmpty() && !m_aCategories.first().isNull() &&
        !m_aCategories.first().toString().trimmed().isEmpty()) {
        Value list = newList();
        for (const QVariant& id : m_aCategories) {
            if (id.isNull()) continue;
            bool number = false;
            const qlonglong n = id.toString().trimmed().toLongLong(&number);
            appendTo(list, number ? Value(int64_t(n)) : Value(id.toString().trimmed().toStdString()));
        }
        remote->set("categories", list);
    }

    // Zero means no statement about the set, so the member is left out; a negative id sends an
    // empty Value instead; a positive id passes unchanged.
    if (remote->hasProperty("option_set_id")) {
        const qlonglong set = idOf(remote->get("option_set_id"));
        if (set == 0) remote->remove("option_set_id");
        else if (set < 0) remote->set("option_set_id", Value());
    }

    // Quantity stays in the body for a new product, or when m_lIncludeSingleQty asks for it.
    // postSaveHook clears that flag, so it must be set again for a later save.
    if (m_lOmitQuantity && !m_lAdd && !m_lIncludeSingleQty) remote->remove("inventory_level");

    if (remote->hasProperty("preorder_release_date") && isBlank(remote->get("preorder_release_date")))
        remote->remove("preorder_release_date");

    // The snapshot overrides the body: tracking becomes "none" whatever the default was, and a SKU
    // such as "AB1" goes out as "AB1##".
    if (m_oLocalRecord) {
        if (flagOf(memberOf(m_oLocalRecord, "doNotHideZeroQty")))
            remote->set("inventory_tracking", Value(std::string("none")));
        if (flagOf(memberOf(m_oLocalRecord, "alwaysSyncAsProduct")))
            remote->set("sku", Value((textOf(memberOf(remote, "sku")) + QStringLiteral("##")).toStdString()));
    }

    Value metadata = newList();
    // Each shipping member leaves the body even when blank, but only one with text becomes a
    // metadata entry. The metadata list is set in either case, possibly empty.
    for (const auto& [member, nameSpace] : kShipping) {
        addMetaData(metadata, QString::fromLatin1(nameSpace), textOf(memberOf(remote, member)));
        remote->remove(member);
    }
    remote->set("metadata", metadata);
}

void bcProduct::postSaveHook(const RecordPtr& local)
{
    m_lIncludeSingleQty = false;
    if (local) getURL(local);
}

bool bcProduct::fillHook(const Value& node)
{
    const RecordPtr record = asRecord(node);
    if (!record) return true;
    // Items count from 1 here. A list of 3 and 7 ends up as the text "3,7".
    if (auto list = asCollection(record->get("categories"))) {
        QStringList ids;
        for (int i = 1; i <= list->count(); ++i) ids << textOf(list->item(i));
        record->set("categories", Value(ids.join(QLatin1Char(',')).toStdString()));
    }
    // Metadata that comes as an object holds one list per member: the first
    // entry's value stands for the member.
    if (const RecordPtr meta = asRecord(record->get("metadata")); meta && !asCollection(record->get("metadata"))) {
        // Members of the object count from 0, while entries in each list count from 1. The value
        // lands on the record under the member's name, replacing a field of that name; a member
        // with no entries is skipped.
        for (std::size_t i = 0; i < meta->size(); ++i) {
            auto entries = asCollection(meta->valueAt(i));
            const RecordPtr first = entries && entries->count() > 0 ? asRecord(entries->item(1)) : nullptr;
            if (first) record->set(meta->nameAt(i), first->get("value"));
        }
    }
    return true;
}

void bcProduct::isInStoreHook(const Value& found) { getURL(asRecord(found)); }

void bcProduct::setFieldDefaults() { setFieldDefault(QStringLiteral("inventory_tracking"), Value(std::string("simple"))); }

void bcProduct::addTags()
{
    addTag(QStringLiteral("name"), QStringLiteral("UPPER(name)"));
    addTag(QStringLiteral("productNo"), QStringLiteral("productNumber"));
    bcBizObj::addTags();
}

void bcProduct::recordPointerChanged()
{
    // One null entry means no categories were given, which preSaveHook tests for. Resetting on
    // every move of the record pointer keeps one product's categories out of the next one's body,
    // so callers set them after moving.
    m_aCategories = QVariantList{QVariant()};
    bcBizObj::recordPointerChanged();
}
