// The product push (products, or families with the flag) and the quantity
// push of the web engine.

#include "bkwSyncWeb.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "QObjectAdapter.h"
#include "WebPushKit.h"
#include "WebStoreRows.h"
#include "bkwCursorAdapter.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwFamilyProductCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwTextTemplateCursorAdapter.h"

#include <QElapsedTimer>

using bk::AppServices;
using bk::QObjectAdapter;
using bk::Value;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

using namespace bk::sync::web;

namespace {

void trace(const QString& text, const QString& origin) { webTrace(text, origin, false); }
QString shortName(const bk::RecordPtr& record) { return trimmedText(record->get("name")).left(45); }

// A logical condition's literal that every back end takes as a bound value.
bk::Params flagParams(std::initializer_list<std::pair<const char*, Value>> values)
{
    bk::Params p;
    for (const auto& [name, value] : values) p.set(name, value);
    return p;
}

} // namespace

// Runs the shared image object for one record. An empty result covers two cases, a sync that
// worked and an engine without an image object, so a caller treats only a returned text as a
// failure. syncProducts calls it before the save or after it, depending on lSyncImagesWithObject.
std::optional<QString> bkwSyncWeb::syncImages(const bk::RecordPtr& record, bool withObject)
{
    QObject* images = oImageSync();
    if (!images) return std::nullopt;
    images->setProperty("cAltText", trimmedText(record->get("name")) + QStringLiteral(" - ") + trimmedText(record->get("upc")));
    if (withObject) images->setProperty("oProductRecord", QVariant::fromValue(record));
    // Starts false so that a call that cannot be invoked by name leaves it false and is reported
    // as a failed sync.
    bool ok = false;
    QMetaObject::invokeMethod(images, "sync", Q_RETURN_ARG(bool, ok));
    // The record is handed over for the length of the call. Emptying the property afterwards stops
    // the image object from holding on to a record that belongs to the caller's loop.
    if (withObject) images->setProperty("oProductRecord", QVariant::fromValue(bk::RecordPtr()));
    if (ok) return std::nullopt;
    const QString error = images->property("cErrorText").toString();
    logError(QStringLiteral("Image sync failed for ProductNumber: ") + trimmedText(record->get("productNumber")) +
                 QStringLiteral("/SKU: ") + trimmedText(record->get("sku")) + QStringLiteral("/Name: ") +
                 trimmedText(record->get("name")) + QStringLiteral(": ") + translateError(error),
             origin("syncProducts"));
    return error;
}

// Words the answer for a single-record push that ended without an error text. The order of the
// tests matters: a cancel explains the result whether or not a row was read, and only after that
// does "read" separate a refused record from one the query did not return.
QString bkwSyncWeb::unsentReason(bool families, bool read) const
{
    const QString what = families ? QStringLiteral("family") : QStringLiteral("product");
    if (m_lCancel) return QStringLiteral("The sync was cancelled before the ") + what + QStringLiteral(" was sent.");
    if (read) return QStringLiteral("The store did not take the ") + what + QStringLiteral(" and gave no reason.");
    if (families) return QStringLiteral("The family is not in the catalogue.");
    return QStringLiteral("The product is not sent on its own: a family member goes to the store with its family "
                          "unless it is marked to sync as a product.");
}

