/*
 * Builds a product feed as an RSS document and sends it by SFTP. doMaintenance runs the stages in
 * a fixed order: query fills m_rows, resolveGCatAndType completes the categories and marks rows as
 * removed, buildAndSave turns the remaining rows into a file, and uploadFile sends that file. The
 * stages share m_rows, m_cPath and the record counts, so each relies on the one before it.
 * Categories, category links and photos are read on first need and then kept in maps.
 * getGoogleCategory answers through members, which its caller must read before the next call.
 */
#include "bkwMaintGoogleFeed.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "FeedRules.h"
#include "MaintKit.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "Record.h"
#include "StoredRows.h"
#include "bkDate.h"
#include "bkSFTP.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwTextTemplateCursorAdapter.h"
#include "textutils.h"

#include <QSaveFile>

#include <pugixml.hpp>

#include <set>
#include <sstream>

using bk::feeds::rtrimmed;

namespace {

constexpr int kInformation = 64;
constexpr int kStop = 16;
// The address bound to the prefix g on the rss element; the "g:" element names written in buildXML
// depend on that binding.
const char* const kNamespace = "http://base.google.com/ns/1.0";

constexpr auto& text = bk::feeds::storedText;
constexpr auto& number = bk::feeds::storedNumber;
constexpr auto& flag = bk::feeds::storedFlag;

// Both selections in one statement, in the order products then members.
// Each owner's photos are summed up once (thumbnail and first image) and
// joined by owner, so the select reads the photo table once, not once a
// row; the rules that need settings run on the rows afterwards.
#define WX_FEED_PHOTOS                                                                                                \
    "(select parent, fk, max(case when useAsThumbnail = ?1 then URLzoom end) as thumb,"                               \
    " max(case when useAsThumbnail = ?1 then 1 else 0 end) as hasthumb,"                                              \
    " max(case when ordinal = 1 then URLzoom end) as firstimg from photo group by parent, fk)"
// The two halves must keep the same columns in the same order, since the rows are read by position
// through Col. The first half takes products without a family (fkFamily null or 0), the second
// joins members to their family and takes texts, categories and the active and feed marks from the
// family. The products' half fills columns it has no use for with '' so that the union lines up.
const char* const kSelect =
    "select 1 as grp, p.pk as ownerpk, p.pk as memberpk, p.sku, p.posPK, p.name, p.description, p.warranty, p.url,"
    " p.basePrice, p.salePrice, p.googleStock, p.preorderReleaseDate, '' as imgsource, '' as imgname, p.mpn, p.oem,"
    " p.upc, p.excludeFromShippingEnabled as shipexcluded, p.shippingCost, p.googleShipping, p.weight,"
    " p.weight as familyweight, p.useFamilyShippingMetrics as familymetrics, p.attributeText1, p.attributeText2,"
    " p.attributeText3, '' as ga1, '' as ga2, '' as ga3, p.googleCategory, p.googleType, p.bingCategory,"
    " p.googleGender, p.googleAgeGroup, p.productNumber, ph.thumb, ph.hasthumb, ph.firstimg"
    " from product p left join " WX_FEED_PHOTOS " ph on ph.parent = ?2 and ph.fk = p.pk"
    " where coalesce(p.fkFamily, 0) = 0 and p.productNumber > 0 and p.active = ?1 and p.googleInclude = ?1"
    " union all"
    " select 2, f.pk, p.pk, p.sku, p.posPK, f.name, f.description, f.warranty, f.url,"
    " p.basePrice, p.salePrice, p.googleStock, p.preorderReleaseDate, p.photoImageSource, p.photoImageName, p.mpn, f.oem,"
    " p.upc, f.excludeFromShippingEnabled, f.shippingCost, p.googleShipping, p.weight,"
    " f.weight, p.useFamilyShippingMetrics, p.attributeText1, p.attributeText2,"
    " p.attributeText3, f.googleAttribute1, f.googleAttribute2, f.googleAttribute3, f.googleCategory, f.googleType,"
    " f.bingCategory, f.googleGender, f.googleAgeGroup, f.productNumber, ph.thumb, ph.hasthumb, ph.firstimg"
    " from product p join family f on p.fkFamily = f.pk left join " WX_FEED_PHOTOS " ph on ph.parent = ?3 and ph.fk = f.pk"
    " where p.attributeID > 0 and f.productNumber > 0 and f.active = ?1 and f.googleInclude = ?1"
    " order by 1, 2, 3";
#undef WX_FEED_PHOTOS

// Zero-based column positions of kSelect, in its order. A column added to or moved in the select
// needs the same change here, or the fields after it are read from the wrong column.
enum Col {
    cGrp, cOwner, cMember, cSku, cPosPK, cName, cDescription, cWarranty, cUrl, cBasePrice, cSalePrice, cStock,
    cRelease, cImgSource, cImgName, cMpn, cOem, cUpc, cShipExcluded, cShippingCost, cGoogleShipping, cWeight,
    cFamilyWeight, cFamilyMetrics, cAttr1, cAttr2, cAttr3, cGa1, cGa2, cGa3, cGoogleCategory, cGoogleType,
    cBingCategory, cGender, cAgeGroup, cProductNumber, cThumb, cHasThumb, cFirst
};

// The gender and age group may hold the word "none" in any case, which buildXML treats like an
// empty value.
bool isNone(const QString& s) { return s.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0; }

// Values go in as raw text: pugixml takes UTF-8 here and escapes characters such as & when the
// document is saved, so callers must not escape them first. An empty value still creates the
// element, which is why most callers test for it beforehand.
void add(pugi::xml_node parent, const char* name, const QString& value)
{
    parent.append_child(name).text().set(value.toUtf8().constData());
}

} // namespace

