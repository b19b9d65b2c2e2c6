/*
 * Selects, saves, deletes and looks up product rows, with a family's product members left out
 * unless asked for. A save passes through preSaveHook and postSaveHook, which share
 * m_countedForSave and m_savingNewRow so that photos and category links are not counted twice. A
 * delete first probes the tables named by dependentSteps() and then empties them in that order.
 * Questions about a product go two ways: some search the rows of the open cursor, others read the
 * stored table, so the two can differ while edits are pending. Family, link and category tables
 * are reached as members that are scoped anew for the product asked about.
 */
#include "bkwProductCursorAdapter.h"

#include "AppServices.h"
#include "CatalogSchema.h"
#include "CatalogSettings.h"
#include "CustomFieldMode.h"
#include "Cursor.h"
#include "DataSession.h"
#include "Names.h"
#include "ParentScope.h"
#include "QObjectAdapter.h"
#include "ServerBackend.h"
#include "TextCompare.h"
#include "bkCast.h"
#include "bkObjectFactory.h"
#include "bkRuntimeError.h"
#include "bkwAudit.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"
#include "StoredRows.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

using namespace bk;
using bk::catalog::settingFlag;

namespace {

std::string toStd(const QString& s) { return s.toStdString(); }
QString toQ(const std::string& s) { return QString::fromStdString(s); }
// A value that is not text is turned into text first, so keys and numbers can be compared with
// user input through the same helper.
QString trimmedText(const Value& v) { return toQ(bk::catalog::alltrim(v.isText() ? v.text() : v.toString())); }
QString upperTrim(const Value& v) { return trimmedText(v).toUpper(); }

// upperTrim(v) == word for a word in ASCII capitals. A text all of ASCII is
// compared where it stands: in capitals an ASCII letter stays ASCII, and
// every save asks.
bool upperTrimIs(const Value& v, std::string_view word)
{
    // The word must already be in capitals, since only the value's letters are folded. "
    // Percentage " is cut to "Percentage" and matches "PERCENTAGE" without a string being built.
    if (v.isText()) {
        std::string_view t = v.text();
        const auto from = t.find_first_not_of(' ');
        t = from == std::string_view::npos ? std::string_view() : t.substr(from, t.find_last_not_of(' ') - from + 1);
        if (std::all_of(t.begin(), t.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
            return std::equal(t.begin(), t.end(), word.begin(), word.end(),
                              [](char ch, char w) { return (ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch) == w; });
    }
    // Numbers, nulls and text with a byte from 0x80 up take the slower way. Unicode capitals can
    // turn a non-ASCII letter into an ASCII one, as the dotless i becomes I, so the byte
    // comparison could not decide these.
    return upperTrim(v) == QLatin1String(word.data(), qsizetype(word.size()));
}

// An empty value of any type: null, 0, blank text, an empty date.
bool emptyValue(const Value& v)
{
    // Null is settled before the type tests. Cutting trailing blanks is enough for text, because a
    // text of nothing but blanks loses all of them. What is left, dates among it, answers for
    // itself through isEmpty().
    if (v.isNull()) return true;
    if (v.isNumeric()) return v.toDouble() == 0;
    if (v.isText()) return rtrim(v.text()).empty();
    return v.isEmpty();
}

// Rounded up to a whole number; a product like 100 x 7 / 100 that comes
// out a hair above 7 in binary must still give 7.
double ceilWhole(double x) { return std::ceil(x - 1e-9); }

// Bounds in SQLite's NOCASE order around every text that begins with the
// value's leading run of plain ASCII (control characters and DEL aside), in
// any case of its letters: NOCASE folds A-Z to a-z and compares the bytes.
// Empty when the value does not begin with such a character.
std::pair<std::string, std::string> caseBlindRange(std::string_view value)
{
    // The run ends at the first byte outside 0x20 to 0x7e. For "AB-1é" the lower bound is "ab-1"
    // and the upper bound "ab-2", so whatever follows the run is left for the caller's exact
    // comparison to check.
    std::string from;
    for (const char c : value) {
        if (c < 0x20 || c > 0x7e) break;
        from += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    if (from.empty()) return {};
    // The last character one higher; '@' + 1 is 'A', compared as 'a', still above it.
    std::string to = from;
    // The run's characters end at 0x7e, so adding one cannot overflow the byte: "z" gives "{" and
    // "~" gives 0x7f. The range is half open: the upper bound itself lies outside it.
    to.back() = char(to.back() + 1);
    return {from, to};
}

// Whether the product table has a tag on the field in the file's case-blind order.
bool hasCaseBlindTag(const char* field)
{
    // The tag is recognised by the exact text of its expression, for example "sku" in double
    // quotes followed by COLLATE NOCASE. A tag written in another way does not count, and
    // setWhereBy then leaves out its range condition.
    const TableDef* products = bk::catalog::CatalogSchema::table("product");
    const std::string expr = "\"" + lower(field) + "\" COLLATE NOCASE";
    return products && std::any_of(products->tags.begin(), products->tags.end(),
                                   [&](const TagDef& t) { return t.expr == expr; });
}

// Gives the day of a date or a date-time, and nothing for a null, an empty date or another type.
// The sale methods compare whole days through it and read a missing result as no limit on that
// side.
std::optional<Date> dateOf(const Value& v)
{
    if (v.isDate() && !v.date().isEmpty()) return v.date();
    if (v.isDateTime() && !v.dateTime().isEmpty()) return v.dateTime().date();
    return std::nullopt;
}

// Lets a unique_ptr hold a table object made by makeMember and end it with release() instead of
// delete, also when an exception leaves the method.
struct Release {
    void operator()(bkCursorAdapter* a) const
    {
        if (a) a->release();
    }
};

// The open cursor of another table object; error 13 when it has none.
bk::Cursor& cursorOf(bkRecordInterface* table)
{
    // A null table ends in the same error as a table without a cursor. The local pointer is
    // dropped on return, so the reference is good only as long as the table itself keeps that
    // cursor; take it again after another query on the table.
    CursorPtr c = table ? table->cursor() : nullptr;
    if (!c) throw bkRuntimeError(err::AliasNotFound, "No cursor is open.");
    return *c;
}

// The table key and a full stop are added by the two users of this text: delete_() puts it in
// m_cErrorText, cascadeDeletes() throws it.
constexpr const char* kNotMade = "The product's dependent rows cannot be removed: no table class for ";

} // namespace

bkwProductCursorAdapter::bkwProductCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwProductCursorAdapter");
    m_alias = QStringLiteral("bkproduct");
    useTable(QStringLiteral("product"));
    m_cWebKeyField = QStringLiteral("productNumber");
    m_lCascadeSave = true;
    m_lCascadeDeletes = true;
}

// The due condition is worked out after the base's init has succeeded, since it asks for the back
// end and for the base's stamp condition. A failed init returns before that.
bool bkwProductCursorAdapter::init(const QVariantList& values)
{
    m_aHTMLMemoFields = QStringList{QStringLiteral("description"), QStringLiteral("warranty")};
    if (!bkwCursorAdapter::init(values)) return false;
    m_cUnsyncedOnlyWhere = dueCondition();
    return true;
}

// An open cursor holds rows chosen under the other scope, so a real change closes it and the next
// query selects again through setupSelectCmd(). Setting the value it already has leaves the cursor
// and its position alone.
void bkwProductCursorAdapter::setLAllProducts(bool on)
{
    guard("lAllProducts", [&] {
        if (on == m_lAllProducts) return;
        m_lAllProducts = on;
        if (cursor()) cursorClose();
    });
}

// On a server the condition is renewed here, before the base takes the switch. On the native file
// preQueryHook() renews it ahead of a query instead, so both places must stay in step with
// dueCondition().
void bkwProductCursorAdapter::setLUnsyncedOnly(bool on)
{
    guard("lUnsyncedOnly", [&] {
        if (isServer()) m_cUnsyncedOnlyWhere = dueCondition();
        bkwCursorAdapter::setLUnsyncedOnly(on);
    });
}

// ====================================================================== select

QString bkwProductCursorAdapter::logical(bool value)
{
    // A logical column is no condition of its own on every server, and
    // true is not 1 on each of them: the literal is the back end's.
    if (isServer() && serverBackend()) return QString::fromStdString(serverBackend()->dialect().boolLiteral(value));
    // The native file takes plain 1 and 0, which is also the answer for a server table that has no
    // back end object yet.
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Builds the condition for products that are due to be sent. It needs a category, the base's stamp
// condition and, unless the setting lets new inactive products through, a web key or the active
// flag.
QString bkwProductCursorAdapter::dueCondition()
{
    // The stamp part is the base's, in the form of this back end.
    const QString own = m_cUnsyncedOnlyWhere;
    // The base is asked with the flag on and the own condition emptied, so that it answers with
    // its stamps and not with the text built here the time before. Both members are put back
    // afterwards, because the call must not change what the adapter selects.
    const bool was = m_lUnsyncedOnly;
    m_cUnsyncedOnlyWhere.clear();
    m_lUnsyncedOnly = true;
    const QString stamps = unsyncedOnlyCondition();
    m_cUnsyncedOnlyWhere = own;
    m_lUnsyncedOnly = was;
    // With the setting off, the native file gets: categoryCount > 0 and (productNumber <> 0 or
    // active = 1) and the stamps. An inactive product with web key 0 is therefore held back, while
    // one that already has a web key still passes.
    QString due = QStringLiteral("categoryCount > 0");
    if (!settingFlag("oWebApp", "lSyncNewInactiveProducts"))
        due += QStringLiteral(" and (productNumber <> 0 or %1)").arg(QStringLiteral("active = ") + logical(true));
    return due + QStringLiteral(" and ") + stamps;
}

// Renewed for each query on the native file, so a change of the oWebApp setting or of the stamps
// takes effect without the adapter being made again.
bool bkwProductCursorAdapter::preQueryHook()
{
    if (!isServer()) m_cUnsyncedOnlyWhere = dueCondition();
    return bkwCursorAdapter::preQueryHook();
}

// With both scopes in force the native select reads: where (coalesce(fkFamily, 0) = 0 or
// alwaysSyncAsProduct = 1) and pk in (the category's links). The coalesce keeps products whose
// family key is null. The category key is an integer, so it can stand in the text.
void bkwProductCursorAdapter::setupSelectCmd()
{
    QStringList conditions;
    if (!m_lAllProducts)
        conditions << QStringLiteral("(coalesce(fkFamily, 0) = 0 or %1)").arg(QStringLiteral("alwaysSyncAsProduct = ") + logical(true));
    // Only the product's own links count: a member is not selected through
    // the links of its family.
    if (m_nFKCategory > 0)
        conditions << QStringLiteral("pk in (select fkParent from CatLink where parent = 'PRODUCT' and fkCategory = %1)")
                          .arg(m_nFKCategory);
    QString select = QStringLiteral("select * from product");
    if (!conditions.isEmpty()) select += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    m_selectCmd = cleanupSelect(select);
}

// The quantity key joins the number, set right in 12 places, with the name: 5 sorts before 10
// because of its leading blanks, and products of equal quantity follow by name. The key is cut at
// 240 characters.
void bkwProductCursorAdapter::addTags()
{
    // Text keys are kept without their trailing blanks: keys compare without
    // them anyway, and sorting 100,000 padded names scans every blank.
    for (const auto& [tag, key] : std::initializer_list<std::pair<const char*, const char*>>{
             {"pk", "pk"},
             {"fkFamily", "fkFamily"},
             {"attrID", "attributeID"},
             {"name", "upper(rtrim(name))"},
             {"sku", "upper(rtrim(sku))"},
             {"upc", "rtrim(upc)"},
             {"pospk", "rtrim(posPK)"},
             {"productNo", "productNumber"},
             {"quantity", "left(str(quantity, 12) + upper(rtrim(name)), 240)"},
             {"boName", "upper(rtrim(backOfficeName))"},
             {"attrTxt1", "rtrim(attributeText1)"},
             {"noDescript", "descriptionEmpty"},
             {"imageCount", "imageCount"},
             {"purge", "purge"},
             {"lastsave", "lastSave"}})
        addTag(QString::fromLatin1(tag), QString::fromLatin1(key));
    bkwCursorAdapter::addTags();
}

void bkwProductCursorAdapter::setFieldDefaults()
{
    bkwCursorAdapter::setFieldDefaults();
    // A threshold of 0 with the type Quantity holds nothing back, so getQtyAvailableToSell() gives
    // the full quantity of a new product until someone sets a reserve.
    const std::initializer_list<std::pair<const char*, Value>> defaults{
        {"active", Value(true)},
        {"availability", Value("available")},
        {"condition", Value("New")},
        {"containerCode", Value("Self")},
        {"fkFFLFee", Value(1)},
        {"googleAgeGroup", Value("None")},
        {"googleGender", Value("None")},
        {"inventoryThreshold", Value(0)},
        {"inventoryThresholdType", Value("Quantity")},
        {"photoZoom", Value(true)},
        {"saleAllowBOChange", Value(true)},
        {"taxable", Value(true)},
        {"type", Value("physical")},
        {"unitOfMeasure", Value("each")},
        {"useFamilyShippingMetrics", Value(true)}};
    for (const auto& [field, value] : defaults) setFieldDefault(QString::fromLatin1(field), value);
}

void bkwProductCursorAdapter::addExportExcludeFields()
{
    // The base's exclusions are entered first and these are added to them. Among them is
    // productNumber, the web key field named in the constructor, along with sync stamps and links
    // to other tables.
    bkwCursorAdapter::addExportExcludeFields();
    for (const char* f : {"fkCacheProduct", "fkFeed", "fkOEM", "productNumber", "lastSyncError", "lastQtySave",
                          "lastQtySync", "lastQtySyncXML", "familyProductNumber", "attributeID", "backOfficeName",
                          "impFlag"})
        addExportExcludeField(QString::fromLatin1(f));
}

void bkwProductCursorAdapter::addGridColumns()
{
    const QString box = QStringLiteral("TextBox");
    const QString check = QStringLiteral("CheckBox");
    addGridColumn(QStringLiteral("active"), QStringLiteral("Active"), 32, check);
    if (settingFlag("oRemoteConfig", "lDropShipEnabled"))
        addGridColumn(QStringLiteral("isDropShip"), QStringLiteral("DS"), 20, check);
    addGridColumn(QStringLiteral("sku"), QStringLiteral("SKU"), 100, box, QStringLiteral("sku"));
    addGridColumn(QStringLiteral("upc"), QStringLiteral("UPC"), 100, box, QStringLiteral("upc"));
    addGridColumn(QStringLiteral("quantity"), QStringLiteral("Qty"), 30, box, QStringLiteral("quantity"));
    addGridColumn(QStringLiteral("oem"), QStringLiteral("Brand"), 80, box);
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 200, box, QStringLiteral("name"));
    // Without the setting there is no web key column at all. The type C shows the text key webPKC;
    // any other type shows the numeric productNumber.
    if (!bk::catalog::setting("oWebApp", "cWebPKType").isNull()) {
        const bool textKeys = bk::catalog::settingText("oWebApp", "cWebPKType").trimmed().toUpper() == QLatin1String("C");
        addGridColumn(textKeys ? QStringLiteral("webPKC") : QStringLiteral("productNumber"), QStringLiteral("Web PK"),
                      120, box);
    }
}

// Only a member that has just been made is prepared, so a scope given to it later is not
// overwritten. Photos and links are tied to products. The family table gets no automatic query,
// because the methods here fetch one family at a time by its key.
void bkwProductCursorAdapter::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    if (member && lIsNewObjRef()) {
        if (keyLower == QLatin1String("photo") || keyLower == QLatin1String("catlink"))
            member->setProperty("cParent", QStringLiteral("PRODUCT"));
        else if (keyLower == QLatin1String("family"))
            member->setProperty("lAutoQuery", false);
    }
    bkwCursorAdapter::afterGetObjectRef(keyLower, member);
}

// A quantity in the record is dropped before the base takes it, so it does not reach the row this
// way; saveQty() writes it together with its stock text and stamp. The removal is made on a clone,
// which leaves the caller's record whole.
RecordPtr bkwProductCursorAdapter::setRecord(const RecordPtr& record)
{
    if (!record || !record->hasProperty("quantity")) return bkwCursorAdapter::setRecord(record);
    RecordPtr copy = record->clone();
    copy->remove("quantity");
    return bkwCursorAdapter::setRecord(copy);
}

// ====================================================================== save hooks

void bkwProductCursorAdapter::preSaveHook()
{
    AppServices& app = AppServices::current();
    // Both notes are cleared before the first return, so that nothing from an earlier save can
    // make postSaveHook() trust counts that belong to another row.
    m_countedForSave = 0;
    m_savingNewRow = false;
    Cursor& c = requireCursor();
    if (c.eof()) return;
    // Read before the write and kept for postSaveHook(), which uses it to try the short way of
    // counting for a new key.
    m_savingNewRow = c.rowState(c.current()) == RowState::Added;
    const QString bench = app.benchmarkStart();
    // A percentage is turned into a whole number of units at each save: quantity 25 at 10 percent
    // gives 2.5 and is stored as 3. The stored threshold of such a product therefore follows its
    // quantity and does not keep a hand-entered number.
    if (upperTrimIs(c.get("inventoryThresholdType"), "PERCENTAGE"))
        c.replace("inventoryThreshold",
                  Value(ceilWhole(c.get("quantity").toDouble() * c.get("inventoryThresholdPercentage").toDouble() / 100.0)));
    // Kept as a field of its own because the noDescript tag sorts by it.
    c.replace("descriptionEmpty", Value(emptyValue(c.get("description"))));
    if (emptyValue(c.get("salePrice"))) c.replace("saleSync", Value(DateTime{}));
    // Done before the row is written, so that metrics taken from a category go in with the same
    // write.
    if (settingFlag("oApp", "lAssignShippingMetricsFromCategoryDefaults")) setShippingMetricsFromCategory();
    // A stored row is written with its counts as they stand: counted only
    // after the write, they would go in with a second one when the cursor
    // moves on, or be stored stale. The count after the write reads again
    // only when a child table changed meanwhile.
    if (c.rowState(c.current()) != RowState::Added)
        if (const int64_t pk = c.get("pk").toInt(); pk > 0) {
            refreshCounts(c, pk);
            // Noted only after the counts have been read; if reading them throws, postSaveHook()
            // finds 0 here and does not treat them as known.
            m_countedForSave = pk;
        }
    app.benchmarkStop(bench, QStringLiteral("preSaveHook"), m_name, 3);
}

// An added row gets its first counts here, as preSaveHook() skips it. For a stored row, known
// counts are accepted only when the key is the one counted before the write. The two notes are
// then cleared for the next save.
void bkwProductCursorAdapter::postSaveHook()
{
    Cursor& c = requireCursor();
    if (c.eof()) return;
    const int64_t pk = c.get("pk").toInt();
    // The counts this save read before its write stand while their tables
    // are unchanged: the children are not scoped and asked again.
    refreshCounts(c, pk, pk > 0 && m_countedForSave == pk, pk > 0 && m_savingNewRow);
    m_countedForSave = 0;
    m_savingNewRow = false;
    c.replace("descriptionEmpty", Value(emptyValue(c.get("description"))));
}

// Finds the photo or link table and remembers it, so that saves in a row do not look it up by name
// again. The kept pointer is a QPointer and turns null when the object dies; while new references
// are being asked for, it is passed over.
QObject* bkwProductCursorAdapter::countMember(QPointer<QObject>& kept, const QString& key)
{
    if (kept && !lIsNewObjRef()) return kept.data();
    QObject* member = getObjectRef(key);
    // Only a member held in a dynamic property is kept: a change of a
    // declared one sends no event.
    const QString property = QStringLiteral("o") + key;
    // The property is looked up under the name it really has. A negative index in the meta object
    // means it is not declared, so it is dynamic and a change of it reaches event(), which drops
    // the kept pointer.
    const QByteArray name = bk::QObjectAdapter::findProperty(this, property.toStdString());
    const bool dynamic = !name.isEmpty() && metaObject()->indexOfProperty(name.constData()) < 0;
    kept = dynamic ? member : nullptr;
    return member;
}

// Qt sends this event when a dynamic property is set, added or removed. Which one changed is not
// examined: both kept members are dropped, and countMember() looks them up again at the next
// count.
bool bkwProductCursorAdapter::event(QEvent* e)
{
    if (e->type() == QEvent::DynamicPropertyChange) {
        m_photoMember.clear();
        m_linkMember.clear();
    }
    return bkwCursorAdapter::event(e);
}

// Tries the cheapest source first for each table: a count still known for this key, then the proof
// that a new key can have no rows, then a real count. In all three, -1 means no answer and leads
// on to the next. If a stored product has 3 photos, preSaveHook() counts them and postSaveHook()
// takes the 3 back without a query while the photo table is unchanged.
void bkwProductCursorAdapter::refreshCounts(Cursor& c, int64_t pk, bool keepKnown, bool newKey)
{
    uint64_t version = 0;
    // A count whose query fails keeps the old value: 0 would take the
    // product out of every push.
    if (auto* photos = qobject_cast<bkCursorAdapter*>(countMember(m_photoMember, QStringLiteral("photo")))) {
        int n = keepKnown ? knownCount(*photos, m_photoCount, pk, version) : -1;
        if (n < 0) {
            // Compared by exact class, not by cast: a derived photo table may select other rows,
            // and the short way for new keys would then prove nothing about its count.
            auto* own = photos->metaObject() == &bkwPhotoCursorAdapter::staticMetaObject
                            ? static_cast<bkwPhotoCursorAdapter*>(photos)
                            : nullptr;
            // The photo table's own setter is what the property writes; any
            // other table is reached by the property's name.
            const auto setKey = [&](qint64 key) {
                if (own) own->setNFK(key);
                else photos->setProperty("nFK", key);
            };
            // The scope must be set before either way of counting and is taken off again
            // afterwards, so that the shared member does not stay tied to this product.
            setKey(qint64(pk));
            // Without an owner kind, or over every photo, the count is not one key's.
            if (newKey && own && !own->lAllPhotos() && !own->cParent().isEmpty())
                n = countOfNewKey(*photos, m_photoCount, m_photoCeiling, "fk", pk);
            if (n < 0) n = countOf(*photos, m_photoCount, pk);
            setKey(qint64(0));
        }
        if (n >= 0) c.replace("imageCount", Value(int64_t(n)));
    }
    if (auto* links = qobject_cast<bkwCatLinkCursorAdapter*>(countMember(m_linkMember, QStringLiteral("catLink")))) {
        int n = keepKnown ? knownCount(*links, m_linkCount, pk, version) : -1;
        if (n < 0) {
            // Kind and key together name the owner, as a family can have the same key number as a
            // product. Both are cleared after the count.
            links->setCParent(QStringLiteral("PRODUCT"));
            links->setNParentPK(pk);
            if (newKey && links->metaObject() == &bkwCatLinkCursorAdapter::staticMetaObject && !links->lAllLinks())
                n = countOfNewKey(*links, m_linkCount, m_linkCeiling, "fkParent", pk);
            if (n < 0) n = countOf(*links, m_linkCount, pk);
            links->setCParent(QString());
            links->setNParentPK(0);
        }
        if (n >= 0) c.replace("categoryCount", Value(int64_t(n)));
    }
}

// Gives the last count only if it was made for the same key and at the table version that holds
// now, else -1. Version 0 stands for no version, as on a server, and does not match anything. The
// version is handed back so that countOf() can store it with a fresh count.
int bkwProductCursorAdapter::knownCount(bkCursorAdapter& table, const CountRead& last, int64_t pk, uint64_t& version)
{
    version = 0;
    if (!table.isServer()) {
        try {
            version = table.connection().tableVersion(toStd(table.getTable()));
        } catch (const bkRuntimeError&) {
            // A version that cannot be read only costs a real count; the save that asked goes on.
            version = 0;
        }
    }
    return version != 0 && last.version == version && last.pk == pk && last.count >= 0 ? last.count : -1;
}

int bkwProductCursorAdapter::countOf(bkCursorAdapter& table, CountRead& last, int64_t pk)
{
    // The version is read before the rows are counted. If the table changes in between, the count
    // is stored under the older version and is asked again next time, instead of being taken for
    // current. A failed count is stored with version 0 and so is not reused.
    uint64_t version = 0;
    if (const int known = knownCount(table, last, pk, version); known >= 0) return known;
    const int n = table.countRows();
    last = CountRead{pk, n >= 0 ? version : 0, n};
    return n;
}

// Answers 0 without a query when the key lies above the keys present in the column: with 500 as
// the highest fk in the photo table, product 501 can have no photos. In every other case it
// returns -1 and the caller counts for real.
int bkwProductCursorAdapter::countOfNewKey(bkCursorAdapter& table, CountRead& last, KeyCeiling& ceiling,
                                           const char* keyColumn, int64_t pk)
{
    if (table.isServer()) return -1;
    // The count would write the table's pending rows first.
    if (const CursorPtr c = table.cursor(); c && c->hasPendingChanges()) return -1;
    if (!ceiling.above(table, keyColumn, pk)) return -1;
    // As the count would: the adapter's alias is made its own.
    if (table.lInitComplete()) table.setUniqueAlias();
    // The zero is remembered like a counted one, under the version the ceiling was taken at, so
    // that knownCount() can use it until the table changes.
    last = CountRead{pk, ceiling.version, 0};
    return 0;
}

// Passes a change of a member product on to its family. With the family last saved at 9:00 and
// synced at 10:00, saving it moves it back among the rows to send. A product without a family, or
// one whose family is not found, ends here quietly.
void bkwProductCursorAdapter::cascadeSave(int64_t)
{
    Cursor& c = requireCursor();
    const int64_t family = c.eof() ? 0 : c.get("fkFamily").toInt();
    if (family <= 0) return;
    auto* f = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("family")));
    if (!f || f->queryByPK(family) != 1) return;
    const Value saved = f->getValue(QStringLiteral("lastSave"));
    const Value synced = f->getValue(QStringLiteral("lastSync"));
    // Only a family in step with the store is made due; one already due is left alone.
    if (saved.isDateTime() && synced.isDateTime() && !saved.dateTime().isEmpty() && saved.dateTime() < synced.dateTime())
        f->save();
}

