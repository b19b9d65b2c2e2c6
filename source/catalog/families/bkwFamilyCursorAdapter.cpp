/*
 * Keeps the family table: it loads families, works out which are due for the web store, and
 * maintains their prices, names, SKUs, counts and dependent rows. Around a save, preSaveHook()
 * takes the prices from the members, cascadeSave() saves members again, and postSaveHook() removes
 * queued product links and counts the dependent rows. Dependent tables are reached through
 * scopedMember(), which raises on failure, and the member view through members(), which returns
 * null and leaves an error text. Both work on shared objects, so a later call for another owner
 * replaces the rows an earlier caller was reading. updateFromProduct() fills gaps in the current
 * family from a product and takes over its categories, images and custom fields.
 */
#include "bkwFamilyCursorAdapter.h"

#include "AppServices.h"
#include "CatalogSchema.h"
#include "CatalogSettings.h"
#include "Cursor.h"
#include "CustomFieldMode.h"
#include "QObjectAdapter.h"
#include "ServerBackend.h"
#include "FamilyTools.h"
#include "ParentScope.h"
#include "StoredRows.h"
#include "TextCompare.h"
#include "bkImage.h"
#include "bkObjectFactory.h"
#include "bkRuntimeError.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwFamilyProductCursorAdapter.h"
#include "bkwOEMCursorAdapter.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <set>

using bk::Currency;
using bk::Value;
using bk::catalog::money;
using bk::catalog::rtrimmed;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

namespace {

// The fields updateFromProduct() may copy and getUpdateFields() reports. The two prices are listed
// too, but an empty price is not filled by the plain copy; updatePriceFromProduct() decides on it.
const QStringList kUpdateFields{
    QStringLiteral("basePrice"), QStringLiteral("containerCode"), QStringLiteral("description"),
    QStringLiteral("featured"), QStringLiteral("fkOEM"), QStringLiteral("googleAgeGroup"),
    QStringLiteral("googleCategory"), QStringLiteral("googleGender"), QStringLiteral("height"),
    QStringLiteral("isbn"), QStringLiteral("length"), QStringLiteral("name"),
    QStringLiteral("naturalSearchDescription"), QStringLiteral("naturalSearchKeywords"), QStringLiteral("oem"),
    QStringLiteral("photoImageSource"), QStringLiteral("retailPrice"), QStringLiteral("shippingCost"),
    QStringLiteral("taxable"), QStringLiteral("warranty"), QStringLiteral("weight"), QStringLiteral("width")};

// What the web client hands back on the family record after a save.
const char* const kWrittenBack[] = {
    "webFKOptionSet",        "webFKOption1",       "webFKOption2",       "webFKOption3",
    "attribute1Label",       "attribute2Label",    "attribute3Label",    "attribute1Values",
    "attribute2Values",      "attribute3Values",   "attribute1DisplayType", "attribute2DisplayType",
    "attribute3DisplayType", "attribute1Required", "attribute2Required", "attribute3Required",
    "doNotHideZeroQty",      "active"};

// True when the row was last saved before it was last synced, so nothing is waiting to be sent. A
// missing stamp on either side, or two equal stamps, gives false.
bool inStep(const Value& saved, const Value& synced)
{
    return saved.isDateTime() && synced.isDateTime() && !saved.isEmpty() && !synced.isEmpty() &&
           saved.dateTime() < synced.dateTime();
}

// Equal as stored: texts without trailing blanks, amounts and numbers by value.
bool sameValue(const Value& a, const Value& b)
{
    if (a.isText() && b.isText()) return bk::rtrim(a.text()) == bk::rtrim(b.text());
    if (a.isNumeric() && b.isNumeric()) return a.toDouble() == b.toDouble();
    // Two empty values count as equal even when their types differ, for example a null against an
    // empty text. Without this, updateFromProduct() would report a change where there is nothing
    // to copy.
    if (a.isEmpty() && b.isEmpty()) return true;
    return a == b;
}

// Gives the image folder with forward slashes and one at the end, so a file name can be appended
// directly. The setting is used first with the application service as its fallback; if both are
// empty the result is the relative folder "Source Images/".
QString sourceImagesFolder()
{
    QString folder = settingText("oApp", "cSourceImagesFolder",
                                 bk::AppServices::current().cSourceImagesFolder());
    if (folder.isEmpty()) folder = QStringLiteral("Source Images\\");
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

constexpr int kTableRead = 1526;

} // namespace

bkwFamilyCursorAdapter::bkwFamilyCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwFamilyCursorAdapter");
    m_alias = QStringLiteral("bkfamily");
    useTable(QStringLiteral("family"));
    m_cWebKeyField = QStringLiteral("productNumber");
    m_lCascadeSave = true;
    m_lCascadeDeletes = true;
}

// The list of HTML memo fields is set once the base class has accepted the values; when it refuses
// them, the list stays as it was.
bool bkwFamilyCursorAdapter::init(const QVariantList& values)
{
    if (!bkwCursorAdapter::init(values)) return false;
    m_aHTMLMemoFields = QStringList{QStringLiteral("description"), QStringLiteral("warranty")};
    return true;
}

// Pads the key with zeros to four digits: 7 gives FAMILY0007. Longer keys are not cut, so 12345
// gives FAMILY12345.
QString bkwFamilyCursorAdapter::familySKU(qint64 key)
{
    return QStringLiteral("FAMILY") + QString::number(key).rightJustified(4, QLatin1Char('0'));
}

// Past the last row this gives an empty Value instead of reading a row that is not there, so
// callers can convert the result directly.
Value bkwFamilyCursorAdapter::field(const char* name)
{
    bk::Cursor& c = requireCursor();
    return c.eof() ? Value() : c.get(name);
}

// ====================================================================== hooks

