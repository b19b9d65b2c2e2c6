// Supplier products of the shared catalogue made ready to become catalogue
// products: the record, the unique SKU, the brand and the specs block.

#include "bkwCacheProductCursorAdapter.h"

#include "CatalogSettings.h"
#include "bkChilkatJSON.h"
#include "bkHTML.h"
#include "bkObjectFactory.h"
#include "bkwCacheCost.h"
#include "bkwCategoryCacheMapCursorAdapter.h"
#include "bkwFeedCursorAdapter.h"
#include "bkwOEMCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "textutils.h"

using bk::Record;
using bk::RecordPtr;
using bk::Value;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');

// A null reads as empty text, and a value that is not text as its printed form. Text comes back
// with its padding, so callers trim where blanks matter.
QString textOf(const Value& v)
{
    if (v.isNull()) return {};
    return QString::fromStdString(v.isText() ? v.text() : v.toString());
}

QString rtrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
}

QString recordText(const RecordPtr& record, std::string_view name) { return textOf(record->get(name)); }

Value setting(std::string_view name, const Value& fallback) { return bk::catalog::setting("oConfigDropShip", name, fallback); }

// The block sits inside HTML published on the storefront: supplier texts
// are plain text, so their markup characters become references first (the
// HTML helper takes its input for markup and leaves them), then the helper
// writes the other characters as the storefront's texts have them.
QString html(bkHTML* escaper, const QString& text)
{
    const QString plain = text.toHtmlEscaped();
    return escaper ? QString::fromStdString(escaper->escape(plain.toStdString())) : plain;
}

enum class SpecsForm { Table, List, None };

// The setting is matched without regard to letter case or outer blanks. Any text but the two
// tested here, a misspelt one included, gives the table.
SpecsForm specsForm()
{
    const QString form = bk::catalog::settingText("oConfigDropShip", "cCreateSpecsAs", QStringLiteral("Table")).trimmed();
    if (form.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0) return SpecsForm::None;
    if (form.compare(QLatin1String("Bulleted List"), Qt::CaseInsensitive) == 0) return SpecsForm::List;
    return SpecsForm::Table;
}

} // namespace

// The number in the suffix is one behind n, because the first variant carries none: for "AB12 ", n
// = 1 gives the SKU unchanged, 2 gives "AB12-DS", 3 gives "AB12-DS2" and 1000 gives "AB12-DS999".
// The end is trimmed first so that no blank stands before the suffix.
QString bkwCacheProductCursorAdapter::skuCandidate(const QString& sku, int n)
{
    if (n <= 1) return sku;
    const QString base = rtrimmed(sku) + QStringLiteral("-DS");
    return n == 2 ? base : base + QString::number(n - 1);
}

bkwProductCursorAdapter* bkwCacheProductCursorAdapter::catalogProducts()
{
    // Read before getObjectRef, which makes the object when it is missing; afterwards the first
    // use could not be told from a later one.
    const bool made = property("oProduct").value<QObject*>() != nullptr;
    auto* products = qobject_cast<bkwProductCursorAdapter*>(getObjectRef(QStringLiteral("product"), QStringLiteral("oProduct")));
    // Family members and collections hold SKUs as well.
    if (products && !made) products->setLAllProducts(true);
    return products;
}

bkwOEMCursorAdapter* bkwCacheProductCursorAdapter::brands()
{
    const bool made = property("OEM").value<QObject*>() != nullptr;
    auto* oem = qobject_cast<bkwOEMCursorAdapter*>(getObjectRef(QStringLiteral("oem"), QStringLiteral("OEM")));
    if (oem && !made) oem->query();
    return oem;
}

bkwCategoryCacheMapCursorAdapter* bkwCacheProductCursorAdapter::categoryMap()
{
    const bool made = property("oCategoryCacheMap").value<QObject*>() != nullptr;
    auto* map = qobject_cast<bkwCategoryCacheMapCursorAdapter*>(
        getObjectRef(QStringLiteral("categoryCacheMap"), QStringLiteral("oCategoryCacheMap")));
    // Loading it brings the map up to date with the cache categories.
    if (map && !made) {
        map->setLAllFeeds(true);
        map->query();
    }
    return map;
}