QObject* bkwProductCursorAdapter::makeMember(const QString& key)
{
    bkObjectFactory& factory = bkObjectFactory::instance();
    // The class name stands between the first two single quotes of the factory's entry for the
    // key. Testing it first gives null for a class that is not registered, which the callers turn
    // into their own message or a false.
    if (!bkObjectFactory::isRegistered(factory.getClass(key).section(QLatin1Char('\''), 1, 1))) return nullptr;
    // Set before the object is made, so that it opens its table in the session this adapter works
    // in. Unlike getObjectRef(), this makes a fresh object at each call; the adapter is its parent
    // and ends it if nobody releases it earlier.
    factory.setNDataSession(workSession().id());
    QObject* o = factory.make(key);
    if (o) o->setParent(this);
    return o;
}

bool bkwProductCursorAdapter::deleteDependents(const QString& key, const char* parentKeyProperty, int64_t pk)
{
    std::unique_ptr<bkCursorAdapter, Release> rows(qobject_cast<bkCursorAdapter*>(makeMember(key)));
    if (!rows) return false;
    // In Qt setProperty() returns false when the class does not declare the property, even though
    // the value is then kept as a dynamic one. Going on would query without the product's scope,
    // and the rows of other owners could be deleted below.
    if (!rows->setProperty("cParent", QStringLiteral("PRODUCT")) || !rows->setProperty(parentKeyProperty, qint64(pk)))
        throw bkRuntimeError(err::PropertyNotFound, "The table class of " + toStd(key) + " has no parent scope.");
    // A failed read must stop the delete; taken as no rows, it would leave the dependents behind
    // without their product.
    if (rows->query() < 0)
        throw bkRuntimeError(err::InvalidOperation, "The rows of " + toStd(key) + " could not be read: " +
                                                        toStd(rows->cErrorText()));
    bk::catalog::deleteEveryRow(*rows, key);
    return true;
}