void bkwFamilyCursorAdapter::addTags()
{
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    // sku, name and boName are indexed in upper case, so their order does not depend on letter
    // case. noDescript relies on descriptionEmpty, which postSaveHook() keeps up to date.
    addTag(QStringLiteral("sku"), QStringLiteral("upper(sku)"));
    addTag(QStringLiteral("productNo"), QStringLiteral("productNumber"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("boName"), QStringLiteral("upper(backOfficeName)"));
    addTag(QStringLiteral("noDescript"), QStringLiteral("descriptionEmpty"));
    addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    bkwCursorAdapter::addTags();
}

void bkwFamilyCursorAdapter::addGridColumns()
{
    const QString check = QStringLiteral("CheckBox"), text = QStringLiteral("TextBox");
    addGridColumn(QStringLiteral("active"), QStringLiteral("Active"), 32, check);
    addGridColumn(QStringLiteral("sku"), QStringLiteral("Sku"), 100, text);
    addGridColumn(QStringLiteral("oem"), QStringLiteral("Brand"), 80, text);
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 380, text);
    addGridColumn(cWebKeyField(), QStringLiteral("Web PK"), 120, text);
}

void bkwFamilyCursorAdapter::addExportExcludeFields()
{
    bkwCursorAdapter::addExportExcludeFields();
    for (const char* f : {"fkOEM", "productNumber", "webFKOptionSet", "webFKOption1", "webFKOption2", "webFKOption3",
                          "backOfficeName"})
        addExportExcludeField(QString::fromLatin1(f));
}

void bkwFamilyCursorAdapter::setFieldDefaults()
{
    bkwCursorAdapter::setFieldDefaults();
    const auto text = [&](const char* f, const char* v) { setFieldDefault(QString::fromLatin1(f), Value(v)); };
    const auto flag = [&](const char* f) { setFieldDefault(QString::fromLatin1(f), Value(true)); };
    flag("active");
    flag("photoZoom");
    flag("taxable");
    text("containerCode", "Self");
    text("googleAgeGroup", "None");
    text("googleAttribute1", "Color");
    text("googleAttribute2", "Size");
    text("googleAttribute3", "None");
    text("googleGender", "None");
    text("availability", "available");
    flag("attribute1Required");
    flag("attribute2Required");
    flag("attribute3Required");
    text("condition", "New");
    text("type", "physical");
    // A blank setting falls back to "S". The three option attributes share the one display type.
    QString display = settingText("oWebApp", "cOptionTypeDefault").trimmed();
    if (display.isEmpty()) display = QStringLiteral("S");
    for (const char* f : {"attribute1DisplayType", "attribute2DisplayType", "attribute3DisplayType"})
        setFieldDefault(QString::fromLatin1(f), Value(display.toStdString()));
}

// With no category set the whole table is selected. With category 12 the text ends in "where pk in
// (select fkParent from CatLink where parent = 'FAMILY' and fkCategory = 12)", so a family linked
// to it twice still comes back once.
void bkwFamilyCursorAdapter::setupSelectCmd()
{
    m_selectCmd = QStringLiteral("select * from family");
    // A sub-select rather than a join: the family's columns stay the only
    // ones, so conditions added later name them without a table.
    if (m_nFKCategory > 0)
        m_selectCmd += QStringLiteral(" where pk in (select fkParent from CatLink where parent = 'FAMILY' and "
                                      "fkCategory = %1)")
                           .arg(m_nFKCategory);
}

// Builds the SQL condition for families waiting to be sent. An inactive family with productNumber
// 0 is left out, but an inactive one with productNumber 512 is due once it has changed. A missing
// stamp makes a family due, while equal stamps do not, because lastSync must be earlier than
// lastSave.
QString bkwFamilyCursorAdapter::dueRule() const
{
    // Never due without a category link, nor while new and inactive; else
    // due while changed since the last sync. Empty stamps are blank in the
    // native file and null on the server.
    if (isServer()) {
        // SQL Server has no boolean literal and compares its bit columns with 0; the other servers
        // get FALSE. arg() fills both places marked %1 with the one value.
        const bool tsql = serverBackend() && serverBackend()->dialect().isSqlServer();
        const QString no = tsql ? QStringLiteral("0") : QStringLiteral("FALSE");
        return QStringLiteral("coalesce(categoryCount, 0) > 0 AND NOT (coalesce(productNumber, 0) = 0 AND "
                              "coalesce(active, %1) = %1) AND (lastSave IS NULL OR lastSync IS NULL OR "
                              "lastSync < lastSave)")
            .arg(no);
    }
    // The native file needs the extra comparisons with '' because an empty stamp there is blank,
    // which IS NULL does not find.
    return QStringLiteral("coalesce(categoryCount, 0) > 0 AND NOT (coalesce(productNumber, 0) = 0 AND "
                          "coalesce(active, 0) = 0) AND (lastSave IS NULL OR lastSave = '' OR lastSync IS NULL OR "
                          "lastSync = '' OR lastSync < lastSave)");
}

bool bkwFamilyCursorAdapter::preQueryHook()
{
    // The rule is built anew for each query, as its text depends on the back end in use, and it is
    // set before the base hook runs.
    m_cUnsyncedOnlyWhere = dueRule();
    return bkwCursorAdapter::preQueryHook();
}

// Copies active and sku from the stored row back into the cursor after an insert, so that the
// cursor shows what the database filled in. A failed insert, a missing row or anything but exactly
// one stored match leaves the cursor's values alone.
void bkwFamilyCursorAdapter::AfterInsert(bool ok)
{
    bkwCursorAdapter::AfterInsert(ok);
    if (!ok) return;
    bk::CursorPtr c = cursor();
    // The row being committed need not be the current one, so everything below addresses it by
    // number and does not move the cursor.
    const bk::RecNo r = committingRow();
    if (!c || !r) return;
    // The stored row may hold what the database itself gave it.
    const bk::CursorPtr back = bk::catalog::readStored(*this, "select active, sku from family where pk = ?1",
                                                       {c->value(r, "pk")});
    if (!back || back->reccount() != 1) return;
    c->setValue(r, c->fieldIndex("active"), Value(back->value(1, 0).toBool()));
    // Rows count from 1 and columns from 0, so this is the sku of the select above. A null becomes
    // an empty text, so the cursor field keeps a text value.
    const Value sku = back->value(1, 1);
    c->setValue(r, c->fieldIndex("sku"), sku.isNull() ? Value(std::string()) : sku);
}

