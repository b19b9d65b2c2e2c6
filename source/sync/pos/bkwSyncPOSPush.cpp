/*
 * Adds products from an import to the back office and returns their new keys. The engine first
 * calls setPOSPush, which has the factory make the push object for the configured system and keeps
 * it only if its setup didn't cancel; pushImportedProduct then hands each record to it. Setup
 * can't return a failure, so it leaves a cancel flag and an error text instead. For QuickBooks
 * desktop, setup connects an item object that every later product is saved through.
 */
#include "bkwSyncPOSPush.h"

#include "CatalogSettings.h"
#include "bkObjectFactory.h"
#include "bkQuickBooksXML.h"
#include "bkwSyncPOS.h"

using bk::RecordPtr;
using bk::Value;
using bk::catalog::settingText;

namespace {

// Searched for inside QuickBooks's error text to decide on a retry, so it must match that wording
// exactly, case included.
constexpr const char* kModifiedByAnotherUser = "This list has been modified by another user.";

} // namespace

bkwSyncPOSPush::bkwSyncPOSPush(QObject* parent) : bkwSync(parent) { m_name = QStringLiteral("bkwSyncPOSPush"); }

// True means only that the session started. A setup that failed still gives true here, and callers
// must look at the cancel flag.
bool bkwSyncPOSPush::init(const QVariantList& values)
{
    // The session of a plain object: no engine start, so no sync log, no
    // run lock and no catalogue tables.
    if (!bkSession::init({})) return false;
    setUp(values);
    return true;
}

void bkwSyncPOSPushRefused::setUp(const QVariantList&)
{
    // Cancelling at setup makes setPOSPush give this text and drop the object, so no product ever
    // reaches it.
    m_lCancel = true;
    m_cErrorText = QStringLiteral("Adding products to ") + settingText("oApp", "cPOSSystem") +
                   QStringLiteral(" is not offered.");
}

// ---- QuickBooks desktop ----

bkwSyncPOSPushQuickBooks::bkwSyncPOSPushQuickBooks(QObject* parent) : bkwSyncPOSPush(parent)
{
    m_name = QStringLiteral("bkwSyncPOSPushQuickBooks");
}

// If setup failed nothing was stored, and the guarded pointer turns null if the object was deleted
// elsewhere; the cast then gives null and nothing is released.
bkwSyncPOSPushQuickBooks::~bkwSyncPOSPushQuickBooks()
{
    // The item object's release ends its part in the shared SDK session.
    if (auto* items = qobject_cast<bkCustom*>(m_oPOSProducts.data())) items->release();
}

void bkwSyncPOSPushQuickBooks::setUp(const QVariantList& values)
{
    // The first value picks the item type, and without it the default of ItemInventory stays.
    // "ItemNonInventory" leads to the factory key "QBItemNonInventory".
    const QString kind = values.value(0).toString().trimmed();
    if (!kind.isEmpty()) m_cItemType = kind;
    QObject* made = nullptr;
    try {
        // Connected below, where a failure can be told.
        made = bkObjectFactory::instance().make(QStringLiteral("QB") + m_cItemType, {}, {}, {true});
    } catch (const std::exception& e) {
        m_cErrorText = QString::fromUtf8(e.what());
    }
    auto* items = qobject_cast<bkQuickBooksXML*>(made);
    // Covers an exception, a null result and an object of another class. Only the last has
    // something to release, and an exception's own text is kept over the general one.
    if (!items) {
        if (made) bk::MemberKit::release(made);
        if (m_cErrorText.isEmpty()) m_cErrorText = QStringLiteral("No QuickBooks item object for ") + m_cItemType + QLatin1Char('.');
        m_lCancel = true;
        return;
    }
    items->setProperty("lAutoReleaseQBXML", true);
    if (!items->connect()) {
        // The text is read before the release, after which the object must not be used.
        m_cErrorText = items->cErrorText();
        m_lCancel = true;
        items->release();
        return;
    }
    // Stored only once connected, so syncProduct can take a non-null pointer as a working
    // connection.
    m_oPOSProducts = items;
}