// Pairs each dependent table with the name of the property that takes the owner's key there. The
// probe in delete_() and the removal in cascadeDeletes() both run over this list, so a table added
// here is covered by both.
std::vector<std::pair<QString, const char*>> bkwProductCursorAdapter::dependentSteps() const
{
    return {{bk::catalog::customFieldTableKey(), "nFKParent"},
            {QStringLiteral("catLink"), "nParentPK"},
            {QStringLiteral("subcatLink"), "nParentPK"},
            {QStringLiteral("collProdLink"), "nFKParent"},
            {QStringLiteral("photo"), "nFK"}};
}

bool bkwProductCursorAdapter::delete_()
{
    return guard("delete", [&] {
        // Every dependent table class is there before anything goes: a
        // product whose custom fields could not be removed must not lose its
        // links and images either, nor its own row.
        if (m_lCascadeDeletes)
            for (const auto& [key, prop] : dependentSteps()) {
                // Made only to see that its class exists, and released at the end of the pass.
                // Nothing has been deleted at this point, so returning false leaves the product as
                // it was.
                std::unique_ptr<bkCursorAdapter, Release> probe(qobject_cast<bkCursorAdapter*>(makeMember(key)));
                if (!probe) {
                    m_cErrorText = QString::fromLatin1(kNotMade) + key + QStringLiteral(".");
                    return false;
                }
            }
        return bkwCursorAdapter::delete_();
    });
}

