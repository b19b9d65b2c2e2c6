/*
 * Pulls products, categories, brands, sales reps and customers from a back office into the
 * catalogue tables, and takes product imports through the same row logic. start makes the readers
 * the settings call for; syncProducts queries the tables, checks the delivery and walks it, then
 * runs deactivation and family upkeep. syncProductRow matches a record to a catalogue row and
 * hands it to updateProduct or addProduct. The smaller lists share pullList, steered by a
 * ListPull. Lookups go through index tags of open cursors, and edits act on the row under a
 * table's pointer, so queries and pointer moves must come first.
 */
#include "bkwSyncPOS.h"
#include "bkwSyncPOSRows.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "Record.h"
#include "bkObjectFactory.h"
#include "bkBizObj.h"
#include "bkCursorAdapter.h"
#include "arrayutils.h"
#include "bkUPC.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"
#include "bkwProductCursorAdapter.h"


#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_set>

using bk::RecordPtr;
using bk::Value;
using bk::catalog::alltrim;
using bk::catalog::setting;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

namespace {

// A value that is not text gives an empty string, so a null or numeric key counts as no key in the
// callers' tests.
std::string trimmedText(const Value& v) { return v.isText() ? alltrim(v.text()) : std::string(); }

// The text without its leading and trailing blanks, as alltrim gives it.
std::string_view trimmedView(std::string_view s)
{
    // Only blanks are cut, not tabs. For "  A1 " the first non-blank is at 2 and the last at 3,
    // which gives a length of 3 - 2 + 1 = 2.
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Whether a key begins with "COURSE" in any case.
bool isCourseKey(std::string_view key)
{
    // Only the key's characters are folded, so this text has to stay in upper case. "course12"
    // matches, "COUR" is too short.
    static constexpr std::string_view kCourse = "COURSE";
    if (key.size() < kCourse.size()) return false;
    for (std::size_t i = 0; i < kCourse.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(key[i])) != kCourse[i]) return false;
    return true;
}

// The record's value of the field in place, null when it has none: a pull
// reads dozens of fields of every row, each once by name.
Value* fieldOf(const RecordPtr& record, const char* field)
{
    // The pointer refers to the record's own cell: use it up before a step adds or removes fields.
    if (!record) return nullptr;
    const int i = record->indexOf(field);
    return i < 0 ? nullptr : &record->valueAt(std::size_t(i));
}

std::string trimmedField(const RecordPtr& record, const char* field)
{
    const Value* v = fieldOf(record, field);
    return v ? trimmedText(*v) : std::string();
}

// A field of the row under the pointer, as the table's getValue answers it
// (null as the empty value of the field's type, no such field as null),
// without looking the cursor up for each field. A character field comes as
// held, without its padding: the pull reads these texts trimmed only.
Value rowField(const bk::Cursor& c, int i)
{
    if (i < 0) return Value();
    const Value& v = c.heldValue(c.current(), i);
    return v.isNull() ? Value::emptyOf(c.schema()[std::size_t(i)].type) : v;
}

// The catalogue row's fields the pull reads, as a record of them: a record
// of every column for each of a whole pull's unchanged rows costs more than
// their comparison. One record serves row after row (nothing keeps it past
// its row), and the fields are looked up once for the cursor; a cursor only
// ever gains fields.
class CatalogueFields {
public:
    // The field numbers are looked up again when another cursor comes or its schema has grown. The
    // weak pointer also notices a cursor that is gone, where a bare address might be taken by a
    // new one.
    const RecordPtr& read(const bk::Cursor& c)
    {
        if (m_of.lock().get() != &c || m_width != c.schema().size()) {
            m_of = c.weak_from_this();
            m_width = c.schema().size();
            for (std::size_t i = 0; i < std::size(kNames); ++i) m_index[i] = c.fieldIndex(kNames[i]);
        }
        if (!m_record) {
            m_record = bk::Record::make();
            m_record->reserve(std::size(kNames));
            // The fields go in by the order of kNames, so valueAt(i) belongs to kNames[i]; the
            // loop below fills the record by that position.
            for (const char* f : kNames) m_record->appendDistinct(f, Value());
        }
        for (std::size_t i = 0; i < std::size(kNames); ++i) m_record->valueAt(i) = rowField(c, m_index[i]);
        return m_record;
    }

private:
    // A catalogue field that updateProduct or removeFieldsForResync reads has to be listed here,
    // otherwise the record they are given does not hold it.
    static constexpr const char* kNames[] = {"pk",  "fkFamily", "naturalSearchDescription", "posPK", "ignoreBOQty",
                                             "productNumber", "sku", "name", "saleAllowBOChange"};
    std::weak_ptr<const bk::Cursor> m_of;
    std::size_t m_width = 0;
    int m_index[std::size(kNames)] = {};
    RecordPtr m_record;
};

// A back-office key as the key rules read it: its leading blanks are part of
// it (ARS keys are right-aligned), its trailing blanks are not.
std::string keyField(const RecordPtr& record, const char* field)
{
    // "   12  " gives "   12", while a field of blanks alone, a missing field or a value that is
    // not text gives an empty key.
    const Value* v = fieldOf(record, field);
    return v && v->isText() && !alltrim(v->text()).empty() ? bk::rtrim(v->text()) : std::string();
}

std::string upperText(std::string s)
{
    // Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
    // negative values other than EOF.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

// Capitalised word by word, the rest of each word in lower case.
std::string properCase(const std::string& s)
{
    // Only a blank starts a word: "ACME tool-kit" becomes "Acme Tool-kit".
    std::string r = s;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const auto ch = static_cast<unsigned char>(r[i]);
        const bool first = i == 0 || r[i - 1] == ' ';
        r[i] = static_cast<char>(first ? std::toupper(ch) : std::tolower(ch));
    }
    return r;
}

bool isTrue(const RecordPtr& record, const char* field)
{
    const Value* v = fieldOf(record, field);
    return v && v->toBool();
}

// The rows of the cursor whose key in the named tag equals the key.
std::vector<bk::RecNo> rowsWithKey(bk::Cursor& c, const char* tag, const Value& key)
{
    return bk::syncpos::rowsByTag(c, tag, key);
}

// The match field of cMatchProductsBy and the key its tag holds for a value.
struct MatchField {
    const char* field;
    const char* tag;
    bool upper;
};

// Case and outer blanks of the setting do not matter, and a text other than UPC or Name falls back
// to the sku.
MatchField matchField()
{
    const QString by = settingText("oApp", "cMatchProductsBy", QStringLiteral("Sku")).trimmed();
    if (by.compare(QLatin1String("UPC"), Qt::CaseInsensitive) == 0) return {"upc", "upc", false};
    if (by.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) return {"name", "name", true};
    return {"sku", "sku", true};
}

// By sku, "ab-1" is looked up as "AB-1"; by UPC the text goes in as it is. A key in the wrong case
// would simply find no row.
Value matchKey(const MatchField& m, const std::string& value) { return Value(m.upper ? upperText(value) : value); }

// A field of a cursor read row by row, its number looked up once (a name
// that is no field is raised at each read, as reading it by name does).
// The scans read keys trimmed and flags as logicals only, so a character
// cell comes as held, without its padding.
class Column {
public:
    // Keeps a reference to the cursor and the bare name pointer, so a Column must not outlive
    // either of them.
    Column(const bk::Cursor& c, const char* name) : m_c(c), m_name(name), m_field(c.fieldIndex(name)) {}
    Value operator()(bk::RecNo r) const { return m_field >= 0 ? m_c.heldValue(r, m_field) : m_c.value(r, m_name); }
    // A key's text without its blanks, in place where the field is one.
    std::string_view trimmed(bk::RecNo r, std::string& spare) const
    {
        // On this path the returned view points into spare, on the other into the cursor's cell;
        // it is good only until that text changes.
        if (m_field < 0) return spare = trimmedText(m_c.value(r, m_name));
        const Value& v = m_c.heldValue(r, m_field);
        return v.isText() ? trimmedView(v.text()) : std::string_view();
    }

private:
    const bk::Cursor& m_c;
    const char* m_name;
    int m_field;
};

// The back-office keys of every row a reader delivered.
std::unordered_set<std::string> posKeys(bkRecordInterface& reader)
{
    // Blank keys land in the set too, so callers test for an empty key before they ask whether it
    // was delivered.
    std::unordered_set<std::string> keys;
    // Sized for the rows at once, not grown through a rehash per doubling.
    keys.reserve(std::size_t(std::max(0, reader.nFilterCount())));
    // The walk leaves the reader at its end; whoever reads it afterwards has to start with goTop
    // again.
    reader.goTop();
    // A table's row is read in its cursor, the field looked up once: the
    // key is only used trimmed, so the cell comes as held. Other readers
    // answer getValue their own way.
    const bk::CursorPtr c = qobject_cast<bkCursorAdapter*>(&reader) ? reader.cursor() : nullptr;
    // With no cursor or no such field the number stays -1, and the rows are read through getValue.
    const int field = c ? c->fieldIndex("posPK") : -1;
    for (; !reader.eof(); reader.skip())
        keys.insert(field >= 0 ? trimmedText(c->heldValue(c->current(), field))
                               : trimmedText(reader.getValue(QStringLiteral("posPK"))));
    return keys;
}

} // namespace