// Sends products or families one row at a time: filter and query the table, decide between update
// and add, apply the rules, save to the store, then stamp the local row. With a key above 0 one
// record goes regardless of its sync state. The result is that of the last row handled, and false
// when no row was read.
bool bkwSyncWeb::syncProducts(bool families, qlonglong key)
{
    AppServices& app = AppServices::current();
    const QString mark = app.benchmarkStart();
    bkwSync::syncProducts(families, false);
    const char* method = "syncProducts";
    // Any store's product class: reached by its key, its sends by name.
    auto* web = sendable(families ? oWebFamilies() : oWebProducts());
    bkwCursorAdapter* table = families ? oFamilies() : oProducts();
    if (!web) {
        required(families ? "oWebFamilies" : "oWebProducts", families ? "family" : "product", method);
        return false;
    }
    if (!table) return false;
    // qobject_cast gives null when the table is of another class, so the later uses test the
    // pointer together with the families flag.
    auto* products = qobject_cast<bkwProductCursorAdapter*>(table);
    auto* familyTable = qobject_cast<bkwFamilyCursorAdapter*>(table);

    // Must run before the query below, so that the forced quantity is taken from refreshed rows.
    // The key limits the refresh to the one product being sent.
    if (!families && key > 0 && m_lForceQty && settingFlag("oRemoteConfig", "lDropShipEnabled"))
        refreshDropShipQuantities(key);
    if (auto* members = qobject_cast<bkwFamilyProductCursorAdapter*>(oFamilyProducts())) members->setLAllFamilies(false);
    if (QObject* images = oImageSync()) {
        images->setProperty("oLocal", QVariant::fromValue<QObject*>(table));
        images->setProperty("oWeb", QVariant::fromValue<QObject*>(web));
    }
    // A single record is asked for by key, and the unsynced filter is switched off or an
    // up-to-date record would not be found. Without a key the old condition is cleared and
    // m_lForce decides whether rows that are already in step go too.
    if (key > 0) {
        table->setLUnsyncedOnly(false);
        table->setCWhere(QString::fromLatin1(families ? "family" : "product") + QStringLiteral(".pk = :key"),
                         flagParams({{"key", Value(int64_t(key))}}));
    } else {
        table->setCWhere(QString());
        table->setLUnsyncedOnly(!m_lForce);
    }
    const bool qtyDisabled = webFlag("lSyncQuantityDisabled");
    storeSet(web, "lSyncQuantityOnly", m_lProductQtyOnly);
    // The disabled flag outranks a forced quantity: with both set, the second branch still makes
    // the store object omit it. When neither branch applies, lOmitQuantity keeps the value it had.
    if (m_lForceQty && !qtyDisabled) storeSet(web, "lOmitQuantity", false);
    else if (webFlag("lSyncQuantitySeparately") || qtyDisabled) storeSet(web, "lOmitQuantity", true);

    const QString kind = families ? QStringLiteral("Families") : QStringLiteral("Products");
    emit progressStatus(QStringLiteral("Querying ") + kind + QStringLiteral("..."));
    table->query();
    web->createCursor();
    emit progressStatus(QString());
    emit progressTotal(table->nFilterCount(), false);
    table->setOrder();
    table->goTop();

    const QString matchField = settingText("oApp", "cMatchProductsBy").trimmed();
    const QString from = origin(method);
    bool outcome = false;
    qint64 done = 0;
    // Cancelling is looked at between rows, so a record already being sent is finished and stamped
    // first.
    while (!table->eof() && !m_lCancel) {
        bk::RecordPtr record;
        bool sent = false;
        // One pass is the normal case, ended by a break. Only a repair by fixError leads to a
        // second pass, which reads the row again and rebuilds the record from the start, so
        // changes made to the failed copy are not applied twice.
        for (;;) { // once more after fixError repaired the record
            // Read trimmed: the cursor pads text fields to their width, and
            // the store must not receive the padding.
            table->recordRefresh();
            if (families && familyTable) {
                familyTable->deactivateForNoActiveMembers();
                if (settingFlag("oApp", "lAutoMaintainFamilyPrice")) familyTable->updateFamilyPrice();
                // Taken after the two maintenance calls, so the record is built from the row as
                // they leave it.
                record = table->getRecord(false, true);
                // Families do not pass through applySalePrice, which adds this message for
                // products, so it is requested here when there is a sale price.
                if (record->get("salePrice").toDouble() != 0) applySalePriceMessage(record);
            } else {
                record = table->getRecord(false, true);
            }
            const qint64 number = record->get("productNumber").toInt();
            // Chooses between update and add. A number above 0, say 812, is a known store product
            // and is updated. Zero or a negative number goes on to the match by field, and to a
            // new store object if that finds nothing. The choice is read back later through lAdd
            // for the status text and the counters.
            if (number > 0) {
                web->appendBlank();
                trace(QStringLiteral("Updating product #:") + QString::number(number) + QStringLiteral("."), from);
            } else if (!record->get("matchByChecked").toBool() && !matchField.isEmpty() &&
                       storeHas(web, Value(trimmedText(record->get(matchField.toStdString())).toStdString()))) {
                record->set("productNumber", Value(int64_t(storeKey(web))));
                web->appendBlank();
                trace(QStringLiteral("Updating product #:") + QString::number(storeKey(web)) + QStringLiteral("."), from);
            } else {
                // Set in the record and in the table, so the lookup is not repeated for a row
                // known to have no match. fixError clears the same flag after a conflict, which
                // opens the lookup again.
                if (!record->get("matchByChecked").toBool()) {
                    record->set("matchByChecked", Value(true));
                    table->replace(QStringLiteral("matchByChecked"), Value(true));
                    trace(QStringLiteral("Marking matchByChecked."), from);
                }
                web->new_();
                trace(QStringLiteral("Adding product for SKU #:") + trimmedText(record->get("sku")) + QStringLiteral("."), from);
            }
            // A record without categories or with an unsynced brand is not sent. Leaving here also
            // passes over saveSync, so the row is not stamped as sent. The brand is not examined
            // once the categories have failed.
            if (!prodPopulateCategoryArray(record, families) || !prodGetOEM(record)) {
                web->lAdd_assign(false);
                outcome = false;
                break;
            }
            prodGetStatus(record);
            if (!families && products) {
                record->set("quantity", Value(products->getQtyAvailableToSell(record)));
                if (settingFlag("oRemoteConfig", "lCollectionEnabled")) {
                    const bk::Currency base = products->getCollectionPrice(record->get("pk").toInt());
                    bk::Currency sale = products->getCollectionPrice(record->get("pk").toInt(), QStringLiteral("salePrice"));
                    // A collection's sale price counts only when it is below the base price: with
                    // a base of 100, a sale of 100 or 120 becomes 0, while 80 stays.
                    if (sale >= base) sale = bk::Currency::fromDouble(0);
                    record->set("basePrice", Value(base));
                    record->set("salePrice", Value(sale));
                }
                // Has to follow the collection prices, because it compares the sale, base and
                // retail prices that the record holds at this point.
                applySalePrice(record, table);
                prodSetupFFLFeatures(record, table);
            }
            prodUpdateAvailabilityDesc(record);
            if (trimmedText(record->get("availability")).compare(QLatin1String("preorder"), Qt::CaseInsensitive) == 0 &&
                !webFlag("lDoNotTrackPreorderInventory"))
                record->set("doNotHideZeroQty", Value(true));
            // Merged after the sale message and the FFL markers were put into the description, so
            // the merge works on text that already contains them.
            if (auto* templates = qobject_cast<bkwTextTemplateCursorAdapter*>(oTextTemplates()))
                templates->merge(record, QStringLiteral("description,warranty"));
            emit progressStatus((web->lAdd() ? QStringLiteral("Adding ") : QStringLiteral("Updating ")) + shortName(record) +
                                QStringLiteral("..."));
            prodTaxCode(record);
            record->set("related_products", Value(prodGetRelated(record, families).toStdString()));
            // Decides when the images go: before the save, with the record attached, or after it,
            // once the record has a product number. A failure before the save leaves its text but
            // does not hold the product back; one after the save makes the outcome false.
            const bool withObject = webFlag("lSyncImagesWithObject");
            if (withObject && !m_lNoImages)
                if (auto error = syncImages(record, true)) m_cErrorText = *error;
            // The last step before the store object receives the record, so whatever the hook
            // changes is part of what is sent.
            prodPreSaveHook(record);
            web->setRecord(record);
            if (web->lAdd()) ++m_nProductsAdd;
            else ++m_nProductsUpd;
            sent = storeSave(web);
            if (sent) {
                record->set("productNumber", Value(int64_t(storeKey(web))));
            } else {
                // Must be set before fixError, which decides from this text whether the error is
                // one it can repair.
                m_cErrorText = web->cErrorText();
                if (fixError(table)) continue;
                logError(sendError(record, web->cErrorText()), from);
                // The negative number keeps the follow-up steps below from running for a product
                // the store did not take. The record is set on the store object again so that
                // saveSync sees this number too.
                record->set("productNumber", Value(int64_t(-1)));
                web->setRecord(record);
            }
            table->saveSync(web);
            outcome = sent;
            // Price lists, templates, custom fields and the other follow-ups belong to an existing
            // store product, so they wait for a positive number.
            if (record->get("productNumber").toInt() > 0) {
                if (!withObject && !m_lNoImages)
                    if (auto error = syncImages(record, false)) {
                        m_cErrorText = *error;
                        outcome = false;
                    }
                syncProductPriceLists(record);
                syncProductCustomTemplates(record);
                syncProductCustomFields(record);
                syncProductMetaFields(record);
                syncProductFFLRule(record);
                record->set("isFamily", Value(families));
                afterSyncProduct(record);
            }
            // In one-pass mode the members go right after their family, and only if it was taken.
            // Their result then replaces the family's.
            if (families && outcome && webFlag("lSyncFamiliesOnePass"))
                outcome = syncFamilyMembers(record->get("pk").toInt());
            break;
        }
        emit progressUpdate(++done);
        // Cleared for the next row, so that each record has one repair attempt of its own.
        m_lFixAttempted = false;
        table->skip();
    }
    QString label = QStringLiteral("Sync ") + kind + QStringLiteral(" to web");
    if (key > 0) label += QStringLiteral(" (single ") + (families ? QStringLiteral("Family") : QStringLiteral("Product")) +
                          QStringLiteral(")");
    app.benchmarkStop(mark, label, from, 1);
    app.writeAutoRunLog(families ? QStringLiteral("-syncFamilies complete.") : QStringLiteral("-syncProducts complete."));
    // The same table object serves other passes, so the filter is not left on.
    table->setLUnsyncedOnly(false);
    // The form that asked for one record says why it was not sent.
    if (!outcome && key > 0 && m_cErrorText.isEmpty()) m_cErrorText = unsentReason(families, done > 0);
    return outcome;
}