// Throws at the first table without a class, so the steps after it are not run as if it had been
// emptied.
void bkwProductCursorAdapter::cascadeDeletes(int64_t key)
{
    for (const auto& [k, prop] : dependentSteps())
        if (!deleteDependents(k, prop, key))
            throw bkRuntimeError(err::InvalidOperation, std::string(kNotMade) + toStd(k) + ".");
}

// ====================================================================== quantities

RecordPtr bkwProductCursorAdapter::rowOr(const RecordPtr& record)
{
    // Gives the caller's record itself, else a copy of the current row, and at the end of the
    // table an empty record. The callers can read fields from the result without testing for null.
    if (record) return record;
    Cursor& c = requireCursor();
    return c.eof() ? Record::make() : c.toRecord();
}

// Like rowOr(), but copies just the fields the stock methods read. A stock rule that comes to read
// another field needs it in this list, or it will find no value there when no record was passed
// in. A field the cursor does not carry is left out.
RecordPtr bkwProductCursorAdapter::stockRowOr(const RecordPtr& record)
{
    if (record) return record;
    Cursor& c = requireCursor();
    auto r = Record::make();
    if (c.eof()) return r;
    // The fields the stock rules read, as the whole row would give them.
    for (const char* f : {"availability", "doNotHideZeroQty", "quantity", "inventoryThresholdType",
                          "inventoryThresholdPercentage", "inventoryThreshold", "fkFamily"}) {
        const int i = c.fieldIndex(f);
        if (i >= 0) r->set(c.schema()[std::size_t(i)].name, c.get(i));
    }
    return r;
}

