/*
 * Builds a product sheet for the Facebook feed and uploads it. doMaintenance drives the order:
 * query fills the cursor kAlias in the job's data session, cleanUpCursor merges and flattens its
 * texts, resolveGCat fills in categories and drops restricted rows, and what is left goes to the
 * spreadsheet. These steps pass no cursor to each other but find it by alias, so query must come
 * first. init must have succeeded before that, since the queries go through m_category and the
 * sheet id comes from m_options.
 */
#include "bkwMaintFacebookFeed.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "DataSession.h"
#include "FeedRules.h"
#include "MaintKit.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "Spreadsheet.h"
#include "StoredRows.h"
#include "bkBizObj.h"
#include "bkHTML.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwTextTemplateCursorAdapter.h"
#include "tobizobj.h"

#include <set>

using bk::feeds::rtrimmed;
using bk::maintenance::Owned;

namespace {

constexpr int kInformation = 64;

constexpr auto& text = bk::feeds::storedText;
constexpr auto& number = bk::feeds::storedNumber;
constexpr auto& flag = bk::feeds::storedFlag;

bk::Value currency(const bk::Value& v) { return bk::Value(bk::Currency::fromDouble(number(v))); }

bk::Value textValue(const QString& s) { return bk::Value(s.toStdString()); }

// Both selections in one statement, products then members. Each owner's
// thumbnail is summed up once and joined by owner; the rules that need the
// storefront and the settings run on the rows afterwards, so no value of
// theirs is pasted into the statement.
#define WX_FACEBOOK_PHOTOS                                                                                            \
    "(select parent, fk, max(case when useAsThumbnail = ?1 then URLzoom end) as thumb,"                               \
    " max(case when useAsThumbnail = ?1 then 1 else 0 end) as hasthumb from photo group by parent, fk)"
// A product without a family comes from the first half, one with a family from the second, so none
// is listed twice. Grouping the photos by owner keeps the join at one row per owner, however many
// photos it has; an owner without photos gets a null thumb and hasthumb, read later as empty and
// 0. Both halves must give the same columns in the same order. ?1 is true, ?2 PRODUCT and ?3
// FAMILY.
const char* const kSelect =
    "select 1 as grp, p.pk as ownerpk, p.pk as memberpk, p.sku, p.name, p.description, p.warranty, p.googleStock,"
    " p.condition, p.basePrice, p.url, ph.thumb, ph.hasthumb, '' as imgsource, p.oem, p.salePrice, p.saleStartDate,"
    " '' as familysku, p.googleCategory, p.googleGender, p.excludeFromShippingEnabled as shipexcluded, p.shippingCost,"
    " p.googleShipping, p.weight, p.weight as familyweight, p.useFamilyShippingMetrics as familymetrics,"
    " p.attributeText1, p.attributeText2, p.attributeText3, '' as ga1, '' as ga2, '' as ga3, p.googleAgeGroup,"
    " p.quantity"
    " from product p left join " WX_FACEBOOK_PHOTOS " ph on ph.parent = ?2 and ph.fk = p.pk"
    " where coalesce(p.fkFamily, 0) = 0 and p.productNumber <> 0 and p.active = ?1 and p.googleInclude = ?1"
    " union all"
    " select 2, f.pk, p.pk, p.sku, f.name, f.description, f.warranty, p.googleStock,"
    " p.condition, p.basePrice, f.url, ph.thumb, ph.hasthumb, p.photoImageSource, f.oem, p.salePrice, p.saleStartDate,"
    " f.sku, f.googleCategory, f.googleGender, f.excludeFromShippingEnabled, f.shippingCost,"
    " p.googleShipping, p.weight, f.weight, p.useFamilyShippingMetrics,"
    " p.attributeText1, p.attributeText2, p.attributeText3, f.googleAttribute1, f.googleAttribute2, f.googleAttribute3,"
    " f.googleAgeGroup, p.quantity"
    " from product p join family f on p.fkFamily = f.pk left join " WX_FACEBOOK_PHOTOS " ph on ph.parent = ?3 and ph.fk = f.pk"
    " where f.productNumber <> 0 and f.active = ?1 and f.googleInclude = ?1"
    " order by 1, 2, 3";
#undef WX_FACEBOOK_PHOTOS

// Zero-based positions in kSelect's column list. A column added or moved there must be added or
// moved here at the same place, or later values are read from the wrong column.
enum Col {
    cGrp, cOwner, cMember, cSku, cName, cDescription, cWarranty, cStock, cCondition, cBasePrice, cUrl, cThumb,
    cHasThumb, cImgSource, cOem, cSalePrice, cSaleStart, cFamilySku, cGoogleCategory, cGender, cShipExcluded,
    cShippingCost, cGoogleShipping, cWeight, cFamilyWeight, cFamilyMetrics, cAttr1, cAttr2, cAttr3, cGa1, cGa2, cGa3,
    cAgeGroup, cQuantity
};

// The sheet's columns: the header row is these names as they stand.
const char* const kFields =
    "PARENT C(7),PK I,ID M,TITLE M,DESCRIPTION M,WARRANTY M,RICH_TEXT_DESCRIPTION M,AVAILABILITY M,CONDITION M,"
    "PRICE Y,LINK M,IMAGE_LINK M,BRAND M,SALE_PRICE C(8),SALE_PRICE_EFFECTIVE_DATE D,ITEM_GROUP_ID M,"
    "GOOGLE_PRODUCT_CATEGORY M,GENDER M,SHIPPING Y,SHIPPING_WEIGHT C(15),SIZE M,COLOR M,AGE_GROUP M,"
    "QUANTITY_TO_SELL_ON_FACEBOOK I";

} // namespace