void bkwFamilyCursorAdapter::preSaveHook()
{
    bkwCursorAdapter::preSaveHook();
    // The prices are worked out before the row is written, so they go out with the same save and
    // need no second one.
    updateFamilyPrice();
}

// Marks a newly made link or photo object as belonging to families. An object that already existed
// keeps its cParent, because a caller may have set it to PRODUCT. The property test keeps
// setProperty() from adding a dynamic property that nothing would read.
void bkwFamilyCursorAdapter::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    if (lIsNewObjRef() && (keyLower == QLatin1String("catlink") || keyLower == QLatin1String("photo")) &&
        member->metaObject()->indexOfProperty("cParent") >= 0)
        member->setProperty("cParent", QStringLiteral("FAMILY"));
    bkwCursorAdapter::afterGetObjectRef(keyLower, member);
}

// Closes the dependent tables before the family's own cursor. A member that was never made yields
// a null pointer from the cast and is skipped, so closing does not create objects just to close
// them.
void bkwFamilyCursorAdapter::preCursorClose()
{
    for (const char* name : {"oCatLink", "oFamilyProduct", "oPhoto"})
        if (auto* member = qobject_cast<bkCursorAdapter*>(property(name).value<QObject*>()))
            if (member->isOpen()) member->cursorClose();
    bkwCursorAdapter::preCursorClose();
}

// Fetches a dependent table object, narrows it to one owner and queries it, in that order, since a
// query before the scope is set would read other owners' rows. It never returns null: a missing
// object, a missing scope property or a failed query raises. Passing a property name of its own,
// such as oProductCatLink, lets a product's rows be open beside the family's.
bkCursorAdapter* bkwFamilyCursorAdapter::scopedMember(const QString& key, const QString& property,
                                                      const char* keyProperty, qint64 owner, const QString& kind)
{
    auto* member = qobject_cast<bkCursorAdapter*>(getObjectRef(key, property));
    if (!member) throw bkRuntimeError(bk::err::InvalidOperation, "No table object for " + key.toStdString() + ".");
    bk::catalog::scopeToOwner(member, kind, keyProperty, owner);
    if (member->query() < 0)
        throw bkRuntimeError(kTableRead, "The " + key.toStdString() + " rows could not be read: " +
                                             member->cErrorText().toStdString());
    return member;
}

QString bkwFamilyCursorAdapter::customFieldKey() const
{
    return bk::catalog::customFieldTableKey();
}

// Queries the member view for one family. Failure gives null with the reason in m_cErrorText, so
// callers must test the result. The same view serves each call: a pointer to its cursor must not
// be used after anything that calls members() again, and that includes save() on this adapter
// through its hooks.
bkwFamilyProductCursorAdapter* bkwFamilyCursorAdapter::members(qint64 family)
{
    auto* view = qobject_cast<bkwFamilyProductCursorAdapter*>(getObjectRef(QStringLiteral("familyProduct")));
    if (!view) {
        m_cErrorText = QStringLiteral("The family members cannot be read: no member view.");
        return nullptr;
    }
    view->setLAllFamilies(false);
    view->setNFamilyPK(family);
    if (view->query() < 0) {
        m_cErrorText = QStringLiteral("The family members cannot be read: ") + view->cErrorText();
        return nullptr;
    }
    return view;
}

// ====================================================================== save

void bkwFamilyCursorAdapter::cascadeSave(int64_t key)
{
    bkwFamilyProductCursorAdapter* view = members(key);
    if (!view) return;
    bk::CursorPtr rows = view->cursor();
    // The keys are gathered before the first save, so the choice rests on the stamps as they were
    // read. A member saved at 10:00 and synced at 10:05 is taken; one changed since its sync, or
    // without a stamp, is left out.
    std::vector<qint64> due;
    for (bk::RecNo r : view->visibleRows())
        if (inStep(rows->value(r, "lastSave"), rows->value(r, "lastSync"))) due.push_back(rows->value(r, "pk").toInt());
    for (qint64 member : due) {
        // The cursor is fetched and searched by key again for each member, because a save may have
        // changed the rows or their numbers. A member no longer found is passed over.
        bk::CursorPtr c = view->cursor();
        if (!c) return;
        for (bk::RecNo r = 1; r <= c->reccount(); ++r)
            if (c->value(r, "pk").toInt() == member) {
                c->goTo(r);
                view->save();
                break;
            }
    }
}

void bkwFamilyCursorAdapter::postSaveHook()
{
    bkwCursorAdapter::postSaveHook();
    bk::Cursor& c = requireCursor();
    if (c.eof()) return;
    const qint64 key = c.get("pk").toInt();

    // The queue belongs to one family. Saving another one must not delete these links, so the key
    // is compared first.
    if (m_pendingFamily == key && !m_pendingLinkDeletes.empty()) {
        auto* links = qobject_cast<bkwCatLinkCursorAdapter*>(
            getObjectRef(QStringLiteral("catLink"), QStringLiteral("oProductCatLink")));
        if (links) {
            links->setLAllLinks(true);
            // Queued keys 4 and 9 give "pk in (4,9)". The outer test on an empty queue matters
            // here, as "pk in ()" is not valid SQL in common databases.
            links->setCWhere(QStringLiteral("pk in (%1)").arg([&] {
                QStringList keys;
                for (qint64 k : m_pendingLinkDeletes) keys << QString::number(k);
                return keys.join(QLatin1Char(','));
            }()));
            if (links->query() >= 0) {
                links->goTop();
                while (!links->eof()) {
                    links->delete_();
                    links->skip(1);
                }
            }
            // addCategoriesFromProduct() uses this same object and sets just the owner, so a
            // leftover condition would hide a product's links from it.
            links->setCWhere(QString());
            links->cursorClose();
        }
        m_pendingLinkDeletes.clear();
        m_pendingFamily = 0;
    }

    // Each count stays as it was when its rows cannot be read: 0 would
    // take the family out of every push.
    const auto count = [&](const char* target, const QString& key_, const char* keyProperty) {
        // scopedMember() raises when a table cannot be read. Catching that for each count lets the
        // other counts go on and keeps the family's save from failing over a number.
        try {
            bkCursorAdapter* m = scopedMember(key_, {}, keyProperty, key, QStringLiteral("FAMILY"));
            c.replace(target, Value(m->reccount()));
        } catch (const std::exception& e) {
            traceMsg(QStringLiteral("Not counted: ") + QString::fromUtf8(e.what()), QStringLiteral("postSaveHook"));
        }
    };
    count("imageCount", QStringLiteral("photo"), "nFK");
    count("categoryCount", QStringLiteral("catLink"), "nParentPK");
    // members() reports a failed read as null instead of raising, so a plain test is enough to
    // keep the old memberCount.
    if (bkwFamilyProductCursorAdapter* view = members(key)) c.replace("memberCount", Value(view->reccount()));
    c.replace("descriptionEmpty", Value(c.get("description").isEmpty()));
}

