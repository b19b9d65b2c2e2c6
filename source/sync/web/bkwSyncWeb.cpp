/*
 * Gives the web store engines their common frame. Starting it makes the configured store's objects
 * and holds them as properties by name, so the later steps ask for a member and must expect null
 * where a store lacks that resource. Around each sync, one hook sets the direction and connects
 * the image object, and another words the closing message. The rest builds warning texts and
 * passes records to plug-ins before and after they are sent.
 */
#include "bkwSyncWeb.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"
#include "bkwCursorAdapter.h"

#include <QMetaMethod>

using bk::AppServices;
using bk::QObjectAdapter;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The store's objects of start, in the order they are made.
struct StoreMember {
    // The property the object is held under. Null marks the image object's row, whose factory key
    // comes from the store profile instead of this table.
    const char* property;
    const char* key;
    bool bigCommerceOnly;
};
const StoreMember kStoreMembers[] = {
    {"oHTTP", "http", false},
    {"oTextTemplates", "TextTemplate", false},
    {"oWebCategories", "webAppCategory", false},
    {"oWebFamilies", "webAppFamily", false},
    {"oWebFamilyProducts", "webAppProductAttr", false},
    // The seam's own read-only property answers it: held as "o" + key.
    {"owebAppInvoice", "webAppInvoice", false},
    {"oWebOEM", "webAppOEM", false},
    {"oWebCustomers", "webAppCustomer", false},
    {"oWebProducts", "webAppProduct", false},
    {nullptr, nullptr, false}, // the image object, by the profile's key
    {"oWebCoupons", "webAppCoupon", true},
    {"oWebProductCustomFields", "webAppProductCustomField", true},
    {"oWebProductReviews", "webAppProductReview", true},
    {"oWebRedirect", "webAppRedirect", true},
};

// Members whose status texts are passed on. A name the store has no object for is skipped.
const char* const kProgressSources[] = {"oWebCategories", "oWebOEM",        "oWebCustomers",
                                        "oWebProducts",   "owebAppInvoice", "oImageSync"};

QString trimmedText(const bk::Value& v) { return QString::fromStdString(v.toString()).trimmed(); }

} // namespace

bkwSyncWeb::bkwSyncWeb(QObject* parent) : bkwSync(parent)
{
    m_name = QStringLiteral("bkwSyncWeb");
    m_cType = QStringLiteral("Web");
    m_lSyncSubCategories = false;
    // Held as a function so that the wait can be replaced. It takes seconds, while the service
    // wants milliseconds: 3 becomes 3000.
    m_pause = [](int seconds) { AppServices::current().pause(seconds * 1000); };
}

bkwSyncWeb::~bkwSyncWeb() = default;

QVariantList bkwSyncWeb::aMarketPlaceFields() const
{
    // The two names are equal in every pair but one, isFFLShipOnly with isFirearm, so code that
    // reads the rows must not mix up first and second.
    static const char* const fields[][2] = {
        {"ASIN", "ASIN"},
        {"isMarketplaceEnabled", "isMarketplaceEnabled"},
        {"marketplace", "marketplace"},
        {"marketplacePrice", "marketplacePrice"},
        {"productHeight", "productHeight"},
        {"productLength", "productLength"},
        {"productWeight", "productWeight"},
        {"productWidth", "productWidth"},
        {"googleCategory", "googleCategory"},
        {"googleGender", "googleGender"},
        {"isFFLShipOnly", "isFirearm"},
        {"isRestricted", "isRestricted"},
    };
    QVariantList rows;
    for (const auto& f : fields) rows << QVariant(QStringList{QLatin1String(f[0]), QLatin1String(f[1])});
    return rows;
}

// The one way to the objects made at start. The name must be the property's exact spelling, such
// as "owebAppInvoice" with its small w.
QObject* bkwSyncWeb::member(const char* name) const { return QObjectAdapter::objectOf(property(name)); }

QObject* bkwSyncWeb::makeMember(const QString& key, const char* name)
{
    // Asked first: a make of a key that names no registered class is an
    // error of the program (an unattended run ends on it), while a store
    // without that resource is an ordinary answer here.
    QString className, classLib, application;
    const QString creation = bkObjectFactory::instance().getClass(key);
    QObject* made = nullptr;
    // The class has to be both readable from the creation text and registered before a make is
    // tried.
    if (bkObjectFactory::parseCreationText(creation, className, classLib, application) &&
        bkObjectFactory::isRegistered(className)) {
        try {
            made = getObjectRef(key, QString::fromLatin1(name));
        } catch (const std::exception&) {
            // A constructor that throws counts as a resource the store doesn't have, so one
            // failing object doesn't stop the start.
            made = nullptr;
        }
    }
    // Writes an explicit null, so an object left from an earlier start can't be taken for the
    // current store's.
    if (!made) setProperty(name, QVariant::fromValue<QObject*>(nullptr));
    return made;
}