const char* bkwMaintFacebookFeed::selectStatement() { return kSelect; }
const char* bkwMaintFacebookFeed::fieldList() { return kFields; }

bkwMaintFacebookFeed::bkwMaintFacebookFeed(QObject* parent) : bkwMaint(parent) {}

bkwMaintFacebookFeed::~bkwMaintFacebookFeed()
{
    // A widget cannot be a child of the job: it goes with the job here.
    if (m_progress) bk::maintenance::Released{}(m_progress);
}

// Gives the job its options object and its category adapter, both made children of the job and so
// deleted with it. Answers false when either cannot be had; m_category is set only after the
// adapter's own init succeeded.
bool bkwMaintFacebookFeed::init(const QVariantList& values)
{
    if (!bkwMaint::init(values)) return false;
    m_options = bk::maintenance::makeIfBuilt(QStringLiteral("MCFeedOptions"));
    if (!m_options) return false;
    m_options->setParent(this);
    setProperty("oMCFeedOptions", QVariant::fromValue<QObject*>(m_options));
    auto* category = new bkwCategory2CursorAdapter();
    if (!category->init({dataSessionId()})) {
        bk::MemberKit::release(category);
        return false;
    }
    category->setParent(this);
    setProperty("oCategory", QVariant::fromValue<QObject*>(category));
    m_category = category;
    return true;
}

void bkwMaintFacebookFeed::progress(const char* method, const QVariantList& args)
{
    if (m_progress) bk::maintenance::call(m_progress, method, args);
}

