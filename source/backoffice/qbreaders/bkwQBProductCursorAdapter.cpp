/*
 * Reads several kinds of QuickBooks item and joins them into one product cursor. Before a query
 * the select is put together from one part per kind whose object exists, and preQueryHook then
 * fills the cursors those parts name. The rows come out with blank category and brand links, which
 * postQueryHook looks up from the categoryName and oem texts. Settings are read anew at these
 * steps, while the choice of kinds is made once, in init.
 */
#include "bkwQBProductCursorAdapter.h"

#include "Cursor.h"
#include "bkQuickBooksXML.h"

using bk::Value;
using namespace bk::backoffice::qbreaders;

namespace {

// One kind's part of the select. Only fixed column names are put into the
// text; the exclude prefix travels as the bound value :prefix.
struct Kind {
    const char* cursor;
    const char* basePrice;
    const char* cost;
    const char* description; // the kind's description column
    const char* upc;
    const char* taxable;
    const char* oem;
    const char* mpn;
    const char* quantity;
    // Is 1 for the kinds whose quantity is a constant 0, which would otherwise look sold out.
    const char* notHide;
    const char* group;
    bool inventory; // takes the category and the full name
};

// A negative average cost counts as 0; a null one fails the comparison and stays null.
const char* const kCost = "case when AverageCost < 0 then 0 else AverageCost end";
// The code must be exactly 'Tax' after trimming; a null or blank code gives 0.
const char* const kTaxable = "case when rtrim(ifnull(SalesTaxCode, '')) = 'Tax' then 1 else 0 end";

const Kind kInventory{"qbItemInv", "SalesPrice", kCost, "SalesDesc", "UPC", kTaxable, "PrefVendor",
                      "ManufacturerPartNumber", "QuantityOnHand", "0", "0", true};
// An assembly differs from an inventory item here only in its cursor and its blank mpn, yet part()
// also tests the cursor name, so its rows get no category.
const Kind kAssembly{"qbAssembly", "SalesPrice", kCost, "SalesDesc", "UPC", kTaxable, "PrefVendor",
                     "' '", "QuantityOnHand", "0", "0", true};
const Kind kNonInventory{"qbItemNon", "Price", "0", "Desc", "UPC", kTaxable, "' '", "' '", "0", "1", "0", false};
const Kind kGroup{"qbItemGrp", "0", "0", "ItemDesc", "UPC", "1", "' '", "' '", "0", "1", "1", false};

// Builds the select for one kind. The parts are joined by union all, which matches columns by
// position, so every kind must give the same columns in the same order; a kind without a value
// puts a constant in its place.
QString part(const Kind& k, bool syncCategories, bool nameIsSalesDesc, bool withSku, bool withDescription,
             bool properCase, bool includeInactive, bool excludeByPrefix)
{
    const QString desc = QLatin1String(k.description);
    const QString purchaseDesc = k.inventory ? QStringLiteral("PurchaseDesc") : desc;
    QString nameField;
    // With categories synced an item is named by its full path, such as "Hats:Caps:Red", unless
    // the sales description is chosen as the name.
    if (k.inventory) nameField = nameIsSalesDesc ? QStringLiteral("SalesDesc")
                                 : syncCategories ? QStringLiteral("FullName")
                                                  : QStringLiteral("Name");
    else nameField = nameIsSalesDesc ? desc : QStringLiteral("Name");
    QString name = QStringLiteral("padr(ifnull(") + nameField + QStringLiteral(", ''), 240)");
    if (properCase) name = QStringLiteral("proper(") + name + QStringLiteral(")");

    QString s = QStringLiteral("select ListID as posPK, padr('', 30) as posFKSubCategory, padr('', 30) as posFKOEM, "
                               "IsActive as active, ");
    s += QLatin1String(k.basePrice) + QStringLiteral(" as basePrice, ");
    // Only plain inventory rows carry their Parent here; postQueryHook turns this text into
    // posFKSubCategory.
    s += (k.inventory && syncCategories && QLatin1String(k.cursor) == QLatin1String("qbItemInv")
              ? QStringLiteral("Parent")
              : QStringLiteral("' '")) +
         QStringLiteral(" as categoryName, ");
    s += QLatin1String(k.cost) + QStringLiteral(" as cost, ");
    s += (withDescription ? desc : QStringLiteral("' '")) + QStringLiteral(" as description, ");
    s += (withSku ? QStringLiteral("Name") : QStringLiteral("' '")) + QStringLiteral(" as sku, ");
    s += QLatin1String(k.upc) + QStringLiteral(" as upc, ");
    s += QLatin1String(k.taxable) + QStringLiteral(" as taxable, ");
    s += QLatin1String(k.oem) + QStringLiteral(" as oem, ");
    s += QLatin1String(k.mpn) + QStringLiteral(" as mpn, ");
    s += name + QStringLiteral(" as name, ");
    s += QLatin1String(k.quantity) + QStringLiteral(" as quantity, ");
    s += QLatin1String(k.notHide) + QStringLiteral(" as doNotHideZeroQty, ");
    s += QLatin1String(k.group) + QStringLiteral(" as isQBGroup ");
    s += QStringLiteral("from ") + QLatin1String(k.cursor) + QStringLiteral(" where 1 = 1");
    if (!includeInactive) s += QStringLiteral(" and IsActive");
    // The prefix test replaces the WebItem test, and for inventory and assemblies it looks at
    // PurchaseDesc. With prefix "ZZ", "ZZ old" is compared over min(6, 2) = 2 characters and left
    // out; "Z" is compared over 1 and left out too. A blank description needs its own test: over
    // length 0 both sides would be equal and the row would be lost.
    if (excludeByPrefix) {
        // Two texts agree when they are equal over the length of the shorter.
        const QString d = QStringLiteral("rtrim(ifnull(") + purchaseDesc + QStringLiteral(", ''))");
        s += QStringLiteral(" and (") + d + QStringLiteral(" = '' or substr(") + d + QStringLiteral(", 1, min(length(") +
             d + QStringLiteral("), length(:prefix))) <> substr(:prefix, 1, min(length(") + d +
             QStringLiteral("), length(:prefix))))");
    } else {
        // Leaves out items whose WebItem begins with "no" in upper or lower case; a null or blank
        // one is kept.
        s += QStringLiteral(" and substr(lower(ifnull(WebItem, '')), 1, 2) <> 'no'");
    }
    // A colon in Parent means the item lies at least two levels down: Parent "Hats:Caps" is kept,
    // while Parent "Hats" or a blank one is dropped.
    if (QLatin1String(k.cursor) == QLatin1String("qbItemInv") && syncCategories)
        s += QStringLiteral(" and instr(ifnull(Parent, ''), ':') > 0");
    return s;
}

} // namespace