// Puts a new quantity into the current row with the stock text and the time stamp that go with it.
// It returns false and changes nothing in the row when there is no row, or when the quantity is
// missing or equal and force is off. With 5 in the row and 5 in the record, only force renews the
// stamp.
bool bkwProductCursorAdapter::saveQty(const RecordPtr& record, bool force)
{
    return guard("saveQty", [&] {
        Cursor& c = requireCursor();
        if (c.eof()) return false;
        // An inactive product is given quantity 0, and the caller's own record is changed for it.
        // A family member counts as active or not by its family's flag, not by its own. This comes
        // before the comparison, so that the zero is what gets compared.
        if (record && settingFlag("oWebApp", "lZeroQtyIfInactive")) {
            const bool active = c.get("fkFamily").toInt() > 0 ? getFamilyValue(QStringLiteral("active")).toBool()
                                                               : c.get("active").toBool();
            if (!active && record->hasProperty("quantity")) record->set("quantity", Value(0));
        }
        const bool carries = record && record->hasProperty("quantity");
        if (!force && !(carries && record->get("quantity").toDouble() != c.get("quantity").toDouble())) return false;
        // Must come before the stock text, which is worked out from the current row and would
        // otherwise describe the old quantity.
        if (carries) c.replace("quantity", Value(record->get("quantity").toInt()));
        c.replace("googleStock", Value(toStd(getGoogleInStockString())));
        c.replace("lastQtySave", qtySaveStamp());
        if (record && auditOn())
            // Written with the row, when the table writes it; a failure of
            // the log leaves the quantity saved.
            guardedAudit("SAVEQTY", [&](bkwAudit& a) {
                if (a.holdSaveQty(getTable().toUpper(), m_oCurrentRecord, c.toRecord())) m_lAudited = true;
            });
        return true;
    });
}

double bkwProductCursorAdapter::getQtyAvailableToSell(const RecordPtr& record)
{
    const RecordPtr r = stockRowOr(record);
    // A product that stays for sale at quantity 0 counts as having 9999 pieces. The percentage is
    // taken of that figure too: 10 percent holds back 1000 and leaves 8999.
    const double base = r->get("doNotHideZeroQty").toBool() ? 9999.0 : r->get("quantity").toDouble();
    // Worked out from the percentage itself and not from the stored threshold, which is brought up
    // to date only by a save. Quantity 25 at 10 percent holds back 3 and leaves 22; a fixed
    // threshold of 30 leaves 0, not -5.
    const double held = upperTrimIs(r->get("inventoryThresholdType"), "PERCENTAGE")
                            ? ceilWhole(base * r->get("inventoryThresholdPercentage").toDouble() / 100.0)
                            : r->get("inventoryThreshold").toDouble();
    return std::max(base - held, 0.0);
}

// Looks at the family's flag for a member product. It fetches the family row by key at each call,
// and a missing family counts as no.
bool bkwProductCursorAdapter::familyDoNotHideZeroQty(const RecordPtr& record)
{
    const RecordPtr r = stockRowOr(record);
    const int64_t family = r->get("fkFamily").toInt();
    if (family <= 0) return false;
    auto* f = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("family")));
    return f && f->queryByPK(family) == 1 && f->getValue(QStringLiteral("doNotHideZeroQty")).toBool();
}

// The availability "disabled" outweighs any quantity. The other tests run from cheap to dear, so
// the family is queried only when the product's own fields have not already settled the answer.
bool bkwProductCursorAdapter::isInStock(const RecordPtr& record)
{
    const RecordPtr r = stockRowOr(record);
    if (trimmedText(r->get("availability")).toLower() == QLatin1String("disabled")) return false;
    return getQtyAvailableToSell(r) > 0 || r->get("doNotHideZeroQty").toBool() || familyDoNotHideZeroQty(r);
}

QString bkwProductCursorAdapter::getGoogleInStockString(const RecordPtr& record)
{
    const RecordPtr r = stockRowOr(record);
    QString text;
    if (trimmedText(r->get("availability")).toLower() == QLatin1String("preorder"))
        text = QStringLiteral("preorder");
    else
        text = isInStock(r) ? QStringLiteral("in stock") : QStringLiteral("out of stock");
    // Padded to 12 characters, the length of "out of stock": "in stock" gets four blanks and
    // "preorder" four as well. Code that compares the stored text has to allow for them.
    return text.leftJustified(12, QLatin1Char(' '));
}

// ====================================================================== sale dates

RecordPtr bkwProductCursorAdapter::productArg(const Value& product)
{
    // A record is used as it is and a number is taken as a key among the rows of the open cursor.
    // A key not found there gives an empty record, not the current row. Anything else, such as a
    // null value, means the current row.
    if (product.isObject())
        if (auto rec = std::dynamic_pointer_cast<Record>(product.object())) return rec;
    if (product.isNumeric()) {
        Cursor& c = requireCursor();
        for (RecNo r = 1; r <= c.reccount(); ++r)
            if (!c.isDeleted(r) && c.value(r, "pk").toInt() == product.toInt()) return c.rowRecord(r);
        return Record::make();
    }
    return rowOr(nullptr);
}

bool bkwProductCursorAdapter::isOnSale(const Value& product)
{
    const RecordPtr r = productArg(product);
    if (r->get("ignoreSaleDates").toBool()) return true;
    const Date today = now().date();
    const auto start = dateOf(r->get("saleStartDate"));
    const auto end = dateOf(r->get("saleEndDate"));
    if (!emptyValue(r->get("salePrice")) && (!start || *start <= today) && (!end || *end >= today)) return true;
    return start && *start <= today;
}

// The end date is the last day of the sale: one that ends on the 5th counts as ended from the 6th.
// Without an end date, or with the dates ignored, a sale does not end.
bool bkwProductCursorAdapter::isSaleEnded(const Value& product)
{
    const RecordPtr r = productArg(product);
    const auto end = dateOf(r->get("saleEndDate"));
    return !r->get("ignoreSaleDates").toBool() && end && *end < now().date();
}

void bkwProductCursorAdapter::saveSync(QObject* web, bool qtyOnly)
{
    guard("saveSync", [&] {
        bkwCursorAdapter::saveSync(web, qtyOnly);
        if (!web || !QObjectAdapter::hasProperty(web, "cURL")) return;
        const QString page = web->property("cURL").toString().trimmed();
        Cursor& c = requireCursor();
        if (page.isEmpty() || c.eof()) return;
        const QString url = trimmedText(c.get("url"));
        // A stored address that begins with the page address is kept, so that something added
        // after it, such as a query part, is not lost. An empty or different one is replaced.
        if (url.isEmpty() || !url.startsWith(page)) c.replace("url", Value(toStd(page)));
    });
}

// ====================================================================== SKUs

QString bkwProductCursorAdapter::getUniqueSKU(const QString& sku)
{
    const QString suffix = QLatin1Char('.') + toQ(bkCast().intToHex(getPK()));
    constexpr int kWidth = 80;
    // The base gives way, never the suffix: a cut suffix makes two members'
    // SKUs equal again.
    QString base = toQ(rtrim(toStd(sku)));
    // With a suffix of 3 characters, 77 of the base are kept, so the result stays within the 80
    // that getPKBySKU() also cuts its search text to.
    if (base.size() + suffix.size() > kWidth) base = base.left(kWidth - suffix.size());
    return base + suffix;
}

// Depends on the current row: the suffix to remove is made from that row's key in the same way as
// in getUniqueSKU().
QString bkwProductCursorAdapter::stripUniqueSKU()
{
    Cursor& c = requireCursor();
    if (c.eof()) return {};
    QString sku = toQ(c.get("sku").toString());
    // A row without a key has no suffix; "." alone must not be stripped.
    const QString hex = toQ(bkCast().intToHex(getPK()));
    if (!hex.isEmpty()) sku.remove(QLatin1Char('.') + hex);
    return sku;
}

QString bkwProductCursorAdapter::getSKU(qint64 pk)
{
    return guard("getSKU", [&]() -> QString {
        // Searches the rows already loaded, so a product outside the present selection gives an
        // empty text even if it is stored.
        CursorPtr c = usedCursor();
        if (!c) return {};
        for (RecNo r = 1; r <= c->reccount(); ++r)
            if (!c->isDeleted(r) && c->value(r, "pk").toInt() == pk) return trimmedText(c->value(r, "sku"));
        return {};
    });
}