// The first argument is not used; the second keeps the closing message off the screen, while the
// system log gets it either way. Answers a valid time only when the sheet was written, so a caller
// can tell failure by an invalid one.
QDateTime bkwMaintFacebookFeed::doMaintenance(bool, bool tlSuppressCompletionMessage)
{
    return guard("doMaintenance", [&]() -> QDateTime {
        bk::AppServices& app = bk::AppServices::current();
        Owned client(bk::maintenance::makeIfBuilt(QStringLiteral("googleSheet")));
        // sheet points into client, which must outlive it. Without a spreadsheet client the rows
        // are still built, and the run ends in the failure message.
        auto* sheet = dynamic_cast<bk::Spreadsheet*>(client.get());
        if (!m_progress) m_progress = bk::maintenance::makeIfBuilt(QStringLiteral("progress"));
        progress("setCaption", {QStringLiteral("Refresh Facebook Shopping Feed")});
        progress("show", {2});

        query();
        cleanUpCursor();
        resolveGCat();

        progress("reset");
        progress("setStatus", {QStringLiteral("Saving Google Sheet...")});
        progress("setTotal", {2});
        const QString sheetId = bk::QObjectAdapter::readProperty(m_options, "cFacebookSheetID").toString();
        // An empty id would open whatever spreadsheet the client holds.
        const bool opened = sheet && !sheetId.trimmed().isEmpty() && sheet->openSheet(sheetId, QString());

        bool written = false;
        {
            bk::SessionScope scope(dataSession());
            std::unique_ptr<bkBizObj, bk::maintenance::Released> rows(tobizobj(QString::fromLatin1(kAlias)));
            progress("update");
            if (opened && rows) {
                written = sheet->cursorToSheet(*rows, QString(), true);
                // Counted after resolveGCat has packed the cursor, so restricted rows are not in
                // the number.
                if (written) m_nProductsUploaded = int(dataSession().cursor(kAlias)->reccount());
            }
        }
        progress("update");

        m_cCompletionMessage = QStringLiteral("Facebook Feed: ") +
                               (written ? QStringLiteral("Successfully uploaded ") + QString::number(m_nProductsUploaded) +
                                              QStringLiteral(" products to Google Sheet.")
                                        : QStringLiteral("Google Sheet build failed."));
        if (!tlSuppressCompletionMessage && !app.lQuiet())
            app.postMessage(m_cCompletionMessage, false, kInformation, 0, true);
        app.sysLogMessage(m_cCompletionMessage);
        progress("hide");
        return written ? now() : QDateTime();
    });
}

// Writes one sheet row for each selected record and opens the result under kAlias in the job's
// session. Answers the number of rows before resolveGCat drops any.
int bkwMaintFacebookFeed::query()
{
    progress("setStatus", {QStringLiteral("Querying products & families...")});
    const bk::CursorPtr c =
        bk::catalog::readStored(*m_category, kSelect, {bk::Value(true), bk::Value("PRODUCT"), bk::Value("FAMILY")});
    const QString store = bk::catalog::settingText("oWebApp", "cStoreFrontURL");
    const bk::CursorPtr rows = bk::Cursor::create(kFields, kAlias);
    rows->setSession(&dataSession());
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
        const auto v = [&](Col col) { return c->value(r, int(col)); };
        const bool member = number(v(cGrp)) == 2;
        const QString sku = text(v(cSku));
        // A member links to its family's page with its own SKU: page /tea and SKU A1 end in
        // /tea?sku=A1. The page is trimmed so no blank falls inside the link.
        const QString link = member ? store + text(v(cUrl)).trimmed() + QStringLiteral("?sku=") + sku
                                    : store + text(v(cUrl));
        // No image name: a member with an image source always gets the
        // store's SKU image, and a product without a thumbnail none.
        const QString ownImage = bk::feeds::productImage(text(v(cThumb)), number(v(cHasThumb)) != 0, QString());
        const QString image =
            member ? bk::feeds::memberImage(text(v(cImgSource)), QString(), store, sku, ownImage) : ownImage;
        QString size, color;
        // The select gives products no attribute names, so size and color stay empty for them.
        if (member) {
            const QString texts[3] = {text(v(cAttr1)), text(v(cAttr2)), text(v(cAttr3))};
            const QString names[3] = {text(v(cGa1)), text(v(cGa2)), text(v(cGa3))};
            size = bk::feeds::sizeOf(texts, names);
            color = bk::feeds::colorOf(texts, names);
        }
        const bk::Value saleStart = v(cSaleStart);
        // The values must follow kFields in order and number. PARENT is 7 characters wide, hence
        // the blank after FAMILY. PK is the owner's key: members of family 12 all carry 12, while
        // ID holds their own SKU; resolveGCat looks up categories by PARENT and PK. A member takes
        // its family's weight only when its metrics flag is set: own 2, family 5 gives 5 with the
        // flag and 2 without.
        rows->append({textValue(member ? QStringLiteral("FAMILY ") : QStringLiteral("PRODUCT")),
                      bk::Value(int64_t(number(v(cOwner)))),
                      textValue(sku),
                      textValue(text(v(cName))),
                      textValue(text(v(cDescription))),
                      textValue(text(v(cWarranty))),
                      textValue(QString()),
                      textValue(text(v(cStock))),
                      textValue(text(v(cCondition)).toLower()),
                      currency(v(cBasePrice)),
                      textValue(link.left(254)),
                      textValue(image),
                      textValue(text(v(cOem))),
                      textValue(bk::feeds::salePriceText(number(v(cSalePrice)))),
                      saleStart.isDate() && !saleStart.date().isEmpty() ? saleStart : bk::Value(),
                      textValue(member ? text(v(cFamilySku)) : QString()),
                      textValue(text(v(cGoogleCategory))),
                      textValue(text(v(cGender))),
                      bk::Value(bk::Currency::fromDouble(bk::feeds::shippingAmount(
                          flag(v(cShipExcluded)), number(v(cShippingCost)), number(v(cGoogleShipping))))),
                      textValue(bk::feeds::weightText(number(v(member && flag(v(cFamilyMetrics)) ? cFamilyWeight : cWeight)))),
                      textValue(size),
                      textValue(color),
                      textValue(text(v(cAgeGroup))),
                      bk::Value(int64_t(number(v(cQuantity))))});
    }
    dataSession().openReplacing(rows);
    return int(rows->reccount());
}

