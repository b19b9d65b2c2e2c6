// The push of categories (with their marketplace metafield) and of brands.

#include "bkwSyncWeb.h"

#include "AppServices.h"
#include "WebPushKit.h"
#include "WebStoreRows.h"
#include "bcBizObj.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwCursorAdapter.h"
#include "bkwOEMCursorAdapter.h"

using bk::AppServices;
using bk::Value;

using namespace bk::sync::web;

namespace {

// A web key the store can know: a number above 0, or a text key.
bool hasWebKey(const Value& key)
{
    // A text key made up of blanks counts as no key, so no lookup by key is made for it.
    if (key.isText()) return !trimmedText(key).isEmpty();
    return key.toInt() != 0;
}

// The one record of the key whatever its stamps, else the due records
// (all of them when forced).
void selectRecords(bkwCursorAdapter* table, qlonglong key, bool force)
{
    // Both branches only make settings: they must be in place before the caller's query(), and
    // releaseSelection has to undo them after the loop.
    if (key > 0) {
        table->setLUnsyncedOnly(false);
        bk::Params p;
        p.set("key", Value(int64_t(key)));
        table->setCWhere(QStringLiteral("pk = :key"), p);
    } else {
        table->setCWhere(QString());
        table->setLUnsyncedOnly(!force);
    }
}

// The table object serves the other steps (and the forms) afterwards.
void releaseSelection(bkwCursorAdapter* table)
{
    table->setCWhere(QString());
    table->setLUnsyncedOnly(false);
}

// Both push loops hand over their table and store object before the first upload, so that the
// image object can work on the table's current row and flag the store object. A null image object
// is accepted here, and the loops test for it again before they upload.
void pointImages(QObject* images, QObject* local, QObject* web)
{
    if (!images) return;
    images->setProperty("oLocal", QVariant::fromValue(local));
    images->setProperty("oWeb", QVariant::fromValue(web));
}

bool runImageSync(QObject* images)
{
    // The method is called by name, so ok starts as false: if the object has no such method, the
    // value stays untouched and the caller sees a failed upload.
    bool ok = false;
    QMetaObject::invokeMethod(images, "sync", Q_RETURN_ARG(bool, ok));
    return ok;
}

} // namespace

// Each selected category goes through the same steps: choose update or add, upload the picture,
// save to the store, write the outcome back, send the metafield. A failed save is logged and the
// walk goes on, so true means that the walk ran, not that each category arrived. False means that
// the store object or the table was not available.
bool bkwSyncWeb::syncCategories(qlonglong key)
{
    AppServices& app = AppServices::current();
    const QString mark = app.benchmarkStart();
    bkwSync::syncCategories();
    const char* method = "syncCategories";
    const QString from = origin(method);
    auto* web = sendable(oWebCategories());
    bkwCursorAdapter* table = oCategories();
    if (!web) {
        required("oWebCategories", "category", method);
        return false;
    }
    if (!table) return false;
    QObject* images = oImageSync();
    pointImages(images, table, web);
    // The tree setting has to be made before query(), which reads the rows.
    if (webFlag("lEnableMultiStorefront"))
        if (auto* categories = qobject_cast<bkwCategory2CursorAdapter*>(table)) categories->setLAllTrees(true);
    selectRecords(table, key, m_lForce);
    table->query();
    web->createCursor();
    emit progressTotal(table->nFilterCount(), false);
    table->goTop();

    const QString keyField = table->cWebKeyField();
    qint64 done = 0;
    while (!table->eof() && !m_lCancel) {
        table->recordRefresh();
        // This is a copy of the row taken before the upload: what later steps change in the table
        // has to be carried over to it by hand.
        const bk::RecordPtr record = table->getRecord(false, true);
        const QString name = trimmedText(record->get("name"));
        emit progressStatus(QStringLiteral("Syncing ") + name + QStringLiteral("..."));
        // A nameless category is logged and passed over without saveSync, so its sync stamps stay
        // as they were.
        if (name.isEmpty()) {
            logError(QStringLiteral("PK ") + trimmedText(record->get("pk")) + QStringLiteral(": Category name is blank."),
                     from);
            emit progressUpdate(++done);
            table->skip();
            continue;
        }
        const Value webKey = record->get(keyField.toStdString());
        // The store is asked too, because a key in the catalogue can be stale: with key 57 and no
        // category 57 on the store, update is false and the category is added anew. With key 0 the
        // store is not asked.
        const bool update = hasWebKey(webKey) && storeHas(web, webKey);
        if (!update) web->new_();
        if (!m_lNoImages) {
            // Without a source there is nothing to upload, but the record's own flag is still
            // passed on to the store object.
            if (trimmedText(record->get("photoSource")).isEmpty()) {
                web->setProperty("lPhotoChanged", record->get("photoChanged").toBool());
            } else if (images && runImageSync(images)) {
                record->set("photo", table->getValue(QStringLiteral("photo")));
            } else {
                // The upload object has already told the store object that
                // the picture changed: the save would send the name of a file
                // the share does not have and clear the store's picture. The
                // category is sent without one and keeps photoChanged.
                web->setProperty("lPhotoChanged", false);
            }
        }
        // The counters go up before the save, so they count the categories handed over, failed
        // ones included.
        if (update) {
            web->insert(record);
            ++m_nCategoriesUpd;
        } else {
            web->setRecord(record);
            ++m_nCategoriesAdd;
        }
        if (!storeSave(web)) {
            m_cErrorText = web->cErrorText();
            logError(name + QStringLiteral(": ") + m_cErrorText, from);
        }
        // Runs after a failed save as well, since saveSync takes the outcome, good or bad, from
        // the store object.
        table->saveSync(web);
        // The row is read again because a category just added has its webPK only after saveSync;
        // the earlier copy would still lack it and the metafield would be left out.
        syncCategoryMarketplaceMetaFields(table->getRecord(false, true));
        emit progressUpdate(++done);
        table->skip();
    }
    releaseSelection(table);
    app.benchmarkStop(mark, QStringLiteral("Sync categories to web"), from, 1);
    app.writeAutoRunLog(QStringLiteral("-syncCategories complete."));
    return true;
}