QObject* bkwSyncWeb::required(const char* name, const char* kind, const char* method)
{
    // Call this only after finding the member unusable: it logs a refusal either way, one text for
    // a missing object and one for an object of the wrong kind. The returned object may be
    // non-null, but that is no leave to send with it.
    QObject* o = member(name);
    const QString store = settingText("oApp", "cWebApp").trimmed();
    if (!o)
        logInfo(store + QStringLiteral(" offers no ") + QLatin1String(kind) +
                    QStringLiteral(" object: nothing of that kind was sent."),
                origin(method));
    else
        logInfo(store + QStringLiteral("'s ") + QLatin1String(kind) + QStringLiteral(" object (") +
                    QString::fromLatin1(o->metaObject()->className()) +
                    QStringLiteral(") is not one this push can send: nothing of that kind was sent."),
                origin(method));
    return o;
}

bk::Date bkwSyncWeb::today() { return bkwCursorAdapter::now().date(); }

// ---- the frame ----

bool bkwSyncWeb::start()
{
    // The base engine goes first; if it fails, no store object is made.
    if (!bkwSync::start()) return false;
    const QString webApp = settingText("oApp", "cWebApp").trimmed();
    m_cSyncDirection = QStringLiteral("to ") + webApp;
    const bool bigCommerce = webApp.compare(QLatin1String("BigCommerce"), Qt::CaseInsensitive) == 0;
    for (const StoreMember& m : kStoreMembers) {
        // With no image class in the profile the property is set to null, and beforeSync then has
        // nothing to connect.
        if (!m.property) {
            const QString key = settingText("oWebApp", "cClassImageSync").trimmed();
            if (key.isEmpty()) setProperty("oImageSync", QVariant::fromValue<QObject*>(nullptr));
            else makeMember(key, "oImageSync");
            continue;
        }
        // For other stores these properties aren't touched at all.
        if (m.bigCommerceOnly && !bigCommerce) continue;
        makeMember(QString::fromLatin1(m.key), m.property);
    }
    // By signal name: the store's classes and the image object declare it
    // with their own argument lists.
    for (const char* name : kProgressSources) {
        QObject* source = member(name);
        if (!source) continue;
        // The lookup needs this exact signature. A source that declares the signal with other
        // arguments gives -1 and stays unconnected.
        const int index = source->metaObject()->indexOfSignal("progressStatus(QString)");
        if (index < 0) continue;
        // Joins signal to signal, so a source's text comes out as this engine's own status without
        // a slot between.
        QObject::connect(source, source->metaObject()->method(index), this,
                         metaObject()->method(metaObject()->indexOfSignal("progressStatus(QString)")));
    }
    if (settingFlag("oApp", "lEnableFFLFeatures")) {
        if (QObject* ffl = makeMember(QStringLiteral("webAppFFLOptions"), "oFFLOptions"))
            if (QObjectAdapter::hasMethod(ffl, "getFFLOptionSets"))
                QMetaObject::invokeMethod(ffl, "getFFLOptionSets", Q_ARG(QObject*, this));
    }
    // Comes after the base start, since it works on the customers table.
    setSyncSettings();
    return true;
}

void bkwSyncWeb::setSyncSettings()
{
    if (settingText("oApp", "cWebApp").trimmed().compare(QLatin1String("B2BWave"), Qt::CaseInsensitive) != 0) return;
    bkwCursorAdapter* customers = oCustomers();
    if (!customers) return;
    // The table's own due rule (its default when it names none), then the
    // address: a customer without one can never be sent to that store.
    const bool was = customers->lUnsyncedOnly();
    // Switched on just long enough to read the rule, then put back to what it was.
    customers->setLUnsyncedOnly(true);
    const QString due = customers->unsyncedOnlyCondition();
    customers->setLUnsyncedOnly(was);
    const QString email = QStringLiteral("email <> ''");
    // A due rule R becomes "R and email <> ''"; without one the address test stands alone.
    customers->setProperty("cUnsyncedOnlyWhere", due.isEmpty() ? email : due + QStringLiteral(" and ") + email);
}