// Works in passes whose order matters: merge the templates into both texts, join them as the rich
// text, make the description from that without its HTML, then blank the warranty. Blanking earlier
// would lose the warranty from the joined text. Tea and One year give TeaOne year, as no separator
// is added.
void bkwMaintFacebookFeed::cleanUpCursor()
{
    const bk::CursorPtr rows = dataSession().cursor(kAlias);
    const int description = rows->fieldIndex("DESCRIPTION");
    const int warranty = rows->fieldIndex("WARRANTY");
    const int rich = rows->fieldIndex("RICH_TEXT_DESCRIPTION");
    progress("reset");
    // One tick per row in the merge pass, plus one after each of the three passes that follow: 10
    // rows give 13.
    progress("setTotal", {qint64(rows->reccount() + 3)});
    progress("setStatus", {QStringLiteral("Clean up cursor...")});

    auto* templates = new bkwTextTemplateCursorAdapter();
    std::unique_ptr<QObject, bk::maintenance::Released> owned(templates);
    // If the adapter cannot start, the texts go on unmerged; the row ticks still come, so the
    // total is reached.
    const bool merging = templates->init({dataSessionId()});
    if (merging) templates->query();
    for (bk::RecNo r = 1; r <= rows->reccount(); ++r) {
        if (merging) {
            bk::RecordPtr texts = bk::Record::make();
            texts->set("description", rows->value(r, description));
            texts->set("warranty", rows->value(r, warranty));
            templates->merge(texts, QStringLiteral("description,warranty"));
            rows->setValue(r, description, texts->get("description"));
            rows->setValue(r, warranty, texts->get("warranty"));
        }
        progress("update");
    }
    for (bk::RecNo r = 1; r <= rows->reccount(); ++r)
        rows->setValue(r, rich, textValue(text(rows->value(r, description)) + text(rows->value(r, warranty))));
    progress("update");
    const bkHTML html;
    for (bk::RecNo r = 1; r <= rows->reccount(); ++r)
        rows->setValue(r, description, bk::Value(html.stripHTML(text(rows->value(r, rich)).toStdString())));
    progress("update");
    for (bk::RecNo r = 1; r <= rows->reccount(); ++r) rows->setValue(r, warranty, textValue(QString()));
    progress("update");
}

