// The push of family members as variant rows of their family's store
// product, the retiring of store products that became members, and the
// repair of members whose family is gone.

#include "bkwSyncWeb.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "StoredRows.h"
#include "WebPushKit.h"
#include "bcBizObj.h"
#include "bkwCursorAdapter.h"
#include "bkwFamilyProductCursorAdapter.h"

#include <nlohmann/json.hpp>

using bk::AppServices;
using bk::Value;
using bk::catalog::settingText;

using namespace bk::sync::web;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

void trace(const QString& text, const QString& origin) { webTrace(text, origin, false); }

// Whether one of the member's option values is still offered by its family:
// whole values of the family's comma-separated list (the default's "~" mark
// aside), so a size "S" is not taken for listed in "XS, M".
bool valuesStillOffered(const bk::RecordPtr& member, const bk::RecordPtr& family)
{
    // Text and list are paired by number: attributeText2 is looked for in attribute2Values and in
    // no other list. For the list "XS, ~M" the parts become "XS" and "M", so a member with "m"
    // matches. A member without any option text gets false, and the caller then removes its
    // variant.
    for (int n = 1; n <= 3; ++n) {
        const std::string ordinal = std::to_string(n);
        const QString text = trimmedText(member->get("attributeText" + ordinal));
        if (text.isEmpty()) continue;
        const QString list = trimmedText(family->get("attribute" + ordinal + "Values"));
        for (QString value : list.split(QLatin1Char(','))) {
            value.remove(QLatin1Char('~'));
            if (value.trimmed().compare(text, Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

// The member's option values joined for the status line.
QString optionTexts(const bk::RecordPtr& member)
{
    QStringList texts;
    for (const char* f : {"attributeText1", "attributeText2", "attributeText3"})
        if (const QString t = trimmedText(member->get(f)); !t.isEmpty()) texts << t;
    return texts.join(QStringLiteral(", "));
}

} // namespace

bool bkwSyncWeb::syncFamilyMembers(qint64 familyKey) { return syncFamilyProducts(qlonglong(familyKey)); }

// With a positive key this sends the members of one family and returns how that went. With 0 or
// less it goes through the unsynced members of all families, or all members under m_lForce, and
// returns true at the end, since failures there are logged one by one.
bool bkwSyncWeb::syncFamilyProducts(qlonglong familyKey)
{
    // B2B Wave keeps members in its product push.
    if (isWebApp("B2BWave")) return true;
    AppServices& app = AppServices::current();
    const QString mark = app.benchmarkStart();
    bkwSync::syncFamilyProducts();
    const bool onePass = webFlag("lSyncFamiliesOnePass");
    const char* method = "syncFamilyProducts";
    const QString from = origin(method);
    auto* web = qobject_cast<bcBizObj*>(oWebFamilyProducts());
    auto* members = qobject_cast<bkwFamilyProductCursorAdapter*>(oFamilyProducts());
    if (!web) {
        required("oWebFamilyProducts", "family member", method);
        return false;
    }
    if (!members) return false;
    // The lookup is an object apart from oFamilies. It is queried again for each member, which
    // would move the family push off its row in a one-pass sync if both used the same cursor.
    QObject* lookup = member("oFamLookup");
    if (!lookup) lookup = makeMember(QStringLiteral("family"), "oFamLookup");
    auto* families = qobject_cast<bkwCursorAdapter*>(lookup);
    if (!families) return false;
    members->setLAllFamilies(true);
    QObject* images = nullptr;
    if (!m_lNoImages) {
        images = member("oFamProdImageSync");
        const QString imageKey = settingText("oWebApp", "cClassImageSync").trimmed();
        if (!images && !imageKey.isEmpty()) images = makeMember(imageKey, "oFamProdImageSync");
        bool connected = false;
        // The connection is made by method name. If there is no object, the call does not go
        // through or the answer is false, images becomes null and the members are sent without
        // image uploads.
        if (images) QMetaObject::invokeMethod(images, "connect", Q_RETURN_ARG(bool, connected));
        if (!connected) images = nullptr;
    }

    if (familyKey > 0) {
        // One family's members are sent whether or not they changed. The full run limits itself to
        // unsynced ones unless m_lForce is set. Both filters stay on the shared table object until
        // they are cleared after the loop.
        members->setLUnsyncedOnly(false);
        bk::Params p;
        p.set("family", Value(int64_t(familyKey)));
        members->setCWhere(QStringLiteral("fkFamily = :family"), p);
    } else {
        members->setCWhere(QString());
        members->setLUnsyncedOnly(!m_lForce);
    }
    members->query();
    // The order keeps members of one family together, so the store's rows are queried once per
    // family and not once per member.
    members->setOrder(QStringLiteral("fkFamily"));
    members->goTop();

    const bool qtyDisabled = webFlag("lSyncQuantityDisabled");
    // A forced quantity wins over separate syncing but not over a disabled one. With neither
    // setting on and nothing forced, m_lOmitQuantity keeps the value it had.
    if (m_lForceQty && !qtyDisabled) web->m_lOmitQuantity = false;
    else if (webFlag("lSyncQuantitySeparately") || qtyDisabled) web->m_lOmitQuantity = true;
    if (!onePass) emit progressTotal(members->nFilterCount(), false);

    auto* products = qobject_cast<bcBizObj*>(oWebProducts());
    auto* reviews = qobject_cast<bcBizObj*>(oWebProductReviews());
    // The store object's class name tells whether the rows are variants, which matters further
    // down for a product that has no option rows yet.
    const bool firstAsSKU = QString::fromLatin1(web->metaObject()->className()).contains(QLatin1String("variant"),
                                                                                          Qt::CaseInsensitive);
    // Holds the result of the latest save. Members that are passed over do not touch it, so it is
    // still false when none was sent, and the reason text at the end depends on that.
    bool outcome = false;
    qint64 done = 0;
    // Why the members passed over were not sent, the last one's.
    QString skipped;
    // Moves the loop on by one member. Each early continue has to call it first, or the loop would
    // stay on the same row.
    const auto next = [&] {
        if (!onePass) emit progressUpdate(++done);
        members->skip();
    };
    while (!members->eof() && !m_lCancel) {
        members->recordRefresh();
        bk::RecordPtr record = members->getRecord(false, true);
        const QString sku = trimmedText(record->get("sku"));
        trace(QStringLiteral("Seeking family for member sku: ") + sku, from);
        const qint64 familyPK = record->get("fkFamily").toInt();
        // A member without a family key, or whose key does not find exactly one family, is an
        // orphan. It is unlinked and not sent, since everything below needs the family.
        if (familyPK <= 0 || families->queryByPK(familyPK) != 1) {
            emit progressStatus(QStringLiteral("Unlinking ") + sku + QStringLiteral("..."));
            unlinkFamilyMember(members, record, web);
            next();
            continue;
        }
        families->recordRefresh();
        bk::RecordPtr family = families->getRecord(false, true);
        // In one pass the family push stands on the family it has just sent,
        // whose new store key has not reached the table yet.
        if (bkwCursorAdapter* pushing = oFamilies(); pushing && pushing->isOpen() && !pushing->eof() &&
                                                     pushing->getValue(QStringLiteral("pk")).toInt() == familyPK)
            family = pushing->getRecord(false, true);
        const QString familySku = trimmedText(family->get("sku"));
        const QString familyName = trimmedText(family->get("name"));
        trace(QStringLiteral("Retrieved family record ") + familySku + QStringLiteral("/") + familyName +
                  QStringLiteral("\n\tfor member ") + sku,
              from);
        const qint64 familyNumber = family->get("productNumber").toInt();
        // A family not on the store has no rows to read: its members are skipped below.
        if (familyNumber > 0 && web->m_nWebFKProduct != familyNumber) {
            web->m_nWebFKProduct = familyNumber;
            web->query();
        }

        // A product sent on its own before it joined the family.
        const qint64 own = record->get("productNumber").toInt();
        // A member with a product number of its own is still a separate product on the store. If
        // the store no longer has it, just the number is cleared; if the family is not there yet,
        // it is hidden; otherwise it is deleted. Members marked alwaysSyncAsProduct keep theirs.
        if (own != 0 && !record->get("alwaysSyncAsProduct").toBool() && products) {
            if (!products->isInStore(Value(int64_t(own)))) {
                members->replace(QStringLiteral("productNumber"), Value(int64_t(0)));
            } else if (familyNumber == 0) {
                // Shoppers must not find it while the family is not there to take its place.
                products->insert(record);
                products->lAdd_assign(false);
                const nlohmann::json body{{"is_visible", false},
                                          {"name", (trimmedText(record->get("name")) +
                                                    QStringLiteral(" (TO BE DELETED)")).toStdString()}};
                // The prepared body limits the request to visibility and name. It is cleared
                // straight after the save because later saves use the same object. The product
                // number stays in the catalogue, so product 812 hidden today is found again once
                // its family has number 900, and is then deleted.
                products->m_cRequestPreload = QString::fromStdString(body.dump());
                const bool hidden = products->save();
                products->m_cRequestPreload.clear();
                if (hidden)
                    trace(QStringLiteral("Deactivated and renamed product now in family, SKU:") + sku + QStringLiteral(")"),
                          from);
            } else {
                trace(QStringLiteral("Removing discrete product (Product #") + QString::number(own) +
                          QStringLiteral(", SKU:") + sku + QStringLiteral(")"),
                      from);
                // The reviews are read under the old product number and saved under the family's,
                // so this has to happen before the product is deleted below.
                if (reviews) {
                    reviews->m_nWebFKProduct = own;
                    reviews->query();
                    if (reviews->reccount() > 0) {
                        // Saved as updates of the family's product: the store
                        // does not find them there, so each is added to it.
                        reviews->m_nWebFKProduct = familyNumber;
                        for (reviews->goTop(); !reviews->eof(); reviews->skip()) {
                            reviews->lAdd_assign(false);
                            reviews->save();
                        }
                    }
                }
                products->insert(record);
                // The number is cleared in table and record once the store has confirmed the
                // delete. After a refusal it stays, and a later run meets the product again.
                if (products->delete_()) {
                    members->replace(QStringLiteral("productNumber"), Value(int64_t(0)));
                    record->set("productNumber", Value(int64_t(0)));
                    // The member rows leave the product's address out: the
                    // redirect is made from the stored one.
                    try {
                        // An address that cannot be read is traced and goes no further: the
                        // product is already deleted at this point, and the member must still be
                        // sent as a variant.
                        const bk::CursorPtr address = bk::catalog::readStored(
                            *members, "select url from product where pk = ?1", {record->get("pk")});
                        if (address && address->reccount() > 0) record->set("url", address->value(1, 0));
                    } catch (const std::exception& e) {
                        trace(QStringLiteral("No redirect: the product's address could not be read: ") +
                                  QString::fromUtf8(e.what()),
                              from);
                    }
                    create301Redirect(record, family);
                }
            }
        }

        // This test comes after the handling of the separate product on purpose of order: a member
        // of a family that is not on the store must still have its own product hidden before it is
        // passed over.
        if (familyNumber == 0 || !family->get("active").toBool()) {
            emit progressStatus(QStringLiteral("Skipping ") + sku + QStringLiteral(" (family inactive)..."));
            skipped = familyNumber == 0 ? QStringLiteral("The family is not on the store: its members go once it is sent.")
                                        : QStringLiteral("The family is inactive: its members are not sent.");
            next();
            continue;
        }
        record->set("quantity", Value(int64_t(members->getQtyAvailableToSell())));

        const bool hasVariant = record->get("attributeID").toInt() != 0;
        // An inactive member takes one of three ways: without a variant it is passed over, with an
        // option value still offered it goes on with quantity 0, and otherwise its variant is
        // deleted. The quantity worked out above must come first, or it would overwrite the 0.
        if (!record->get("active").toBool()) {
            skipped = QStringLiteral("No active member of the family to send.");
            if (!hasVariant) {
                next();
                continue;
            }
            if (valuesStillOffered(record, family)) {
                // Still offered: the row stays on the store without stock.
                record->set("quantity", Value(int64_t(0)));
            } else {
                web->insert(record);
                // A row the store no longer has is gone all the same; any
                // other refusal keeps the key, so the next run tries again.
                if (web->delete_() || web->property("lDeleteNotFound").toBool()) {
                    // Clearing the key makes the member count as having no variant. If it becomes
                    // active again later, it is matched by SKU or added anew.
                    members->replace(QStringLiteral("attributeID"), Value(int64_t(0)));
                    members->save();
                } else {
                    logError(sendError(record, web->cErrorText()), from);
                }
                next();
                continue;
            }
        }

        // Prices and measures taken from the family are set on the record for the store, not in
        // the member's table row, so the member's own figures remain for when the flag is taken
        // off.
        if (record->get("useFamilyPrice").toBool()) {
            // The variant row sends basePrice as its price.
            record->set("price", family->get("basePrice"));
            record->set("basePrice", family->get("basePrice"));
        } else {
            applySalePrice(record, members);
        }
        if (record->get("useFamilyShippingMetrics").toBool())
            for (const char* f : {"weight", "length", "width", "height", "containerCode", "shippingCost"})
                record->set(f, family->get(f));

        const qint64 attr = record->get("attributeID").toInt();
        // The variant is looked for by its key first and then by SKU in capitals, so "ab-1" is
        // sought as "AB-1". A match by SKU hands its key to the record, and the member updates
        // that variant where it would otherwise be added a second time.
        bool update = attr != 0 && web->seek(Value(int64_t(attr)), QStringLiteral("attrID"));
        if (!update && !sku.isEmpty() && web->seek(Value(sku.toUpper().toStdString()), QStringLiteral("sku"))) {
            record->set("attributeID", web->getValue(QStringLiteral("attributeID")));
            update = true;
        }
        if (update) web->lAdd_assign(false);
        else web->new_();
        const QString options = optionTexts(record);
        emit progressStatus((update ? QStringLiteral("Updating ") : QStringLiteral("Adding ")) + familyName +
                            QStringLiteral(" (") + options + QStringLiteral(")..."));
        if (update) ++m_nProductsUpd;
        else ++m_nProductsAdd;
        if (!update && trimmedText(record->get("photoImageName")).startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
            record->set("photoImageName", Value(std::string()));
            members->replace(QStringLiteral("photoImageName"), Value(std::string()));
        }
        // The image goes first, because an upload can change the image name. The new name is
        // copied into the record, which was read earlier, and so travels with the row that
        // setRecord fills below.
        if (images) {
            images->setProperty("oLocal", QVariant::fromValue<QObject*>(members));
            images->setProperty("oWeb", QVariant::fromValue<QObject*>(web));
            bool uploaded = false;
            QMetaObject::invokeMethod(images, "sync", Q_RETURN_ARG(bool, uploaded));
            if (uploaded) {
                const Value name = members->getValue(QStringLiteral("photoImageName"));
                members->updateAllSwapImageName(trimmedText(record->get("photoImageSource")), trimmedText(name));
                record->set("photoImageName", name);
            }
        }
        // The last point at which the record can be changed before the store object takes it.
        famProdPreSaveHook(record);
        web->setRecord(record);
        web->setProperty("oParentProduct", QVariant::fromValue(family));

        if (firstAsSKU && !update && web->property("lNoSKUsExist").toBool()) {
            // A product with only its base variant takes its first option
            // row as a version-2 SKU.
            QObject* madeSKU = member("oBCV2SKU");
            if (!madeSKU) madeSKU = makeMember(QStringLiteral("bcProductSKU"), "oBCV2SKU");
            if (auto* first = qobject_cast<bcBizObj*>(madeSKU)) {
                first->m_nWebFKProduct = familyNumber;
                first->query();
                first->new_();
                first->setRecord(record);
                first->setProperty("oParentProduct", QVariant::fromValue(family));
                if (first->save()) {
                    // The store now has a first option row. The rows are read again and the object
                    // is switched to updating, since a save still set to adding would ask for the
                    // same variant once more.
                    web->query();
                    web->goTop();
                    web->lAdd_assign(false);
                } else {
                    m_cErrorText = QStringLiteral("SKU: ") + sku + kCRLF + kCRLF + first->cErrorText();
                }
            }
        }

        if (web->save()) {
            trace(QStringLiteral("Save succeeded for ") + sku, from);
            outcome = true;
        } else {
            const QString storeError = web->cErrorText();
            m_cErrorText = QStringLiteral("SKU: ") + sku + kCRLF + kCRLF + storeError;
            trace(QStringLiteral("Save failed for ") + sku + QStringLiteral("\n\tError: ") + m_cErrorText, from);
            // Applies to a member that has no store key yet. When an update of a member already on
            // the store is refused, the error is logged and the family stays active.
            if (record->get(members->cWebKeyField().toStdString()).toInt() == 0 && family->get("active").toBool()) {
                // A family whose first member the store refuses is kept off
                // the store until someone looks at the note.
                const QString note = QString::fromStdString(bk::formatDateTime(bkwCursorAdapter::now(), true)) +
                                     QStringLiteral(" @ ") + bk::catalog::computerName() + QStringLiteral("[") +
                                     bk::catalog::userName() + QStringLiteral("]:") + kCRLF + kCRLF +
                                     QStringLiteral("Member sync failed for ") + m_cErrorText + kCRLF + kCRLF +
                                     QString(60, QLatin1Char('-')) + kCRLF + kCRLF;
                families->replace(QStringLiteral("active"), Value(false));
                families->replace(QStringLiteral("lastSyncError"), Value(true));
                // The new note is put in front of the older text, so the latest failure is read
                // first and earlier ones are kept.
                families->replace(QStringLiteral("lastSyncXML"),
                                  Value((note + trimmedText(families->getValue(QStringLiteral("lastSyncXML")))).toStdString()));
                families->save();
            }
            // The log gets the translated error together with the family's identity, while
            // m_cErrorText keeps the store's own wording for the caller.
            const QStringList lines{
                QStringLiteral("Family ProductNumber: ") + QString::number(web->m_nWebFKProduct),
                QStringLiteral("Family SKU: ") + familySku,
                QStringLiteral("Family Name: ") + familyName,
                QStringLiteral("SKU: ") + sku,
                QStringLiteral("Quantity: ") + trimmedText(record->get("quantity")),
                QStringLiteral("Error: ") + translateError(storeError),
            };
            logError(lines.join(kCRLF), from);
            outcome = false;
        }
        members->saveSync(web);
        // The record is fetched again after saveSync because a new variant's attributeID has just
        // been stored, and the metafields are addressed by it.
        syncMarketplaceMetaFields(members->getRecord(false, true), true);
        next();
    }
    // The table object outlives this call, so the family filter and the unsynced filter are taken
    // off again for whoever uses it next.
    members->setCWhere(QString());
    members->setLUnsyncedOnly(false);
    if (!onePass) {
        app.benchmarkStop(mark, QStringLiteral("Sync family products to web"), from, 1);
        app.writeAutoRunLog(QStringLiteral("-syncFamilyProducts complete."));
    }
    // Gives the caller a reason when a single family ended without success and no error text was
    // set, for example when all of its members were inactive.
    if (familyKey > 0 && !outcome && m_cErrorText.isEmpty()) m_cErrorText = unsentMembersReason(skipped);
    return familyKey > 0 ? outcome : true;
}

QString bkwSyncWeb::unsentMembersReason(const QString& skipped) const
{
    // A cancel is named before anything else, since it explains the missing result whatever was
    // skipped earlier. An empty skipped text means that no member was passed over for a recorded
    // reason.
    if (m_lCancel) return QStringLiteral("The sync was cancelled before the family's members were sent.");
    return skipped.isEmpty() ? QStringLiteral("The family has no members to send.") : skipped;
}

// Frees a member from a family that cannot be found: its variant is deleted on the store, then
// both keys are set to 0 in table and record. The objects come as plain QObject pointers; without
// a usable table or record nothing happens, and without a usable store object the keys are still
// cleared.
void bkwSyncWeb::unlinkFamilyMember(QObject* table, const bk::RecordPtr& record, QObject* variants)
{
    auto* members = qobject_cast<bkwCursorAdapter*>(table);
    if (!members || !record) return;
    AppServices& app = AppServices::current();
    const QString key = trimmedText(record->get("pk"));
    bool changed = false;
    if (record->get("attributeID").toInt() != 0) {
        if (auto* web = qobject_cast<bcBizObj*>(variants)) {
            // The store number comes from the member's own record, because there is no family row
            // left to ask.
            web->m_nWebFKProduct = record->get("familyProductNumber").toInt();
            web->insert(record);
            if (web->delete_()) app.sysLogMessage(QStringLiteral("Removed variant for orphaned member product.pk ") + key);
        }
        // The key is cleared whether or not the store confirmed the delete; the answer decides
        // just whether the removal is noted in the system log.
        members->replace(QStringLiteral("attributeID"), Value(int64_t(0)));
        record->set("attributeID", Value(int64_t(0)));
        changed = true;
    }
    const qint64 family = record->get("fkFamily").toInt();
    if (family != 0) {
        members->replace(QStringLiteral("fkFamily"), Value(int64_t(0)));
        record->set("fkFamily", Value(int64_t(0)));
        app.sysLogMessage(QStringLiteral("Unlinking member product.pk ") + key + QStringLiteral(" from family.pk ") +
                          QString::number(family));
        logWarning(QStringLiteral("SKU: ") + trimmedText(record->get("sku")) +
                       QStringLiteral(": Family member has no parent.  Parent key removed."),
                   origin("unlinkFamilyMember"));
        changed = true;
    }
    // Both changes are saved together, and a member that had neither key is not saved at all.
    if (changed) members->save();
}