bkwQBProductCursorAdapter::bkwQBProductCursorAdapter(QObject* parent) : bkwQBCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBProductCursorAdapter");
    m_alias = QStringLiteral("posproduct");
    m_cQBObject = QStringLiteral("QBItemInventory");
}

bkwQBProductCursorAdapter::~bkwQBProductCursorAdapter() = default;

QObject* bkwQBProductCursorAdapter::oAssembly() const { return m_oAssembly.data(); }
QObject* bkwQBProductCursorAdapter::oNonInv() const { return m_oNonInv.data(); }
QObject* bkwQBProductCursorAdapter::oGroup() const { return m_oGroup.data(); }

bool bkwQBProductCursorAdapter::init(const QVariantList& values)
{
    QVariantList passed;
    for (const QVariant& v : values) {
        // The logical is taken out of the list, so the base initialisation sees only the remaining
        // values.
        if (v.typeId() == QMetaType::Bool) m_lIncludeInactive = v.toBool();
        else passed << v;
    }
    if (!bkwQBCursorAdapter::init(passed)) return false;
    // Must follow the base init, which makes this object.
    m_oQBObject->setProperty("lIncludeInactive", m_lIncludeInactive);
    m_oAssembly = includeKind(profileFlag("lIncludeAssembly"), "QBItemInventoryAssembly");
    m_oNonInv = includeKind(profileFlag("lIncludeNonInventory"), "QBItemNonInventory");
    m_oGroup = includeKind(profileFlag("lIncludeGroup"), "QBItemGroup");
    return true;
}

// Null means that the kind is switched off or its object could not be made. Either way
// productSelect leaves its part out, and init still succeeds.
bkQuickBooksXML* bkwQBProductCursorAdapter::includeKind(bool included, const char* key)
{
    if (!included) return nullptr;
    bkQuickBooksXML* o = makeQBObject(QLatin1String(key));
    if (o) o->setProperty("lIncludeInactive", m_lIncludeInactive);
    return o;
}

