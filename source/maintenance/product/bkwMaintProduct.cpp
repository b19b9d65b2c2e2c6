/*
 * Runs a fixed series of small checks over every product and then over every family, correcting
 * derived fields and saving the rows that changed or have something new for the web store. pass
 * takes one record per row into an Item; each step edits that record and calls save to ask for the
 * row to be written, and pass writes it at most once, after the last step. Several steps read the
 * current row of m_products, m_families or m_familyProducts instead of the record, so a step must
 * not move the table being walked. The order of steps matters where one uses what an earlier one
 * has queried.
 */
#include "bkwMaintProduct.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "TextCompare.h"
#include "bkwCFLinkCursorAdapter.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCustomFieldCursorAdapter.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwFamilyProductCursorAdapter.h"
#include "bkwOEMCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"
#include "bkwProductCursorAdapter.h"

using bk::Value;

namespace {

const QString kOrigin = QStringLiteral("bkwMaintProduct");

// Anything that is not text, null included, reads as empty, and blanks at the ends don't count in
// comparisons.
QString text(const Value& v) { return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString(); }

// A field the record lacks counts as false, so one check can serve products and families even if
// only one of them has the field.
bool flag(const bk::RecordPtr& r, const char* field) { return r->hasProperty(field) && r->get(field).toBool(); }

// Empty and missing dates come before every day.
bk::Date dateOf(const Value& v)
{
    // A time is cut down to its day, so comparisons with today ignore the hour.
    if (v.isDate()) return v.date();
    if (v.isDateTime()) return v.dateTime().isEmpty() ? bk::Date{} : v.dateTime().date();
    return {};
}

// A plain date is not widened to a time; it gives the empty time, as a missing value does.
bk::DateTime timeOf(const Value& v) { return v.isDateTime() ? v.dateTime() : bk::DateTime{}; }

bk::Date today()
{
    // Taken from the job's own clock, the one doMaintenance reports its finish with.
    const QDate d = bkwMaint::now().date();
    return bk::Date::fromYmd(d.year(), d.month(), d.day());
}

} // namespace

bkwMaintProduct::bkwMaintProduct(QObject* parent) : bkwMaint(parent) {}

template <typename T>
T* bkwMaintProduct::member(const char* property)
{
    // Makes a helper table in this job's data session. One whose init fails is released at once
    // and null is returned, which init turns into its own failure. One that works becomes a child
    // of this object, which then deletes it, and is also set as a property so that it can be
    // reached by name.
    auto* t = new T();
    if (!t->init({dataSessionId()})) {
        bk::MemberKit::release(t);
        return nullptr;
    }
    t->setParent(this);
    setProperty(property, QVariant::fromValue<QObject*>(t));
    return t;
}

bool bkwMaintProduct::init(const QVariantList& values)
{
    if (!bkwMaint::init(values)) return false;
    m_products = member<bkwProductCursorAdapter>("oProducts");
    // Set here, ahead of the query in pass, so that the walk takes in all products.
    if (m_products) m_products->setLAllProducts(true);
    m_families = member<bkwFamilyCursorAdapter>("oFamilies");
    m_familyProducts = member<bkwFamilyProductCursorAdapter>("oFamilyProducts");
    m_customFields = member<bkwCustomFieldCursorAdapter>("oCustomFields");
    m_cfLink = member<bkwCFLinkCursorAdapter>("oCFLink");
    m_images = member<bkwPhotoCursorAdapter>("oImages");
    m_oems = member<bkwOEMCursorAdapter>("oOEMs");
    return m_products && m_families && m_familyProducts && m_customFields && m_cfLink && m_images && m_oems;
}