bkwMaintGoogleFeed::bkwMaintGoogleFeed(QObject* parent) : bkwMaint(parent) {}

const char* bkwMaintGoogleFeed::selectStatement() { return kSelect; }

bkwMaintGoogleFeed::~bkwMaintGoogleFeed() = default;

// The order matters: setting() reads m_options, so the options object must exist before the
// storefront address is looked up. m_category and m_textTemplate are set only once both adapters
// have started, so they stay null when this returns false.
bool bkwMaintGoogleFeed::init(const QVariantList& values)
{
    if (!bkwMaint::init(values)) return false;
    m_options = bk::maintenance::makeIfBuilt(QStringLiteral("MCFeedOptions"));
    if (!m_options) return false;
    m_options->setParent(this);
    setProperty("oMCFeedOptions", QVariant::fromValue<QObject*>(m_options));

    // The feed's own address wins; the web-store profile is asked only when that setting is empty.
    const QString own = setting("StorefrontURL");
    m_cStoreFrontURL = own.isEmpty() ? bk::catalog::settingText("oWebApp", "cStoreFrontURL") : own;

    auto* category = new bkwCategory2CursorAdapter();
    auto* templates = new bkwTextTemplateCursorAdapter();
    for (auto [table, member] : {std::pair<bkCursorAdapter*, const char*>{category, "oCategory"},
                                 {templates, "oTextTemplate"}}) {
        // Neither adapter has an owner until its init succeeds. If the category adapter fails,
        // both are released here; if the template adapter fails, only it is, because the category
        // adapter already belongs to this object by then.
        if (!table->init({dataSessionId()})) {
            bk::MemberKit::release(table);
            if (table == category) bk::MemberKit::release(templates);
            return false;
        }
        table->setParent(this);
        setProperty(member, QVariant::fromValue<QObject*>(table));
    }
    m_category = category;
    m_textTemplate = templates;
    return true;
}

// Property names are put together from the virtual prefix, so a derived feed reads its own
// settings through the same calls: with the prefix "Google", "FeedTitle" reads cGoogleFeedTitle.
// Without an options object the answer is an empty string.
QString bkwMaintGoogleFeed::setting(const char* name) const
{
    const std::string full = std::string("c") + settingPrefix() + name;
    return m_options ? bk::QObjectAdapter::readProperty(m_options, full).toString() : QString();
}

