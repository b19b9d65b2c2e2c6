// What hangs off a product or family on the store once it has a store id:
// its prices in customer price lists, its storefront template, its custom
// fields, its collection and marketplace metafields and its FFL price rule.
// None of them reports a failure: a failed request leaves the catalogue row
// due, and metafields, templates and rules are compared again at the next
// send of their product.

#include "bkwSyncWeb.h"

#include "CatalogSettings.h"
#include "QObjectAdapter.h"
#include "WebPushKit.h"
#include "WebStoreRows.h"
#include "bcBizObj.h"
#include "bkwCursorAdapter.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwGroupCursorAdapter.h"
#include "bkwProductCursorAdapter.h"

#include <QSet>

using bk::Value;
using bk::catalog::settingText;

using namespace bk::sync::web;

namespace {

void trace(const QString& text, const QString& origin) { webTrace(text, origin, false); }

// The text form in which writeKeyed compares a stored value. Null gives an empty string, so a row
// holding null counts as equal to an empty wanted value; a logical gives "true" or "false";
// anything else is its own text without outer blanks.
QString textOf(const Value& v)
{
    if (v.isNull()) return {};
    if (v.isLogical()) return v.logical() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromStdString(v.toString()).trimmed();
}

// A family is told from a product by the absence of the field fkFamily, not by its value: a
// product outside any family holds 0 there and still counts as a product. A product query that
// left the column out would send its rows down the family paths below.
bool isFamilyRecord(const bk::RecordPtr& record) { return !record->hasProperty("fkFamily"); }

qint64 intOf(const bk::RecordPtr& record, const char* field) { return record->get(field).toInt(); }

// How a missing row, an empty value and an equal one are written.
enum class WriteRule { Collection, Implicit, Marketplace };

// One keyed row of a store object (a metafield by "key", a custom field by
// "name") brought to the value by the rule; the object holds the parent's
// rows, queried.
void writeKeyed(bcBizObj* store, const char* keyField, const QString& key, const QString& value,
                const QString& description, WriteRule rule, const QString& from)
{
    // The seek also settles the row: when it succeeds, the delete, the comparison and the replace
    // further down work on the row it found.
    const bool found = seekTrimmed(store, keyField, key);
    // An empty marketplace value means the row should not exist, so a stored one is deleted and a
    // missing one is left missing. The other two rules go on with an empty value: Implicit adds a
    // row with empty text, and Collection blanks a row that is already there.
    if (rule == WriteRule::Marketplace && value.isEmpty()) {
        if (found) store->delete_();
        return;
    }
    if (!found) {
        if (rule == WriteRule::Collection) {
            trace(key + QStringLiteral(" does not exist. Adding record."), from);
            // A new row's value is empty: an empty value makes no row.
            if (value.isEmpty()) return;
            // A new collection row gets its key and description here and falls through to the
            // comparison at the end. There its empty value differs from the wanted one, so the
            // value is filled in and the row is saved once, complete.
            store->new_();
            store->replace(QLatin1String(keyField), Value(key.toStdString()));
            store->replace(QStringLiteral("description"), Value(description.toStdString()));
        } else {
            // Implicit and Marketplace rows are filled and saved on the spot. An implicit row is a
            // custom field, which keeps its value under "text" and gets no description; a
            // marketplace row is a metafield with its value under "value".
            store->new_();
            store->replace(QLatin1String(keyField), Value(key.toStdString()));
            if (rule == WriteRule::Marketplace)
                store->replace(QStringLiteral("description"), Value(description.toStdString()));
            store->replace(QLatin1String(rule == WriteRule::Implicit ? "text" : "value"), Value(value.toStdString()));
            store->save();
            return;
        }
    }
    const char* valueField = rule == WriteRule::Implicit ? "text" : "value";
    // An equal value ends here without a save. With "812" stored and "812" wanted nothing is
    // written, which keeps repeated sends of an unchanged product from saving its rows again.
    if (textOf(store->getValue(QLatin1String(valueField))) == value) return;
    if (rule == WriteRule::Collection) trace(QStringLiteral("Value changed or new."), from);
    store->replace(QLatin1String(valueField), Value(value.toStdString()));
    store->save();
}

} // namespace