// Forgets the product links queued by addCategoriesFromProduct(). The save that would have
// replaced them with family links is being given up, so the product must keep them.
int bkwFamilyCursorAdapter::cancel()
{
    m_pendingLinkDeletes.clear();
    m_pendingFamily = 0;
    return bkwCursorAdapter::cancel();
}

// ====================================================================== delete

bool bkwFamilyCursorAdapter::delete_()
{
    return guard("delete", [&] {
        // Nothing goes while one dependent table has no class: a half-done
        // cascade would leave rows of a family that no longer exists.
        bkObjectFactory& factory = bkObjectFactory::instance();
        // getClass() returns a text with the class name in single quotes, and section(..., 1, 1)
        // takes what stands between the first two. These tables are the ones cascadeDeletes()
        // empties, so a table added there must be added here too.
        for (const QString& key : {customFieldKey(), QStringLiteral("catLink"), QStringLiteral("collProdLink"),
                                   QStringLiteral("photo")})
            if (!bkObjectFactory::isRegistered(factory.getClass(key).section(QLatin1Char('\''), 1, 1)) ||
                !qobject_cast<bkCursorAdapter*>(getObjectRef(key))) {
                m_cErrorText = QStringLiteral("The family cannot be deleted: its ") + key +
                               QStringLiteral(" rows have no table class.");
                return false;
            }
        return bkwCursorAdapter::delete_();
    });
}

// Each table names its owner key differently, hence the pairs. scopedMember() raises before
// anything is deleted from a table that cannot be narrowed to this family, so the rows of products
// and other families are not touched.
void bkwFamilyCursorAdapter::cascadeDeletes(int64_t key)
{
    const std::pair<QString, const char*> cascade[] = {{customFieldKey(), "nFKParent"},
                                                       {QStringLiteral("catLink"), "nParentPK"},
                                                       {QStringLiteral("collProdLink"), "nFKParent"},
                                                       {QStringLiteral("photo"), "nFK"}};
    for (const auto& [table, keyProperty] : cascade) {
        bk::catalog::deleteEveryRow(*scopedMember(table, {}, keyProperty, key, QStringLiteral("FAMILY")), table);
    }
}

// ====================================================================== web write-back

void bkwFamilyCursorAdapter::saveSync(QObject* web, bool qtyOnly)
{
    guard("saveSync", [&] {
        bk::Cursor& c = requireCursor();
        if (c.eof()) return;
        if (web && bk::QObjectAdapter::hasProperty(web, "oLocalRecord")) {
            const Value local = bk::QObjectAdapter::toValue(bk::QObjectAdapter::readProperty(web, "oLocalRecord"));
            if (local.isObject() && local.object()) {
                // While this setting is on, the store's doNotHideZeroQty is not taken over and the
                // local value stays.
                const bool keepTracking = settingFlag("oWebApp", "lDoNotTrackPreorderInventory");
                for (const char* name : kWrittenBack) {
                    if (keepTracking && QLatin1String(name) == QLatin1String("doNotHideZeroQty")) continue;
                    // A field the web record lacks is skipped, so a partial answer does not blank
                    // the local values.
                    if (local.object()->hasProperty(name)) c.replace(name, local.object()->getProperty(name));
                }
            }
        }
    });
    bkwCursorAdapter::saveSync(web, qtyOnly);
    guard("saveSync", [&] {
        bk::Cursor& c = requireCursor();
        if (c.eof() || !web || !bk::QObjectAdapter::hasProperty(web, "cURL")) return;
        const QString url = bk::QObjectAdapter::readProperty(web, "cURL").toString().trimmed();
        // The address is written just when it is not empty and differs, so an unchanged one does
        // not touch the row.
        if (!url.isEmpty() && rtrimmed(c.get("url")) != url) c.replace("url", Value(url.toStdString()));
    });
}

// ====================================================================== prices

bool bkwFamilyCursorAdapter::updateFamilyPrice()
{
    // Reading the members or saving can lead back here through preSaveHook(). A nested call
    // returns false at once, which stops the recursion.
    if (m_lUpdatingFamilyPrice) return false;
    m_lUpdatingFamilyPrice = true;
    // Resets the flag on every way out, exceptions included. If it stayed set, all later price
    // updates of this object would be skipped.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_lUpdatingFamilyPrice};
    return guard("updateFamilyPrice", [&] {
        bk::Cursor& c = requireCursor();
        // Courses keep the prices entered on them, and a row without a positive key has no members
        // to take prices from.
        if (c.eof() || c.get("course").toBool()) return false;
        const qint64 key = c.get("pk").toInt();
        if (key <= 0) return false;
        bkwFamilyProductCursorAdapter* view = members(key);
        if (!view) return false;

        bool changed = false;
        // Writes a price just when it differs and returns whether it did, so the method's result
        // stands for a real change.
        const auto set = [&](const char* f, Currency v) {
            if (money(c.get(f)) == v) return false;
            c.replace(f, Value(v));
            return true;
        };
        // The minimum and maximum are read after the call for basePrice and before the one for
        // price, so that they are the limits of the base price. Keep this order. A change of the
        // limits alone does not make the method return true.
        const Currency base = view->getFamilyPrice(QStringLiteral("basePrice"));
        if (money(c.get("basePriceMin")) != view->nFamilyPriceMin() ||
            money(c.get("basePriceMax")) != view->nFamilyPriceMax()) {
            c.replace("basePriceMin", Value(view->nFamilyPriceMin()));
            c.replace("basePriceMax", Value(view->nFamilyPriceMax()));
        }
        const Currency current = view->getFamilyPrice(QStringLiteral("price"));
        changed |= set("basePrice", base);

        const Currency retail = view->getFamilyRetailPrice();
        const Currency rowRetail = money(c.get("retailPrice"));
        if (retail.units == 0 && rowRetail.units > 0) {
            // Not the members' retail price: kept only while above the base price.
            if (!(rowRetail > base)) changed |= set("retailPrice", Currency{});
        } else {
            changed |= set("retailPrice", retail);
        }

        // Equal prices mean no sale, so salePrice becomes 0. With a base price of 100 and a
        // current price of 80, salePrice becomes 80.
        if (current == base) {
            changed |= set("salePrice", Currency{});
        } else {
            const bool bigCommerce =
                settingText("oApp", "cWebApp").trimmed().compare(QLatin1String("BigCommerce"), Qt::CaseInsensitive) == 0;
            // The store shows a sale only against a higher retail price.
            if (bigCommerce && !settingFlag("oWebApp", "lStencilTemplate") && money(c.get("retailPrice")) < base)
                changed |= set("retailPrice", base);
            changed |= set("salePrice", current);
        }
        return changed;
    });
}