// Complete only after doMaintenance has set m_cPath; before that it is the bare file name unless
// the cPath property was set.
QString bkwMaintGoogleFeed::feedFile() const { return m_cPath + setting("FeedFileName"); }

QDateTime bkwMaintGoogleFeed::doMaintenance(bool, bool tlSuppressCompletionMessage)
{
    return guard("doMaintenance", [&]() -> QDateTime {
        bk::AppServices& app = bk::AppServices::current();
        emit progressCaption(caption());
        // Trailing slashes of either kind are cut first, so "D:/data//" gives "D:/data/scripts/"
        // and not a path with doubled separators.
        QString global = app.cGlobalPath();
        while (global.endsWith(QLatin1Char('/')) || global.endsWith(QLatin1Char('\\'))) global.chop(1);
        m_cPath = global + QStringLiteral("/scripts/");

        query();
        // Must follow query and precede the build: it marks the rows that the build then skips.
        resolveGCatAndType();
        const bool saved = buildAndSave();
        // The upload is tried only after a proven save, so a failed build does not send a file
        // left by an earlier run.
        const bool uploaded = saved && uploadFile();
        emit progressHide();

        m_cCompletionMessage = feedName() + QStringLiteral(" Feed: ") +
                               (!saved      ? QStringLiteral("XML build failed.")
                                : !uploaded ? QStringLiteral("Upload failed.")
                                            : QStringLiteral("Successfully uploaded ") +
                                                  QString::number(m_nProductsUploaded) + QStringLiteral(" products."));
        // The flag silences only this closing message; both logs get the text either way, and an
        // upload error shown by uploadFile follows the application's quiet setting instead.
        if (!tlSuppressCompletionMessage) app.postMessage(m_cCompletionMessage, false, kInformation, 0, true);
        logMessage(m_cCompletionMessage);
        app.sysLogMessage(m_cCompletionMessage);
        return saved && uploaded ? now() : QDateTime();
    });
}