// Keeps the one googleCategory metafield of a category in step with the catalogue. An empty
// catalogue value deletes the store's field, a missing field is added, a different value is
// replaced and an equal one causes no save. The results of these requests are not passed to the
// caller.
void bkwSyncWeb::syncCategoryMarketplaceMetaFields(const bk::RecordPtr& category)
{
    if (!category || !appFlag("lShowMarketplace") || !webFlag("lSyncMarketplaceMetaFields")) return;
    // A category the store does not have yet has nothing to hang it on.
    const qint64 webKey = category->get("webPK").toInt();
    if (webKey <= 0) return;
    QObject* made = member("oCategoryMeta");
    if (!made) made = makeMember(QStringLiteral("bcCategoryMeta"), "oCategoryMeta");
    auto* meta = qobject_cast<bcBizObj*>(made);
    if (!meta) return;
    // The metafield object is kept between categories, so the parent key must be set before
    // query(); otherwise the rows would be read for the category handled before.
    meta->setProperty("nWebFKCategory", webKey);
    meta->query();
    const QString key = QStringLiteral("googleCategory");
    const QString value = trimmedText(category->get("googleCategory"));
    const bool found = meta->seek(Value(key.toStdString()), QStringLiteral("key"));
    if (value.isEmpty()) {
        if (found) meta->delete_();
        return;
    }
    if (!found) {
        meta->new_();
        meta->replace(QStringLiteral("key"), Value(key.toStdString()));
        meta->replace(QStringLiteral("value"), Value(value.toStdString()));
        meta->replace(QStringLiteral("description"), Value("Marketplace field: googleCategory"));
        meta->save();
        return;
    }
    if (trimmedText(meta->getValue(QStringLiteral("value"))) == value) return;
    // Marks the found row as an existing one, so that save() changes it instead of adding a second
    // field with the same key.
    meta->lAdd_assign(false);
    meta->replace(QStringLiteral("value"), Value(value.toStdString()));
    meta->save();
}