// Adjusts a family record to one product's prices without touching the cursor; the caller stores
// the record. Returns true when a price changed, and false without doing anything while
// lAutoMaintainFamilyPrice is off.
bool bkwFamilyCursorAdapter::updatePriceFromProduct(const bk::RecordPtr& family, const bk::RecordPtr& product)
{
    return guard("updatePriceFromProduct", [&] {
        if (!family || !product || !settingFlag("oApp", "lAutoMaintainFamilyPrice")) return false;
        bool changed = false;
        const Currency mine = money(family->get("basePrice"));
        const Currency theirs = money(product->get("basePrice"));
        const bool lowest =
            settingText("oApp", "cFamilyPriceType", QStringLiteral("LOWEST")).trimmed().toUpper() == QLatin1String("LOWEST");
        // Under LOWEST, the default, a family at 50 takes a product's 40 and ignores 60; under any
        // other setting it takes 60 and ignores 40. A family still at 0 takes the product's price
        // under either.
        if ((mine.units == 0 && theirs.units != 0) || (lowest && mine > theirs) || (!lowest && mine < theirs)) {
            if (mine != theirs) changed = true;
            family->set("basePrice", Value(theirs));
        }
        if (product->hasProperty("retailPrice")) {
            const Currency retail = money(product->get("retailPrice"));
            // Fills a retail price that is still 0 and leaves an existing one alone. The
            // comparison uses the base price as set just above: with a base of 40, a retail price
            // of 60 is taken, while 40 is not, since it would say nothing new.
            if (money(family->get("retailPrice")).units == 0 && retail.units != 0 &&
                money(family->get("basePrice")) != retail) {
                family->set("retailPrice", Value(retail));
                changed = true;
            }
        }
        return changed;
    });
}

QString bkwFamilyCursorAdapter::getUpdateFields() const { return kUpdateFields.join(QLatin1Char(',')); }

// Merges a product into the current family and saves once if anything changed. Returns false
// without a product, without a current row or when the product names another family; true means
// the product was dealt with, even if nothing had to change.
bool bkwFamilyCursorAdapter::updateFromProduct(const bk::RecordPtr& product, QObject* selector)
{
    return guard("updateFromProduct", [&] {
        if (!product) return false;
        // The mark is set at the end of this method, so a second call with the same record does
        // not move its links and images again.
        if (product->get("isFamilyUpdated").toBool()) return true;
        bk::Cursor& c = requireCursor();
        if (c.eof()) return false;
        const qint64 key = c.get("pk").toInt();
        const qint64 named = product->get("fkFamily").toInt();
        // A product without fkFamily, or with 0 in it, is accepted for the current family; any
        // other key has to match.
        if (product->hasProperty("fkFamily") && named != 0 && named != key) return false;

        // The changes are collected in a copy, so the row itself is not altered until setRecord()
        // below, and not at all when nothing changed.
        bk::RecordPtr copy = c.toRecord();
        bool changed = false;
        for (const QString& f : kUpdateFields) {
            const std::string name = f.toStdString();
            if (!product->hasProperty(name) || !copy->hasProperty(name)) continue;
            const Value theirs = product->get(name);
            const Value mine = copy->get(name);
            const bool price = name == "basePrice" || name == "retailPrice";
            // The family's own entries win, with three exceptions. A false flag takes the
            // product's value, so true is never turned to false here; an empty field is filled
            // unless it is a price; and a text reading "none" in any letter case is replaced, as
            // with the default googleGender of "None".
            const bool take = (theirs.isLogical() && !mine.toBool()) || (mine.isEmpty() && !price) ||
                              (mine.isText() && QString::fromStdString(bk::rtrim(mine.text())).trimmed().compare(
                                                    QLatin1String("none"), Qt::CaseInsensitive) == 0);
            if (!take || sameValue(mine, theirs)) continue;
            copy->set(name, theirs);
            changed = true;
        }
        if (product->hasProperty("basePrice") && updatePriceFromProduct(copy, product)) changed = true;
        const qint64 productKey = product->get("pk").toInt();
        // The order within each condition matters: the call stands by itself and not behind
        // "changed ||", so categories, images and custom fields are all handled even when an
        // earlier step already found a change.
        if (addCategoriesFromProduct(productKey, selector)) changed = true;
        if (addImagesFromProduct(product)) changed = true;
        if (addCustomFieldsFromProduct(productKey)) changed = true;
        if (changed) {
            setRecord(copy);
            // This save also runs postSaveHook(), which deletes the product links queued for this
            // family.
            save();
        }
        product->set("isFamilyUpdated", Value(true));
        return true;
    });
}