// Turns each selected record into a Row, applying the rules that depend on settings. The returned
// count is of the rows kept, which is lower than the number of records when some have no
// identifier.
int bkwMaintGoogleFeed::query()
{
    emit progressStatus(QStringLiteral("Querying products & families..."));
    m_rows.clear();
    const bk::CursorPtr c = bk::catalog::readStored(*m_category, kSelect,
                                                    {bk::Value(true), bk::Value("PRODUCT"), bk::Value("FAMILY")});
    const bool bySku = bk::catalog::settingText("oApp", "cMatchProductsBy") == QLatin1String("SKU");
    const bool groupAll = m_options && bk::QObjectAdapter::readProperty(m_options, "lGoogleItemGroupIDAllProducts").toBool();
    const QString& store = m_cStoreFrontURL;
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
        const auto v = [&](Col col) { return c->value(r, int(col)); };
        Row row;
        row.family = number(v(cGrp)) == 2;
        // The identifier is the SKU or posPK, depending on how the application matches products. A
        // record whose identifier is blank is dropped here, before it can become an item.
        row.id = text(v(bySku ? cSku : cPosPK));
        if (row.id.trimmed().isEmpty()) continue;
        // For a member this is the family's key, not the member's own, so category links and
        // photos are later looked up under the family.
        row.pk = qint64(number(v(cOwner)));
        const QString sku = text(v(cSku));
        row.title = text(v(cName));
        row.description = text(v(cDescription));
        row.warranty = text(v(cWarranty));
        // Members share the family's page, so the SKU is appended to tell them apart: a family url
        // "/chair" and the SKU "C-12" end in "/chair?sku=C-12". The finished link is cut to 254
        // characters, whichever branch made it.
        row.link = (row.family ? store + text(v(cUrl)).trimmed() + QStringLiteral("?sku=") + sku : store + text(v(cUrl)))
                       .left(254);
        row.priceAmount = number(v(cBasePrice));
        row.salePrice = bk::feeds::salePriceText(number(v(cSalePrice)));
        row.availability = text(v(cStock));
        // Without a stored release date the text stays empty.
        if (const bk::Value d = v(cRelease); d.isDate() && !d.date().isEmpty()) {
            bkDate date;
            date.fromD(d.date());
            // Local midnight, as the merchant centre reads a date without zone.
            date.cTimeStampOffset.clear();
            row.availabilityDate = QString::fromStdString(date.toISO_8601());
        }
        const QString ownImage = bk::feeds::productImage(text(v(cThumb)), number(v(cHasThumb)) != 0, text(v(cFirst)));
        row.imageLink = row.family ? bk::feeds::memberImage(text(v(cImgSource)), text(v(cImgName)), store, sku, ownImage)
                                   : ownImage;
        row.mpn = text(v(cMpn));
        row.brand = text(v(cOem));
        row.gtin = bk::feeds::gtinOf(text(v(cUpc)));
        row.shipping = bk::feeds::shippingAmount(flag(v(cShipExcluded)), number(v(cShippingCost)),
                                                 number(v(cGoogleShipping)));
        // The family's weight counts only for a member flagged to use the family's shipping
        // metrics; otherwise the record's own weight is used.
        row.shippingWeight = bk::feeds::weightText(
            number(v(row.family && flag(v(cFamilyMetrics)) ? cFamilyWeight : cWeight)));
        // Size and colour come from pairing the member's attribute texts with the attribute names
        // its family gives. Stand-alone products have no such names, so both stay empty for them.
        if (row.family) {
            const QString texts[3] = {text(v(cAttr1)), text(v(cAttr2)), text(v(cAttr3))};
            const QString names[3] = {text(v(cGa1)), text(v(cGa2)), text(v(cGa3))};
            row.size = bk::feeds::sizeOf(texts, names);
            row.color = bk::feeds::colorOf(texts, names);
        }
        row.googleCategory = text(v(cGoogleCategory));
        row.productType = text(v(cGoogleType));
        row.bingCategory = text(v(cBingCategory));
        row.gender = text(v(cGender));
        row.ageGroup = text(v(cAgeGroup));
        // The trailing underscore is needed: a variable called number would hide the helper of
        // that name inside its own initialiser.
        const qint64 number_ = qint64(number(v(cProductNumber)));
        // Zero means that no item group is written. A member of family number 120 keeps 120 and
        // ends up in group "P120"; a stand-alone product numbered 45 gets 0 unless the option to
        // group all products is on.
        row.productNumber = row.family || groupAll ? number_ : 0;
        m_rows.push_back(std::move(row));
    }
    return int(m_rows.size());
}

// Loads the category tree and the links from owners to categories once for the life of the object;
// later changes to the tables are not seen by it.
void bkwMaintGoogleFeed::readCategories()
{
    if (m_categoriesRead) return;
    m_categoriesRead = true;
    const bk::CursorPtr cats = bk::catalog::readStored(
        *m_category, "select pk, fkParent, isRestricted, googleCategory, googleType, bingCategory from category2");
    // The braces fill Category by position, so the column order of the select must match the order
    // of its fields.
    for (bk::RecNo r = 1; r <= cats->reccount(); ++r)
        m_categories[qint64(number(cats->value(r, 0)))] = {qint64(number(cats->value(r, 1))), flag(cats->value(r, 2)),
                                                           text(cats->value(r, 3)), text(cats->value(r, 4)),
                                                           text(cats->value(r, 5))};
    const bk::CursorPtr links =
        bk::catalog::readStored(*m_category, "select parent, fkParent, fkCategory from catlink order by pk");
    // One owner may have several links. They are kept in the order of their pk, which is the order
    // getGoogleCategory tries them in. The owner type is trimmed and upper-cased to match the key
    // built there.
    for (bk::RecNo r = 1; r <= links->reccount(); ++r)
        m_links[{text(links->value(r, 0)).trimmed().toUpper(), qint64(number(links->value(r, 1)))}].push_back(
            qint64(number(links->value(r, 2))));
}