QDateTime bkwMaintProduct::doMaintenance(bool)
{
    bk::AppServices& app = bk::AppServices::current();
    const QString bench = app.benchmarkStart();
    app.trace(QStringLiteral("\\/\\/\\/---Daily product maintenance begins---\\/\\/\\/"), kOrigin, true);
    emit progressCaption(QStringLiteral("Daily Product Maintenance"));
    // Products go before families. The product pass seeks in m_families to save a family whose
    // member's sale has changed, which would upset a walk of that table; the family pass queries
    // it afresh and starts from the top.
    pass(m_products, false);
    pass(m_families, true);
    app.benchmarkStop(bench, QStringLiteral("Daily Product Maintenance"), kOrigin, 1);
    app.trace(QStringLiteral("/\\/\\/\\---Daily product maintenance complete---/\\/\\/\\"), kOrigin, true);
    return now();
}

void bkwMaintProduct::pass(bkwCursorAdapter* table, bool families)
{
    const QString name = families ? QStringLiteral("Family") : QStringLiteral("Product");
    bk::AppServices::current().trace(name + QStringLiteral(" maintenance begins"), kOrigin, true);
    table->query();
    emit progressReset();
    emit progressTotal(table->reccount());
    emit progressStatus(QStringLiteral("Processing ") + name + QStringLiteral(" table ..."));
    if (families) m_families->refreshSKUs();
    for (table->goTop(); !table->eof(); table->skip()) {
        table->recordRefresh();
        Item it;
        // The steps change this record, not the table. Their edits reach the table only through
        // setRecord and save at the end of the loop body.
        it.record = table->getRecord(false, true);
        it.family = families;
        it.parent = families ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT");
        it.pk = it.record->get("pk").toInt();
        if (families) {
            // Loads the members of this family once for the whole row; maintainDropShipFacet and
            // updateOutOfStockPriority both count on it.
            m_familyProducts->setNFamilyPK(it.pk);
            m_familyProducts->query();
        }
        verbose(QStringLiteral("Processing ") + name + QStringLiteral(" PK: ") + QString::number(it.pk));
        // The request to save belongs to one row. A leftover from the row before would save this
        // one without cause, and would make saveCustomFieldChanges return early.
        setSaveTable(false);
        if (!families) {
            deactivateEmptyCollection(it);
            saveSaleChanges(it);
            unFeatureOutOfStock(it);
        } else {
            deactivateFamily(it);
            maintainGoogleAttributes(it);
        }
        // Has to stay ahead of saveCustomFieldChanges, which reuses the custom fields queried
        // here.
        maintainDropShipFacet(it);
        refreshCategoryCount(it);
        refreshDescriptionEmpty(it);
        refreshOEM(it);
        saveImageChanges(it);
        saveCustomFieldChanges(it);
        updateAvailabilityDescription(it);
        updateOutOfStockPriority(it);
        updatePreorders(it);
        if (!families) updateGoogleStock(it);
        // The plugin comes after the built-in steps, so it sees the record with all their edits
        // and can still ask for the save.
        if (plugin("doMaintenance", it)) save();
        if (lSaveTable()) {
            // However many steps asked for it, the row is written once, with all edits together.
            table->setRecord(it.record);
            table->save();
            setSaveTable(false);
        }
        emit progressUpdate();
    }
}

bool bkwMaintProduct::plugin(const char* point, const Item& it)
{
    const QString identity = QStringLiteral("PROCEDURE bkwMaintProduct.") + QString::fromLatin1(point) +
                             QStringLiteral(" bkwMaintProduct.cpp");
    // The plugin is handed this object and the same record the steps work on, so what it sets
    // there is kept if the row is saved. Only a boolean true counts as a yes; no answer or one of
    // another type is a no.
    const QVariant answer =
        bk::AppServices::current().runPlugin(identity, this, {QVariant::fromValue<QObject*>(this), QVariant::fromValue(it.record)});
    return answer.typeId() == QMetaType::Bool && answer.toBool();
}

void bkwMaintProduct::verbose(const QString& text) { bk::AppServices::current().trace(text, kOrigin, true, true); }

// True when the row was saved after its last sync, so it is waiting to be sent anyway and needs no
// further save to bring that about.
bool bkwMaintProduct::dueForWeb(const bk::RecordPtr& r) { return timeOf(r->get("lastSave")) > timeOf(r->get("lastSync")); }