// What every row of the walk shares.
struct bkwSyncPOS::RowContext {
    bool import = false;
    bkwProductCursorAdapter* products = nullptr;
    bkwCursorAdapter* categories = nullptr;
    bkwCursorAdapter* oem = nullptr;
    bkwCursorAdapter* families = nullptr;
    bkUPC upc;
    // Read from the settings once, when the context is made, so the whole walk matches by one
    // field.
    MatchField match = matchField();
    CatalogueFields catalogue;
    // 0 stands for no row found, since rows are counted from 1; syncProductRow sets it back for
    // each record.
    bk::RecNo row = 0; // the known product's row
    bool added = false;
};

bkwSyncPOS::bkwSyncPOS(QObject* parent) : bkwSync(parent)
{
    m_name = QStringLiteral("bkwSyncPOS");
    m_cType = QStringLiteral("Back Office");
    // The waits after the steps go through this member, and the steps test it first, so an empty
    // function leaves the waits out.
    m_pause = [](int ms) { bk::AppServices::current().pause(ms); };
}

bkwSyncPOS::~bkwSyncPOS() { releaseReaders(); }

void bkwSyncPOS::releaseReaders()
{
    // Runs from cleanup and again from the destructor. The first pass clears the pointers, so the
    // second finds nulls; a reader destroyed elsewhere also reads as null through its QPointer.
    for (QPointer<QObject>* reader : {&m_oPOSCategories, &m_oPOSSubCategories, &m_oPOSOEM, &m_oPOSCustomers,
                                      &m_oPOSProducts, &m_oPOSSalesReps}) {
        // An import object belongs to the dialog that put it in place.
        if (reader == &m_oPOSProducts && isImportMode()) {
            // The import test reads m_oPOSProducts itself, so it has to be asked before this
            // pointer is cleared.
            reader->clear();
            continue;
        }
        if (auto* custom = qobject_cast<bkCustom*>(reader->data())) custom->release();
        reader->clear();
    }
}

void bkwSyncPOS::cleanup()
{
    bkwSync::cleanup();
    releaseReaders();
}

// start assigns the same member, so an import source has to be put in place after start or it is
// replaced by the back office's reader.
void bkwSyncPOS::setOPOSProducts(QObject* source) { m_oPOSProducts = source; }

bool bkwSyncPOS::isImportMode() const
{
    // The mode is worked out from the object at each call, not stored. Its "name" property counts
    // first; objectName is used only where there is no such property. Without an object the answer
    // is a plain pull.
    if (!m_oPOSProducts) return false;
    const QVariant name = m_oPOSProducts->property("name");
    const QString text = name.isValid() ? name.toString() : m_oPOSProducts->objectName();
    return text.contains(QLatin1String("import"), Qt::CaseInsensitive);
}

QObject* bkwSyncPOS::makeReader(const QString& key, const char* kind)
{
    // Without the application's class lookup an unknown key is tried as a
    // class name, which throws; either way the kind is simply not offered.
    QObject* reader = nullptr;
    try {
        reader = bkObjectFactory::instance().makeInSession(dataSessionId(), key);
    } catch (const std::exception&) {
        reader = nullptr;
    }
    // A missing reader is only noted here and the member stays null. What follows depends on the
    // step: syncProducts and pullList log an error and return false, while syncSalesReps returns
    // true.
    if (!reader)
        logInfo(settingText("oApp", "cPOSSystem") + QStringLiteral(" offers no ") + QLatin1String(kind) +
                    QStringLiteral(" reader."),
                origin("start"));
    return reader;
}

QObject* bkwSyncPOS::makeMember(const QString& key, const QString& property)
{
    // A class that cannot be made becomes null instead of an exception, so a caller can leave out
    // the one feature that needs it and go on with the run.
    try {
        return getObjectRef(key, property);
    } catch (const std::exception&) {
        return nullptr;
    }
}

QObject* bkwSyncPOS::member(const char* property) const
{
    return bk::QObjectAdapter::objectOf(QObject::property(property));
}

QObject* bkwSyncPOS::getPhoto()
{
    if (QObject* photo = member("oPhoto")) return photo;
    // During destruction an existing photo object is still handed out, but no new one is made, so
    // teardown cannot create it again.
    if (lDestroying()) return nullptr;
    QObject* photo = makeMember(QStringLiteral("photo"), QStringLiteral("oPhoto"));
    if (photo) photo->setProperty("cParent", QStringLiteral("PRODUCT"));
    return photo;
}

bool bkwSyncPOS::start()
{
    // The base class makes the catalogue tables in its own start; oProducts and its siblings are
    // null before that.
    if (!bkwSync::start()) return false;
    const QString system = settingText("oApp", "cPOSSystem");
    m_cSyncDirection = QStringLiteral("from ") + system;
    m_cType = system;
    if (bkwCursorAdapter* products = oProducts()) products->setProperty("lAllProducts", true);
    // Category readers are needed only when categories are matched by key. With
    // lLinkCategoriesByName the name comes along with each product, and syncCategories and
    // syncSubCategories return early under the same test.
    const bool categories = settingFlag("oApp", "lSyncCategoriesFromPOS", true) &&
                            !settingFlag("oBackOfficeApp", "lLinkCategoriesByName");
    if (categories) {
        m_oPOSCategories = makeReader(QStringLiteral("boappCategory"), "category");
        m_oPOSSubCategories = makeReader(QStringLiteral("boappSubCategory"), "subcategory");
    }
    if (settingFlag("oApp", "lSyncOEMsFromPOS", true) && !settingFlag("oBackOfficeApp", "lLinkBrandsByName"))
        m_oPOSOEM = makeReader(QStringLiteral("boappOEM"), "brand");
    if (settingFlag("oApp", "lSyncCustomers")) m_oPOSCustomers = makeReader(QStringLiteral("boappCustomer"), "customer");
    m_oPOSProducts = makeReader(QStringLiteral("boappProduct"), "product");
    getPhoto();
    if (QObject* prompts = makeMember(QStringLiteral("familiesPrompted"), QStringLiteral("oFamPrompt")))
        prompts->setProperty("nMaxPrompts", int(setting("oApp", "nFamilyPrompts", Value(3)).toInt()));
    if (settingFlag("oRemoteConfig", "lDropShipEnabled")) {
        // The link table is made only where the product cache exists; the category map below does
        // not depend on it.
        if (QObject* cache = makeMember(QStringLiteral("cacheProduct"), QStringLiteral("oCacheProduct"))) {
            cache->setProperty("lAllFeeds", true);
            makeMember(QStringLiteral("cacheLink"), QStringLiteral("oCacheLink"));
        }
        makeMember(QStringLiteral("categoryCacheMap"), QStringLiteral("oCatCacheMap"));
    }
    return true;
}

bool bkwSyncPOS::isBlankImport(const bk::RecordPtr& record)
{
    if (!record) return false;
    // Stays false while none of the three fields is present, and such a record is not called
    // blank. {sku "  ", name ""} is blank; {sku "", name "Mug"} is not, and neither is a record
    // that holds only a price.
    bool has = false;
    for (const char* field : {"sku", "name", "upc"}) {
        if (!record->hasProperty(field)) continue;
        has = true;
        const bk::Value v = record->getProperty(field);
        if (v.isText() ? v.text().find_first_not_of(' ') != std::string::npos : !v.isEmpty()) return false;
    }
    return has;
}

// ---- plug-in points ----

QString bkwSyncPOS::hookOrigin(const char* method)
{
    // The origin text is built once per hook name and then kept, because hooks are asked for with
    // each product row. Names are compared by their text, not by address.
    for (const auto& [name, identity] : m_hookOrigins)
        if (std::strcmp(name, method) == 0) return identity;
    return m_hookOrigins.emplace_back(method, origin(method)).second;
}

Value bkwSyncPOS::runHook(const char* method, const QVariantList& values)
{
    // A record travels to the plug-in as a shared pointer, so a field the plug-in changes is
    // changed for the steps that follow as well.
    return bk::QObjectAdapter::toValue(bk::AppServices::current().runPlugin(hookOrigin(method), this, values));
}

void bkwSyncPOS::prodPostGetRecordHook(const bk::RecordPtr& record, bool import)
{
    runHook("prodPostGetRecordHook", {QVariant::fromValue(record), import});
}

void bkwSyncPOS::prodPreSaveHook(const bk::RecordPtr& record)
{
    runHook("prodPreSaveHook", {QVariant::fromValue(record)});
}

bool bkwSyncPOS::prodPostSaveHook(const bk::RecordPtr& record, const bk::RecordPtr& product)
{
    const Value answer =
        runHook("prodPostSaveHook", {QVariant::fromValue(record),
                                     QVariant::fromValue(product)});
    // Only a logical true makes updateProduct save once more; an answer of another type counts as
    // false.
    return answer.isLogical() && answer.logical();
}

void bkwSyncPOS::traceRow(const QString& message) const
{
    bk::AppServices& app = bk::AppServices::current();
    if (app.lTraceEnabled()) app.trace(message, origin("syncProducts"));
}

// ---- the fields a known row keeps ----