// Walks the owner's links and, from each, climbs towards the root until both the Google category
// and type are known. Say category 7 has the type "Chairs" but no Google category, and its parent
// 3 has "Furniture": the result is "Furniture" with "Chairs". An owner without links returns true
// with empty results.
bool bkwMaintGoogleFeed::getGoogleCategory(const QString& tcParent, qint64 tnFKParent)
{
    // The results live in members, so they are emptied first; otherwise an owner without links
    // would inherit the previous owner's values.
    m_cGoogleCat.clear();
    m_cGoogleType.clear();
    m_cBingCat.clear();
    m_lIsRestricted = false;
    readCategories();
    const auto links = m_links.find({tcParent.trimmed().toUpper(), tnFKParent});
    if (links == m_links.end()) return true;
    // The Bing category is not part of this test: it is picked up along the way, but a missing one
    // does not prolong the search.
    const auto incomplete = [this] { return m_cGoogleCat.isEmpty() || m_cGoogleType.isEmpty(); };
    for (qint64 key : links->second) {
        if (m_lIsRestricted || !incomplete()) break;
        auto found = m_categories.find(key);
        // A link to a category that is not in the table is passed over and the next link is tried.
        if (found == m_categories.end()) continue;
        m_lIsRestricted = found->second.restricted;
        // Plain assignment, unlike the climb below: a further link starts afresh, so the three
        // values come from one link's branch and are not mixed between branches.
        m_cGoogleType = found->second.googleType;
        m_cGoogleCat = found->second.googleCategory;
        m_cBingCat = found->second.bingCategory;
        // A category tree written by another program may loop: a key met
        // before ends the climb.
        std::set<qint64> met{key};
        // Ends at a root (parent 0), at a restricted category, or as soon as both Google values
        // are filled. Values found lower down are kept, so the nearest category wins over its
        // ancestors.
        while (found->second.parent > 0 && !m_lIsRestricted && incomplete()) {
            const qint64 up = found->second.parent;
            // With 7 under 3 and 3 under 7, the climb goes from 7 to 3, then finds 7 already in
            // the set and stops.
            if (!met.insert(up).second) break;
            found = m_categories.find(up);
            // Must leave before the loop condition runs again, as that reads through found.
            if (found == m_categories.end()) break;
            m_lIsRestricted = found->second.restricted;
            if (m_cGoogleCat.isEmpty()) m_cGoogleCat = found->second.googleCategory;
            if (m_cGoogleType.isEmpty()) m_cGoogleType = found->second.googleType;
            if (m_cBingCat.isEmpty()) m_cBingCat = found->second.bingCategory;
        }
    }
    return !m_lIsRestricted;
}

// Values entered on the product or family win; the tree fills only the empty ones. Rows that fall
// out are marked and stay in m_rows, and startBuild and buildXML pass over them.
void bkwMaintGoogleFeed::resolveGCatAndType()
{
    emit progressReset();
    emit progressTotal(qint64(m_rows.size()));
    emit progressStatus(QStringLiteral("Resolving Google categories & types..."));
    for (Row& row : m_rows) {
        if (getGoogleCategory(row.parent(), row.pk)) {
            if (row.googleCategory.isEmpty()) row.googleCategory = m_cGoogleCat;
            if (row.productType.isEmpty()) row.productType = m_cGoogleType;
            if (row.bingCategory.isEmpty()) row.bingCategory = m_cBingCat;
            // Only the Google category is required. A row that has one but lacks a product type or
            // Bing category stays in the feed.
            if (row.googleCategory.isEmpty()) {
                logMessage(row.parent() + QLatin1Char(' ') + QString::number(row.pk) + QStringLiteral(" | ") + row.id +
                           QStringLiteral(" | ") + row.gtin +
                           QStringLiteral(" has no Google Category assigned; deleting from feed"));
                row.removed = true;
            }
        } else {
            logMessage(row.id + QStringLiteral(" | ") + row.gtin + QStringLiteral(" is restricted; deleting from feed"));
            row.removed = true;
        }
        emit progressUpdate();
    }
}