void bkwMaintProduct::deactivateEmptyCollection(const Item& it)
{
    if (!bk::catalog::settingFlag("oRemoteConfig", "lCollectionEnabled")) return;
    // Only active rows whose SKU starts with "_col", in any case, are treated as collections.
    if (!text(it.record->get("sku")).startsWith(QLatin1String("_col"), Qt::CaseInsensitive) || !flag(it.record, "active"))
        return;
    // Members not yet on the web store give no keys.
    if (!m_products->getCollectionMemberKeyList(0, false).isEmpty()) return;
    it.record->set("active", Value(false));
    save();
}

void bkwMaintProduct::saveSaleChanges(const Item& it)
{
    const bk::RecordPtr& r = it.record;
    const QString sku = text(r->get("sku"));
    // The sale fields are the row's as read (no step before this one sets
    // them): the record spares the table a copy of its row for each test.
    const Value product{std::shared_ptr<bk::Object>(r)};
    bool changed = false;
    // The sale has begun but the row was last synced for it too early. With a saleStartDate of 5
    // March, a saleSync of 4 March asks for the save and one of 6 March does not, so the start is
    // announced once and not on every run.
    if (m_products->isOnSale(product) &&
        timeOf(r->get("saleSync")) <= bk::DateTime::fromDate(dateOf(r->get("saleStartDate")))) {
        verbose(QStringLiteral("Set sale begins; SKU: ") + sku);
        changed = true;
    }
    if (m_products->isSaleEnded(product)) {
        verbose(QStringLiteral("Set sale ends; SKU: ") + sku);
        changed = true;
    }
    if (!changed) return;
    save();
    // The family shows its members' sale on the web store too.
    const qint64 family = r->get("fkFamily").toInt();
    // The family is saved without any edit of its own, just to have it sent again. A key of 0
    // means the product has no family.
    if (family != 0 && m_families->seek(Value(int64_t(family)), QStringLiteral("pk"))) m_families->save();
}

void bkwMaintProduct::unFeatureOutOfStock(const Item& it)
{
    if (!bk::catalog::settingFlag("oApp", "lUnFeatureOutOfStock") || !flag(it.record, "featured")) return;
    // The quantity comes from the current row of m_products, which in the product pass is the row
    // this record was taken from.
    if (m_products->getQtyAvailableToSell() > 0) return;
    it.record->set("featured", Value(false));
    save();
}

// The record was read before the family was switched off, so it still says active. If a later step
// asks for a save, setRecord would write that old value back; setting it here prevents this. No
// save is requested for it.
void bkwMaintProduct::deactivateFamily(const Item& it)
{
    // The family table has saved the family itself.
    if (m_families->deactivateForNoActiveMembers()) it.record->set("active", Value(false));
}

void bkwMaintProduct::maintainGoogleAttributes(const Item& it)
{
    for (int slot = 1; slot <= 3; ++slot) {
        const std::string label = "attribute" + std::to_string(slot) + "Label";
        const std::string google = "googleAttribute" + std::to_string(slot);
        const QString l = text(it.record->get(label)).toLower();
        const QString current = text(it.record->get(google));
        if (!l.isEmpty() && QStringLiteral("color,size").contains(l)) {
            // The label "SIZE" was put in lower case above and becomes "Size" here. A value that
            // already begins with that word is left alone, so text added after it survives.
            const QString attribute = l.left(1).toUpper() + l.mid(1);
            if (current.startsWith(attribute)) continue;
            it.record->set(google, Value(attribute.toStdString()));
            save();
        } else if (current.isEmpty()) {
            // Only an empty slot is filled. A value someone chose for a label other than colour or
            // size stays.
            it.record->set(google, Value("None"));
            save();
        }
    }
}