bkwFeedCursorAdapter* bkwCacheProductCursorAdapter::feeds()
{
    return qobject_cast<bkwFeedCursorAdapter*>(getObjectRef(QStringLiteral("cacheFeed"), QStringLiteral("oFeed")));
}

// Walks through skuCandidate's names with one count each and stops at the first that is free. If
// "AB12" and "AB12-DS" are taken, the answer is "AB12-DS2". Nothing is reserved, so a product has
// to be saved before the next one with the same SKU is prepared.
QString bkwCacheProductCursorAdapter::uniqueSKU(const QString& sku)
{
    bkwProductCursorAdapter* products = catalogProducts();
    if (!products) {
        m_cErrorText = QStringLiteral("The catalogue's products cannot be read.");
        return {};
    }
    for (int n = 1; n <= kMaxSKUCandidates; ++n) {
        const QString candidate = skuCandidate(sku, n);
        // A bound value: SKUs come from the supplier's data.
        const int found = products->countBySKU(candidate);
        // A negative count is a failed look-up. It ends the search, since taking it for "not
        // found" could hand out a SKU that is in use.
        if (found < 0) {
            m_cErrorText = QStringLiteral("The catalogue's products cannot be read: ") + products->cErrorText();
            return {};
        }
        // Stored without the cache field's padding; the look-up ignored it.
        if (found == 0) return rtrimmed(candidate);
    }
    m_cErrorText = QStringLiteral("No unique SKU is left for supplier SKU ") + rtrimmed(sku) +
                   QStringLiteral(": it and its first ") + QString::number(kMaxSKUCandidates - 1) +
                   QStringLiteral(" drop-ship variants are all taken.");
    return {};
}

// The lookup is chosen by name: "cacheCost" followed by the supplier's short name. A supplier for
// which the factory gives no bkwCacheCost under that name has a cost of 0.
double bkwCacheProductCursorAdapter::supplierCost(const RecordPtr& record)
{
    bkwFeedCursorAdapter* feed = feeds();
    const QString shortName = feed ? feed->getShortName(record->get("fkFeed").toInt()) : QString();
    QObject* made = bkObjectFactory::instance().make(QStringLiteral("cacheCost") + shortName);
    auto* lookup = qobject_cast<bkwCacheCost*>(made);
    const double cost = lookup ? lookup->getCost(record) : 0.0;
    // The object as made is released, not the cast pointer, so one of another class goes too.
    MemberKit::release(made);
    return cost;
}