QString bkwQBProductCursorAdapter::productSelect()
{
    const bool syncCategories = appFlag("lSyncCategoriesFromPOS", true);
    const bool nameIsSalesDesc = appText("cPOSName").compare(QLatin1String("salesDesc"), Qt::CaseInsensitive) == 0;
    const bool withSku = !appText("cPOSsku").isEmpty();
    const bool withDescription = !appText("cPOSDescription").isEmpty();
    const bool properCase = appFlag("lAutoProperCaseProductName");
    const QString prefix = profileText("cExcludePrefix");
    const bool byPrefix = !prefix.isEmpty();
    // Bound only when the parts name :prefix; the same value serves every kind in the union.
    if (byPrefix) bind("prefix", Value(prefix.toStdString()));
    const auto one = [&](const Kind& k) {
        return part(k, syncCategories, nameIsSalesDesc, withSku, withDescription, properCase, m_lIncludeInactive,
                    byPrefix);
    };
    QString s = one(kInventory);
    if (m_oAssembly) s += QStringLiteral(" union all ") + one(kAssembly);
    if (m_oNonInv) s += QStringLiteral(" union all ") + one(kNonInventory);
    if (m_oGroup) s += QStringLiteral(" union all ") + one(kGroup);
    // simplified() also shrinks runs of blanks inside SQL literals, so a literal must not rely on
    // them. The prefix is bound and keeps its own.
    return s.simplified();
}

void bkwQBProductCursorAdapter::setupSelectCmd()
{
    // Parent holds a full name, so the lookup of categoryName in postQueryHook has to search by
    // FullName.
    if (appFlag("lSyncCategoriesFromPOS", true) && m_oQBObject)
        m_oQBObject->setProperty("cIDSearchExpression", QStringLiteral("FullName"));
    m_selectCmd = productSelect();
}

bool bkwQBProductCursorAdapter::preQueryHook()
{
    // One cut-off is taken for all kinds, so they cover the same span even if the setting changes
    // meanwhile.
    const bk::DateTime from = cutOff();
    // Plain inventory decides the outcome: if it reads no record, the further kinds are not
    // queried.
    if (!m_oQBObject || !fetch(*m_oQBObject, from, true)) return false;
    // The further kinds do not decide the outcome: a failed one adds no rows,
    // and its cursor must still stand for the select.
    for (bkQuickBooksXML* o : {m_oAssembly.data(), m_oNonInv.data(), m_oGroup.data()}) {
        if (!o) continue;
        // fetch is also false for zero records, when a cursor may already stand; one is created
        // only if there is none, since the union names it.
        if (!fetch(*o, from, false) && !o->cursor()) o->createCursor();
    }
    return true;
}

void bkwQBProductCursorAdapter::postQueryHook()
{
    const bool categories = appFlag("lSyncCategoriesFromPOS", true);
    const bool brands = appFlag("lSyncOEMsFromPOS", true);
    if (!categories && !brands) return;
    QPointer<bkQuickBooksXML> vendors;
    if (brands) {
        vendors = makeQBObject(QStringLiteral("QBVendor"));
        if (vendors) {
            // Apart from a qbVendor cursor already in the session.
            vendors->setAlias(QStringLiteral("qbVendorLink") + QString::number(++m_vendorAliases));
            // A failed vendor query costs only the brand links: vendors becomes null, posFKOEM
            // stays blank and the rows are kept.
            if (!vendors->connect() || vendors->query() < 0) dropObject(vendors);
        }
    }
    bk::CursorPtr c = cursor();
    if (!c) return;
    // The links are the reader's own columns: nothing goes back to a table.
    c->commitHandler = nullptr;
    // Null and other non-text values become an empty string, so the lookups below always get a
    // trimmed text.
    const auto trimmed = [&](const char* field) {
        const Value v = c->get(field);
        return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString();
    };
    for (c->goTop(); !c->eof(); c->skip()) {
        if (categories && m_oQBObject)
            c->replace("posFKSubCategory", Value(m_oQBObject->getListID(trimmed("categoryName")).toStdString()));
        if (brands && vendors) c->replace("posFKOEM", Value(vendors->getListID(trimmed("oem")).toStdString()));
    }
    dropObject(vendors);
    // The loop ends past the last row; the cursor is handed on at its first.
    c->goTop();
}

void bkwQBProductCursorAdapter::addTags()
{
    if (isField(QStringLiteral("posPK"))) addTag(QStringLiteral("POSPK"), QStringLiteral("posPK"));
}

void bkwQBProductCursorAdapter::destroySteps()
{
    // The base releases the inventory object; the objects of the further kinds belong to this
    // class and are released here.
    bkwQBCursorAdapter::destroySteps();
    dropObject(m_oAssembly);
    dropObject(m_oNonInv);
    dropObject(m_oGroup);
}