void bkwMaintProduct::maintainDropShipFacet(const Item& it)
{
    // A family counts as drop-ship as soon as one of its members is. A product answers from its
    // own record.
    const bool dropShip = it.family ? m_familyProducts->countFor(QStringLiteral("isDropShip")) > 0
                                    : flag(it.record, "isDropShip");
    m_customFields->setCParent(it.parent);
    m_customFields->setNFKParent(it.pk);
    m_customFields->query();
    bool found = false;
    for (m_customFields->goTop(); !m_customFields->eof(); m_customFields->skip()) {
        if (text(m_customFields->getValue(QStringLiteral("name"))).toUpper().startsWith(QLatin1String("DROPSHIP"))) {
            found = true;
            // Leaving the loop here keeps the cursor on the field that was found, and delete_
            // below removes the current row. Going on would delete another field or none.
            break;
        }
    }
    if (dropShip && !found) {
        m_customFields->addCustomField(QStringLiteral("dropship"), QStringLiteral("yes"));
        save();
    } else if (!dropShip && found) {
        m_customFields->delete_();
        save();
    }
}

void bkwMaintProduct::refreshCategoryCount(const Item& it)
{
    auto* links = qobject_cast<bkwCatLinkCursorAdapter*>(getObjectRef(QStringLiteral("catlink"), QStringLiteral("oCatLink")));
    // Without the link table the stored count is left as it is rather than set to 0.
    if (!links) return;
    links->setCParent(it.parent);
    links->setNParentPK(it.pk);
    links->query();
    const int64_t count = links->reccount();
    if (it.record->get("categoryCount").toInt() == count) return;
    it.record->set("categoryCount", Value(count));
    save();
}

void bkwMaintProduct::refreshDescriptionEmpty(const Item& it)
{
    // A description made up of blanks only is empty as well, since text trims it.
    const bool empty = text(it.record->get("description")).isEmpty();
    if (flag(it.record, "descriptionEmpty") == empty) return;
    it.record->set("descriptionEmpty", Value(empty));
    save();
}

void bkwMaintProduct::refreshOEM(const Item& it)
{
    const qint64 key = it.record->get("fkOEM").toInt();
    // With no OEM key there is no name to look up, and the stored oem text is left unchanged.
    if (key == 0) return;
    const QString name = m_oems->getName(key).trimmed();
    if (name == text(it.record->get("oem"))) return;
    it.record->set("oem", Value(name.toStdString()));
    verbose(QStringLiteral("Updated OEM: ") + name);
    save();
}

void bkwMaintProduct::saveImageChanges(const Item& it)
{
    const bk::RecordPtr& r = it.record;
    // A row that is due already leaves before its images are queried, which spares a query for
    // each such row.
    if (dueForWeb(r)) return;
    m_images->setCParent(it.parent);
    m_images->setNFK(it.pk);
    m_images->query();
    const int64_t count = m_images->reccount();
    bool changed = r->get("imageCount").toInt() != count;
    if (changed) r->set("imageCount", Value(count));
    for (m_images->goTop(); !m_images->eof(); m_images->skip()) {
        // One changed image is enough to have the whole row sent, so the search ends at the first.
        if (m_images->getValue(QStringLiteral("changed")).toBool()) {
            verbose(QStringLiteral("Image changed for SKU:") + text(r->get("sku")));
            changed = true;
            break;
        }
    }
    if (changed || flag(r, "photoChanged")) save();
}

void bkwMaintProduct::saveCustomFieldChanges(const Item& it)
{
    // The search below only serves to have the row sent; one that is due already can skip it.
    if (dueForWeb(it.record)) return;
    bkwCursorAdapter* fields = nullptr;
    // With linked custom fields the links are queried here for this record. Otherwise
    // m_customFields still holds the record's own fields from maintainDropShipFacet, and no query
    // is needed.
    if (bk::catalog::settingFlag("oApp", "lUseLinkedCustomFields")) {
        m_cfLink->setCParent(it.parent);
        m_cfLink->setNFKParent(it.pk);
        fields = m_cfLink;
        m_cfLink->query();
    } else {
        // The drop-ship step has just read this record's fields; a change
        // there has asked for the save already.
        if (lSaveTable()) return;
        fields = m_customFields;
    }
    for (fields->goTop(); !fields->eof(); fields->skip()) {
        const bk::DateTime saved = timeOf(fields->getValue(QStringLiteral("lastSave")));
        // A field without a save time can't be shown to have been sent, so it counts as changed.
        // The first such field settles the matter.
        if (saved.isEmpty() || saved > timeOf(fields->getValue(QStringLiteral("lastSync")))) {
            save();
            return;
        }
    }
}