bool bkwSyncWeb::beforeSync(const QString& type)
{
    if (type.compare(QLatin1String("invoices"), Qt::CaseInsensitive) == 0) {
        // Orders come from the store while the rest goes to it, so "to BigCommerce" turns into
        // "from BigCommerce" for this type.
        m_cSyncDirection.replace(QStringLiteral("to "), QStringLiteral("from "));
    } else if (!m_lNoImages) {
        if (QObject* images = member("oImageSync")) {
            // Stays false if the call can't be made, so an image object without a matching connect
            // method cancels the sync just as a refused connection does. The base step is then not
            // run.
            bool connected = false;
            QMetaObject::invokeMethod(images, "connect", Q_RETURN_ARG(bool, connected));
            if (!connected) {
                m_lCancel = true;
                return false;
            }
            images->setProperty("lSyncForce", settingFlag("oApp", "lSyncForceImages"));
        }
    }
    return bkwSync::beforeSync(type);
}

void bkwSyncWeb::afterSync(const QString& type)
{
    // Set before the base step runs, so the text is in place for it. One order gives "1 drop ship
    // order added.", two give "2 drop ship orders added."
    if (type.compare(QLatin1String("invoices"), Qt::CaseInsensitive) == 0 && m_nDropShipOrders > 0)
        m_cMessage = QString::number(m_nDropShipOrders) + QStringLiteral(" drop ship order") +
                     (m_nDropShipOrders == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" added.");
    bkwSync::afterSync(type);
}

bool bkwSyncWeb::syncFamilies()
{
    // B2B Wave keeps families in its product push.
    if (settingText("oApp", "cWebApp").trimmed().compare(QLatin1String("B2BWave"), Qt::CaseInsensitive) == 0)
        return true;
    // Families take the same road as products, with the first argument telling them apart.
    return syncProducts(true, qlonglong(0));
}

// ---- texts ----

QString bkwSyncWeb::recordWarning(const bk::RecordPtr& record, const QString& warning, const QString* fourth) const
{
    // The record must not be null, since its fields are read without a test.
    QStringList lines{QStringLiteral("ProductNumber: ") + trimmedText(record->get("productNumber")),
                      QStringLiteral("SKU: ") + trimmedText(record->get("sku")),
                      QStringLiteral("Name: ") + trimmedText(record->get("name"))};
    // A null pointer means the quantity line is made here, if the record has that field. A given
    // text is used as it is, even when empty.
    if (fourth) lines << *fourth;
    else if (record->hasProperty("quantity")) lines << QStringLiteral("Quantity: ") + trimmedText(record->get("quantity"));
    lines << warning;
    return lines.join(kCRLF);
}

QString bkwSyncWeb::sendError(const bk::RecordPtr& record, const QString& error)
{
    // Passes a text in every case, so the message has five lines for any record: without a
    // quantity the fourth is blank, where recordWarning alone would leave it out.
    const QString quantity =
        record->hasProperty("quantity") ? QStringLiteral("Quantity: ") + trimmedText(record->get("quantity")) : QString();
    return recordWarning(record, QStringLiteral("Error: ") + translateError(error), &quantity);
}

// ---- the plug-in hooks ----

void bkwSyncWeb::prodPreSaveHook(const bk::RecordPtr& record)
{
    // The plug-in gets a pointer to the same record, so what it changes there is seen by the
    // caller too. The hooks below work alike and differ in the name they pass.
    AppServices::current().runPlugin(origin("prodPreSaveHook"), this, {QVariant::fromValue(record)});
}

void bkwSyncWeb::prodCustFieldPreSaveHook(const bk::RecordPtr& record)
{
    AppServices::current().runPlugin(origin("prodCustFieldPreSaveHook"), this, {QVariant::fromValue(record)});
}

void bkwSyncWeb::famProdPreSaveHook(const bk::RecordPtr& record)
{
    AppServices::current().runPlugin(origin("famProdPreSaveHook"), this, {QVariant::fromValue(record)});
}

void bkwSyncWeb::afterSyncProduct(const bk::RecordPtr& record)
{
    // Like the other hooks it ignores what the plug-in call returns, so a plug-in can't stop the
    // sync through its result.
    AppServices::current().runPlugin(origin("afterSyncProduct"), this, {QVariant::fromValue(record)});
}
