/*
 * Reads loosely typed store values in one agreed way and resolves variant options and swap images.
 * The free functions accept missing records and mixed types, so callers can chain them, as in
 * idOf(memberOf(...)), without checks between. VariantRowKit borrows its owner's helper objects:
 * resolveOptions turns option texts into store ids before a save, and labelOptions turns ids back
 * into texts after a read. Both go through productOptions, which remembers the product last
 * queried, and optionValues, which queries on each call.
 */
#include "bcCatalogKit.h"

#include "Names.h"
#include "WebApiHost.h"
#include "bcBizObj.h"
#include "bcProductOption.h"
#include "bkHTTP.h"

#include <QUrl>

#include <algorithm>
#include <string>

using namespace bk;

namespace bk::webapi::catalog {

QString textOf(const Value& v)
{
    if (v.isText()) return QString::fromStdString(v.text()).trimmed();
    // Records and lists have no single text, so they read as empty, just like null.
    if (v.isNull() || v.isObject()) return {};
    if (v.kind() == Value::Kind::Integer) return QString::number(v.integer());
    if (v.kind() == Value::Kind::Number) return QString::fromStdString(numberToText(v.number()));
    return QString::fromStdString(v.toString()).trimmed();
}

bool flagOf(const Value& v)
{
    if (v.isLogical()) return v.logical();
    if (v.isText()) {
        // Text is judged here and does not reach toBool below: "No", "0" or any word outside this
        // list is false.
        const QString t = QString::fromStdString(v.text()).trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1") ||
               t == QLatin1String("yes") || t == QLatin1String(".t.");
    }
    return v.toBool();
}

bool isBlank(const Value& v) { return v.isNull() || (!v.isObject() && v.isEmpty()); }

void keepOnly(const RecordPtr& record, std::initializer_list<const char*> names)
{
    if (!record) return;
    // Names are collected first and removed afterwards, because removing a member during the index
    // loop would shift the ones behind it.
    std::vector<std::string> gone;
    for (std::size_t i = 0; i < record->size(); ++i) {
        const std::string& n = record->nameAt(i);
        if (std::none_of(names.begin(), names.end(), [&](const char* k) { return iequals(n, k); })) gone.push_back(n);
    }
    for (const std::string& n : gone) record->remove(n);
}

Value memberOf(const RecordPtr& record, const std::string& name)
{
    // The answer for a missing member is empty text, not null; textOf, flagOf and idOf turn it
    // into "", false and 0.
    return record && record->hasProperty(name) ? record->get(name) : Value(std::string());
}

qlonglong idOf(const Value& v)
{
    if (v.isNumeric()) return v.toInt();
    if (v.isText()) return QString::fromStdString(v.text()).trimmed().toLongLong();
    return 0;
}

bool seekWholeValue(bkBizObj* values, const QString& text)
{
    // The seek only proposes a row; the second test compares the whole text. The text must come in
    // trimmed, since the row's value is trimmed by textOf and the argument is not. After false the
    // object may stand on a different value, so its row must not be used.
    return values->seek(Value(text.toUpper().toStdString()), QStringLiteral("Value")) &&
           textOf(values->getValue(QStringLiteral("value"))).toUpper() == text.toUpper();
}

Value newList() { return Value(std::static_pointer_cast<Object>(Collection::make())); }

void appendTo(const Value& list, Value item)
{
    if (auto c = list.isObject() ? std::dynamic_pointer_cast<Collection>(list.object()) : nullptr)
        c->add(std::move(item));
}

// ---------------------------------------------------------------- options

bcProductOption* VariantRowKit::productOptions(qlonglong productId)
{
    auto* options = qobject_cast<bcProductOption*>(m_owner.getObjectRef(QStringLiteral("bcProductOption"),
                                                                 QStringLiteral("oProductOptions")));
    if (!options) return nullptr;
    // One query per product: a save asks for the options of up to three
    // ordinals, a query for those of each row of the same product.
    if (m_optionsOf != productId || options->m_nWebFKProduct != productId) {
        options->m_nWebFKProduct = productId;
        options->query();
        m_optionsOf = productId;
    }
    return options;
}

bkBizObj* VariantRowKit::optionValues(qlonglong optionId)
{
    auto* values = qobject_cast<bkBizObj*>(m_owner.getObjectRef(QStringLiteral("bcOptionValue"),
                                                                QStringLiteral("oOptionValues")));
    if (!values) return nullptr;
    // The filter must be set before the query, which then loads the values of this one option. Ids
    // needed later have to be copied out, as resolveOptions does, before the next option is looked
    // up.
    values->setProperty("nWebFKOption", optionId);
    values->query();
    return values;
}

std::vector<VariantRowKit::Entry> VariantRowKit::resolveOptions(const RecordPtr& body, const RecordPtr& parent,
                                                                qlonglong productId)
{
    std::vector<Entry> entries;
    forgetOptions(); // options may have changed since the last save
    bcProductOption* options = productOptions(productId);
    for (int n = 1; n <= 3; ++n) {
        const std::string digit = std::to_string(n);
        const std::string valueMember = "optionValue" + digit;
        const QString label = textOf(memberOf(body, valueMember));
        // Removed before any of the tests below can skip the ordinal, so the body loses
        // optionValue1 to optionValue3 even when nothing is resolved.
        if (body) body->remove(valueMember);
        if (parent && !flagOf(memberOf(parent, "attribute" + digit + "Required"))) continue;
        // Without a parent, memberOf gives "" and idOf gives 0, so every ordinal is skipped here
        // and the result is empty.
        const qlonglong optionId = idOf(memberOf(parent, "webFKOption" + digit));
        if (optionId == 0) continue;
        // A store option and its use on a product have different ids; this maps the first to the
        // second. It stays 0 when the product options object is unavailable, and the entry is
        // still added if the value is found.
        const qlonglong productOptionId = options ? options->getPKByFKOption(optionId) : 0;
        bkBizObj* values = optionValues(optionId);
        if (!values || !seekWholeValue(values, label)) continue;
        Entry e;
        e.ordinal = n;
        e.productOptionId = productOptionId;
        e.optionValueId = idOf(values->getValue(QStringLiteral("webPK")));
        e.label = label;
        entries.push_back(e);
    }
    return entries;
}

void VariantRowKit::labelOptions(const RecordPtr& record, const RecordPtr& parent, qlonglong productId)
{
    const Value list = memberOf(record, "options");
    auto entries = list.isObject() ? std::dynamic_pointer_cast<Collection>(list.object()) : nullptr;
    if (!entries || entries->count() == 0) return;
    bcProductOption* options = productOptions(productId);
    if (!options) return;
    // Collection items count from 1 to count(), unlike the record members in keepOnly, which count
    // from 0.
    for (int i = 1; i <= entries->count(); ++i) {
        const Value item = entries->item(i);
        auto entry = item.isObject() ? std::dynamic_pointer_cast<Record>(item.object()) : nullptr;
        if (!entry) break;
        if (!options->seek(Value(int64_t(idOf(entry->get("product_option_id")))), QStringLiteral("webPK"))) break;
        // The entry names the product option; its row leads to the shared option, which is what
        // the parent stores. If product option 7 belongs to option 31 and the parent has 31 in
        // webFKOption2, the ordinal is 2 and the label goes to optionValue2.
        const qlonglong optionId = idOf(options->getValue(QStringLiteral("webFKOption")));
        int ordinal = 0;
        for (int n = 1; n <= 3 && parent; ++n)
            if (optionId != 0 && idOf(memberOf(parent, "webFKOption" + std::to_string(n))) == optionId) ordinal = n;
        // Labels set for earlier entries remain on the record when the loop ends here.
        if (ordinal == 0) break;
        bkBizObj* values = optionValues(optionId);
        if (values && values->seek(Value(int64_t(idOf(entry->get("option_value_id")))), QStringLiteral("webPK")))
            record->set("optionValue" + std::to_string(ordinal),
                        Value(textOf(values->getValue(QStringLiteral("label"))).toStdString()));
    }
}

// ---------------------------------------------------------------- swap image

QString VariantRowKit::swapImageAddress(const QString& file) const
{
    // Scheme, host and an explicit port are taken over and the API's own path is dropped. QUrl
    // answers -1 for a port that is not given. Without a host the origin stays empty and the
    // result begins with "/", which stageSwapImage uses as its sign that no request is possible.
    const QUrl api(WebApiHost::current().cAPIPath());
    QString origin;
    if (api.isValid() && !api.host().isEmpty())
        origin = api.scheme() + QStringLiteral("://") + api.host() +
                 (api.port() > 0 ? QLatin1Char(':') + QString::number(api.port()) : QString());
    return origin + QStringLiteral("/content/sku_images/") + file.trimmed();
}

QString VariantRowKit::stageSwapImage(const QString& file)
{
    WebApiHost& host = WebApiHost::current();
    const QString address = swapImageAddress(file);
    // Without the store's host there is nothing to ask: every try fails.
    const bool reachable = !address.startsWith(QLatin1Char('/'));
    // Its own client: the app's credentials never go to the content host.
    auto* http = qobject_cast<bkHTTP*>(m_owner.getObjectRef(QStringLiteral("http"), QStringLiteral("oHTTPImage")));
    for (int tries = 0; http && tries < 3; ++tries) {
        http->cHTTPVerb = "GET";
        // The client object is reused between calls, so verb and body are reset before each
        // request.
        http->cPostBuffer.clear();
        if (reachable) {
            http->httpGet(address.toStdString());
            if (http->cResultCode == "200") return address;
        }
        // The pause follows every miss, the third included, and also runs when no request was
        // sent. A missing client skips the loop and gives "" at once.
        host.pause(1);
    }
    return {};
}

} // namespace bk::webapi::catalog