// Reads the whole photo table on the first call and groups it by owner, so the calls made for each
// item are map lookups. The parent must be in capitals, as Row::parent() gives it, because the
// keys are stored that way.
const std::vector<QString>& bkwMaintGoogleFeed::photosOf(const QString& parent, qint64 pk)
{
    if (!m_photosRead) {
        m_photosRead = true;
        const bk::CursorPtr c =
            bk::catalog::readStored(*m_category, "select parent, fk, URLzoom from photo order by parent, fk, ordinal, pk");
        for (bk::RecNo r = 1; r <= c->reccount(); ++r)
            m_photos[{text(c->value(r, 0)).trimmed().toUpper(), qint64(number(c->value(r, 1)))}].push_back(
                text(c->value(r, 2)));
    }
    // The method returns a reference, so an owner without photos needs an empty list that outlives
    // the call.
    static const std::vector<QString> none;
    const auto found = m_photos.find({parent, pk});
    return found == m_photos.end() ? none : found->second;
}

// Makes one item element for each row not removed, beneath the channel's title, link and
// description. Both this method and saveXMLFile subtract those three when they count items, so
// another channel element would need both counts changed.
std::unique_ptr<pugi::xml_document> bkwMaintGoogleFeed::buildXML()
{
    startBuild();

    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node decl = doc->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node rss = doc->append_child("rss");
    rss.append_attribute("version") = "2.0";
    rss.append_attribute("xmlns:g") = kNamespace;
    pugi::xml_node channel = rss.append_child("channel");
    add(channel, "title", setting("FeedTitle"));
    add(channel, "link", m_cStoreFrontURL);
    add(channel, "description",
        bk::catalog::settingText("oApp", "cCompanyName", bk::AppServices::current().cCompanyName()) +
            QStringLiteral(" Products"));

    const bool familyImages =
        m_options && bk::QObjectAdapter::readProperty(m_options, "lGoogleIncFamImagesWithMember").toBool();
    for (const Row& row : m_rows) {
        if (row.removed) continue;
        const auto [description, warranty] = mergedTexts(row);

        pugi::xml_node item = channel.append_child("item");
        if (!row.id.isEmpty()) add(item, "g:id", row.id);
        add(item, "title", itemTitle(row));
        // With both texts present the warranty follows the description after a blank line; with
        // only one, that one stands alone; with neither, the element is left out.
        if (!description.isEmpty() && !warranty.isEmpty())
            add(item, "g:description", description + QStringLiteral("\r\n\r\n") + warranty);
        else if (!description.isEmpty() || !warranty.isEmpty())
            add(item, "g:description", description.isEmpty() ? warranty : description);
        if (!row.link.isEmpty()) add(item, "link", row.link);
        add(item, "g:condition", QStringLiteral("new"));
        // The amount is tested as a currency value, so one that comes to zero units there gets no
        // price element.
        if (bk::Currency::fromDouble(row.priceAmount).units != 0)
            add(item, "g:price", bk::feeds::amountText(row.priceAmount) + QStringLiteral(" USD"));
        if (!row.salePrice.trimmed().isEmpty()) add(item, "g:sale_price", row.salePrice.trimmed() + QStringLiteral(" USD"));
        if (!row.availability.isEmpty()) add(item, "g:availability", row.availability);
        if (row.availability == QLatin1String("preorder")) add(item, "g:availability_date", row.availabilityDate);
        if (!row.imageLink.isEmpty()) add(item, "g:image_link", row.imageLink);
        if (!row.mpn.isEmpty()) add(item, "g:mpn", row.mpn);
        if (!row.brand.isEmpty()) add(item, "g:brand", row.brand);
        if (!row.gtin.isEmpty()) add(item, "g:gtin", row.gtin);
        // A negative amount, the default in Row, means no shipping entry; zero is a real value and
        // is written as a price.
        if (row.shipping >= 0) {
            pugi::xml_node shipping = item.append_child("g:shipping");
            add(shipping, "g:country", QStringLiteral("US"));
            add(shipping, "g:price", bk::feeds::amountText(row.shipping) + QStringLiteral(" USD"));
        }
        if (bk::val(row.shippingWeight.toStdString()) != 0)
            add(item, "g:shipping_weight", row.shippingWeight.trimmed() + QStringLiteral(" lbs"));
        if (!row.size.isEmpty()) add(item, "g:size", row.size);
        if (!row.color.isEmpty()) add(item, "g:color", row.color);
        if (!row.googleCategory.isEmpty()) add(item, "g:google_product_category", row.googleCategory);
        if (!row.productType.isEmpty()) add(item, "g:product_type", row.productType);
        if (!row.gender.isEmpty() && !isNone(row.gender)) add(item, "g:gender", row.gender);
        if (!row.ageGroup.isEmpty() && !isNone(row.ageGroup)) add(item, "g:age_group", row.ageGroup);
        if (row.productNumber != 0) add(item, "g:item_group_id", QStringLiteral("P") + QString::number(row.productNumber));

        // Members take the family's photos, so they list them only when the option asks for it;
        // stand-alone products always do.
        if (!row.family || familyImages) {
            // The comparison ignores case and looks at the start of the address, so the main image
            // is not listed a second time, even when the photo's address carries something after
            // it.
            const QString image = row.imageLink.toLower();
            for (const QString& zoom : photosOf(row.parent(), row.pk)) {
                // An item without an image link matches every address, so
                // it lists none.
                if (zoom.isEmpty() || zoom.toLower().startsWith(image)) continue;
                add(item, "g:additional_image_link", zoom);
            }
        }
        emit progressUpdate();
        ++m_nRecordsProcessed;
    }
    int children = 0;
    for (pugi::xml_node n = channel.first_child(); n; n = n.next_sibling()) ++children;
    // Title, link and description are not products: five children mean two items.
    m_nProductsUploaded = children - 3;
    bk::AppServices& app = bk::AppServices::current();
    app.sysLogMessage(QStringLiteral("Google Feed: records processed: ") + QString::number(m_nRecordsProcessed));
    app.sysLogMessage(QStringLiteral("Google Feed: XML products: ") + QString::number(m_nProductsUploaded));
    return doc;
}