// Loads the category table once per job object; later calls use the map and do not see changes
// made to the table in between. A null parent is stored as 0, which ends a climb.
void bkwMaintFacebookFeed::readCategories()
{
    if (m_categoriesRead) return;
    m_categoriesRead = true;
    const bk::CursorPtr cats =
        bk::catalog::readStored(*m_category, "select pk, fkParent, isRestricted, googleCategory from category2");
    for (bk::RecNo r = 1; r <= cats->reccount(); ++r)
        m_categories[qint64(number(cats->value(r, 0)))] = {qint64(number(cats->value(r, 1))), flag(cats->value(r, 2)),
                                                           text(cats->value(r, 3))};
}

// Looks up the categories linked to an owner. False means a restricted one was met; true leaves
// the text found in m_cGoogleCat, empty when there was none. Both result members are reset first,
// so no row inherits the answer of the one before.
bool bkwMaintFacebookFeed::getGoogleCategory(const QString& tcParent, qint64 tnFKParent)
{
    m_cGoogleCat.clear();
    m_lIsRestricted = false;
    readCategories();
    const bk::CursorPtr links =
        bk::catalog::readStored(*m_category, "select fkCategory from catlink where upper(parent) = ?1 and fkParent = ?2 order by pk",
                                {textValue(tcParent.trimmed().toUpper()), bk::Value(int64_t(tnFKParent))});
    for (bk::RecNo r = 1; r <= links->reccount(); ++r) {
        const qint64 key = qint64(number(links->value(r, 0)));
        auto found = m_categories.find(key);
        if (found == m_categories.end()) continue;
        if (found->second.restricted) return !(m_lIsRestricted = true);
        m_cGoogleCat = found->second.googleCategory;
        if (!m_cGoogleCat.isEmpty()) continue;
        // A category tree written by another program may loop: a key met
        // before ends the climb.
        std::set<qint64> met{key};
        // The climb ends at a parent of 0, an unknown parent or a loop: with 7 under 3 and 3 under
        // 7, a start at 7 adds 3 and stops when 7 comes up again. It goes on after a text is
        // found, since a restricted parent higher up still rejects the owner.
        while (found->second.parent > 0) {
            const qint64 up = found->second.parent;
            if (!met.insert(up).second) break;
            found = m_categories.find(up);
            if (found == m_categories.end()) break;
            if (found->second.restricted) return !(m_lIsRestricted = true);
            // In the climb the nearest parent with a text wins; higher ones do not replace it.
            if (m_cGoogleCat.isEmpty()) m_cGoogleCat = found->second.googleCategory;
        }
    }
    return true;
}

// Drops the rows whose lookup meets a restricted category. The lookup also runs for rows that
// already have a category, because of that check; their own text stays, and only a blank one is
// filled from the links.
void bkwMaintFacebookFeed::resolveGCat()
{
    const bk::CursorPtr rows = dataSession().cursor(kAlias);
    const int parent = rows->fieldIndex("PARENT");
    const int pk = rows->fieldIndex("PK");
    const int category = rows->fieldIndex("GOOGLE_PRODUCT_CATEGORY");
    progress("reset");
    progress("setTotal", {qint64(rows->reccount())});
    progress("setStatus", {QStringLiteral("Resolving Google categories...")});
    for (bk::RecNo r = 1; r <= rows->reccount(); ++r) {
        if (getGoogleCategory(text(rows->value(r, parent)), qint64(number(rows->value(r, pk))))) {
            if (text(rows->value(r, category)).isEmpty()) rows->setValue(r, category, textValue(m_cGoogleCat));
        } else {
            rows->deleteRow(r);
        }
        progress("update");
    }
    // Packed only after the loop, so record numbers do not shift while it walks by them. The
    // upload and its count then see just the rows kept.
    rows->pack();
}