bool bkwProductCursorAdapter::isDupe(const QString& field, const Value& value, qint64 ignorePK)
{
    return guard("isDupe", [&] {
        // Products may share an empty SKU; without this test, every second product without one
        // would count as a duplicate.
        if (field.trimmed().compare(QLatin1String("sku"), Qt::CaseInsensitive) == 0 && emptyValue(value)) return false;
        // The column is one of the table's own, so the name is never text
        // from outside; the value always travels bound.
        const TableDef* def = bk::catalog::CatalogSchema::table("product");
        const Field* column = nullptr;
        if (def)
            for (const Field& f : def->fields)
                if (iequals(f.name, toStd(field.trimmed()))) column = &f;
        if (!column) throw bkRuntimeError(err::FieldNotFound, "Product has no field " + toStd(field) + ".");
        // Text is compared without regard to case and trailing blanks, other types as they are.
        // The column name comes from the table definition, not from the caller's spelling.
        const bool text = column->type == FieldType::Character || column->type == FieldType::Memo;
        const std::string compare =
            text ? "lower(rtrim(" + column->name + ")) = lower(rtrim(?2))" : column->name + " = ?2";
        // Members of a family and rows marked for purging do not count as duplicates, and a null
        // purge flag is read as not marked. The key to ignore lets a product be checked against
        // the others without meeting itself.
        const std::string no = toStd(logical(false));
        const std::string sql = "select count(*) from product where coalesce(fkFamily, 0) = 0 and pk <> ?1 and "
                                "coalesce(purge, " + no + ") = " + no + " and " + compare;
        const CursorPtr rows =
            bk::catalog::readStored(*this, sql, {Value(int64_t(ignorePK)), text ? Value(value.toString()) : value});
        return rows->reccount() > 0 && rows->value(1, 0).toInt() > 0;
    });
}

// Completes a text of the form unit|quantity|price in place. With a base price of 10, "oz|4"
// becomes "oz|4|2.50" and "oz" alone becomes "oz|1|10.00". A price already in the third part is
// worked out again. False means the text was left as it was.
bool bkwProductCursorAdapter::validatePerUnit(QString& perUnit)
{
    traceMsg(QStringLiteral("Validating per unit price"), QStringLiteral("validatePerUnit"));
    if (perUnit.isEmpty()) return true;
    const QStringList parts = perUnit.split(QLatin1Char('|'));
    if (parts.size() > 3) return false;
    const QString sub = parts.size() == 1 ? perUnit.trimmed() : parts[0];
    QString qty = parts.size() == 1 ? QString() : parts[1];
    if (qty.isEmpty()) qty = QStringLiteral("1");
    // A text without a unit is accepted but not completed, so the caller gets true and an
    // unchanged text.
    if (sub.isEmpty()) return true;
    bool number = false;
    const double units = qty.trimmed().toDouble(&number);
    // A quantity of 0 or not a number gives no price per unit: the text
    // stays as the user wrote it.
    if (!number || units == 0) return false;
    Cursor& c = requireCursor();
    const double price = c.eof() ? 0.0 : c.get("basePrice").toDouble() / units;
    perUnit = sub + QLatin1Char('|') + qty + QLatin1Char('|') + QString::number(std::round(price * 100.0) / 100.0, 'f', 2);
    return true;
}

// Brings the brand name copied into each selected product into line with the brand table. Brand
// key 0 clears the name, and so does a key that is not found there. Rows are saved only when the
// name differs, so the others keep their save stamps. The walk leaves the cursor at the end of the
// table.
void bkwProductCursorAdapter::refreshOEMs()
{
    guard("refreshOEMs", [&] {
        std::unique_ptr<bkCursorAdapter, Release> brands(qobject_cast<bkCursorAdapter*>(makeMember(QStringLiteral("oem"))));
        if (!brands) throw bkRuntimeError(err::InvalidOperation, "No brand table class.");
        brands->setProperty("lAutoQuery", false);
        goTop();
        while (!eof()) {
            const int64_t brand = getValue(QStringLiteral("fkOEM")).toInt();
            const QString stored = trimmedText(getValue(QStringLiteral("oem")));
            if (brand == 0 && !stored.isEmpty()) {
                replace(QStringLiteral("oem"), Value(std::string()));
                save();
            } else if (brand != 0) {
                const QString name =
                    brands->queryByPK(brand) == 1 ? trimmedText(brands->getValue(QStringLiteral("name"))) : QString();
                if (name != stored) {
                    replace(QStringLiteral("oem"), Value(toStd(name)));
                    save();
                }
            }
            skip(1);
        }
    });
}

// ====================================================================== look-ups

qint64 bkwProductCursorAdapter::getPKByLookup()
{
    return guard("getPKByLookup", [&]() -> qint64 {
        bkObjectFactory& factory = bkObjectFactory::instance();
        factory.setNDataSession(workSession().id());
        std::unique_ptr<QObject> form(factory.make(QStringLiteral("bkwProductLookupForm"), {}, {},
                                                   QVariantList{QVariant::fromValue<QObject*>(this)}));
        if (!form) return 0;
        QObjectAdapter::invoke(form.get(), "show", {Value(1)});
        // The chosen key is read while the form still exists, as the form is deleted on return.
        // Without a form the answer is 0.
        return form->property("nPK").toLongLong();
    });
}

// Reads the stored table, not the open cursor, so products outside the present selection are found
// as well. The answer is 0 for a blank or unknown SKU and -1 when more than one product has it;
// callers must test for both before using it as a key.
qint64 bkwProductCursorAdapter::getPKBySKU(const QString& sku)
{
    return guard("getPKBySKU", [&]() -> qint64 {
        const std::string wanted = rtrim(toStd(sku.left(80)));
        if (wanted.empty()) return 0;
        const CursorPtr rows =
            bk::catalog::readStored(*this, "select pk from product where lower(rtrim(sku)) = lower(?1)", {Value(wanted)});
        if (rows->reccount() == 0) return 0;
        return rows->reccount() == 1 ? rows->value(1, 0).toInt() : -1;
    });
}

qint64 bkwProductCursorAdapter::getPKByWebPK(qint64 webKey)
{
    return guard("getPKByWebPK", [&]() -> qint64 {
        // Searches the loaded rows and returns the key of the first match, or 0 when none of them
        // carries the web key.
        CursorPtr c = usedCursor();
        if (!c) return 0;
        for (RecNo r = 1; r <= c->reccount(); ++r)
            if (!c->isDeleted(r) && c->value(r, "productNumber").toInt() == webKey) return c->value(r, "pk").toInt();
        return 0;
    });
}

// A blank value gives 0 without a query being run, so the rows and condition from before stay in
// place. A failure gives -1, which tells it apart from nothing found.
int bkwProductCursorAdapter::queryByField(const char* field, const QString& value)
{
    return guardOr("queryBy", -1, [&]() -> int { return setWhereBy(field, value) ? query() : 0; });
}

// Uses the same condition as queryBySKU(), so its count agrees with what that query would find.
int bkwProductCursorAdapter::countBySKU(const QString& sku)
{
    return guardOr("countBy", -1, [&]() -> int { return setWhereBy("sku", sku) ? countRows() : 0; });
}