// Changes the caller's record and returns that same pointer. The adapter must stand on the row the
// record came from, because buildSpecs reads the attributes and the part number from the row, not
// from the record.
RecordPtr bkwCacheProductCursorAdapter::prepRecord(const RecordPtr& record, const QString& textTemplateLink, bool enhanceOnly)
{
    return guard("prepRecord", [&]() -> RecordPtr {
        if (!record) return nullptr;
        m_cErrorText.clear();
        // The texts come from the adapter's row and replace those of the record; a blank
        // description leaves the record's own in place. buildSpecs comes last, as it adds its
        // block to whatever description is there by then.
        if (enhanceOnly) {
            record->set("name", Value(rtrimmed(textOf(getValue(QStringLiteral("name")))).toStdString()));
            const QString description = textOf(getValue(QStringLiteral("description")));
            if (!description.trimmed().isEmpty()) record->set("description", Value(description.toStdString()));
            buildSpecs(record);
            return record;
        }
        // The SKU first: when none is left, nothing else happens, no brand
        // is added either.
        const QString sku = uniqueSKU(recordText(record, "sku"));
        // An empty SKU alone is no failure: a supplier product with a blank SKU gives an empty
        // candidate, which counts as unique when no catalogue product has it. The error text,
        // cleared above, tells the two apart.
        if (sku.isEmpty() && !m_cErrorText.isEmpty()) return nullptr;

        // Copied before pk is removed, as both the record and, further down, the link need it.
        // Without pk the record no longer carries the cache row's key as its own.
        const Value cacheKey = record->get("pk");
        record->set("fkCacheProduct", cacheKey);
        record->remove("pk");
        // With the setting on, the record keeps the active value it came with; it is not forced to
        // true.
        if (!setting("lCreateAsActive", Value(false)).toBool()) record->set("active", Value(false));
        record->set("isDropShip", Value(true));
        auto link = Record::make();
        // The record shares the link object, so the fields put into link at the end show up in
        // oCacheLink without setting it again.
        record->set("oCacheLink", Value(std::shared_ptr<bk::Object>(link)));

        if (bkwCategoryCacheMapCursorAdapter* map = categoryMap()) {
            // fkCategory holds a key of the cache's categories here, which is why the map is
            // searched by fkCacheCat. With no category or no map row, isFFLShipOnly is left as it
            // was.
            const int64_t category = record->get("fkCategory").toInt();
            if (category != 0 && map->seek(Value(category), QStringLiteral("fkCacheCat")))
                record->set("isFFLShipOnly", Value(map->getValue(QStringLiteral("isFFLShipOnly")).toBool()));
        }
        record->set("basePrice", record->get("retailPrice"));
        const double threshold = setting("nThresholdPercentage", Value(50.0)).toDouble();
        if (threshold > 0) {
            record->set("inventoryThresholdType", Value(std::string("Percentage")));
            record->set("inventoryThresholdPercentage", Value(threshold));
        }
        record->set("sku", Value(sku.toStdString()));
        linkOEM(record);
        buildSpecs(record);

        // The link goes in after buildSpecs, which wraps the description it finds in a paragraph
        // when the specs belong there. Done earlier, the link's paragraph would end up inside that
        // one, and at BOTTOM it would stand above the specs instead of below. A position other
        // than TOP or BOTTOM leaves the link out.
        if (!textTemplateLink.isEmpty()) {
            const QString position =
                bk::catalog::settingText("oConfigDropShip", "cTextTemplatePosition", QStringLiteral("BOTTOM")).trimmed().toUpper();
            const QString paragraph = QStringLiteral("<p>") + textTemplateLink + QStringLiteral("</p>");
            const QString description = recordText(record, "description");
            if (position == QLatin1String("TOP"))
                record->set("description", Value((paragraph + description).toStdString()));
            else if (position == QLatin1String("BOTTOM"))
                record->set("description", Value((description + kCRLF + kCRLF + paragraph).toStdString()));
        }
        const QString availability = bk::catalog::settingText("oConfigDropShip", "cAvailabilityDescription");
        if (!availability.isEmpty()) record->set("availabilityDescription", Value(availability.toStdString()));

        // The lookup sees the record as it stands here: pk is gone, the supplier product's key is
        // in fkCacheProduct, and sku may carry a "-DS" suffix.
        const double cost = supplierCost(record);
        record->set("cost", Value(cost));
        link->set("fkProduct", Value(int64_t(0)));
        link->set("fkCacheProduct", cacheKey);
        link->set("cost", Value(cost));
        link->set("Price", record->get("retailPrice"));
        link->set("MAPPrice", record->get("MAPPrice"));
        link->set("Cents", Value(int64_t(0)));
        link->set("Margin", Value(int64_t(0)));
        link->set("RoundUp", Value(true));
        link->set("useMAPIfLower", Value(false));
        return record;
    });
}