// Turns the product's category links into links of the family. Without a selector, links are added
// and the product's are deleted right away. With one, the categories are merely selected in it and
// the deletions wait for the family's save; the result is then false, since nothing was stored
// yet.
bool bkwFamilyCursorAdapter::addCategoriesFromProduct(qint64 productKey, QObject* selector)
{
    return guard("addCategoriesFromProduct", [&] {
        const qint64 key = getPK();
        bkCursorAdapter* theirs = scopedMember(QStringLiteral("catLink"), QStringLiteral("oProductCatLink"),
                                               "nParentPK", productKey, QStringLiteral("PRODUCT"));
        bk::CursorPtr rows = theirs->cursor();
        // Links are copied out first, because deleting them below changes the rows being read.
        std::vector<std::pair<qint64, qint64>> links; // link, category
        for (bk::RecNo r : theirs->visibleRows())
            links.emplace_back(rows->value(r, "pk").toInt(), rows->value(r, "fkCategory").toInt());
        bool added = false;
        bkCursorAdapter* mine = nullptr;
        for (const auto& [link, category] : links) {
            if (selector) {
                bk::QObjectAdapter::invoke(selector, "selectByFK", {Value(int64_t(category))});
                // postSaveHook() works off this queue and cancel() empties it, so a cancelled edit
                // leaves the product's links in place.
                m_pendingFamily = key;
                m_pendingLinkDeletes.push_back(link);
                continue;
            }
            // The family's links are queried when first needed, so a product without links, or a
            // call with a selector, costs no extra read. They use a different object from the
            // product's links, and both stay open during the loop.
            if (!mine)
                mine = scopedMember(QStringLiteral("catLink"), {}, "nParentPK", key, QStringLiteral("FAMILY"));
            // A category the family already has gets no second link, but the product's link to it
            // is still removed below.
            if (!mine->seek(Value(int64_t(category)), QStringLiteral("fkCategory"))) {
                mine->new_();
                mine->replace(QStringLiteral("fkCategory"), Value(int64_t(category)));
                if (mine->save()) added = true;
            }
            // The row is looked up again by key, as earlier deletions may have changed the cursor.
            // Rows already marked deleted are passed over.
            bk::CursorPtr now = theirs->cursor();
            for (bk::RecNo r = 1; now && r <= now->reccount(); ++r)
                if (now->value(r, "pk").toInt() == link && !now->isDeleted(r)) {
                    now->goTo(r);
                    theirs->delete_();
                    break;
                }
        }
        return added;
    });
}

// Hands the product's image rows to the family and first copies the file of the first image, so
// that the product record has a picture of its own. Returns false when the product has no images.
bool bkwFamilyCursorAdapter::addImagesFromProduct(const bk::RecordPtr& product)
{
    return guard("addImagesFromProduct", [&] {
        if (!product) return false;
        const qint64 key = getPK();
        bkCursorAdapter* images = scopedMember(QStringLiteral("photo"), QStringLiteral("oProductPhoto"), "nFK",
                                               product->get("pk").toInt(), QStringLiteral("PRODUCT"));
        if (images->reccount() == 0) return false;
        images->goTop();
        const QString folder = sourceImagesFolder();
        const QString source = folder + rtrimmed(images->getValue(QStringLiteral("imageSource"))).trimmed();
        // A missing file is no error: the product then gets no new photoImageSource, and the image
        // rows still move to the family.
        if (QFileInfo(source).isFile()) {
            bk::ImageSettings settings = bk::ImageSettings::fromServices();
            settings.cSourceImagesFolder = folder;
            bkImage copier(settings);
            const QString copy = copier.copySourceImage(source);
            if (!copy.isEmpty()) {
                product->set("photoImageSource", Value(copy.toStdString()));
                product->set("photoChanged", Value(true));
            }
        }
        bk::CursorPtr rows = images->cursor();
        // Goes by row number over the whole cursor, as each saved row leaves the PRODUCT scope it
        // was read with. parent and fk are changed together, because a key means nothing without
        // the kind of its owner.
        for (bk::RecNo r = 1; rows && r <= rows->reccount(); ++r) {
            if (rows->isDeleted(r)) continue;
            rows->goTo(r);
            images->replace(QStringLiteral("parent"), Value("FAMILY"));
            images->replace(QStringLiteral("fk"), Value(int64_t(key)));
            images->save();
        }
        return true;
    });
}

// Moves the product's custom fields by giving the rows a new owner, so nothing is copied and the
// product no longer has them. Returns true when at least one row was saved.
bool bkwFamilyCursorAdapter::addCustomFieldsFromProduct(qint64 productKey)
{
    return guard("addCustomFieldsFromProduct", [&] {
        const qint64 key = getPK();
        bkCursorAdapter* fields = scopedMember(QStringLiteral("customField"), {}, "nFKParent", productKey,
                                               QStringLiteral("PRODUCT"));
        bool moved = false;
        bk::CursorPtr rows = fields->cursor();
        for (bk::RecNo r = 1; rows && r <= rows->reccount(); ++r) {
            if (rows->isDeleted(r)) continue;
            rows->goTo(r);
            fields->replace(QStringLiteral("parent"), Value("FAMILY"));
            fields->replace(QStringLiteral("fkParent"), Value(int64_t(key)));
            if (fields->save()) moved = true;
        }
        return moved;
    });
}

// ====================================================================== state

bool bkwFamilyCursorAdapter::deactivateForNoActiveMembers()
{
    return guard("deactivateForNoActiveMembers", [&] {
        bk::Cursor& c = requireCursor();
        if (c.eof() || c.get("course").toBool()) return false;
        // An inactive family still goes on when its last sync text says the store shows it. Saving
        // it again lets the store learn that it is inactive.
        if (!c.get("active").toBool() &&
            !rtrimmed(c.get("lastSyncXML")).contains(QLatin1String("\"is_visible\": true")))
            return false;
        // An unreadable member list says nothing about the members.
        bkwFamilyProductCursorAdapter* view = members(c.get("pk").toInt());
        if (!view) return false;
        bk::CursorPtr rows = view->cursor();
        // One active member is enough to keep the family as it is. A list that was read but holds
        // no rows passes the loop and deactivates the family.
        for (bk::RecNo r : view->visibleRows())
            if (rows->value(r, "active").toBool()) return false;
        c.replace("active", Value(false));
        save();
        return true;
    });
}