bool bkwSyncWeb::isImplicitOnStore(const bk::RecordPtr& storeField)
{
    // The implicit names are matched as the catalogue's padded fields hold
    // them: the store's "Collection" is the catalogue's "Collection ".
    auto padded = bk::Record::make();
    // The name is trimmed before the one blank is added, so "Collection" and "Collection " both
    // become "Collection " and get the same answer.
    padded->set("name", Value(trimmedText(storeField->get("name")).toStdString() + " "));
    return isImplicitCustomField(padded);
}

// Returns the object already held under the property name, or makes one from the class key. The
// property name is what identifies it: "family" asked for under two names gives two objects, each
// with its own row position. Callers test the result or its cast before using it.
QObject* bkwSyncWeb::onFirstUse(const char* key, const char* property)
{
    if (QObject* o = member(property)) return o;
    return makeMember(QString::fromLatin1(key), property);
}

// Sends the product's prices that were saved since their last sync, first putting any price list
// on the store that has no key there. The return value is true throughout; a price that could not
// go is left for a later send.
bool bkwSyncWeb::syncProductPriceLists(const bk::RecordPtr& record)
{
    if (!webFlag("lUsePriceList")) return true;
    QObject* webLists = onFirstUse("webappPriceList", "oWebPriceList");
    QObject* webPrices = onFirstUse("webappPriceListPrice", "oWebPLPrice");
    auto* lists = qobject_cast<bkwCursorAdapter*>(onFirstUse("priceList", "oPriceList"));
    auto* prices = qobject_cast<bkwCursorAdapter*>(onFirstUse("priceListPrice", "oPriceListPrice"));
    bkRecordInterface* listRows = rowsOf(webLists);
    bkRecordInterface* priceRows = rowsOf(webPrices);
    if (!listRows || !priceRows || !lists || !prices) return true;
    // The price table is narrowed to this product by its catalogue key. The store side wants the
    // other key, productNumber, which goes into webFKProduct below; the two must not be swapped.
    prices->setProperty("nFKProduct", intOf(record, "pk"));
    prices->query();
    lists->query();
    const qint64 productNumber = intOf(record, "productNumber");
    for (prices->goTop(); !prices->eof() && !m_lCancel; prices->skip()) {
        bk::RecordPtr price = prices->getRecord(false, true);
        if (!savedSinceSync(price)) continue;
        const qint64 listKey = intOf(price, "fkPriceList");
        // A price whose list is not among the queried ones is passed over, as there is no list
        // record to send or to take a store key from.
        if (!lists->seek(Value(int64_t(listKey)), QStringLiteral("pk"))) continue;
        qint64 webList = lists->getWebPK(listKey).toInt();
        // A list without a store key is sent once, by the first price that needs it. saveSync
        // brings the new key back to the table, getWebPK then finds it, and the next price of the
        // same list skips this block.
        if (webList == 0) {
            listRows->new_();
            listRows->setRecord(lists->getRecord(false, true));
            if (storeSave(webLists)) {
                lists->saveSync(webLists);
                webList = lists->getWebPK(listKey).toInt();
            }
            // Without its list on the store the price has nowhere to go: it
            // stays due for the next send.
            if (webList == 0) continue;
        }
        // The store keys go both into the table row and into the record. The record was taken
        // before the row was changed, and it is the record that setRecord hands to the store
        // object, so setting the row alone is not enough.
        prices->replace(QStringLiteral("webFKPriceList"), Value(int64_t(webList)));
        prices->replace(QStringLiteral("webFKProduct"), Value(int64_t(productNumber)));
        price->set("webFKPriceList", Value(int64_t(webList)));
        price->set("webFKProduct", Value(int64_t(productNumber)));
        // The price's own webPK picks the way: 0 means the store has no such price and new_ starts
        // an added row, any other value means the store knows it and appendBlank gives a row to
        // fill.
        if (intOf(price, "webPK") == 0) priceRows->new_();
        else priceRows->appendBlank();
        priceRows->setRecord(price);
        if (storeSave(webPrices)) prices->saveSync(webPrices);
    }
    return true;
}