// Works like syncCategories, with two additions: a brand without stock can be removed from the
// store, and a brand whose key is unknown there is looked up by name before it is added.
bool bkwSyncWeb::syncOEM(qlonglong key)
{
    bkwSync::syncOEM();
    const char* method = "syncOEM";
    const QString from = origin(method);
    auto* web = sendable(oWebOEM());
    auto* table = qobject_cast<bkwOEMCursorAdapter*>(oOEM());
    if (!web) {
        required("oWebOEM", "brand", method);
        return false;
    }
    if (!table) return false;
    QObject* images = oImageSync();
    selectRecords(table, key, m_lForce);
    pointImages(images, table, web);
    table->query();
    web->createCursor();
    emit progressTotal(table->nFilterCount(), false);
    table->goTop();

    const QString keyField = table->cWebKeyField();
    const std::string keyName = keyField.toStdString();
    const bool dropStockless = isWebApp("BigCommerce") && webFlag("lAutoDeleteBrandsWithNoProducts");
    const bool withObject = webFlag("lSyncImagesWithObject");
    // An upload with nothing to send answers false without an error: no failure.
    const auto logoFailure = [&](const bk::RecordPtr& record) {
        // Reads the image object without a null check, so it may be called only where images has
        // been tested. The log gets the translated text, while m_cErrorText keeps the raw one.
        const QString error = images->property("cErrorText").toString();
        if (error.isEmpty()) return;
        logError(QStringLiteral("Image sync failed for oemID: ") + trimmedText(record->get(keyName)) +
                     QStringLiteral("/Name: ") + trimmedText(record->get("name")) + QStringLiteral(": ") +
                     translateError(error),
                 from);
        m_cErrorText = error;
    };
    qint64 done = 0;
    while (!table->eof() && !m_lCancel) {
        table->recordRefresh();
        const bk::RecordPtr record = table->getRecord(false, true);
        const QString name = trimmedText(record->get("name"));
        if (dropStockless) {
            // A failed read is no answer of 0: such a brand is kept and sent.
            const Value stock = table->getActiveProductQuantity(record->get("pk").toInt());
            // With stock 0 and a web key, the brand is deleted on the store; with stock 0 and no
            // key, it is just passed over. With stock 3 or a null answer, it goes on to the normal
            // send.
            if (!stock.isNull() && stock.toInt() <= 0) {
                if (hasWebKey(record->get(keyName))) {
                    web->insert(record);
                    if (web->delete_()) {
                        // The key is cleared only after the store confirmed the deletion. Once the
                        // brand has stock again, it is matched by name or added as new.
                        table->replace(keyField, Value(int64_t(0)));
                        table->save();
                    } else {
                        webTrace(QStringLiteral("Brand without stock kept on the store: ") + name + QStringLiteral(": ") +
                                     web->cErrorText(),
                                 from, false);
                    }
                }
                emit progressUpdate(++done);
                table->skip();
                continue;
            }
        }
        emit progressStatus(QStringLiteral("Syncing ") + name + QStringLiteral("..."));
        const Value webKey = record->get(keyName);
        bool update = hasWebKey(webKey) && storeHas(web, webKey);
        // Adopts a brand the store already has: with key 0 and a name the store knows under key
        // 31, the record gets key 31 and is sent as an update, so no double is made. The key is
        // read right after the lookup, while the store object still holds its result.
        if (!update && !name.isEmpty() && storeHas(web, Value(name.toStdString()))) {
            record->set(keyName, Value(int64_t(storeKey(web))));
            update = true;
        }
        const bool hasLogo = !trimmedText(record->get("logoSource")).isEmpty();
        if (!update) {
            // A new brand has no logo on the store whatever the flag says.
            if (hasLogo) {
                // Set in the table for the upload, which works from there, and in the record for
                // the save, because the record was copied before this change.
                table->replace(QStringLiteral("logoChanged"), Value(true));
                record->set("logoChanged", Value(true));
            }
            web->new_();
        }
        // There are two ways to send a logo. With the object, the upload is given the record and
        // runs only for a brand with a logo source. Otherwise it runs for each brand, and the logo
        // name it leaves in the table is copied into the record before the save.
        if (!m_lNoImages && images) {
            if (withObject && hasLogo) {
                images->setProperty("cAltText", name + QStringLiteral(" logo"));
                images->setProperty("oOEMRecord", QVariant::fromValue(record));
                if (!runImageSync(images)) logoFailure(record);
                // The image object outlives this loop, so the record is taken back before the next
                // brand.
                images->setProperty("oOEMRecord", QVariant::fromValue(bk::RecordPtr()));
            } else if (!withObject) {
                if (runImageSync(images)) {
                    record->set("logoChanged", Value(true));
                    record->set("logoName", table->getValue(QStringLiteral("logoName")));
                } else {
                    logoFailure(record);
                }
            }
        }
        if (update) {
            web->insert(record);
            ++m_nOEMUpd;
        } else {
            web->setRecord(record);
            ++m_nOEMAdd;
        }
        if (!storeSave(web)) {
            m_cErrorText = web->cErrorText();
            logError(name + QStringLiteral(": ") + m_cErrorText, from);
        }
        table->saveSync(web);
        emit progressUpdate(++done);
        table->skip();
    }
    releaseSelection(table);
    AppServices::current().writeAutoRunLog(QStringLiteral("-syncBrands complete."));
    return true;
}