// Prepares the progress display for a build; the total matches the one update buildXML sends for
// each row it writes. Clearing m_templatesRead makes the next mergedTexts call query the templates
// again, so each build works with current ones.
int bkwMaintGoogleFeed::startBuild()
{
    int remaining = 0;
    for (const Row& row : m_rows) remaining += row.removed ? 0 : 1;
    emit progressReset();
    emit progressStatus(QStringLiteral("Building feed file..."));
    emit progressTotal(remaining);
    m_templatesRead = false;
    return remaining;
}

QString bkwMaintGoogleFeed::itemTitle(const Row& row)
{
    // The exclamation marks go before the trimming, so that the space left by "Desk Chair !" is
    // cut too. With size "L" and colour "Red" the title becomes "Desk Chair - L - Red".
    QString title = rtrimmed(QString(row.title).remove(QLatin1Char('!')));
    if (!row.size.trimmed().isEmpty()) title += QStringLiteral(" - ") + row.size.trimmed();
    if (!row.color.trimmed().isEmpty()) title += QStringLiteral(" - ") + row.color.trimmed();
    return title;
}

std::pair<QString, QString> bkwMaintGoogleFeed::mergedTexts(const Row& row)
{
    if (!m_templatesRead) {
        m_templatesRead = true;
        m_textTemplate->query();
    }
    // The merge works on the fields of a record, so the two texts are put into a temporary one and
    // read back from it. The row keeps its unmerged texts.
    bk::RecordPtr texts = bk::Record::make();
    texts->set("description", bk::Value(row.description.toStdString()));
    texts->set("warranty", bk::Value(row.warranty.toStdString()));
    m_textTemplate->merge(texts, QStringLiteral("description,warranty"));
    return {rtrimmed(QString::fromStdString(texts->get("description").toString())),
            rtrimmed(QString::fromStdString(texts->get("warranty").toString()))};
}