// Brings the product's template row on the store in line with templateName. It works for
// BigCommerce with lStencilTemplate on, and is a quiet success otherwise.
bool bkwSyncWeb::syncProductCustomTemplates(const bk::RecordPtr& record)
{
    if (!isWebApp("BigCommerce") || !webFlag("lStencilTemplate")) return true;
    auto* templates = qobject_cast<bcBizObj*>(onFirstUse("bcCustomTemplate", "oBCCustomTemplate"));
    if (!templates) return true;
    const qint64 number = intOf(record, "productNumber");
    templates->setProperty("cParent", QStringLiteral("product"));
    templates->setProperty("nWebFKParent", number);
    templates->query();
    const QString name = trimmedText(record->get("templateName"));
    // A product without a template name should have no row. The delete runs when the query brought
    // exactly one row; with none there is nothing to do.
    if (name.isEmpty()) {
        if (templates->reccount() == 1) {
            templates->goTop();
            templates->delete_();
        }
        return true;
    }
    // An existing row is reused, so changing the name from one template to another rewrites that
    // row and does not add a second one for the same product.
    if (templates->reccount() == 0) templates->new_();
    else templates->goTop();
    templates->replace(QStringLiteral("parent"), Value(std::string("product")));
    templates->replace(QStringLiteral("webFKParent"), Value(int64_t(number)));
    templates->replace(QStringLiteral("templateName"), Value(name.toStdString()));
    templates->save();
    return true;
}