bk::RecordPtr bkwSyncPOSPushQuickBooks::itemRecord(const bk::RecordPtr& product) const
{
    auto item = bk::Record::make();
    if (!product) return item;
    // An item type that is neither of the two gets just the shared fields: no prices, accounts or
    // vendor.
    const bool inventory = m_cItemType.compare(QLatin1String("ItemInventory"), Qt::CaseInsensitive) == 0;
    const bool nonInventory = m_cItemType.compare(QLatin1String("ItemNonInventory"), Qt::CaseInsensitive) == 0;
    // A later assignment to the same field wins; a value the product lacks
    // is left out.
    auto take = [&](const QString& field, const char* from) {
        if (!field.trimmed().isEmpty() && product->hasProperty(from)) item->set(field.trimmed().toStdString(), product->get(from));
    };
    // These settings hold the names of the item fields to fill, not values. A blank one leaves its
    // field out.
    const QString sku = settingText("oApp", "cPOSsku");
    const QString name = settingText("oApp", "cPOSName");
    const QString description = settingText("oApp", "cPOSDescription");
    take(sku, "sku");
    // "salesDesc" is no single field here: the product's name goes to SalesDesc and PurchaseDesc
    // of an inventory item, but to Desc of a non-inventory one.
    if (name.trimmed().compare(QLatin1String("salesDesc"), Qt::CaseInsensitive) == 0) {
        if (inventory) {
            take(QStringLiteral("SalesDesc"), "name");
            take(QStringLiteral("PurchaseDesc"), "name");
        } else if (nonInventory) {
            take(QStringLiteral("Desc"), "name");
        }
    } else {
        take(name, "name");
    }
    // Comes after the name, so if both settings point to the same field the description wins.
    take(description, "description");
    take(QStringLiteral("manufacturerPartNumber"), "mpn");
    // The item's tax code holds three characters: QuickBooks's own "Non".
    item->set("salesTaxCode", Value(product->get("taxable").toBool() ? "Tax" : "Non"));
    if (inventory) {
        take(QStringLiteral("salesPrice"), "basePrice");
        take(QStringLiteral("purchaseCost"), "cost");
        item->set("incomeAccount", Value(settingText("oApp", "cPOSIncomeAccount").toStdString()));
        item->set("assetAccount", Value(settingText("oApp", "cPOSAssetAccount").toStdString()));
        item->set("COGSAccount", Value(settingText("oApp", "cPOSCOGSAccount").toStdString()));
    } else if (nonInventory) {
        take(QStringLiteral("Price"), "basePrice");
        item->set("Account", Value(settingText("oApp", "cPOSIncomeAccount").toStdString()));
    }
    item->set("isActive", Value(true));
    // The cast cuts off the fraction: 7.9 becomes 7.
    if (inventory && product->hasProperty("reorderPoint"))
        item->set("reorderPoint", Value(static_cast<int64_t>(product->get("reorderPoint").toDouble())));
    if (inventory) take(QStringLiteral("prefVendor"), "Supplier");
    return item;
}

QString bkwSyncPOSPushQuickBooks::syncProduct(const bk::RecordPtr& product)
{
    m_cErrorText.clear();
    auto* items = qobject_cast<bkQuickBooksXML*>(m_oPOSProducts.data());
    if (!items) {
        m_cErrorText = QStringLiteral("QuickBooks is not connected.");
        return {};
    }
    // The record is set once; each retry saves the same one again.
    items->new_();
    items->setRecord(itemRecord(product));
    // At most three saves, with no wait between them. If the third is refused too, the last error
    // text stays for the caller.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (items->save()) {
            // A refusal that a later try overcame is no reason any more.
            m_cErrorText.clear();
            return items->cID();
        }
        m_cErrorText = items->cErrorText();
        // Only a list locked for a moment by another user is worth a retry.
        if (!m_cErrorText.contains(QLatin1String(kModifiedByAnotherUser))) return {};
    }
    return {};
}

// ---- the engine's side ----

bool bkwSyncPOS::setPOSPush()
{
    m_lPushImportToPOS = true;
    // A system named "ARS" gives the key "SyncPOSPushARS".
    const QString key = QStringLiteral("SyncPOSPush") + settingText("oApp", "cPOSSystem").trimmed();
    QObject* push = nullptr;
    try {
        push = bkObjectFactory::instance().make(key);
    } catch (const std::exception& e) {
        m_cErrorText = QString::fromUtf8(e.what());
        return false;
    }
    if (!push) {
        m_cErrorText = QStringLiteral("Adding products to ") + settingText("oApp", "cPOSSystem") +
                       QStringLiteral(" is not offered.");
        return false;
    }
    // The object was made but its setup gave up. Its reason is copied before the release.
    if (push->property("lCancelSync").toBool()) {
        m_cErrorText = push->property("cErrorText").toString();
        bk::MemberKit::release(push);
        return false;
    }
    // From here on the engine owns the push object and deletes it along with itself.
    push->setParent(this);
    m_oPOSPush = push;
    return true;
}

QString bkwSyncPOS::pushImportedProduct(const bk::RecordPtr& record)
{
    auto* push = qobject_cast<bkwSyncPOSPush*>(m_oPOSPush);
    // Without a push object the result is an empty key, the same as for a product that was
    // refused.
    return push ? push->syncProduct(record) : QString();
}
