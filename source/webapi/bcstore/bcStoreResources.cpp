/*
 * Adapts single store resources to the shared request code of bcBizObj and bcBizObjV3. The
 * constructors set the resource names, endpoints and page sizes that the base reads later, in init
 * and in its requests. On the way in, fillHook turns nested store members into flat text that fits
 * a row; on the way out, preSaveHook or remapToBC builds the form the store takes. The two
 * directions must stay each other's reverse, or a record read and saved unchanged would alter the
 * store.
 */
#include "bcStoreResources.h"

#include "WebApiHost.h"
#include "bkwJSONSerializer.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::WebApiHost;

namespace {

// Null gives an empty text, so callers can test for a missing and a blank value in the same way.
QString textOf(const Value& v)
{
    return v.isText() ? QString::fromStdString(v.text()) : (v.isNull() ? QString() : QString::fromStdString(v.toString()));
}

Value objectValue(const std::shared_ptr<Object>& o) { return Value(o); }

// Gives the caller a record whose members can be set and removed without touching the one passed
// in. Null gives an empty record.
RecordPtr copyOf(const RecordPtr& r)
{
    auto out = Record::make();
    if (r)
        for (std::size_t i = 0; i < r->size(); ++i) out->set(r->nameAt(i), r->valueAt(i));
    return out;
}

} // namespace

// ---------------------------------------------------------------- brands

bcBrand::bcBrand(QObject* parent) : bcBizObjV3(parent)
{
    m_name = QStringLiteral("bcBrand");
    m_cResource = QStringLiteral("brands");
    m_cBaseAPI = QStringLiteral("catalog");
    m_cWebPK = QStringLiteral("oemID");
    m_cParseSubNodes = QStringLiteral("custom_url");
}

QString bcBrand::getFields(const QString& delimiter)
{
    // With no mapped fields the list stays empty; logoChanged alone would make the object look
    // mapped.
    const QString mapped = bcBizObjV3::getFields(delimiter);
    if (mapped.isEmpty()) return mapped;
    return mapped + delimiter + QStringLiteral("logoChanged L");
}

RecordPtr bcBrand::remapToBC(const RecordPtr& local)
{
    if (!local) return bcBizObjV3::remapToBC(local);
    RecordPtr record = copyOf(local);
    if (record->get("logoChanged").toBool()) {
        // Trailing slashes go first, so that the joined path has exactly one: a front of "shop//"
        // and the file "a.png" give "shop/content/brand_images/a.png".
        QString front = WebApiHost::current().cStoreFrontURL();
        while (front.endsWith(QLatin1Char('/'))) front.chop(1);
        const QString file = textOf(record->get("logoName")).trimmed();
        record->set("logoName", Value((front + QStringLiteral("/content/brand_images/") + file).toStdString()));
    } else {
        // Without the flag the logo is left out of the save, so an update does not name a file
        // that has not changed.
        record->remove("logoName");
    }
    return remapOut(record, false);
}

// ---------------------------------------------------------------- customers

bcCustomer::bcCustomer(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcCustomer");
    m_cResource = QStringLiteral("Customers");
}

void bcCustomer::preSaveHook(const RecordPtr& body)
{
    // m_lAdd is read anew for each request: when save turns an update into an add after a 404, it
    // maps the body again and the address is sent.
    if (!m_lAdd) body->remove("email");
}

bcCustomerAddress::bcCustomerAddress(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcCustomerAddress");
    m_cResource = QStringLiteral("CustomersAddresses");
    // The base replaces {id} with the property named in m_cParentFKProperty, so nWebFKCustomer
    // must be set before a request: 12 gives "customers/12/addresses".
    m_cEndPoint = QStringLiteral("customers/{id}/addresses");
    m_cParentFKProperty = QStringLiteral("nWebFKCustomer");
    m_nIterationBlockSize = 250;
    // At 250 records a request, 20 requests read fewer than 5000 addresses: a full twentieth page
    // asks for one more, and that stops the query with an error.
    m_nMaxQueryIterations = 20;
}

void bcCustomerAddress::addTags()
{
    addTag(QStringLiteral("WebPK"), QStringLiteral("WebPK"));
    addTag(QStringLiteral("webFKCust"), QStringLiteral("customerNumber"));
    bcBizObj::addTags();
}

// ---------------------------------------------------------------- coupons

bcCoupon::bcCoupon(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcCoupon");
    m_cResource = QStringLiteral("Coupons");
}

void bcCoupon::addTags()
{
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    bcBizObj::addTags();
}

bool bcCoupon::fillHook(const Value& node)
{
    const RecordPtr record = asRecord(node);
    if (!record) return true;
    bkwJSONSerializer* json = getJSON();
    if (!json) return true;
    // Lists become arrays, so that they serialize back as lists.
    json->objectify(record);
    // The filters are kept as JSON text, because a row's field cannot hold an object; preSaveHook
    // parses the text again.
    for (const char* member : {"applies_to", "restricted_to"})
        if (record->hasProperty(member) && record->get(member).isObject())
            record->set(member, Value(json->serialize(record->get(member))));
    const Value methods = record->get("shipping_methods");
    if (methods.isObject()) {
        QStringList names;
        // Names are joined without spaces: a list of "a" and "b" becomes "a,b". An object that is
        // not an array leaves an empty text.
        if (auto list = std::dynamic_pointer_cast<Array>(methods.object()))
            for (const Value& v : list->items) names << textOf(v);
        record->set("shipping_methods", Value(names.join(QLatin1Char(',')).toStdString()));
    }
    return true;
}