// Sends quantities for products, or for family members when families is set, to objects that
// already have a store id. Returns true at once when quantity sync is disabled; otherwise the
// result is that of the last row sent, and false if none was.
bool bkwSyncWeb::syncQuantities(bool families)
{
    AppServices& app = AppServices::current();
    bkwSync::syncQuantities(families);
    const QString mark = app.benchmarkStart();
    const char* method = "syncQuantities";
    const QString from = origin(method);
    if (webFlag("lSyncQuantityDisabled")) {
        emit progressStatus(QStringLiteral("Quantity sync disabled..."));
        if (m_pause) m_pause(2);
        return true;
    }
    // Called without a key, this covers all drop-ship products, and it comes before the query so
    // that the rows read below hold the new numbers.
    if (!families && settingFlag("oRemoteConfig", "lDropShipEnabled")) {
        emit progressStatus(QStringLiteral("Refreshing drop ship quantities..."));
        refreshDropShipQuantities();
        emit progressStatus(QString());
    }
    bkwCursorAdapter* table = families ? oFamilyProducts() : oProducts();
    auto* web = sendable(families ? oWebFamilyProducts() : oWebProducts());
    if (!web) {
        required(families ? "oWebFamilyProducts" : "oWebProducts", families ? "family member" : "product", method);
        return false;
    }
    if (!table) return false;
    auto* members = qobject_cast<bkwFamilyProductCursorAdapter*>(table);
    auto* products = qobject_cast<bkwProductCursorAdapter*>(table);
    auto* familyTable = qobject_cast<bkwFamilyCursorAdapter*>(oFamilies());
    // Without this the member table could still be confined to a single family, while this pass
    // needs the members of all of them.
    if (members) members->setLAllFamilies(true);

    storeSet(web, "lSyncQuantityOnly", true);
    // A quantity row must never make a new object of one the store lost.
    const QVariant tryAdd = web->property("lTryAddIfPut404s");
    storeSet(web, "lTryAddIfPut404s", false);

    emit progressStatus(QStringLiteral("Querying Products..."));
    const bool server = table->isServer();
    const QString keyField = families ? QStringLiteral("attributeID") : QStringLiteral("productNumber");
    // A row without a store id has nothing to update. The id is tested once more in the loop,
    // because the row is refreshed after the query.
    QString where = keyField + QStringLiteral(" <> 0");
    bk::Params params;
    if (server && !families) {
        where += QStringLiteral(" and (doNotHideZeroQty IS NULL or doNotHideZeroQty = :hidden)");
        params.set("hidden", Value(false));
    }
    // Unless a full sync is forced, a row is due when it has no send time or was saved after it.
    // The local table may hold an empty string where the server has NULL. The alternatives are
    // joined by "or", so they go into parentheses before being added to the other conditions.
    if (!settingFlag("oApp", "lSyncForce")) {
        QString due = server ? QStringLiteral("lastQtySync IS NULL or lastQtySync < lastQtySave")
                             : QStringLiteral("lastQtySync IS NULL or lastQtySync = '' or lastQtySync < lastQtySave");
        if (families) {
            const bk::DateTime now = bkwCursorAdapter::now();
            params.set("shown", Value(true));
            if (server) {
                // More than 30 calendar-day boundaries since the last send.
                bk::Date cutoff;
                // Whole days are compared here: on day 100 the cutoff is 70, so a row last sent on
                // day 69 is due and one sent on day 70 is not.
                cutoff.days = now.date().days - 30;
                due += QStringLiteral(" or (doNotHideZeroQty = :shown and CAST(lastQtySync AS DATE) < :cutoff)");
                params.set("cutoff", Value(cutoff));
            } else {
                // More than 30 times 24 hours since the last send.
                bk::DateTime cutoff = now;
                // Here the time of day counts: 30 days are 2,592,000 seconds, and a row sent
                // exactly that long ago is not due yet.
                cutoff.secs -= 30LL * 24 * 3600;
                due += QStringLiteral(" or (doNotHideZeroQty = :shown and lastQtySync < :cutoff)");
                params.set("cutoff", Value(cutoff));
            }
        }
        where += QStringLiteral(" and (") + due + QStringLiteral(")");
    }
    table->setCWhere(where, params);
    table->query();
    web->createCursor();
    emit progressTotal(table->nFilterCount(), false);
    table->setOrder();
    table->goTop();

    bool outcome = false;
    qint64 done = 0;
    while (!table->eof() && !m_lCancel) {
        QElapsedTimer took;
        took.start();
        table->recordRefresh();
        bk::RecordPtr record = table->getRecord(false, true);
        double quantity = 0;
        qint64 id = 0;
        qint64 familyWebKey = 0;
        const bool shown = record->get("doNotHideZeroQty").toBool();
        if (families) {
            const qint64 family = record->get("fkFamily").toInt();
            // Each member needs its family, both for the two flags tested next and for the store
            // key it is sent under. Members of a missing or inactive family, or of one with
            // doNotHideZeroQty set, are passed over.
            const bool found = familyTable && family > 0 && familyTable->queryByPK(family) == 1;
            if (!found || !familyTable->getValue(QStringLiteral("active")).toBool() ||
                familyTable->getValue(QStringLiteral("doNotHideZeroQty")).toBool()) {
                // A row that is passed over still counts as progress, so the bar reaches its
                // total, and the table must move on before "continue" or the loop would stay on
                // this row.
                emit progressUpdate(++done);
                table->skip();
                continue;
            }
            familyWebKey = familyTable->getWebPK().toInt();
            quantity = shown ? 9999.0 : double(members ? members->getQtyAvailableToSell() : 0);
            id = record->get("attributeID").toInt();
        } else {
            const bool preorder =
                trimmedText(record->get("availability")).compare(QLatin1String("preorder"), Qt::CaseInsensitive) == 0;
            // With the flag set, a preorder product goes as 0 and another as 9999, whatever its
            // stock. Without the flag the available quantity is sent.
            quantity = shown ? (preorder ? 0.0 : 9999.0) : (products ? products->getQtyAvailableToSell(record) : 0.0);
            id = record->get("productNumber").toInt();
        }
        if (id == 0) {
            emit progressUpdate(++done);
            table->skip();
            continue;
        }
        trace(QStringLiteral("Updating quantity for id #:") + QString::number(id) + QStringLiteral("."), from);
        // An oversold row is sent as 0, and the cast on the next line drops fractions, so 2.7 goes
        // as 2.
        if (quantity < 0) quantity = 0;
        record->set("quantity", Value(int64_t(quantity)));
        emit progressStatus(QStringLiteral("Updating ") + shortName(record) + QStringLiteral("..."));
        web->insert(record);
        if (families) storeSet(web, "nWebFKProduct", familyWebKey);
        const bool sent = storeSave(web);
        if (sent) {
            ++m_nQtyUpd;
        } else {
            m_cErrorText = web->cErrorText();
            logError(sendError(record, web->cErrorText()), from);
        }
        outcome = sent;
        // A member that also goes as a product is stamped by the families
        // pass, which sends the same row as a variant.
        if (families || !record->get("alwaysSyncAsProduct").toBool()) table->saveSync(web, true);
        trace(QStringLiteral("Quantity sync complete for product #") + trimmedText(record->get("productNumber")) +
                  QStringLiteral(" (") + QString::number(took.elapsed() / 1000.0) + QStringLiteral(" seconds)."),
              from);
        emit progressUpdate(++done);
        table->skip();
    }
    // The table and the store object are shared with the product push, so the condition and both
    // switches are put back. Left on, the quantity-only switch would still be set for whoever uses
    // the object next.
    table->setCWhere(QString());
    storeSet(web, "lSyncQuantityOnly", false);
    storeSet(web, "lTryAddIfPut404s", tryAdd);
    app.benchmarkStop(mark, QStringLiteral("Sync quanitities to ") + webApp(), from, 1);
    app.writeAutoRunLog(families ? QStringLiteral("-syncQuantities (Family) complete.")
                                 : QStringLiteral("-syncQuantities (Product) complete."));
    return outcome;
}