void bkwMaintProduct::updateAvailabilityDescription(const Item& it)
{
    const bk::RecordPtr& r = it.record;
    if (!flag(r, "availabilityDescByDate")) return;
    const bk::Date day = today();
    const QString description = text(r->get("availabilityDescription"));
    const bk::Date start = dateOf(r->get("availabilityDescStartDate"));
    const bk::Date expires = dateOf(r->get("availabilityDescExpireDate"));
    // Shown from today but not yet sent.
    if (start <= day && day <= expires && !description.isEmpty() &&
        !text(r->get("lastSyncXML")).contains(description))
        save();
    // The last day still counts: a text that expires on 10 March is shown on the 10th and cleared
    // on the 11th. Clearing the by-date flag along with the dates makes the next run return at the
    // top. A missing expiry date comes before today and so clears the text as well.
    if (expires < day && !description.isEmpty()) {
        r->set("availabilityDescription", Value(""));
        r->set("availabilityDescByDate", Value(false));
        r->set("availabilityDescStartDate", Value(bk::Date{}));
        r->set("availabilityDescExpireDate", Value(bk::Date{}));
        save();
    }
}

void bkwMaintProduct::updateOutOfStockPriority(const Item& it)
{
    if (!bk::catalog::settingFlag("oWebApp", "lReducePriorityOutOfStock")) return;
    const bk::RecordPtr& r = it.record;
    // Starting from 1 makes a row marked doNotHideZeroQty count as in stock, whatever its real
    // quantity is.
    double quantity = 1;
    if (!flag(r, "doNotHideZeroQty"))
        quantity = it.family ? m_familyProducts->sum(QStringLiteral("quantity")) : r->get("quantity").toDouble();
    const int64_t order = r->get("sortOrder").toInt();
    // A quantity of 0 with order 0 moves the row to 9999, and a quantity of 5 later brings it back
    // to 0. An in-stock row with some other order, say 20, is set to 0 too, so orders entered by
    // hand don't last while this setting is on. The tests on order avoid saving a row that is
    // already right.
    if (quantity < 1 && order != 9999) {
        r->set("sortOrder", Value(int64_t(9999)));
        save();
    } else if (quantity > 0 && order != 0) {
        r->set("sortOrder", Value(int64_t(0)));
        save();
    }
}

void bkwMaintProduct::updatePreorders(const Item& it)
{
    // The plugin runs first and for every row, so it can change the preorder fields before they
    // are tested below.
    if (plugin("updatePreorders", it)) save();
    const bk::RecordPtr& r = it.record;
    // The release day itself counts as released. A missing release date comes before every day, so
    // such a row becomes available on the next run.
    if (!flag(r, "preorderAutoAvailable") || dateOf(r->get("preorderReleaseDate")) > today()) return;
    r->set("availability", Value("available"));
    // Switching the flag off makes this a one-time change: an availability set by hand later is
    // not overwritten.
    r->set("preorderAutoAvailable", Value(false));
    r->set("preorderReleaseDate", Value(bk::Date{}));
    r->set("preorderMessage", Value(""));
    save();
    verbose(QStringLiteral("Set preorder available; SKU: ") + text(r->get("sku")));
}

void bkwMaintProduct::updateGoogleStock(const Item& it)
{
    // Worked out from the current row of m_products, which is why pass calls this step for
    // products only. Both sides are compared trimmed, so a difference in padding alone causes no
    // save.
    const QString stock = m_products->getGoogleInStockString();
    if (stock.trimmed() == text(it.record->get("googleStock"))) return;
    it.record->set("googleStock", Value(stock.toStdString()));
    save();
}