bool bkwProductCursorAdapter::setWhereBy(const char* field, const QString& value)
{
    const std::string wanted = rtrim(toStd(value));
    if (bk::catalog::alltrim(wanted).empty()) return false;
    // Whole values on both back ends, case and trailing blanks aside: a
    // prefix match would make AB find ABC.
    Params p;
    // The value travels as a parameter, while the field name stands in the text; the callers here
    // pass fixed names for it.
    p.set("wxQueryBy", Value(wanted));
    QString where = QStringLiteral("lower(rtrim(%1)) = lower(:wxQueryBy)").arg(QString::fromLatin1(field));
    // On the native file lower() and rtrim() are the expression language's, called for every row.
    // SQLite's own LIKE, blind to the case of ASCII letters only as that lower() is, first passes
    // over the rows that do not begin with the value: every row the comparison takes begins with it.
    if (!isServer() && wanted.find('\0') == std::string::npos) {
        // The three characters with a meaning in the pattern are escaped, so that they match only
        // themselves: "50%_A" is searched as "50\%\_A". Unescaped, they would let needless rows
        // through to the slower comparison.
        std::string start;
        for (const char c : wanted) {
            if (c == '%' || c == '_' || c == '\\') start += '\\';
            start += c;
        }
        p.set("wxQueryByStart", Value(start + "%"));
        // Not the bare parameter: SQLite would prepare the statement again for every value.
        where = QStringLiteral("%1 LIKE (:wxQueryByStart || '') ESCAPE '\\' AND ").arg(QString::fromLatin1(field)) + where;
        if (const auto [from, to] = caseBlindRange(wanted); !from.empty() && hasCaseBlindTag(field)) {
            // A tag in the file's case-blind order finds the rows that
            // LIKE can take: a text beginning with the value's leading
            // ASCII in any case lies between the two bounds. Numbers sort
            // below every text and blobs above it, so they still reach
            // LIKE as they did.
            p.set("wxQueryByFrom", Value(from));
            // For "AB1" the bounds are "ab1" and "ab2": "AB1" and "ab1x" lie between them, "AB2"
            // does not. The extra "ab1x" passes LIKE too and is dropped by the whole comparison at
            // the end of the condition.
            p.set("wxQueryByTo", Value(to));
            where = QStringLiteral("(%1 COLLATE NOCASE < '' OR %1 COLLATE NOCASE >= :wxQueryByFrom AND %1 COLLATE "
                                   "NOCASE < :wxQueryByTo OR %1 COLLATE NOCASE >= x'') AND ")
                        .arg(QString::fromLatin1(field)) +
                    where;
        }
    }
    setCWhere(where, p);
    return true;
}

int bkwProductCursorAdapter::queryByName(const QString& name) { return queryByField("name", name); }
int bkwProductCursorAdapter::queryBySKU(const QString& sku) { return queryByField("sku", sku); }
int bkwProductCursorAdapter::queryByUPC(const QString& upc) { return queryByField("upc", upc); }

namespace {
// A blank name counts as 0, so products without a name are not reported as equals. Deleted rows
// are passed over, and blanks at both ends and case are ignored on either side.
int countEqual(bk::Cursor& c, const char* field, const QString& wanted)
{
    const QString key = wanted.trimmed().toUpper();
    if (key.isEmpty()) return 0;
    int n = 0;
    for (RecNo r = 1; r <= c.reccount(); ++r)
        if (!c.isDeleted(r) && upperTrim(c.value(r, field)) == key) ++n;
    return n;
}
} // namespace

// Counts among the rows of the open cursor, so the answer depends on the present selection;
// countByBackOfficeName() looks at the whole table.
int bkwProductCursorAdapter::countByName(const QString& name)
{
    return guard("countByName", [&] {
        CursorPtr c = cursor();
        return c ? countEqual(*c, "name", name) : 0;
    });
}

int bkwProductCursorAdapter::countByBackOfficeName(const QString& name)
{
    return guard("countByBackOfficeName", [&] {
        if (!m_oAllProd) {
            // A second adapter of the same class is used, because switching this one to all
            // products would close its cursor. It belongs to this adapter and is remembered only
            // once its query has succeeded; later calls count in the same rows without reading
            // again.
            auto* all = new bkwProductCursorAdapter(this);
            if (!all->init(QVariantList{workSession().id()}))
                throw bkRuntimeError(err::InvalidOperation, "The products could not be read: " + toStd(all->cErrorText()));
            all->setLAllProducts(true);
            if (all->query() < 0)
                throw bkRuntimeError(err::InvalidOperation, "The products could not be read: " + toStd(all->cErrorText()));
            m_oAllProd = all;
        }
        return countEqual(cursorOf(m_oAllProd), "backOfficeName", name);
    });
}

// A product can join a family when at least one other shares its back office name and it has some
// attribute text to tell it apart. The count includes the product itself, hence more than 1.
bool bkwProductCursorAdapter::isEligibleForFamily(const RecordPtr& record)
{
    return guard("isEligibleForFamily", [&] {
        const RecordPtr r = rowOr(record);
        if (countByBackOfficeName(trimmedText(r->get("backOfficeName"))) <= 1) return false;
        for (const char* f : {"attributeText1", "attributeText2", "attributeText3"})
            if (!trimmedText(r->get(f)).isEmpty()) return true;
        return false;
    });
}

bool bkwProductCursorAdapter::isQBGroup(const Value& key, const QString& field)
{
    return guard("isQBGroup", [&] {
        CursorPtr c = cursor();
        if (!c) return false;
        const std::string name = toStd(field.isEmpty() ? QStringLiteral("pk") : field);
        // A field that the open cursor does not have gives false, not an error.
        if (!c->schema().has(name)) return false;
        for (RecNo r = 1; r <= c->reccount(); ++r) {
            if (c->isDeleted(r)) continue;
            const Value v = c->value(r, name);
            // Two numbers are compared as numbers, so 5 and 5.0 are the same key; otherwise the
            // trimmed texts must agree, case included. The first matching row decides the answer.
            const bool same = (v.isNumeric() && key.isNumeric()) ? v.toDouble() == key.toDouble()
                                                                 : trimmedText(v) == trimmedText(key);
            if (same) return c->value(r, "isQBGroup").toBool();
        }
        return false;
    });
}

bool bkwProductCursorAdapter::hasFacetValue(const QString& facetName, const QString& facetValue)
{
    return guard("hasFacetValue", [&] {
        // Kept under a property of its own, so that scoping and querying it here does not disturb
        // a custom field table that is used elsewhere.
        auto* fields = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("customField"),
                                                                   QStringLiteral("oFacetCustomFields")));
        if (!fields) return false;
        fields->setProperty("cParent", QStringLiteral("PRODUCT"));
        fields->setProperty("nFKParent", qint64(getPK()));
        if (fields->query() < 0) return false;
        const QString name = facetName.trimmed().toUpper();
        const QString text = facetValue.trimmed().toUpper();
        Cursor& c = cursorOf(fields);
        for (RecNo r = 1; r <= c.reccount(); ++r)
            if (!c.isDeleted(r) && upperTrim(c.value(r, "name")) == name && upperTrim(c.value(r, "text")) == text)
                return true;
        return false;
    });
}

// ====================================================================== categories

bkwCatLinkCursorAdapter* bkwProductCursorAdapter::linksOf(const QString& property, const QString& kind, qint64 key)
{
    // The property name decides which link table object is used. A further call with the same name
    // scopes and queries that object again, so a cursor taken from an earlier call must not be
    // used after it.
    auto* links = qobject_cast<bkwCatLinkCursorAdapter*>(getObjectRef(QStringLiteral("catLink"), property));
    if (!links) throw bkRuntimeError(err::InvalidOperation, "No category link table class.");
    links->setCParent(kind);
    links->setNParentPK(key);
    if (links->query() < 0)
        throw bkRuntimeError(err::InvalidOperation, "The category links could not be read: " + toStd(links->cErrorText()));
    return links;
}

bool bkwProductCursorAdapter::isInCategory(const QVariant& category, bool withDescendants)
{
    return guard("isInCategory", [&] {
        // The links of all owners are read once and kept, and each question then only sets a
        // filter. That suits a walk through many products, which would otherwise need a query for
        // each. The table is remembered only after its query has succeeded.
        if (!m_oIsInCategory) {
            auto* links = qobject_cast<bkwCatLinkCursorAdapter*>(makeMember(QStringLiteral("catLink")));
            if (!links) throw bkRuntimeError(err::InvalidOperation, "No category link table class.");
            links->setLAllLinks(true);
            if (links->query() < 0)
                throw bkRuntimeError(err::InvalidOperation, "The category links could not be read.");
            m_oIsInCategory = links;
        }
        Cursor& c = requireCursor();
        if (c.eof()) return false;
        // A family member has its categories through the family. For a product of family 7 the
        // filter becomes parent = 'FAMILY' and fkParent = 7.
        const int64_t family = c.get("fkFamily").toInt();
        const QString owner = family > 0 ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT");
        const int64_t key = family > 0 ? family : c.get("pk").toInt();
        m_oIsInCategory->setFilter(QStringLiteral("parent = '%1' and fkParent = %2").arg(owner).arg(key));
        return m_oIsInCategory->isLinked(category, withDescendants);
    });
}