void bkwSyncPOS::removeFieldsForResync(const bk::RecordPtr& record, bool family, const bk::RecordPtr& catalogue)
{
    // Takes out of the record what the catalogue keeps as its own. The callers run isChanged and
    // setRecord afterwards, so a dropped field can neither cause a save nor overwrite the row.
    if (!record) return;
    auto flag = [](const char* name, bool fallback = false) { return settingFlag("oBackOfficeApp", name, fallback); };
    // The fields go in one pass at the end: no rule reads a field another drops.
    std::vector<std::string_view> dropped;
    // The rules below can drop 20 names at most, so the list does not grow. It holds views, which
    // is fine for literals but not for texts built on the spot.
    dropped.reserve(20);
    auto drop = [&](std::initializer_list<std::string_view> fields) { dropped.insert(dropped.end(), fields); };
    if (!flag("lLinkCategoriesByName")) drop({"categoryName"});
    // A blank sku from the back office does not wipe one the catalogue already has.
    if (catalogue && trimmedField(record, "sku").empty() && !trimmedField(catalogue, "sku").empty()) drop({"sku"});
    // The name is protected only once the catalogue has one; an empty name is filled even with the
    // setting off.
    if (!flag("lResyncProdName") && catalogue && !trimmedField(catalogue, "name").empty()) drop({"name"});
    if (!flag("lResyncProdDescription")) drop({"description"});
    if (!flag("lResyncProdBrief")) drop({"brief"});
    if (!flag("lResyncProdKeywords")) drop({"keywords"});
    if (!flag("lResyncNaturalSearchKeywords")) drop({"naturalSearchKeywords"});
    if (!flag("lResyncProdShippingMetrics")) drop({"weight", "length", "width", "height"});
    if (isTrue(record, "isQBGroup")) drop({"basePrice"});
    // A back-office sale price passes only when both the setting and the product's own
    // saleAllowBOChange permit it. Its dates and flag go with it, so no period is left behind
    // without its price.
    if (record->hasProperty("salePrice") &&
        !(settingFlag("oApp", "lUseBackOfficeSalePrice") && catalogue && isTrue(catalogue, "saleAllowBOChange")))
        drop({"salePrice", "saleStartDate", "saleEndDate", "saleAllowBOChange"});
    // Unlike the other resync flags here, this one counts as on when it is not set.
    if (!flag("lSyncRetailPrice", true)) drop({"retailPrice"});
    // A family row loses the attribute texts regardless of settings, and a member of a family
    // keeps its own unless lResyncAttributes is on. A product outside a family takes them from the
    // back office.
    const bool member = catalogue && catalogue->get("fkFamily").toInt() != 0;
    if (family || (member && !flag("lResyncAttributes"))) drop({"attributeText1", "attributeText2", "attributeText3"});
    record->removeAll(dropped);
}

// ---- brands by name ----

void bkwSyncPOS::linkOEMByName(const bk::RecordPtr& record)
{
    if (!record) return;
    const Value v = record->hasProperty("oem") ? record->get("oem") : Value();
    std::string name = trimmedText(v);
    // With no brand name the field is taken out and fkOEM is left alone, so a blank delivery does
    // not create a nameless brand.
    if (name.empty()) {
        record->remove("oem");
        return;
    }
    if (settingFlag("oApp", "lAutoProperCaseProductName", true)) name = properCase(name);
    record->set("oem", Value(name));
    // Zero comes first, so a brand that can be neither found nor inserted leaves the product
    // without a brand key rather than with a wrong one.
    record->set("fkOEM", Value(0));
    bkwCursorAdapter* oem = oOEM();
    if (!oem) return;
    const bk::CursorPtr c = oem->cursor();
    std::vector<bk::RecNo> rows;
    // The tag is asked in upper case, so "acme" and "Acme" lead to the same brand, and the next
    // product of a new brand can find the row added below.
    if (c) rows = rowsWithKey(*c, "name", Value(upperText(name)));
    if (!rows.empty()) {
        record->set("fkOEM", c->value(rows.front(), "pk"));
        return;
    }
    auto brand = bk::Record::make();
    brand->set("name", Value(name));
    brand->set("impFlag", Value(true));
    if (!oem->insert(brand)) return;
    // The key is taken from the brand row after its save, while the pointer still stands on it.
    oem->save();
    record->set("fkOEM", Value(oem->getPK()));
}

// ---- deactivation ----

void bkwSyncPOS::deactivateProduct(bkwProductCursorAdapter* products)
{
    // Works on the row under the pointer, so the caller has to move there first; at the end of the
    // table there is nothing to do.
    if (!products || products->eof()) return;
    // Purge marks alone go with the row when the pointer leaves it, so an
    // inactive product that only gets them is not sent to the web again.
    if (!products->getValue(QStringLiteral("purge")).toBool()) {
        // Written only while the mark is missing, so purgeDate keeps the day the product first
        // dropped out instead of moving on with each pull.
        products->replace(QStringLiteral("purge"), Value(true));
        products->replace(QStringLiteral("purgeDate"), Value(bkwCursorAdapter::now().date()));
        products->replace(QStringLiteral("quantity"), Value(0));
    }
    if (products->getValue(QStringLiteral("active")).toBool()) {
        products->replace(QStringLiteral("active"), Value(false));
        products->save();
    }
}

void bkwSyncPOS::deactivateProducts(bkRecordInterface* reader, bkwProductCursorAdapter* products)
{
    if (!reader || !products) return;
    bk::AppServices& app = bk::AppServices::current();
    const QString bench = app.benchmarkStart();
    emit progressReset();
    emit progressCaption(QStringLiteral("Deactivating products not selected for web..."));
    const bk::CursorPtr c = products->cursor();
    if (!c) return;
    emit progressTotal(c->reccount(), false);
    // posKeys walks the reader from top to end, so this has to wait until the pull itself is
    // through with it.
    const std::unordered_set<std::string> delivered = posKeys(*reader);
    // Rows are gathered first and changed afterwards: the scan is not disturbed by edits, and the
    // progress total can be set to the number of candidates.
    std::vector<bk::RecNo> candidates;
    {
        const Column posPK(*c, "posPK"), purge(*c, "purge"), active(*c, "active"), dropShip(*c, "isDropShip");
        std::string spare;
        for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
            if (c->isDeleted(r)) continue;
            // Rows with a COURSE key and drop-ship rows are not judged by what the product reader
            // delivered, so their absence there means nothing.
            if (isCourseKey(posPK.trimmed(r, spare))) continue;
            // A row that is both marked for purge and inactive has nothing left for
            // deactivateProduct to change.
            if (purge(r).toBool() && !active(r).toBool()) continue;
            if (dropShip(r).toBool()) continue;
            candidates.push_back(r);
        }
    }
    emit progressTotal(static_cast<qint64>(candidates.size()), false);
    qint64 done = 0;
    const Column posPK(*c, "posPK");
    std::string key;
    for (bk::RecNo r : candidates) {
        std::string spare;
        key.assign(posPK.trimmed(r, spare));
        // A product without a back-office key is not linked to the back office, so it cannot be
        // missing from the delivery.
        if (!key.empty() && !delivered.count(key)) {
            products->goto_(Value(static_cast<int64_t>(r)));
            deactivateProduct(products);
        }
        emit progressUpdate(++done);
    }
    app.benchmarkStop(bench, QStringLiteral("Deactivate Products"), m_name, 1);
}

// ---- the product pull ----