// Returns true only when the file was written, can be parsed again and holds as many items as
// buildXML counted. A false result makes buildAndSave try again.
bool bkwMaintGoogleFeed::saveXMLFile(const pugi::xml_document& toXML, QObject* toFeedOptions)
{
    const QString name =
        m_cPath + (toFeedOptions ? bk::QObjectAdapter::readProperty(toFeedOptions, "cGoogleFeedFileName").toString()
                                 : setting("FeedFileName"));
    std::ostringstream out;
    toXML.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    // Written beside the file and renamed into place: a failed try leaves
    // the earlier document whole, and no reader meets a half-written one.
    QSaveFile file(name);
    bool written = false;
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::fromStdString(out.str()));
        // The result of write needs no test of its own: QSaveFile remembers a write error, and
        // commit then returns false without replacing the file.
        written = file.commit();
    }
    const QString saving = QStringLiteral("Saving XML to ") + name;
    note(saving);
    // An earlier file of as many items must not pass for the new one.
    if (!written) return false;

    pugi::xml_document loaded;
    if (!loaded.load_file(name.toLocal8Bit().constData())) return false;
    // The document element is rss, and its first child is the channel.
    const pugi::xml_node channel = loaded.document_element().first_child();
    if (!channel) {
        note(QStringLiteral("Load XML failed."));
        return false;
    }
    int children = 0;
    for (pugi::xml_node n = channel.first_child(); n; n = n.next_sibling()) ++children;
    // After 120 processed records the channel must have 123 children, its three heading elements
    // included.
    if (m_nRecordsProcessed == children - 3) return true;
    const QString mismatch = QStringLiteral("Record count mismatch: Processed ") + QString::number(m_nRecordsProcessed) +
                             QStringLiteral(", Wrote ") + QString::number(children - 3);
    note(mismatch);
    return false;
}

void bkwMaintGoogleFeed::note(const QString& text)
{
    // metaObject() is virtual, so a derived feed that declares its own Q_OBJECT logs under its own
    // class name.
    bk::AppServices::current().logMessage(text, QString::fromLatin1(metaObject()->className()));
    logMessage(text);
}

// The document is built once and only the saving is repeated; building it again would raise
// m_nRecordsProcessed a second time and upset the count check.
bool bkwMaintGoogleFeed::buildAndSave()
{
    const std::unique_ptr<pugi::xml_document> doc = buildXML();
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (saveXMLFile(*doc, m_options)) return true;
        note(QStringLiteral("Retrying XML save"));
    }
    return false;
}

bool bkwMaintGoogleFeed::uploadFile()
{
    const QString name = setting("FeedFileName");
    emit progressReset();
    // Six steps are announced, and the loop after a successful transfer reports the same number.
    emit progressTotal(6);
    emit progressStatus(QStringLiteral("Uploading file..."));
    bkSFTP sftp;
    sftp.lQuiet = true;
    sftp.cServerAddress = setting("ServerAddress").toStdString();
    // The port is a number, so its property starts with "n": nGooglePort for the prefix "Google".
    // Without options it is 0.
    sftp.nServerPort =
        m_options ? bk::QObjectAdapter::readProperty(m_options, std::string("n") + settingPrefix() + "Port").toInt() : 0;
    sftp.cUsername = setting("UserName").toStdString();
    sftp.cPassword = setting("Password").toStdString();
    sftp.cKnownHostsFile = m_cKnownHostsFile.toStdString();
    // The one checked transfer stands for connecting, signing in, opening
    // the channel and the remote file, sending and closing.
    if (sftp.uploadFile((m_cPath + name).toStdString(), ".", name.toStdString())) {
        for (int step = 0; step < 6; ++step) emit progressUpdate();
        return true;
    }
    // The transfer's own error text goes to the job log in any case, and to the screen only when
    // the application is not in quiet mode.
    const QString why = QString::fromStdString(sftp.cErrorText);
    logMessage(why);
    bk::AppServices& app = bk::AppServices::current();
    if (!app.lQuiet()) app.postMessage(why, false, kStop, 0, true);
    return false;
}