void bcCoupon::preSaveHook(const RecordPtr& body)
{
    bkwJSONSerializer* json = getJSON();
    for (const char* member : {"applies_to", "restricted_to"}) {
        // The text is taken out of the body before it is examined, so that a filter which cannot
        // be parsed is left out rather than sent as a plain string.
        const QString text = textOf(body->get(member));
        body->remove(member);
        // Text without an object (an empty one) is not sent: the store keeps
        // the filter it has.
        if (!text.contains(QLatin1Char('{')) || !json) continue;
        const RecordPtr object = asRecord(json->deserializeJSON(text.toStdString()));
        if (!object) continue;
        json->objectify(object);
        body->set(member, objectValue(object));
    }
    // The reverse of fillHook: "a, b" becomes a list of "a" and "b", each part trimmed. Blank text
    // leaves the member out, since splitting it would send a list with one empty name.
    const QString methods = textOf(body->get("shipping_methods"));
    body->remove("shipping_methods");
    if (!methods.trimmed().isEmpty()) {
        auto list = Array::make();
        for (const QString& part : methods.split(QLatin1Char(',')))
            list->items.push_back(Value(part.trimmed().toStdString()));
        body->set("shipping_methods", objectValue(list));
    }
    // A null expiry counts as blank here too, because textOf turns null into an empty text.
    if (body->hasProperty("expires") && textOf(body->get("expires")).trimmed().isEmpty()) body->remove("expires");
}

// ---------------------------------------------------------------- gift certificates

bcGiftCertificate::bcGiftCertificate(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcGiftCertificate");
    m_cResource = QStringLiteral("GiftCertificates");
    // Set by hand because init would otherwise derive "giftcertificates" from the resource name.
    m_cEndPoint = QStringLiteral("gift_certificates");
    m_lUseDataMap = true;
}

QString bcGiftCertificate::getFields(const QString& delimiter)
{
    // init creates a cursor for any field list that is not empty, so pDate must not be added to an
    // empty one.
    const QString mapped = bcBizObj::getFields(delimiter);
    if (mapped.isEmpty()) return mapped;
    return mapped + delimiter + QStringLiteral("pDate T");
}

void bcGiftCertificate::addTags()
{
    addTag(QStringLiteral("fromName"), QStringLiteral("UPPER(fromName)"));
    addTag(QStringLiteral("toName"), QStringLiteral("UPPER(toName)"));
    addTag(QStringLiteral("pDate"), QStringLiteral("purchaseDate"));
    bcBizObj::addTags();
}

void bcGiftCertificate::postQueryHook(const Value&)
{
    // Both fields are needed: pDate comes from getFields, purchaseDate from the map, which may
    // lack it.
    if (!isField(QStringLiteral("pDate")) || !isField(QStringLiteral("purchaseDate"))) return;
    // query calls this after its last page, so one pass covers the rows of every page. The pass
    // moves the row pointer to the end, hence the goTop that follows.
    for (goTop(); !eof(); skip()) replace(QStringLiteral("pDate"), getValue(QStringLiteral("purchaseDate")));
    goTop();
}

// ---------------------------------------------------------------- redirects

bcRedirect::bcRedirect(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcRedirect");
    m_cResource = QStringLiteral("Redirects");
    m_cEndPoint = QStringLiteral("redirects.json");
    m_nIterationBlockSize = 250;
    m_nMaxQueryIterations = 15000;
}

void bcRedirect::addTags()
{
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("sourcepath"), QStringLiteral("UPPER(sourcepath)"));
    addTag(QStringLiteral("type"), QStringLiteral("UPPER(type)"));
    addTag(QStringLiteral("ref"), QStringLiteral("UPPER(ref)"));
    bcBizObj::addTags();
}

bool bcRedirect::fillHook(const Value& node)
{
    const RecordPtr record = asRecord(node);
    if (!record) return true;
    // The target is lifted out of forward into two flat members. Without forward both become empty
    // text, so they exist in every record.
    const RecordPtr forward = asRecord(record->get("forward"));
    record->set("type", forward ? Value(textOf(forward->get("type")).toStdString()) : Value(std::string()));
    record->set("ref", forward ? Value(textOf(forward->get("ref")).toStdString()) : Value(std::string()));
    return true;
}

void bcRedirect::preSaveHook(const RecordPtr& body)
{
    auto forward = Record::make();
    forward->set("type", Value(textOf(body->get("type")).trimmed().toStdString()));
    const QString ref = textOf(body->get("ref")).trimmed();
    // Only a whole number above zero is sent as a number: "123" becomes 123, while "/sale", "0"
    // and "-5" stay text.
    bool number = false;
    const qlonglong id = ref.toLongLong(&number);
    // A product or category is named by its id, an address by its text.
    forward->set("ref", number && id > 0 ? Value(int64_t(id)) : Value(ref.toStdString()));
    // The flat members must go, as the target is now inside forward: type "product" and ref "123"
    // leave as forward with type "product" and ref 123.
    body->remove("type");
    body->remove("ref");
    body->set("forward", objectValue(forward));
}

// ---------------------------------------------------------------- the others

bcTaxClass::bcTaxClass(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcTaxClass");
    m_cResource = QStringLiteral("TaxClasses");
    m_cEndPoint = QStringLiteral("tax_classes");
}

bcTaxZone::bcTaxZone(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcTaxZone");
    m_cResource = QStringLiteral("TaxZones");
    m_cEndPoint = QStringLiteral("tax_zones");
}

bcWebhook::bcWebhook(QObject* parent) : bcBizObjV3(parent)
{
    m_name = QStringLiteral("bcWebhook");
    m_cResource = QStringLiteral("hooks");
    m_cEndPoint = QStringLiteral("hooks");
}

bcSubcategory::bcSubcategory(QObject* parent) : bcBizObj(parent) { m_name = QStringLiteral("bcSubcategory"); }