// Given a record, fkOEM is set whatever the search finds, overwriting an earlier key: 0 stands for
// a blank name, a brand table that could not be made, or a new brand that could not be saved.
void bkwCacheProductCursorAdapter::linkOEM(const RecordPtr& record)
{
    guard("linkOEM", [&] {
        if (!record) return;
        const QString name = recordText(record, "oemName").trimmed();
        int64_t key = 0;
        bkwOEMCursorAdapter* oem = name.isEmpty() ? nullptr : brands();
        if (oem) {
            if (oem->seek(Value(name.toUpper().toStdString()), QStringLiteral("name"))) {
                key = oem->getPK();
            } else {
                auto brand = Record::make();
                brand->set("name", Value(bk::proper(name.toStdString())));
                brand->set("impFlag", Value(true));
                // Saved at once, outside the caller's later transaction.
                if (oem->insert(brand) && oem->save()) key = oem->getPK();
            }
        }
        record->set("fkOEM", Value(key));
    });
}

// The answer is the new block alone, without the text it was joined to. A second call on the same
// record adds a second block, so call it once per record.
QString bkwCacheProductCursorAdapter::buildSpecs(const RecordPtr& record)
{
    return guard("buildSpecs", [&]() -> QString {
        if (!record) return {};
        const SpecsForm form = specsForm();
        const bool asWarranty = setting("lSpecsAsWarranty", Value(false)).toBool();
        QString rows;
        if (form != SpecsForm::None) {
            const QString attributes = textOf(getValue(QStringLiteral("attributeJSON")));
            auto* escaper = qobject_cast<bkHTML*>(getObjectRef(QStringLiteral("html"), QStringLiteral("oHTML")));
            const auto esc = [escaper](const QString& t) { return html(escaper, t); };
            auto* json = qobject_cast<bkChilkatJSON*>(getObjectRef(QStringLiteral("chilkatJson"), QStringLiteral("oJSON")));
            // The part number is added inside this branch, so it never makes a block by itself:
            // without attributes that load there are no rows. Loaded attributes with no entries
            // still give a row for it.
            if (json && !attributes.trimmed().isEmpty() && json->load(attributes.toStdString())) {
                std::vector<std::pair<QString, QString>> pairs;
                for (int i = 0; i < json->size(); ++i)
                    pairs.emplace_back(QString::fromStdString(json->nameAt(i)), QString::fromStdString(json->stringAt(i)));
                // Trimmed because the test below skips only empty values; a part number of blanks
                // would otherwise get a row.
                pairs.emplace_back(QStringLiteral("Manufacturer Part Number"), rtrimmed(textOf(getValue(QStringLiteral("mpn")))));
                for (const auto& [name, value] : pairs) {
                    if (value.isEmpty()) continue;
                    if (form == SpecsForm::Table)
                        rows += QStringLiteral("<tr>") + kTab + QStringLiteral("<td>") + esc(name) + QStringLiteral("</td>") +
                                kTab + QStringLiteral("<td>") + esc(value) + QStringLiteral("</td>") + QStringLiteral("</tr>");
                    else
                        rows += QStringLiteral("<li><strong>") + esc(name) + QStringLiteral(":</strong> ") + esc(value) +
                                QStringLiteral("</li>");
                }
            }
        }
        QString block;
        if (!rows.isEmpty()) {
            if (form == SpecsForm::Table)
                block = kCRLF + kCRLF + QStringLiteral("<table>") + kTab + QStringLiteral("<tr>") + kTab + kTab +
                        QStringLiteral("<td><em><strong>Attribute</strong></em></td>") + kTab + kTab +
                        QStringLiteral("<td><em><strong>Value</strong></em></td>") + kTab + QStringLiteral("</tr>") + kTab +
                        rows + QStringLiteral("</table>");
            else
                block = (asWarranty ? QString() : QStringLiteral("<p><strong>Attributes</strong></p>")) + QStringLiteral("<ul>") +
                        rows + QStringLiteral("</ul>");
        }
        const char* target = asWarranty ? "warranty" : "description";
        const QString existing = recordText(record, target);
        // Existing text is wrapped in a paragraph even when the block is empty, as with
        // SpecsForm::None. When both are blank, the field becomes empty text.
        record->set(target, Value((existing.trimmed().isEmpty() ? block
                                                                : QStringLiteral("<p>") + existing + QStringLiteral("</p>") + block)
                                      .toStdString()));
        return block;
    });
}