// ====================================================================== look-ups

namespace {
// Finds a row by key without moving the cursor, so the look-ups below do not disturb the caller's
// position. Returns 0, which is no valid row number, when the key is absent. It walks all loaded
// rows, hidden and deleted ones included.
bk::RecNo rowOfKey(bk::Cursor& c, qint64 key)
{
    for (bk::RecNo r = 1; r <= c.reccount(); ++r)
        if (c.value(r, "pk").toInt() == key) return r;
    return 0;
}
} // namespace

bool bkwFamilyCursorAdapter::doNotHideZeroQty(qint64 key)
{
    return guard("doNotHideZeroQty", [&] {
        bk::Cursor& c = requireCursor();
        const bk::RecNo r = rowOfKey(c, key);
        return r ? c.value(r, "doNotHideZeroQty").toBool() : false;
    });
}

// Gives the base price, not the sale price. An unknown key gives 0, which the caller cannot tell
// from a family priced at 0.
Currency bkwFamilyCursorAdapter::getPrice(qint64 key)
{
    return guard("getPrice", [&] {
        bk::Cursor& c = requireCursor();
        const bk::RecNo r = rowOfKey(c, key);
        return r ? money(c.value(r, "basePrice")) : Currency{};
    });
}

qint64 bkwFamilyCursorAdapter::getProductNumber(qint64 key)
{
    return guard("getProductNumber", [&]() -> qint64 {
        bk::Cursor& c = requireCursor();
        const bk::RecNo r = rowOfKey(c, key);
        return r ? c.value(r, "productNumber").toInt() : 0;
    });
}

// Follows the family's fkCollectionProduct to that product's productNumber. A key is looked up in
// the stored table, so the family need not be loaded; key 0 means the current row. Each missing
// step gives 0, and a bkRuntimeError also gives 0 with its message in m_cErrorText.
qint64 bkwFamilyCursorAdapter::getCollectionProductWebPK(qint64 key)
{
    return guard("getCollectionProductWebPK", [&]() -> qint64 {
        try {
            qint64 product = 0;
            if (key) {
                const bk::CursorPtr row =
                    bk::catalog::readStored(*this, "select fkCollectionProduct from family where pk = ?1", {Value(int64_t(key))});
                if (!row || row->reccount() == 0) return 0;
                product = row->value(1, 0).toInt();
            } else {
                product = field("fkCollectionProduct").toInt();
            }
            if (product == 0) return 0;
            auto* products = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("product")));
            if (!products || products->queryByPK(product) != 1) return 0;
            return products->getValue(QStringLiteral("productNumber")).toInt();
        } catch (const bkRuntimeError& e) {
            m_cErrorText = QString::fromStdString(e.message());
            return 0;
        }
    });
}

// Multiplies the number of values in each filled attribute: "Red,Blue" and "S,M,L" give 2 * 3 = 6.
// Empty attributes are skipped and do not turn the product to 0; with none filled the result is 0.
// Without a record the current row is used.
int bkwFamilyCursorAdapter::getComboCount(const bk::RecordPtr& record)
{
    return guard("getComboCount", [&] {
        bk::RecordPtr r = record;
        if (!r) {
            bk::Cursor& c = requireCursor();
            if (c.eof()) return 0;
            r = c.toRecord();
        }
        int combos = 0;
        for (const char* f : {"attribute1Values", "attribute2Values", "attribute3Values"}) {
            const QString values = rtrimmed(r->get(f)).trimmed();
            if (values.isEmpty()) continue;
            combos = (combos ? combos : 1) * int(values.count(QLatin1Char(',')) + 1);
        }
        return combos;
    });
}

bool bkwFamilyCursorAdapter::isDupe(const QString& fieldName, const QString& value, qint64 ignoreKey)
{
    return guard("isDupe", [&] {
        const QString name = fieldName.trimmed();
        // Many families may lack a SKU, so a blank one is not a duplicate.
        if (name.compare(QLatin1String("sku"), Qt::CaseInsensitive) == 0 && value.trimmed().isEmpty()) return false;
        // The field name goes into the query text only as one of the table's own.
        const bk::TableDef* def = bk::catalog::CatalogSchema::table("family");
        std::string column;
        for (const bk::Field& f : def ? def->fields : std::vector<bk::Field>{})
            if (QString::fromStdString(f.name).compare(name, Qt::CaseInsensitive) == 0) column = bk::lower(f.name);
        // An unknown field gives false as well, so a caller that must tell it from "no duplicate"
        // has to look at m_cErrorText.
        if (column.empty()) {
            m_cErrorText = QStringLiteral("The family table has no field ") + name + QLatin1Char('.');
            return false;
        }
        // Both sides lose trailing blanks and letter case, so "Shirt " matches "shirt". Leaving
        // out ignoreKey keeps a family that is being edited from matching itself. The value and
        // the key are bound, not written into the text.
        const std::string sql = "select count(*) from family where pk <> ?1 and lower(rtrim(\"" + column +
                                "\")) = lower(?2)";
        const bk::CursorPtr hits = bk::catalog::readStored(
            *this, sql, {Value(int64_t(ignoreKey)), Value(bk::rtrim(value.toStdString()))});
        return hits && hits->reccount() > 0 && hits->value(1, 0).toInt() > 0;
    });
}

bool bkwFamilyCursorAdapter::isInCategory(const QVariant& category, bool withDescendants)
{
    return guard("isInCategory", [&] {
        auto* links = qobject_cast<bkwCatLinkCursorAdapter*>(
            scopedMember(QStringLiteral("catLink"), {}, "nParentPK", getPK(), QStringLiteral("FAMILY")));
        return links && links->isLinked(category, withDescendants);
    });
}