bool bkwProductCursorAdapter::isInSubcategory(const QVariant& subcategory)
{
    return guard("isInSubcategory", [&] {
        Cursor& c = requireCursor();
        if (c.eof()) return false;
        auto* links = getObjectRef(QStringLiteral("subcatLink"));
        auto* table = qobject_cast<bkCursorAdapter*>(links);
        if (!table) return false;
        // Takes the family's links for a member, as isInCategory() does, but queries them for each
        // question. The link table is reached through property and method names, so its class need
        // not be known here.
        const int64_t family = c.get("fkFamily").toInt();
        links->setProperty("cParent", family > 0 ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT"));
        links->setProperty("nParentPK", qint64(family > 0 ? family : c.get("pk").toInt()));
        if (table->query() < 0) return false;
        return QObjectAdapter::invoke(links, "isLinked", {QObjectAdapter::toValue(subcategory)}).toBool();
    });
}

bool bkwProductCursorAdapter::isRestricted(qint64 pk)
{
    return guard("isRestricted", [&] {
        Cursor& c = requireCursor();
        // Key 0 means the current row. The family is looked up among the loaded rows; a product
        // that is not there is treated as one without a family, and its own links are examined.
        if (pk == 0) pk = c.eof() ? 0 : c.get("pk").toInt();
        int64_t family = 0;
        for (RecNo r = 1; r <= c.reccount(); ++r)
            if (!c.isDeleted(r) && c.value(r, "pk").toInt() == pk) family = c.value(r, "fkFamily").toInt();
        bkwCatLinkCursorAdapter* links = family > 0
                                             ? linksOf(QStringLiteral("oRestrictedCatLink"), QStringLiteral("FAMILY"), family)
                                             : linksOf(QStringLiteral("oRestrictedCatLink"), QStringLiteral("PRODUCT"), pk);
        auto* tree = qobject_cast<bkwCategory2CursorAdapter*>(getObjectRef(QStringLiteral("category2")));
        if (!tree) throw bkRuntimeError(err::InvalidOperation, "No category table class.");
        // The categories of every tree are needed, since a link can point into any of them. One
        // restricted category is enough to restrict the product.
        tree->setLAllTrees(true);
        Cursor& l = cursorOf(links);
        for (RecNo r = 1; r <= l.reccount(); ++r)
            if (!l.isDeleted(r) && tree->isRestricted(l.value(r, "fkCategory").toInt())) return true;
        return false;
    });
}

void bkwProductCursorAdapter::addCategoriesFromProduct(qint64 productPK, QObject* categoryMover)
{
    guard("addCategoriesFromProduct", [&] {
        if (!categoryMover) return;
        // Takes the links held under the product's own key, not those of its family, and hands
        // their categories to the mover one at a time.
        Cursor& l = cursorOf(linksOf(QStringLiteral("oCatLink"), QStringLiteral("PRODUCT"), productPK));
        for (RecNo r = 1; r <= l.reccount(); ++r)
            if (!l.isDeleted(r)) QObjectAdapter::invoke(categoryMover, "selectByFK", {l.value(r, "fkCategory")});
    });
}

// ====================================================================== family values

Value bkwProductCursorAdapter::getFamilyValue(const QString& field)
{
    return guard("getFamilyValue", [&]() -> Value {
        Cursor& c = requireCursor();
        // Without a current row, a family key or exactly one family row the answer is a null
        // value, which callers should be ready for.
        const int64_t family = c.eof() ? 0 : c.get("fkFamily").toInt();
        if (family <= 0) return Value();
        auto* f = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("family")));
        if (!f || f->queryByPK(family) != 1) return Value();
        return f->getValue(field);
    });
}

double bkwProductCursorAdapter::getFamilyPrice(qint64 familyPK, const QString& aggregate)
{
    return guard("getFamilyPrice", [&]() -> double {
        static const std::set<QString> kAggregates{QStringLiteral("MIN"), QStringLiteral("MAX"), QStringLiteral("AVG"),
                                                    QStringLiteral("SUM"), QStringLiteral("COUNT")};
        // The aggregate becomes part of the select's text, so only the five listed names get
        // through, in any case. A blank one means MIN.
        const QString agg = aggregate.trimmed().isEmpty() ? QStringLiteral("MIN") : aggregate.trimmed().toUpper();
        if (!kAggregates.count(agg))
            throw bkRuntimeError(err::InvalidArgument, "Unknown aggregate " + toStd(aggregate) + ".");
        const CursorPtr rows =
            bk::catalog::readStored(*this, "select " + toStd(agg) + "(basePrice) from product where fkFamily = ?1",
                                    {Value(int64_t(familyPK))});
        return rows->reccount() ? rows->value(1, 0).toDouble() : 0.0;
    });
}

// Fills the shipping metrics that are still empty with defaults from the product's categories;
// values already present are left alone. preSaveHook() calls it without a record, so it then works
// on the current row.
void bkwProductCursorAdapter::setShippingMetricsFromCategory(const RecordPtr& record)
{
    guard("setShippingMetricsFromCategory", [&] {
        Cursor& c = requireCursor();
        if (c.eof()) return;
        const RecordPtr r = rowOr(record);
        static const char* const kMetrics[] = {"weight", "height", "width", "length"};
        bool allSet = true;
        for (const char* m : kMetrics) allSet = allSet && !emptyValue(r->get(m));
        // Leaves before links and categories are read, which spares a save both queries when
        // nothing is missing.
        if (allSet) return;
        Cursor& l = cursorOf(linksOf(QStringLiteral("oCatLink"), QStringLiteral("PRODUCT"), r->get("pk").toInt()));
        std::vector<int64_t> linked;
        for (RecNo i = 1; i <= l.reccount(); ++i)
            if (!l.isDeleted(i)) linked.push_back(l.value(i, "fkCategory").toInt());
        if (linked.empty()) return;
        auto* tree = qobject_cast<bkwCategory2CursorAdapter*>(getObjectRef(QStringLiteral("category2")));
        if (!tree) throw bkRuntimeError(err::InvalidOperation, "No category table class.");
        tree->setLAllTrees(true);
        tree->setLAllCategories(true);
        if (tree->query() < 0) throw bkRuntimeError(err::InvalidOperation, "The categories could not be read.");
        struct Node {
            int64_t parent;
            RecNo row;
        };
        // Maps each category key to its parent and its row in the cursor, so the walk below can
        // climb without searching the table at each step.
        std::map<int64_t, Node> nodes;
        Cursor& t = cursorOf(tree);
        for (RecNo i = 1; i <= t.reccount(); ++i)
            if (!t.isDeleted(i)) nodes[t.value(i, "pk").toInt()] = Node{t.value(i, "fkParent").toInt(), i};
        for (const char* m : kMetrics) {
            if (!emptyValue(r->get(m))) continue;
            // The field name is put together from the metric, with its first letter raised:
            // "weight" gives "defaultWeight".
            const std::string def = std::string("default") + char(std::toupper(m[0])) + (m + 1);
            for (int64_t start : linked) {
                // Up the tree until a default; a missing row or a key met before ends the walk.
                std::set<int64_t> met;
                // Say category 12 has parent 5 and only 5 has a default weight: the walk finds
                // nothing at 12, climbs to 5 and takes the value. Key 0 ends it at the root, and
                // the set of keys met ends it if the parents form a ring.
                for (int64_t k = start; k != 0 && met.insert(k).second;) {
                    auto it = nodes.find(k);
                    if (it == nodes.end()) break;
                    const Value v = t.value(it->second.row, def);
                    if (!emptyValue(v)) {
                        // Written to the row and to the record alike, because the record is a
                        // separate copy and the test after the walk reads it there. That test
                        // keeps the first linked category that yields a default from being
                        // overruled by later ones.
                        c.replace(m, v);
                        r->set(m, v);
                        break;
                    }
                    k = it->second.parent;
                }
                if (!emptyValue(r->get(m))) break;
            }
        }
    });
}