bool bkwSyncPOS::syncProducts(bool, bool)
{
    // The two arguments are ignored; the object in m_oPOSProducts alone decides between pull and
    // import, and the base step is told the result.
    const bool import = isImportMode();
    bkwSync::syncProducts(false, import);
    bk::AppServices& app = bk::AppServices::current();
    const QString bench = app.benchmarkStart();
    const QString system = settingText("oApp", "cPOSSystem");
    // A reader is a table object (the database back offices) or a business
    // object over a file it reads (the file-exchange back offices).
    auto* reader = qobject_cast<bkRecordInterface*>(m_oPOSProducts.data());
    if (!reader) {
        logError(system + QStringLiteral(" offers no product reader: products were not pulled."), origin("syncProducts"));
        return false;
    }
    RowContext context;
    context.import = import;
    context.products = qobject_cast<bkwProductCursorAdapter*>(oProducts());
    context.categories = oCategories();
    context.oem = oOEM();
    context.families = oFamilies();
    if (!context.products) {
        logError(QStringLiteral("The product table is not in this build: products were not pulled."),
                 origin("syncProducts"));
        return false;
    }
    // The class is asked for the property first, because setProperty on an undeclared name would
    // quietly add a dynamic property that nothing in the class reads.
    if (context.categories && context.categories->metaObject()->indexOfProperty("lAllCategories") >= 0)
        context.categories->setProperty("lAllCategories", true);
    for (bkwCursorAdapter* links : {oSubCatLink(), oCatLink()})
        if (links && links->metaObject()->indexOfProperty("cParent") >= 0)
            links->setProperty("cParent", QStringLiteral("PRODUCT"));

    emit progressStatus(QStringLiteral("Querying Products..."));
    // The row steps look keys up in the cursors of products, categories and brands without
    // querying them, so the tables have to be filled before the walk.
    context.products->query();
    for (bkwCursorAdapter* t : {context.categories, oSubCategories(), context.oem})
        if (t) t->query();
    const bool autoLink = settingFlag("oApp", "lAutoLinkFamilies");
    if (autoLink && context.families) {
        emit progressStatus(QStringLiteral("Querying Families..."));
        context.families->query();
    }

    const bool byActive = settingFlag("oBackOfficeApp", "lDeactivateByProductActive");
    auto* backOffice = qobject_cast<bkCursorAdapter*>(reader);
    if (!import) {
        emit progressStatus(QStringLiteral("Querying ") + system + QStringLiteral(" database..."));
        auto* fileReader = qobject_cast<bkBizObj*>(reader);
        // A reader that is neither kind of object gives -1 and is judged like an empty answer
        // below.
        const int rows = backOffice ? backOffice->query() : fileReader ? fileReader->query() : -1;
        const QString alias = reader->alias();
        const QString fix = system.startsWith(QLatin1String("QuickBooks"))
                                ? QStringLiteral("\r\n\r\nSuggested fix: Close applications, reboot and retry.")
                                : QString();
        // An empty answer normally ends the step, because deactivation would otherwise hit the
        // linked products. With lDeactivateByProductActive that step does not run, so zero rows
        // are accepted unless the reader reports lRequestFailed.
        if (rows <= 0 && (!byActive || reader->property("lRequestFailed").toBool())) {
            app.postMessage(system + QStringLiteral(": ") + alias + QStringLiteral(" query failed.") + fix);
            // A reader that knows why (no export file, say) says so in the log.
            const QString reason = reader->cErrorText().trimmed();
            if (!reason.isEmpty()) logInfo(reason, origin("syncProducts"));
            logError(alias + QStringLiteral(" query failed."), origin("syncProducts"));
            return false;
        }
        if (!byActive) {
            // Only the products the deactivation could touch count: web-only,
            // course and drop-ship rows would otherwise stop every pull of a
            // catalogue that holds many of them.
            int linked = 0;
            if (const bk::CursorPtr c = context.products->cursor()) {
                const Column purge(*c, "purge"), dropShip(*c, "isDropShip"), posPK(*c, "posPK");
                std::string spare;
                for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
                    // Products already marked for purge are left out too, so items dropped earlier
                    // do not raise the number of rows expected now.
                    if (c->isDeleted(r) || purge(r).toBool() || dropShip(r).toBool()) continue;
                    const std::string_view key = posPK.trimmed(r, spare);
                    if (!key.empty() && !isCourseKey(key)) ++linked;
                }
            }
            // With 1000 linked products, 799 delivered rows stop the pull and 800 let it go on.
            // The stop keeps an incomplete delivery from deactivating the rest; with no linked
            // products the limit is 0, so a first pull passes.
            if (reader->nFilterCount() < 0.80 * linked) {
                app.postMessage(system + QStringLiteral(": ") + alias + QStringLiteral(" query returned too few records."));
                logError(alias + QStringLiteral(" returned too few records."), origin("syncProducts"));
                return false;
            }
        }
    }

    emit progressStatus(QString());
    emit progressTotal(reader->nFilterCount(), false);
    qint64 done = 0;
    pullRows(context, reader, context.products, done);
    // A change written without a save stamp waits in its row until the
    // pointer leaves it.
    context.products->goBottom();
    context.products->skip();
    logInfo(QStringLiteral("-Main product sync complete"), origin("syncProducts"));

    // Absence from the delivery counts only in a plain pull that was not cancelled: an import need
    // not name the whole catalogue, and with lDeactivateByProductActive updateProduct goes by the
    // record's own flag instead.
    if (!import && !m_lCancel && !byActive && !settingFlag("oBackOfficeApp", "lDisableAutoDeactivate")) {
        logInfo(QStringLiteral("-Begin product deactivation"), origin("syncProducts"));
        deactivateProducts(reader, context.products);
        context.products->goBottom();
        context.products->skip();
        logInfo(QStringLiteral("-Product deactivation complete"), origin("syncProducts"));
    }
    // m_lCancel is tested again before each of these steps, so a cancel during one of them leaves
    // out those after it.
    if (!m_lSkipAutoLinkFamilies) {
        if (autoLink && !m_lCancel) {
            logInfo(QStringLiteral("-Begin auto-link families"), origin("syncProducts"));
            autoLinkFamilies();
            logInfo(QStringLiteral("-Auto-link families complete"), origin("syncProducts"));
        }
        if (!m_lCancel) {
            logInfo(QStringLiteral("-Begin maintain family option values"), origin("syncProducts"));
            maintainFamilyOptionValues();
            logInfo(QStringLiteral("-Maintain family option values complete"), origin("syncProducts"));
        }
        if (settingFlag("oApp", "lAutoMaintainFamilyPrice") && !m_lCancel) {
            logInfo(QStringLiteral("-Begin maintain family prices"), origin("syncProducts"));
            maintainFamilyPrices();
            logInfo(QStringLiteral("-Maintain family prices complete"), origin("syncProducts"));
        }
    }
    if (m_pause) m_pause(1000);
    app.benchmarkStop(bench, import ? QStringLiteral("Import Products") : QStringLiteral("Sync Products from back office"),
                      m_name, 1);
    if (byActive && !import) {
        // The time kept is when the reader's query began, not when the pull ended, so a change
        // made in the back office during the walk still lies after it. A reader without the
        // property gives an invalid value and the stored time stays.
        const QVariant started = reader->property("tQueryStart");
        if (started.isValid() && started.toDateTime().isValid()) {
            const Value profile = bk::Globals::get("oBackOfficeApp");
            if (profile.isObject() && profile.object()) {
                profile.object()->setProperty("tLastSyncProduct", bk::QObjectAdapter::toValue(started));
                const Value options = profile.object()->getProperty("oOptionsMgr");
                if (options.isObject() && options.object()) options.object()->callMethod("save", {});
            }
        }
    }
    return true;
}