bool bkwSyncWeb::syncProductCustomFields(const bk::RecordPtr& record)
{
    if (!isWebApp("BigCommerce")) return true;
    bkwCursorAdapter* fields = oCustomFields();
    const bool family = isFamilyRecord(record);
    // The parent type has to be set before the query further down, because nFKParent alone is
    // ambiguous: a family and a product can have the same pk.
    if (fields) fields->setProperty("cParent", family ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT"));
    // The implicit fields go first and do not depend on lShowCustomFields, which is tested after
    // them. They use the same store object, so its cursor is made anew below before the
    // catalogue's fields are inserted.
    syncImplicitCustomFields(record);
    auto* web = qobject_cast<bcBizObj*>(oWebProductCustomFields());
    if (!fields || !web || !appFlag("lShowCustomFields")) return true;
    const QString from = origin("syncProductCustomFields");
    const qint64 number = intOf(record, "productNumber");
    const QString name = trimmedText(record->get("name"));

    web->createCursor();
    web->m_nWebFKProduct = number;
    fields->setProperty("nFKParent", intOf(record, "pk"));
    fields->query();
    // Store keys of the fields the catalogue still holds. Unchanged fields are entered as well as
    // those just sent, otherwise the removal below would delete every field that had no reason to
    // be sent again.
    QSet<qint64> kept;
    if (fields->reccount() > 0) {
        emit progressStatus(QStringLiteral("Syncing custom fields for ") + name + QStringLiteral("..."));
        for (fields->goTop(); !fields->eof() && !m_lCancel; fields->skip()) {
            fields->replace(QStringLiteral("webFKParent"), Value(int64_t(number)));
            bk::RecordPtr field = fields->getRecord(false, true);
            if (m_lForce || savedSinceSync(field)) {
                // The hook runs before noSync is read, so it can still hold a field back by
                // setting that flag.
                prodCustFieldPreSaveHook(field);
                if (!field->get("noSync").toBool()) {
                    web->insert(field);
                    web->lAdd_assign(intOf(field, "webPK") == 0);
                    if (web->save()) fields->saveSync(web);
                }
            }
            // The key is read from the table and not from the record, which was taken before
            // saveSync. A field added a moment ago is thus kept under its new key.
            const qint64 key = fields->getValue(QStringLiteral("webPK")).toInt();
            if (key > 0) kept.insert(key);
        }
        emit progressStatus(QString());
    }
    // The store's fields the catalogue no longer holds; the implicit ones
    // are the push's own.
    web->query();
    bool removing = false;
    // Removes by difference: with 11 and 12 kept and 11, 12 and 13 on the store, 13 goes unless
    // its name is an implicit one. The cancel flag is tested here too, because a cancel in the
    // first loop leaves the kept set incomplete and removing against it would delete fields the
    // catalogue still holds.
    for (web->goTop(); !web->eof() && !m_lCancel; web->skip()) {
        bk::RecordPtr stored = web->getRecord(false, true);
        if (kept.contains(intOf(stored, "webPK")) || isImplicitOnStore(stored)) continue;
        if (!removing) emit progressStatus(QStringLiteral("Removing custom fields for ") + name + QStringLiteral("..."));
        removing = true;
        trace(QStringLiteral("Removing custom field ") + trimmedText(stored->get("name")), from);
        web->delete_();
    }
    if (removing) emit progressStatus(QString());
    return true;
}

// Writes two custom fields that come from the collection settings and not from the custom field
// table: the collection's name and its type in words. Records with no collection type are left
// alone.
void bkwSyncWeb::syncImplicitCustomFields(const bk::RecordPtr& record)
{
    const qint64 type = intOf(record, "fkCollectionType");
    if (!remoteFlag("lCollectionEnabled") || type <= 0) return;
    auto* products = qobject_cast<bkwProductCursorAdapter*>(oProducts());
    auto* web = qobject_cast<bcBizObj*>(oWebProductCustomFields());
    if (!products || !web) return;
    const QString from = origin("syncImplicitCustomFields");
    // The name is looked up by a product key in both cases: a family passes the product its
    // collection hangs on, a product passes itself.
    const QString collection = products->getCollectionName(
        isFamilyRecord(record) ? intOf(record, "fkCollectionProduct") : intOf(record, "pk"));
    web->m_nWebFKProduct = intOf(record, "productNumber");
    web->query();
    // writeKeyed decides between adding and updating by the rows this query brought. After an
    // unanswered read each key would look missing and be added again, so nothing is written.
    if (!readAnswered(web)) return;
    const QString typeText = type == 1 ? QStringLiteral("global")
                             : type == 2 ? QStringLiteral("member product")
                                         : QStringLiteral("preferred");
    writeKeyed(web, "name", QStringLiteral("Collection"), collection, {}, WriteRule::Implicit, from);
    writeKeyed(web, "name", QStringLiteral("_collectionType"), typeText, {}, WriteRule::Implicit, from);
}

bool bkwSyncWeb::syncProductMetaFields(const bk::RecordPtr& record)
{
    // Both groups of metafields share one store object for products, and each queries it for
    // itself, so neither relies on the rows the other left behind.
    if (!isWebApp("BigCommerce")) return true;
    syncCollectionMetaFields(record);
    syncMarketplaceMetaFields(record, false);
    return true;
}

void bkwSyncWeb::syncCollectionMetaFields(const bk::RecordPtr& record)
{
    const qint64 type = intOf(record, "fkCollectionType");
    if (!remoteFlag("lCollectionEnabled") || type <= 0) return;
    auto* meta = qobject_cast<bcBizObj*>(onFirstUse("bcProductMeta", "oBCProductMeta"));
    auto* products = qobject_cast<bkwProductCursorAdapter*>(oProducts());
    auto* groups = qobject_cast<bkwGroupCursorAdapter*>(onFirstUse("group", "oGroup"));
    if (!meta || !products) return;
    const QString from = origin("syncCollectionMetaFields");
    const bool family = isFamilyRecord(record);
    const qint64 pk = intOf(record, "pk");
    meta->m_nWebFKProduct = intOf(record, "productNumber");
    meta->query();
    if (!readAnswered(meta)) return;
    const auto write = [&](const char* key, const QString& value, const char* description) {
        writeKeyed(meta, "key", QLatin1String(key), value, QLatin1String(description), WriteRule::Collection, from);
    };
    const auto number = [](qint64 n) { return QString::number(n); };
    // Wrapped in a lambda so that the type table is queried just for the collections that write
    // "groupOrder". A missing table, type or group object gives an empty text, which adds no row
    // but blanks one already stored.
    const auto groupOrder = [&]() -> QString {
        auto* types = qobject_cast<bkwCursorAdapter*>(onFirstUse("collectionType", "oCollectionType"));
        if (!types || !groups) return {};
        types->query();
        if (!types->seek(record->get("fkCollectionType"), QStringLiteral("pk"))) return {};
        return groups->getNamesList(trimmedText(types->getValue(QStringLiteral("groupOrder"))));
    };
    // Type 2 is a member product: it names its preferred collection and its group, then returns,
    // so the global collection's fields are not written for it.
    if (type == 2) {
        qint64 collection = 0;
        if (family) {
            if (auto* families = qobject_cast<bkwFamilyCursorAdapter*>(oFamilies()))
                collection = families->getCollectionProductWebPK(pk);
        } else {
            collection = products->getCollectionProductWebPK(pk);
        }
        // A collection without a store key is written as "0". That is not an empty text, so the
        // row is added or updated even then.
        write("preferredCollection", number(collection), "id of preferred collection product");
        write("group", groups ? groups->getName(QVariant(intOf(record, "fkGroup"))) : QString(),
              "Group in which product should be listed");
        return;
    }
    // For type 1 the product is the global collection itself and gives its own store number; the
    // remaining types look up the number of the collection they belong to.
    const qint64 global = type == 1 ? intOf(record, "productNumber") : products->getCollectionProductWebPK(pk);
    write("globalCollection", number(global), "id of global collection product");
    write("collectionIdList", products->getCollectionMemberKeyList(pk, false), "id list of products in collection");
    write("groupOrder", groupOrder(), "Ordered list of group names");
}

void bkwSyncWeb::syncMarketplaceMetaFields(const bk::RecordPtr& record, bool variant)
{
    // A record without fkFamily is a family and gets no marketplace metafields.
    if (!appFlag("lShowMarketplace") || !record->hasProperty("fkFamily")) return;
    auto* meta = qobject_cast<bcBizObj*>(variant ? onFirstUse("bcProductVariantMeta", "oBCProductVariantMeta")
                                                 : onFirstUse("bcProductMeta", "oBCProductMeta"));
    if (!meta) return;
    const QString from = origin("syncMarketplaceMetaFields");
    // A variant is addressed by two numbers, the family's product and its own attributeID, so the
    // record must already carry the key the store gave the variant.
    if (variant) {
        meta->m_nWebFKProduct = intOf(record, "familyProductNumber");
        meta->setProperty("nWebFKVariant", intOf(record, "attributeID"));
    } else {
        meta->m_nWebFKProduct = intOf(record, "productNumber");
    }
    meta->query();
    if (!readAnswered(meta)) return;
    bool restricted = false;
    if (variant) {
        if (auto* families = qobject_cast<bkwFamilyCursorAdapter*>(onFirstUse("family", "oRestrictedFam")))
            restricted = families->isRestricted(intOf(record, "fkFamily"));
    } else if (auto* products = qobject_cast<bkwProductCursorAdapter*>(onFirstUse("product", "oRestrictedProd"))) {
        restricted = products->isRestricted(intOf(record, "pk"));
    }
    // Set on the record before the loop, because the loop finds its values by field name and can
    // then treat the computed isRestricted like a stored field.
    record->set("isRestricted", Value(restricted));
    const bool noMarketplace = trimmedText(record->get("marketplace")).isEmpty();
    // Each row pairs a record field with a metafield key. A field the record does not have is
    // skipped and its metafield stays as it is; a field that is there but empty or off gives an
    // empty value, which removes the metafield.
    for (const QVariant& row : aMarketPlaceFields()) {
        const QStringList pair = row.toStringList();
        const std::string field = pair.value(0).toStdString();
        if (!record->hasProperty(field)) continue;
        const Value v = record->get(field);
        QString value;
        // isMarketplaceEnabled counts as empty while no marketplace is named, so a flag left on
        // does not reach the store by itself.
        if (!(v.isNull() || v.isEmpty()) && !(field == "isMarketplaceEnabled" && noMarketplace)) {
            value = textOf(v);
            // A logical that is off is an empty field.
            if (v.isLogical() && !v.logical()) value.clear();
        }
        const QString key = pair.value(1);
        writeKeyed(meta, "key", key, value, QStringLiteral("Marketplace field: ") + key, WriteRule::Marketplace, from);
    }
}

bool bkwSyncWeb::syncProductFFLRule(const bk::RecordPtr& record)
{
    if (!appFlag("lEnableFFLFeatures") || !record->get("isFFLShipOnly").toBool()) return true;
    const qint64 level = intOf(record, "fkFFLFee");
    if (level < 1 || level > 3) return true;
    auto* options = qobject_cast<bcBizObj*>(onFirstUse("bcProductOption", "oBCProductOption"));
    auto* rules = qobject_cast<bcBizObj*>(onFirstUse("bcProductRule", "oBCProductRule"));
    if (!options || !rules) return true;
    // The fee level picks one option and one value of it: level 2 takes m_nFFLFKOption2 and
    // m_nFFLFKValue2 here and the setting nFFLTransferFee2 below. Levels outside 1 to 3 have
    // returned already, which lets the last branch stand for 3.
    const qint64 pickUp = level == 1 ? m_nFFLFKOption1 : level == 2 ? m_nFFLFKOption2 : m_nFFLFKOption3;
    const qint64 dealer = level == 1 ? m_nFFLFKValue1 : level == 2 ? m_nFFLFKValue2 : m_nFFLFKValue3;
    const qint64 number = intOf(record, "productNumber");
    options->m_nWebFKProduct = number;
    options->query();
    qint64 option = 0;
    // Translates the shared option's key into the key of this product's own use of it. The rules
    // refer to the latter, so a product without that option can have no rule and the method ends.
    for (options->goTop(); !options->eof(); options->skip())
        if (options->getValue(QStringLiteral("webFKOption")).toInt() == pickUp) {
            option = options->getValue(QStringLiteral("webPK")).toInt();
            break;
        }
    if (option == 0) return true;
    rules->m_nWebFKProduct = number;
    rules->query();
    if (!readAnswered(rules)) return true;
    bool found = false;
    for (rules->goTop(); !rules->eof(); rules->skip())
        if (rules->getValue(QStringLiteral("webFKOption")).toInt() == option &&
            rules->getValue(QStringLiteral("webFKOptionValue")).toInt() == dealer) {
            found = true;
            break;
        }
    // The new row starts at price 0 so that the comparison below works for it too. With a fee of 0
    // and no rule, 0 equals 0 and the method returns before anything is saved.
    if (!found) {
        rules->new_();
        rules->replace(QStringLiteral("price"), Value(0.0));
    }
    const QString name = QStringLiteral("nFFLTransferFee") + QString::number(level);
    const double fee = bk::catalog::settingText("oWebApp", name.toLatin1().constData()).toDouble();
    const double price = rules->getValue(QStringLiteral("price")).toDouble();
    // qFuzzyCompare is not usable when one side is 0, so both are raised by 1. A fee of 25 against
    // a new row compares 26 with 1 and goes on to the save; 25 against a stored 25 returns.
    if (qFuzzyCompare(1.0 + price, 1.0 + fee)) return true;
    // Reached when the stored price differs from a fee of 0, so a rule that is no longer wanted is
    // deleted, not saved with a price of 0.
    if (fee == 0) {
        if (found) rules->delete_();
        return true;
    }
    rules->replace(QStringLiteral("price"), Value(fee));
    rules->replace(QStringLiteral("webFKOption"), Value(int64_t(option)));
    rules->replace(QStringLiteral("webFKOptionValue"), Value(int64_t(dealer)));
    rules->replace(QStringLiteral("adjusterType"), Value(std::string("relative")));
    rules->replace(QStringLiteral("isEnabled"), Value(true));
    rules->save();
    return true;
}