bool bkwFamilyCursorAdapter::isInSubcategory(const QVariant& subcategory)
{
    return guard("isInSubcategory", [&] {
        bkObjectFactory& factory = bkObjectFactory::instance();
        // Tested before scopedMember(), which would raise, so that a missing table class gives
        // false and an error text.
        if (!bkObjectFactory::isRegistered(factory.getClass(QStringLiteral("subCatLink")).section(QLatin1Char('\''), 1, 1))) {
            m_cErrorText = QStringLiteral("The legacy subcategory links have no table class.");
            return false;
        }
        bkCursorAdapter* links =
            scopedMember(QStringLiteral("subCatLink"), {}, "nParentPK", getPK(), QStringLiteral("FAMILY"));
        // The object is known here just as a bkCursorAdapter, so isLinked is called by its name.
        return bk::QObjectAdapter::invoke(links, "isLinked", {bk::QObjectAdapter::toValue(subcategory)}).toBool();
    });
}

// True as soon as one of the family's categories is restricted. Key 0 means the current family.
// The links are read through an object of their own, so the rows another caller has open under the
// plain catLink object are not replaced.
bool bkwFamilyCursorAdapter::isRestricted(qint64 key)
{
    return guard("isRestricted", [&] {
        const qint64 family = key ? key : getPK();
        bkCursorAdapter* links = scopedMember(QStringLiteral("catLink"), QStringLiteral("oRestrictedCatLink"),
                                              "nParentPK", family, QStringLiteral("FAMILY"));
        auto* tree = qobject_cast<bkwCategory2CursorAdapter*>(getObjectRef(QStringLiteral("category2")));
        if (!tree) return false;
        // The tree is widened to all trees and categories before it is asked, so that a link into
        // a tree other than the one last shown is judged too.
        tree->setLAllTrees(true);
        tree->setLAllCategories(true);
        bk::CursorPtr rows = links->cursor();
        for (bk::RecNo r : links->visibleRows())
            if (tree->isRestricted(rows->value(r, "fkCategory").toInt())) return true;
        return false;
    });
}

// ====================================================================== names and SKUs

bool bkwFamilyCursorAdapter::updateSKU(const QString& backOfficeName)
{
    return guard("updateSKU", [&] {
        QString sku = QLatin1Char('.') + backOfficeName;
        sku.remove(QLatin1Char(' '));
        if (!settingFlag("oApp", "lAutoLinkFamilies") || settingFlag("oApp", "lAllowFamilySKUEdit")) return false;
        bk::Cursor& c = requireCursor();
        if (c.eof() || rtrimmed(c.get("sku")) == sku) return false;
        c.replace("sku", Value(sku.toStdString()));
        return true;
    });
}

bool bkwFamilyCursorAdapter::updateBackOfficeName(qint64 key, const QString& backOfficeName)
{
    return guard("updateBackOfficeName", [&] {
        // The seek makes the family the current row, which updateSKU() below depends on. An
        // unknown key ends here with false.
        if (!seek(Value(int64_t(key)), QStringLiteral("pk"))) return false;
        bk::Cursor& c = requireCursor();
        const QString given = QString::fromStdString(bk::rtrim(backOfficeName.toStdString()));
        bool changed = false;
        if (rtrimmed(c.get("backOfficeName")) != given) {
            c.replace("backOfficeName", Value(given.toStdString()));
            changed = true;
        }
        // The visible name follows the back-office name just when this setting is on; otherwise a
        // name edited for the store is kept.
        if (settingFlag("oBackOfficeApp", "lResyncProdName") && rtrimmed(c.get("name")) != given) {
            c.replace("name", Value(given.toStdString()));
            changed = true;
        }
        if (updateSKU(backOfficeName)) changed = true;
        // As with updateSKU(), nothing has been saved yet when this returns true.
        return changed;
    });
}

void bkwFamilyCursorAdapter::refreshSKUs()
{
    guard("refreshSKUs", [&] {
        // Where users may edit SKUs, this would overwrite their entries, so it does nothing.
        if (settingFlag("oApp", "lAllowFamilySKUEdit")) return;
        // A table that is already open is used as it stands, so just its visible rows are
        // refreshed; a closed one is queried first.
        if (!isOpen() && query() < 0) return;
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            c.goTo(r);
            // Only a changed SKU is saved: every save marks the family for
            // the web store.
            const QString sku = familySKU(c.get("pk").toInt());
            if (rtrimmed(c.get("sku")) == sku) continue;
            c.replace("sku", Value(sku.toStdString()));
            save();
        }
    });
}

// Brings the brand text in each visible family in line with the brand its fkOEM points to, and
// saves the rows that differ. Without a brand table object nothing is changed.
void bkwFamilyCursorAdapter::refreshOEMs()
{
    guard("refreshOEMs", [&] {
        if (!isOpen() && query() < 0) return;
        auto* brands = qobject_cast<bkwOEMCursorAdapter*>(getObjectRef(QStringLiteral("oem")));
        if (!brands) return;
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            const qint64 brand = c.value(r, "fkOEM").toInt();
            const QString stored = rtrimmed(c.value(r, "oem")).trimmed();
            // Neither a key nor a text means there is nothing to look up or to correct.
            if (brand == 0 && stored.isEmpty()) continue;
            const QString name = brands->getName(brand).trimmed();
            if (name == stored) continue;
            c.goTo(r);
            c.replace("oem", Value(name.toStdString()));
            save();
        }
    });
}

// Gives each visible family without a UPC that of its first visible member that has one. A UPC
// already on the family is kept, and a family whose members cannot be read is skipped.
void bkwFamilyCursorAdapter::refreshUPCs()
{
    guard("refreshUPCs", [&] {
        if (!isOpen() && query() < 0) return;
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            if (!rtrimmed(c.value(r, "upc")).isEmpty()) continue;
            bkwFamilyProductCursorAdapter* view = members(c.value(r, "pk").toInt());
            if (!view) continue;
            bk::CursorPtr rows = view->cursor();
            for (bk::RecNo m : view->visibleRows()) {
                const QString upc = rtrimmed(rows->value(m, "upc"));
                if (upc.isEmpty() || upc == rtrimmed(c.value(r, "upc"))) continue;
                c.goTo(r);
                c.replace("upc", Value(upc.toStdString()));
                save();
                // The loop has to end here: save() queries the shared member view again through
                // the hooks, so the rows and the row list being walked may no longer match it.
                break;
            }
        }
    });
}