void bkwSyncPOS::syncProductRow(RowContext& context, const bk::RecordPtr& record)
{
    bkwProductCursorAdapter* products = context.products;
    // One context serves row after row, so the last product's result has to be cleared before the
    // lookup.
    context.row = 0;
    context.added = false;
    // Room for the fields the row's steps add, made once.
    record->reserve(record->size() + 8);
    record->set("nFKCategory", Value(0));
    // These members also carry results of a single product. A category left over from the previous
    // one would be used as this product's link target further down.
    m_nFKCategoryFromCacheMap = 0;
    m_lGetImageFromCache = false;
    m_lLinkCacheProduct = false;
    // The back office's select answers these flags as 0 and 1; as numbers
    // they would differ from the catalogue's logicals on every pull.
    for (const char* flag : {"taxable", "doNotHideZeroQty", "isQBGroup", "active"})
        if (const int i = record->indexOf(flag); i >= 0 && record->valueAt(std::size_t(i)).isNumeric())
            record->valueAt(std::size_t(i)) = Value(record->valueAt(std::size_t(i)).toDouble() != 0);
    // The plug-in comes before the matching, so it can still change the sku, UPC or key that
    // decides which product is meant.
    prodPostGetRecordHook(record, context.import);
    // The trace lines are made only for a trace: a pull writes two per row.
    const bk::AppServices& app = bk::AppServices::current();
    if (app.lTraceEnabled()) {
        QString line = QStringLiteral("*--") + (context.import ? QStringLiteral("Importing") : QStringLiteral("Syncing")) +
                       QStringLiteral(" product ") + q(trimmedField(record, "sku"));
        if (record->hasProperty("name")) line += QStringLiteral("/") + q(trimmedField(record, "name"));
        traceRow(line);
    }
    // The delivered name is copied now, because removeFieldsForResync may drop the name later;
    // backOfficeName then still follows the back office.
    if (trimmedField(record, "backOfficeName").empty()) {
        const Value* name = fieldOf(record, "name");
        record->set("backOfficeName", name ? *name : Value(""));
    }
    // Eleven digits are a UPC-A number without its check digit: "03600029145" becomes
    // "036000291452". Other lengths and texts with letters stay as they are. This has to precede
    // the reading of the match value, since UPC may be the match field.
    const std::string upc = trimmedField(record, "upc");
    if (upc.size() == 11 && std::all_of(upc.begin(), upc.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        record->set("upc", Value(context.upc.addCheckDigit(upc)));
    // Courses are kept as families with their sections as members, so the matching and linking of
    // products below does not apply to them.
    if (isTrue(record, "course")) {
        syncCourse(record);
        return;
    }

    const bk::CursorPtr c = products->cursor();
    const std::string matchValue = trimmedField(record, context.match.field);
    if (context.import) {
        // An import tries the product's own pk first and the match field only when that finds
        // nothing. It takes the first row with the value, whatever back-office key that row has.
        if (c && record->hasProperty("pk") && !record->get("pk").isEmpty()) {
            const auto rows = rowsWithKey(*c, "pk", Value(record->get("pk").toInt()));
            if (!rows.empty()) context.row = rows.front();
        }
        if (!context.row && c && !matchValue.empty()) {
            const auto rows = rowsWithKey(*c, context.match.tag, matchKey(context.match, matchValue));
            if (!rows.empty()) context.row = rows.front();
        }
        if (!context.row) record->set("impFlag", Value(true));
        // The value is moved, not copied: a threshold of 5 in the file becomes reorderPoint 5 and
        // inventoryThreshold 0.
        if (record->hasProperty("inventoryThreshold") && settingFlag("oApp", "lImportThresholdAsReorderPoint")) {
            record->set("reorderPoint", record->get("inventoryThreshold"));
            record->set("inventoryThreshold", Value(0));
        }
        linkOEMByName(record);
        linkCollections(record);
    } else {
        const bool byName = settingFlag("oBackOfficeApp", "lLinkCategoriesByName");
        if (settingFlag("oApp", "lSyncCategoriesFromPOS", true) && !byName && context.categories) {
            if (const bk::CursorPtr cats = context.categories->cursor()) {
                // The subcategory key decides, and the name is tried only when the key finds no
                // row. With neither, nFKCategory stays 0, which the link step reads as no
                // category.
                const std::string sub = keyField(record, "posFKSubCategory");
                const std::string name = trimmedField(record, "categoryName");
                std::vector<bk::RecNo> rows;
                if (!sub.empty()) rows = rowsWithKey(*cats, "posPK", Value(sub));
                if (rows.empty() && !name.empty()) rows = rowsWithKey(*cats, "name", Value(upperText(name)));
                if (!rows.empty()) record->set("nFKCategory", cats->value(rows.front(), "pk"));
            }
        }
        if (settingFlag("oApp", "lSyncOEMsFromPOS", true)) {
            if (settingFlag("oBackOfficeApp", "lLinkBrandsByName")) {
                linkOEMByName(record);
            } else if (const std::string brand = keyField(record, "posFKOEM"); !brand.empty() && context.oem) {
                if (const bk::CursorPtr o = context.oem->cursor()) {
                    // A key that finds no brand leaves fkOEM out of the record; unlike
                    // linkOEMByName, this branch does not add the brand.
                    const auto rows = rowsWithKey(*o, "posPK", Value(brand));
                    if (!rows.empty()) {
                        record->set("fkOEM", o->value(rows.front(), "pk"));
                        record->set("OEM", Value(trimmedText(o->value(rows.front(), "name"))));
                    }
                }
            }
        } else {
            // With brand sync off, a delivered brand text must not make the row look changed.
            record->remove("oem");
        }
        const std::string posPK = trimmedField(record, "posPK");
        // A reader may deliver its key right-aligned in a fixed width; the
        // catalogue keeps it trimmed, so the next pull finds the row by it.
        if (Value* held = posPK.empty() ? nullptr : fieldOf(record, "posPK");
            held && held->isText() && held->text() != posPK)
            *held = Value(posPK);
        // The back-office key comes first, since it still finds the product after its sku or name
        // has been changed on either side.
        if (c && !posPK.empty()) {
            const auto rows = rowsWithKey(*c, "pospk", Value(posPK));
            if (!rows.empty()) context.row = rows.front();
        }
        if (c && !context.row && !matchValue.empty()) {
            for (bk::RecNo r : rowsWithKey(*c, context.match.tag, matchKey(context.match, matchValue))) {
                // A match by sku, UPC or name may claim only a free row: one without a back-office
                // key, or one marked for purge. A live product linked to another key is passed
                // over, and if no free row is left the record is added as a new product.
                if (trimmedText(c->value(r, "posPK")).empty() || c->value(r, "purge").toBool()) {
                    context.row = r;
                    break;
                }
            }
        }
        if (app.lTraceEnabled())
            traceRow(QStringLiteral("posPK ") + (context.row ? QString() : QStringLiteral("not")) +
                     QStringLiteral(" found: ") + q(posPK));
    }

    const RowEnd end = context.row ? updateProduct(context, record) : addProduct(context, record);
    // The steps below work on the row under the products pointer, which after a skip need not be
    // this record's product.
    if (end == RowEnd::Skipped) return;

    // The category link.
    if (context.categories) {
        auto* categories = qobject_cast<bkwCategory2CursorAdapter*>(context.categories);
        // The category key of the record wins over the one from the cache map, and the name is the
        // last resort. The target is a number for a key and a text for a name. For a known product
        // in a pull, updateProduct has normally set nFKCategory to 0 by now.
        const qint64 byKey = record->get("nFKCategory").toInt();
        const bool byName = context.import ? record->hasProperty("categoryName")
                                           : settingFlag("oBackOfficeApp", "lLinkCategoriesByName") &&
                                                 settingFlag("oApp", "lSyncCategoriesFromPOS", true);
        QVariant target;
        if (byKey > 0) target = byKey;
        else if (m_nFKCategoryFromCacheMap > 0) target = m_nFKCategoryFromCacheMap;
        else if (byName && !trimmedField(record, "categoryName").empty()) target = q(trimmedField(record, "categoryName"));
        if (categories && target.isValid() && categories->link(target, products->getRecord(), true)) products->save();
    }
    if (context.import && m_lImportImages && importImages(record, end == RowEnd::Added)) {
        products->save();
        if (end != RowEnd::Added) ++m_nProductsUpd;
    }
    if (settingFlag("oWebApp", "lUsePriceList")) {
        // syncProdPriceLists takes the product from the record's pk, and a product just added has
        // its key only now.
        record->set("pk", Value(products->getPK()));
        if (syncProdPriceLists(record)) products->save();
    }
    if (end == RowEnd::Added) ++m_nProductsAdd;
    else if (end == RowEnd::Updated) ++m_nProductsUpd;
}

bkwSyncPOS::RowEnd bkwSyncPOS::addProduct(RowContext& context, const bk::RecordPtr& record)
{
    bkwProductCursorAdapter* products = context.products;
    if (!settingFlag("oApp", "lUseBackOfficeSalePrice")) record->remove("salePrice");
    const bool inactive = settingFlag("oApp", "lAddProductsInactive");
    // Three cases: without the field, the product becomes active unless lAddProductsInactive is
    // on; marked inactive by its source, it is not added at all; marked active, it follows the
    // setting like the first.
    if (!record->hasProperty("active")) record->set("active", Value(!inactive));
    else if (!isTrue(record, "active")) return RowEnd::Skipped;
    else record->set("active", Value(!inactive));
    enhanceFromSupplierCache(record);
    if (context.import) {
        if (isBlankImport(record)) {
            logWarning(QStringLiteral("Skipped blank import record."), origin("syncProducts"));
            return RowEnd::Skipped;
        }
        if (m_lPushImportToPOS) {
            // The push comes before the insert, so the key it returns is in the row from its first
            // save and later pulls find the product by it. A failed push is logged, yet the
            // product is still added, only without that key.
            const QString key = pushImportedProduct(record);
            if (key.isEmpty()) {
                const QString why = m_oPOSPush ? m_oPOSPush->property("cErrorText").toString() : QString();
                logError(QStringLiteral("Unable to add product (") + q(trimmedField(record, context.match.field)) +
                             QStringLiteral(") to ") + settingText("oApp", "cPOSSystem") + QStringLiteral(": ") + why,
                         origin("syncProducts"));
            } else {
                record->set("posPK", Value(key.toStdString()));
            }
        }
        // A new row takes its own key.
        record->remove("pk");
    }
    prodPreSaveHook(record);
    // A refused insert ends the row before anything is linked to it, and the product is not
    // counted as added.
    if (!products->insertRow(record)) return RowEnd::Skipped;
    // The quantity's stamp goes with the row's first write.
    products->saveQty(record, true);
    products->save();
    // The key is read after the save; the supplier link and the photo table below are tied to the
    // product by it.
    const qint64 key = products->getPK();
    writeSupplierLink(key);
    // The saved row is made for the plug-in only when there is one.
    if (bk::AppServices::current().hasPlugin(hookOrigin("prodPostSaveHook"))) prodPostSaveHook(record, products->getRecord());
    if (QObject* photo = getPhoto()) {
        photo->setProperty("nFK", key);
        if (auto* table = qobject_cast<bkCursorAdapter*>(photo)) table->query();
        if (context.import) notePhotoRead(qobject_cast<bkwPhotoCursorAdapter*>(photo), key);
    }
    addSupplierCacheImage(record);
    products->save();
    return RowEnd::Added;
}

bkwSyncPOS::RowEnd bkwSyncPOS::updateProduct(RowContext& context, const bk::RecordPtr& record)
{
    bkwProductCursorAdapter* products = context.products;
    // The pointer has to move first, because the catalogue fields are read from the cursor's
    // current row.
    products->goto_(Value(static_cast<int64_t>(context.row)));
    const bk::CursorPtr row = products->cursor();
    if (!row) return RowEnd::Skipped;
    // A copy of the row as it was before the edits below, so later comparisons still see the old
    // key and family. The record behind it is refilled for the next product and must not be kept.
    const RecordPtr catalogue = context.catalogue.read(*row);
    if (record->hasProperty("active")) {
        // Where the back office reports the state itself, an inactive record retires the product
        // and none of its other fields are written.
        if (!isTrue(record, "active") && settingFlag("oBackOfficeApp", "lDeactivateByProductActive")) {
            deactivateProduct(products);
            return RowEnd::Skipped;
        }
        // Otherwise a pull has no say in the flag, so a product switched off in the catalogue
        // stays off; only a relink below may switch it on.
        if (!context.import) record->remove("active");
    }
    const qint64 family = catalogue->get("fkFamily").toInt();
    if (family != 0) {
        if (!record->hasProperty("pk")) record->set("pk", catalogue->get("pk"));
        bool exists = false;
        if (context.families) {
            if (!context.families->isOpen()) context.families->query();
            if (const bk::CursorPtr f = context.families->cursor()) exists = !rowsWithKey(*f, "pk", Value(static_cast<int64_t>(family))).empty();
        }
        // The method is called by name because the context knows only the table's base class. The
        // argument types have to match its signature exactly, otherwise Qt does not find it.
        if (exists && settingFlag("oApp", "lAutoLinkFamilies"))
            QMetaObject::invokeMethod(context.families, "updateBackOfficeName", Q_ARG(qint64, family),
                                      Q_ARG(QString, q(trimmedField(record, "backOfficeName"))));
        else if (!exists) {
            products->replace(QStringLiteral("fkFamily"), Value(0));
            products->save();
        }
    }
    // Handled here and not in removeFieldsForResync, because the rule holds for imports too and
    // that method runs only for pulls.
    if (!trimmedField(catalogue, "naturalSearchDescription").empty() &&
        !settingFlag("oBackOfficeApp", "lResyncMetaDescription"))
        record->remove("naturalSearchDescription");
    // The row is the product found, whatever key the file gave.
    if (context.import) record->set("pk", catalogue->get("pk"));
    if (context.import && m_lImportIgnoreBlankFields) {
        for (const std::string& name : record->propertyNames()) {
            // Only blank texts are taken out, so an empty column does not erase what the product
            // has; a number such as 0 still overwrites.
            const Value v = record->get(name);
            if (v.isText() && alltrim(v.text()).empty()) record->remove(name);
        }
    }
    bool relinked = false;
    if (!context.import) {
        const std::string posPK = trimmedField(record, "posPK");
        // The keys differ when the product was found by the match field. The row takes over the
        // new key, and relinked forces the save even if no other field has changed.
        if (trimmedField(catalogue, "posPK") != posPK) {
            products->replace(QStringLiteral("posPK"), Value(posPK));
            if (settingFlag("oBackOfficeApp", "lActivateRelinkedProducts", true))
                products->replace(QStringLiteral("active"), Value(true));
            relinked = true;
        }
        // A delivered product is no longer due for purge. Both values go through the record, so
        // isChanged sees a difference only where the row was marked.
        record->set("purge", Value(false));
        record->set("purgeDate", Value(bk::Date{}));
        removeFieldsForResync(record, false, catalogue);
        // A known product keeps the categories it has: with 0 here the link step finds no key to
        // link by. Only lForceBackOfficeCategory lets the key through.
        if (!settingFlag("oBackOfficeApp", "lForceBackOfficeCategory")) record->set("nFKCategory", Value(0));
    }
    // Products with ignoreBOQty keep their own stock figure. In both cases the quantity then
    // leaves the record, so it neither counts as a change nor gets written a second time by
    // setRecord.
    if (catalogue->get("ignoreBOQty").toBool()) {
        traceRow(QStringLiteral("Skipping .saveQty()"));
    } else {
        traceRow(QStringLiteral("Calling .saveQty()"));
        if (products->saveQty(record)) ++m_nQtyUpd;
    }
    record->remove("quantity");
    // The catalogue's own number is put into the record, so a delivered one can neither differ nor
    // replace it.
    record->set("productNumber", catalogue->get("productNumber"));
    prodPreSaveHook(record);
    const Value stamp = record->hasProperty("lastSave") ? record->get("lastSave") : Value();
    // The row's stamp is read only when the back office gave one to compare.
    bool later = stamp.isDateTime() && !stamp.isEmpty();
    if (later) {
        const Value stored = products->getValue(QStringLiteral("lastSave"));
        // A row without a stamp of its own counts as older, so it is saved once the back office
        // gives one.
        later = !stored.isDateTime() || stored.isEmpty() || stored.dateTime() < stamp.dateTime();
    }
    RowEnd end = RowEnd::Unchanged;
    // An unchanged row is not written, which spares the save on most pulls of a settled catalogue.
    // An import that brings a category key counts as changed even if the fields are equal.
    if (relinked || products->isChanged(record) || later ||
        (context.import && record->get("nFKCategory").toInt() > 0)) {
        traceRow(QStringLiteral("Record is changed...saving"));
        products->setRecord(record);
        products->save();
        end = RowEnd::Updated;
    } else {
        traceRow(QStringLiteral("Record is unchanged...skipping"));
    }
    // The saved row is made for the plug-in only when there is one.
    if (bk::AppServices::current().hasPlugin(hookOrigin("prodPostSaveHook")) &&
        prodPostSaveHook(record, products->getRecord())) {
        // The plug-in is asked for unchanged rows too. If it wants a save, the family is saved
        // when the product belongs to one that can be loaded, otherwise the product itself.
        if (family != 0 && context.families && context.families->queryByPK(family) == 1) context.families->save();
        else products->save();
    }
    return end;
}

// ---- the lists products refer to ----

namespace {

// The rows of a catalogue table with that back-office key (trailing blanks
// ignored), by its posPK tag where it has one.
std::vector<bk::RecNo> rowsWithPosPK(bkwCursorAdapter& table, const std::string& key)
{
    const bk::CursorPtr c = table.cursor();
    // An empty key finds nothing; the scan below would otherwise return the rows that have no key
    // at all.
    if (!c || key.empty()) return {};
    if (c->tagNumber("posPK") >= 0) return rowsWithKey(*c, "posPK", Value(key));
    std::vector<bk::RecNo> rows;
    for (bk::RecNo r = 1; r <= c->reccount(); ++r)
        if (!c->isDeleted(r) && trimmedText(c->value(r, "posPK")) == key) rows.push_back(r);
    return rows;
}

QString recordLines(const RecordPtr& record)
{
    QString out;
    for (const std::string& name : record->propertyNames()) {
        const Value v = record->get(name);
        out += QStringLiteral("\n\t") + q(name) + QStringLiteral(" = ") + q(v.isText() ? v.text() : v.toString());
    }
    return out;
}

} // namespace

// Tells pullList how one list differs from the others. The callers fill it by position, so a field
// added or moved here has to be followed in each of their brace lists.
struct bkwSyncPOS::ListPull {
    const char* method;
    QObject* reader;
    bkwCursorAdapter* table;
    bool failedAtZero;     // a query answering 0 rows failed too
    // Chooses whether the progress total counts the reader's whole table or only its filtered
    // rows.
    bool totalByReccount;
    std::vector<const char*> protectedFields; // dropped from known rows
    bool hiddenNotAdded;
    // Both counters may be null, as for sales reps and customers, whose changes are not counted.
    int* added;
    int* updated;
    // Before the lookup; false skips the row.
    std::function<bool(const RecordPtr&)> prepare;
    // A known row is saved even when unchanged.
    std::function<bool(const RecordPtr& record, const RecordPtr& row)> forceSave;
    // Runs directly before the record goes into the table, for new rows as well as changed ones.
    std::function<void(const RecordPtr&)> beforeSave;
};

bool bkwSyncPOS::pullList(const ListPull& pull)
{
    auto* reader = qobject_cast<bkCursorAdapter*>(pull.reader);
    const QString system = settingText("oApp", "cPOSSystem");
    emit progressStatus(QStringLiteral("Querying ") + system + QStringLiteral(" database..."));
    if (pull.table) pull.table->query();
    const int answer = reader ? reader->query() : -1;
    // A missing reader gives -1, so it fails like a refused query; the method's name then stands
    // in for the alias in the message.
    if (!reader || !pull.table || answer < 0 || (pull.failedAtZero && answer == 0)) {
        logError((reader ? reader->alias() : QString::fromLatin1(pull.method)) + QStringLiteral(" query failed."),
                 origin(pull.method));
        return false;
    }
    emit progressStatus(QString());
    emit progressTotal(pull.totalByReccount ? reader->reccount() : reader->nFilterCount(), false);
    qint64 done = 0;
    // A cancel ends the walk but the method still returns true, so a caller whose next step needs
    // the complete list has to test m_lCancel itself.
    for (reader->goTop(); !reader->eof() && !m_lCancel; reader->skip()) {
        const RecordPtr record = reader->getRecord();
        emit progressUpdate(++done);
        if (!record || (pull.prepare && !pull.prepare(record))) continue;
        const std::vector<bk::RecNo> rows = rowsWithPosPK(*pull.table, keyField(record, "posPK"));
        if (rows.empty()) {
            // A hidden entry is not taken in as new, while one the catalogue already has goes on
            // being updated.
            if (pull.hiddenNotAdded && isTrue(record, "hideOnStorefront")) continue;
            if (pull.beforeSave) pull.beforeSave(record);
            if (!pull.table->insert(record)) continue;
            pull.table->save();
            if (pull.added) ++*pull.added;
            continue;
        }
        pull.table->goto_(Value(static_cast<int64_t>(rows.front())));
        const RecordPtr row = pull.table->getRecord();
        // Protected fields leave before the comparison, so a name edited in the catalogue does not
        // cause a save on each run.
        for (const char* f : pull.protectedFields) record->remove(f);
        // Asked for each known row and before isChanged, because forceSave may itself change the
        // record, as the customer step does with active.
        const bool force = pull.forceSave && pull.forceSave(record, row);
        if (force || pull.table->isChanged(record)) {
            if (pull.beforeSave) pull.beforeSave(record);
            pull.table->setRecord(record);
            pull.table->save();
            if (pull.updated) ++*pull.updated;
        }
    }
    return true;
}

bool bkwSyncPOS::syncCategories()
{
    // A step that is switched off answers true, since it is no failure, and returns before the
    // base form writes its opening line.
    if (!settingFlag("oApp", "lSyncCategoriesFromPOS", true) || settingFlag("oBackOfficeApp", "lLinkCategoriesByName"))
        return true;
    bkwSync::syncCategories();
    std::vector<const char*> kept;
    if (!settingFlag("oBackOfficeApp", "lResyncCatName")) kept.push_back("name");
    return pullList({"syncCategories", m_oPOSCategories.data(), oCategories(), false, true, kept, true,
                     &m_nCategoriesAdd, &m_nCategoriesUpd, nullptr, nullptr, nullptr});
}

void bkwSyncPOS::subCatPostGetRecordHook(const bk::RecordPtr& record)
{
    runHook("subCatPostGetRecordHook", {QVariant::fromValue(record)});
}

bool bkwSyncPOS::syncSubCategories()
{
    if (!settingFlag("oApp", "lSyncCategoriesFromPOS", true) || settingFlag("oBackOfficeApp", "lLinkCategoriesByName"))
        return true;
    bkwSync::syncSubCategories();
    std::vector<const char*> kept;
    // parent holds the category's name, which the step below fills in from the category table; it
    // is therefore protected by the category setting, not by the subcategory one.
    if (!settingFlag("oBackOfficeApp", "lResyncCatName")) kept.push_back("parent");
    if (!settingFlag("oBackOfficeApp", "lResyncSubcatName")) kept.push_back("name");
    bkwCursorAdapter* categories = oCategories();
    // Queried again so that the parents the category step has just added can be found by their
    // back-office key.
    if (categories) categories->query();
    const bool ok = pullList(
        {"syncSubCategories", m_oPOSSubCategories.data(), oSubCategories(), false, true, kept, true,
         &m_nCategoriesAdd, &m_nCategoriesUpd,
         [this, categories](const RecordPtr& record) {
             traceRow(QStringLiteral("SubCat record after .getRecord():") + recordLines(record));
             // The plug-in comes before the parent lookup, so it can still redirect the
             // subcategory by changing posFKCategory.
             subCatPostGetRecordHook(record);
             traceRow(QStringLiteral("SubCat record after postGetRecordHook():") + recordLines(record));
             const std::vector<bk::RecNo> parents =
                 categories ? rowsWithPosPK(*categories, keyField(record, "posFKCategory")) : std::vector<bk::RecNo>{};
             if (parents.empty()) {
                 // A subcategory without a parent is logged and left out, and the pull goes on
                 // with the next one.
                 logError(QStringLiteral("Unable to locate parent for subcategory ") + q(trimmedField(record, "name")),
                          origin("syncSubCategories"));
                 return false;
             }
             const bk::CursorPtr c = categories->cursor();
             record->set("fkCategory", c->value(parents.front(), "pk"));
             record->set("parent", Value(trimmedText(c->value(parents.front(), "name"))));
             return true;
         },
         nullptr,
         [this](const RecordPtr& record) {
             traceRow(QStringLiteral("SubCat record before .save():") + recordLines(record));
         }});
    if (m_pause) m_pause(1000);
    return ok;
}

bool bkwSyncPOS::syncSalesReps()
{
    if (!settingFlag("oBackOfficeApp", "lSyncSaleRepsFromPOS")) return true;
    bkwSync::syncSalesReps();
    // This reader is made on first use instead of in start. A back office that offers none ends
    // the step without an error.
    if (!m_oPOSSalesReps) m_oPOSSalesReps = makeReader(QStringLiteral("boappSalesRep"), "sales rep");
    if (!m_oPOSSalesReps) return true;
    auto* reps = qobject_cast<bkwCursorAdapter*>(makeMember(QStringLiteral("salesRep"), QStringLiteral("oSalesReps")));
    // An empty answer counts as a failed query here, unlike for categories and customers.
    const bool ok = pullList({"syncSalesReps", m_oPOSSalesReps.data(), reps, true, false, {}, false, nullptr, nullptr,
                              nullptr, nullptr, nullptr});
    if (m_pause) m_pause(1000);
    return ok;
}

bool bkwSyncPOS::syncCustomers()
{
    if (!settingFlag("oApp", "lSyncCustomers")) return true;
    bkwSync::syncCustomers();
    auto* reps = qobject_cast<bkwCursorAdapter*>(makeMember(QStringLiteral("salesRep"), QStringLiteral("oSalesReps")));
    if (reps) reps->query();
    const bool ok = pullList(
        {"syncCustomers", m_oPOSCustomers.data(), oCustomers(), false, false, {}, false, nullptr, nullptr,
         [reps](const RecordPtr& record) {
             const std::vector<bk::RecNo> rows =
                 reps ? rowsWithPosPK(*reps, keyField(record, "posFKSalesRep")) : std::vector<bk::RecNo>{};
             // When no rep is found the field is left out, so a known customer keeps the rep it
             // has.
             if (!rows.empty()) record->set("fkSalesRep", reps->cursor()->value(rows.front(), "pk"));
             return true;
         },
         // A customer the back office selects again is active again.
         [](const RecordPtr& record, const RecordPtr& row) {
             if (row->get("active").toBool()) return false;
             record->set("active", Value(true));
             return true;
         },
         nullptr});
    // Only after a complete pull: with a failed query no customer would count as selected, and the
    // linked ones would all be switched off.
    if (ok && !m_lCancel) deactivateCustomers();
    if (m_pause) m_pause(1000);
    return ok;
}

void bkwSyncPOS::deactivateCustomers()
{
    auto* reader = qobject_cast<bkRecordInterface*>(m_oPOSCustomers.data());
    bkwCursorAdapter* customers = oCustomers();
    if (!reader || !customers) return;
    emit progressReset();
    emit progressCaption(QStringLiteral("Deactivating customers not selected for web..."));
    const bk::CursorPtr c = customers->cursor();
    if (!c) return;
    emit progressTotal(c->reccount(), false);
    const std::unordered_set<std::string> selected = posKeys(*reader);
    qint64 done = 0;
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
        if (c->isDeleted(r)) continue;
        const std::string key = trimmedText(c->value(r, "posPK"));
        // Customers without a back-office key exist only in the catalogue and are left alone;
        // inactive ones are not written again.
        if (!key.empty() && !selected.count(key) && c->value(r, "active").toBool()) {
            customers->goto_(Value(static_cast<int64_t>(r)));
            customers->replace(QStringLiteral("active"), Value(false));
            customers->save();
        }
        emit progressUpdate(++done);
    }
}

bool bkwSyncPOS::syncOEM()
{
    if (!settingFlag("oApp", "lSyncOEMsFromPOS", true) || settingFlag("oBackOfficeApp", "lLinkBrandsByName")) return true;
    bkwSync::syncOEM();
    std::vector<const char*> kept;
    if (!settingFlag("oBackOfficeApp", "lResyncOEMName")) kept.push_back("name");
    // An empty brand list counts as a failed query. Brands missing from the list are not
    // deactivated, as the step only adds and updates.
    const bool ok = pullList({"syncOEM", m_oPOSOEM.data(), oOEM(), true, true, kept, false, &m_nOEMAdd, &m_nOEMUpd,
                              nullptr, nullptr, nullptr});
    if (m_pause) m_pause(1000);
    return ok;
}

// ---- price lists ----

bool bkwSyncPOS::syncProdPriceLists(const bk::RecordPtr& record)
{
    if (!record) return false;
    auto* lists = qobject_cast<bkwCursorAdapter*>(makeMember(QStringLiteral("priceList"), QStringLiteral("oPriceLists")));
    auto* prices =
        qobject_cast<bkwCursorAdapter*>(makeMember(QStringLiteral("priceListPrice"), QStringLiteral("oPriceListPrices")));
    if (!lists || !prices) return false;
    if (!lists->isOpen()) lists->query();
    // The product has to be set before the query, so that the price rows looked at below are this
    // product's own.
    prices->setProperty("nFKProduct", qint64(record->get("pk").toInt()));
    prices->query();
    bool changed = false;
    // Goes through the fields Price1 to Price5; one the record does not have leaves its price list
    // untouched.
    for (int n = 1; n <= 5; ++n) {
        const std::string field = "Price" + std::to_string(n);
        if (!record->hasProperty(field)) continue;
        const bk::CursorPtr lc = lists->cursor();
        // The list bears the field's name: "Price3" is looked up as "PRICE3" and made below when
        // it is missing.
        std::vector<bk::RecNo> found = lc ? rowsWithKey(*lc, "name", Value(upperText(field))) : std::vector<bk::RecNo>{};
        int64_t list = 0;
        if (found.empty()) {
            auto made = bk::Record::make();
            made->set("name", Value(field));
            made->set("shortName", Value(field));
            if (!lists->insert(made)) continue;
            lists->save();
            list = lists->getPK();
            changed = true;
        } else {
            list = lc->value(found.front(), "pk").toInt();
        }
        const bk::CursorPtr pc = prices->cursor();
        std::vector<bk::RecNo> rows = pc ? rowsWithKey(*pc, "fkPL", Value(list)) : std::vector<bk::RecNo>{};
        if (rows.empty()) {
            auto made = bk::Record::make();
            made->set("fkProduct", record->get("pk"));
            made->set("fkPriceList", Value(list));
            if (!prices->insert(made)) continue;
            // The row is saved without a price first. The pointer then stands on it just as on a
            // found row, so the comparison below serves both cases.
            prices->save();
            changed = true;
        } else {
            prices->goto_(Value(static_cast<int64_t>(rows.front())));
        }
        const double price = record->get(field).toDouble();
        if (prices->getValue(QStringLiteral("price")).toDouble() != price) {
            prices->replace(QStringLiteral("price"), Value(bk::Currency::fromDouble(price)));
            prices->save();
            changed = true;
        }
    }
    // True tells syncProductRow to save the product; if the lists and prices were already in
    // place, the product is not touched.
    return changed;
}

// ---- legacy subcategories ----

qint64 bkwSyncPOS::getSubCategoryPK(const QString& path, bool import)
{
    // A path reads "Top:Sub:Leaf"; without a colon it names no subcategory, and 0 stands for none.
    if (!path.contains(QLatin1Char(':'))) return 0;
    auto* categories = qobject_cast<bkwCursorAdapter*>(makeMember(QStringLiteral("category"), QStringLiteral("oLegacyCategories")));
    auto* subcategories =
        qobject_cast<bkwCursorAdapter*>(makeMember(QStringLiteral("subcategory"), QStringLiteral("oLegacySubcategories")));
    if (!categories || !subcategories) return 0;
    if (!subcategories->isOpen()) subcategories->query();
    auto byChain = [&](const QString& chain) -> qint64 {
        const bk::CursorPtr c = subcategories->cursor();
        const auto rows = c ? rowsWithKey(*c, "pchain", Value(upperText(chain.toStdString()))) : std::vector<bk::RecNo>{};
        return rows.empty() ? 0 : c->value(rows.front(), "pk").toInt();
    };
    QStringList parts = path.split(QLatin1Char(':'));
    for (QString& part : parts) part = part.trimmed();
    // The whole path is tried first, with the blanks around its parts removed: "Garden : Tools" is
    // looked up as "GARDEN:TOOLS". Only an import goes on to create missing levels.
    if (const qint64 found = byChain(parts.join(QLatin1Char(':')))) return found;
    if (!import) return 0;
    if (!categories->isOpen()) categories->query();
    const bk::CursorPtr cc = categories->cursor();
    const auto tops = cc ? rowsWithKey(*cc, "name", Value(upperText(parts.front().toStdString()))) : std::vector<bk::RecNo>{};
    qint64 top = tops.empty() ? 0 : cc->value(tops.front(), "pk").toInt();
    if (!top) {
        auto made = bk::Record::make();
        made->set("name", Value(parts.front().toStdString()));
        made->set("impFlag", Value(true));
        if (!categories->insert(made)) return 0;
        categories->save();
        top = categories->getPK();
    }
    QString chain = parts.front();
    qint64 previous = 0;
    // For "Garden:Tools:Rakes" the first pass seeks "Garden:Tools" and ties a new row to the top
    // category through fkCategory. The second seeks the full path and ties its row to the key of
    // the first through fkSubcategory.
    for (int i = 1; i < parts.size(); ++i) {
        const QString next = chain + QLatin1Char(':') + parts[i];
        qint64 key = byChain(next);
        if (!key) {
            auto made = bk::Record::make();
            made->set("parent", Value(chain.toStdString()));
            made->set("name", Value(parts[i].toStdString()));
            made->set("impFlag", Value(true));
            if (i == 1) made->set("fkCategory", Value(static_cast<int64_t>(top)));
            else made->set("fkSubcategory", Value(static_cast<int64_t>(previous)));
            // A refused insert gives 0 for the whole path, while levels added before it remain and
            // are found the next time.
            if (!subcategories->insert(made)) return 0;
            subcategories->save();
            key = subcategories->getPK();
        }
        chain = next;
        previous = key;
    }
    return previous;
}

bool bkwSyncPOS::linkSubcategory(qint64 product, qint64 subcategory, const QString& categoryName)
{
    // 0 is what getSubCategoryPK answers when there is no subcategory.
    if (subcategory == 0) return false;
    auto* links = qobject_cast<bkwCursorAdapter*>(makeMember(QStringLiteral("subcatLink"), QStringLiteral("oLegacySubcatLinks")));
    if (!links) return false;
    links->setProperty("cParent", QStringLiteral("PRODUCT"));
    // Both parent properties are set before the query, which limits the duplicate test below to
    // this product's links.
    links->setProperty("nParentPK", product);
    links->query();
    // An existing link answers false as well: true means only that a new link was written. The tag
    // is called fkSubcat, although the field is fkSubcategory.
    if (const bk::CursorPtr c = links->cursor(); c && !rowsWithKey(*c, "fkSubcat", Value(static_cast<int64_t>(subcategory))).empty())
        return false;
    auto made = bk::Record::make();
    made->set("parent", Value("PRODUCT"));
    made->set("fkParent", Value(static_cast<int64_t>(product)));
    made->set("fkSubcategory", Value(static_cast<int64_t>(subcategory)));
    made->set("categoryName", Value(categoryName.toStdString()));
    if (!links->insert(made)) return false;
    links->save();
    return true;
}

// ---- courses ----

QObject* bkwSyncPOS::getPOSCourses()
{
    if (QObject* courses = member("oPOSCourses")) return courses;
    // Courses are offered for the ARS system alone; with another system the answer is null, and
    // syncCourseSections then leaves the schedule as it is.
    if (lDestroying() || settingText("oApp", "cPOSSystem").trimmed().compare(QLatin1String("ARS"), Qt::CaseInsensitive) != 0)
        return nullptr;
    try {
        return newObject(QStringLiteral("oPOSCourses"), QStringLiteral("bkwCourseCursorAdapter"));
    } catch (const std::exception&) {
        return nullptr;
    }
}

void bkwSyncPOS::syncCourse(const bk::RecordPtr& record)
{
    bkwCursorAdapter* families = oFamilies();
    if (!record || !families) return;
    record->set("attribute1Label", Value(settingFlag("oApp", "lSyncCourseDateAsSection") ? "Available Dates" : "Section"));
    // A course varies by a single attribute, its section or date, so labels for a second and third
    // are not taken over.
    record->remove("attribute2Label");
    record->remove("attribute3Label");
    if (!families->isOpen()) families->query();
    const std::vector<bk::RecNo> rows = rowsWithPosPK(*families, keyField(record, "posPK"));
    if (!rows.empty()) {
        families->goto_(Value(static_cast<int64_t>(rows.front())));
        // The call with true drops the attribute texts, which belong to the sections and not to
        // the family row.
        removeFieldsForResync(record, true, families->getRecord());
        if (families->isChanged(record)) {
            families->setRecord(record);
            families->save();
            ++m_nProductsUpd;
        }
    } else {
        if (!record->hasProperty("active")) record->set("active", Value(!settingFlag("oApp", "lAddProductsInactive")));
        // A new family takes its own key instead of one that came with the record.
        record->remove("pk");
        if (!families->insert(record)) return;
        families->save();
        ++m_nProductsAdd;
    }
    // The family is read back after its save, because the sections are tied to it by the pk it has
    // there.
    const RecordPtr course = syncCourseSections(families->getRecord());
    // Null means that the schedule could not be learned, so the availability stays as it was
    // instead of turning to disabled.
    if (!course) return;
    const bool any = course->get("activeSections").toInt() > 0;
    course->set("availability", Value(any ? "available" : "disabled"));
    course->set("availabilityDescription", Value(any ? "" : "No sections scheduled at this time"));
    if (families->isChanged(course)) {
        families->setRecord(course);
        families->save();
    }
}

bk::RecordPtr bkwSyncPOS::syncCourseSections(const bk::RecordPtr& family)
{
    auto* reader = qobject_cast<bkCursorAdapter*>(getPOSCourses());
    auto* products = qobject_cast<bkwProductCursorAdapter*>(oProducts());
    if (!family || !reader || !products) return nullptr;
    const int64_t familyKey = family->get("pk").toInt();
    reader->setProperty("nItemID", QString::fromStdString(trimmedField(family, "posPK")).toInt());
    // Members are deleted only for sections that are known to be gone: a
    // reader that failed says nothing about the schedule.
    if (reader->query() < 0 || reader->property("lRequestFailed").toBool()) {
        logError(reader->alias() + QStringLiteral(" query failed."), origin("syncCourseSections"));
        return nullptr;
    }
    if (!products->isOpen()) products->query();
    const bool unique = settingFlag("oWebApp", "lMakeFamilyMemberSKUUnique");
    std::string values;
    std::unordered_set<std::string> scheduled;
    for (reader->goTop(); !reader->eof(); reader->skip()) {
        const RecordPtr section = reader->getRecord(false, true);
        if (!section) continue;
        // Set before the comparison, so a section that was marked for purge or stood in another
        // family counts as changed and is put right.
        section->set("fkFamily", Value(familyKey));
        section->set("purge", Value(false));
        const std::string value = trimmedField(section, "attributeText1");
        // The list is sorted again after each section, so attribute1Values does not depend on the
        // order in which the reader delivers them.
        values = bk::sortcsvlist(values.empty() ? value : values + "," + value);
        const std::string key = trimmedField(section, "posPK");
        // Collected for the clean-up after the loop, which deletes the family's members whose key
        // is not in this set.
        scheduled.insert(key);
        const bk::CursorPtr c = products->cursor();
        const std::vector<bk::RecNo> rows = c && !key.empty() ? rowsWithKey(*c, "pospk", Value(key)) : std::vector<bk::RecNo>{};
        bool added = false;
        if (rows.empty()) {
            if (!products->appendBlank()) continue;
            added = true;
        } else {
            products->goto_(Value(static_cast<int64_t>(rows.front())));
        }
        // The quantity is handled on its own and then taken out, so a different stock figure alone
        // does not make the section count as changed.
        if (products->saveQty(section)) ++m_nQtyUpd;
        section->remove("quantity");
        if (added || products->isChanged(section)) {
            ++(added ? m_nProductsAdd : m_nProductsUpd);
            products->setRecord(section);
            products->saveQty(nullptr, true);
            products->save();
        }
        if (unique) {
            // Asked while the pointer is on the member, and written only when it differs, so a
            // repeated run does not save sections whose sku already fits.
            const QString sku = products->getUniqueSKU(q(trimmedField(family, "sku")));
            if (q(trimmedText(products->getValue(QStringLiteral("sku")))) != sku) {
                products->replace(QStringLiteral("sku"), Value(sku.toStdString()));
                products->save();
            }
        }
    }
    family->set("attribute1Values", Value(values));
    int remaining = 0;
    if (const bk::CursorPtr c = products->cursor()) {
        // The matching rows are collected before the loop starts, so deleting members on the way
        // does not upset the walk.
        for (bk::RecNo r : rowsWithKey(*c, "fkFamily", Value(familyKey))) {
            if (scheduled.count(trimmedText(c->value(r, "posPK")))) {
                ++remaining;
                continue;
            }
            products->goto_(Value(static_cast<int64_t>(r)));
            products->delete_();
        }
    }
    // Counts the members still in the schedule. syncCourse reads it from the returned record: 0
    // makes the course disabled, 1 or more available.
    family->set("activeSections", Value(remaining));
    return family;
}
