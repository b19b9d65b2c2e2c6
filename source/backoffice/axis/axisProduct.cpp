#include "axisProduct.h"

#include "CatalogSettings.h"
#include "bkDate.h"
#include "textutils.h"
#include "webtext.h"

#include <algorithm>
#include <cmath>

using namespace bk;
using bk::catalog::setting;
using bk::catalog::settingFlag;
using bk::catalog::settingText;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QString textOf(const Value& v)
{
    if (v.isText()) return q(v.text());
    if (v.isNull()) return {};
    if (v.kind() == Value::Kind::Integer) return QString::number(v.integer());
    return q(v.toString());
}

bool isEmptyValue(const Value& v)
{
    if (v.isNull()) return true;
    if (v.isText()) return textOf(v).trimmed().isEmpty();
    if (v.isNumeric()) return v.toDouble() == 0;
    return false;
}

double numberOf(const Value& v) { return v.isText() ? textOf(v).trimmed().toDouble() : v.toDouble(); }

QString profileText(const char* name, const QString& fallback)
{
    const QString t = settingText("oBackOfficeApp", name).trimmed();
    return t.isEmpty() ? fallback : t;
}

bool nominatesByIsWeb() { return profileText("cNominateField", QStringLiteral("Is Web")) == QLatin1String("Is Web"); }

QDateTime toQDateTime(const Value& v)
{
    if (v.isDateTime() && !v.dateTime().isEmpty()) {
        const DateTime t = v.dateTime();
        const Date d = t.date();
        return QDateTime(QDate(d.year(), d.month(), d.day()), QTime(t.hour(), t.minute(), t.second()));
    }
    if (v.isText()) return QDateTime::fromString(textOf(v).trimmed(), Qt::ISODate);
    return {};
}

// The option orders of the attributes that are options.
int optionOrder(const QString& upperName)
{
    static const char* const kOptions[] = {"COLOR", "SIZE", "WEBOPTION1", "WEBOPTION2", "WEBOPTION3"};
    for (int i = 0; i < 5; ++i)
        if (upperName == QLatin1String(kOptions[i])) return i + 1;
    return 0;
}

} // namespace

axisProduct::axisProduct(QObject* parent) : axisBizObj(parent)
{
    m_name = QStringLiteral("axisProduct");
    m_cResource = QStringLiteral("Product");
    m_cEndPoint = QStringLiteral("Ecomm/GetProducts");
    m_alias = QStringLiteral("axisProduct");
    m_nIterationBlockSize = 250;
}

axisProduct::~axisProduct() = default;

bool axisProduct::init(const QVariantList& values)
{
    const int first = static_cast<int>(setting("oBackOfficeApp", "nInitialProductBlockSize", Value(250.0)).toDouble());
    if (first > 0) m_nIterationBlockSize = first;
    return axisBizObj::init(values);
}

void axisProduct::addTags()
{
    addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("upc"), QStringLiteral("UPPER(upc)"));
}

void axisProduct::readChoices()
{
    m_choices.nameField = profileText("cBackOfficeName", QStringLiteral("shortDescription"));
    m_choices.linkField = profileText("cLinkFamiliesBy", m_choices.nameField);
    m_choices.nominate = profileText("cNominateField", QStringLiteral("Is Web"));
    m_choices.priceField = profileText("cPriceField", QStringLiteral("Web Price"));
    m_choices.properCase = settingFlag("oApp", "lAutoProperCaseProductName");
    m_choices.store = static_cast<int>(setting("oBackOfficeApp", "nStoreID", Value(1.0)).toDouble());
    m_choicesRead = true;
}

void axisProduct::preQueryHook()
{
    readChoices();
    if (!m_tChangedSince.isValid()) m_tChangedSince = toQDateTime(setting("oBackOfficeApp", "tLastSyncProduct"));
    m_tQueryStart = now();
}

void axisProduct::postQueryHook()
{
    m_tChangedSince = QDateTime();
    m_choicesRead = false;
}

nlohmann::ordered_json axisProduct::queryParmObject()
{
    nlohmann::ordered_json parms = axisBizObj::queryParmObject();
    if (!m_lFilterQueries) return parms;
    nlohmann::ordered_json filter = nlohmann::ordered_json::object();
    if (!m_cUPC.isEmpty()) {
        filter = {{"field", "productUPC"}, {"operator", "eq"}, {"value", m_cUPC.toStdString()}};
    } else if (!m_tChangedSince.isValid()) {
        filter = {{"field", nominatesByIsWeb() ? "isWeb" : "active"}, {"operator", "eq"}, {"value", true}};
    } else {
        const int hours = static_cast<int>(setting("oBackOfficeApp", "nLookBackHours", Value(24.0)).toDouble());
        const QDateTime bound = m_tChangedSince.addSecs(-3600LL * hours);
        traceText(QStringLiteral("Querying for products changed since ") + bound.toString(Qt::ISODate));
        bkDate date;
        date.fromT(DateTime::fromParts(bound.date().year(), bound.date().month(), bound.date().day(),
                                       bound.time().hour(), bound.time().minute(), bound.time().second()));
        const std::string iso = date.toISO_8601();
        traceText(QStringLiteral("Date filter value is ") + q(iso));
        filter = {{"field", "lastUpdateDate"}, {"operator", "gte"}, {"value", iso}};
    }
    parms["filter"] = {{"logic", "and"}, {"filters", nlohmann::ordered_json::array({filter})}};
    return parms;
}

void axisProduct::addOption(OptionMap& map, const QString& name, int order) { map.emplace_back(name, order); }

bool axisProduct::fillHook(const Value& node)
{
    const RecordPtr p = asRecord(node);
    if (!p) return true;
    if (!m_choicesRead) readChoices();
    const Choices& c = m_choices;
    std::string name = textOf(p->get(c.nameField.toStdString())).toStdString();
    if (c.properCase) name = proper(name);
    p->set("productDescription", Value(name));
    // Read after the name, so "productDescription" links by the name above.
    p->set("backOfficeName", p->get(c.linkField.toStdString()));
    p->set("keywords", p->get("manufacturerReference"));
    const Value active = p->get("active");
    const bool byIsWeb = c.nominate == QLatin1String("Is Web");
    if (!(active.isLogical() ? active.logical() : active.toBool()) || !byIsWeb) p->set("isWeb", Value(false));
    if (c.priceField != QLatin1String("Web Price")) p->set("webPrice", Value(0.0));
    if (isEmptyValue(p->get("itemNmbr"))) p->set("itemNmbr", p->get("productUPC"));

    if (const CollectionPtr stores = asCollection(p->get("storeInventory"))) {
        for (int i = 1; i <= stores->count(); ++i) {
            const RecordPtr s = asRecord(stores->item(i));
            if (!s || static_cast<int>(std::lround(numberOf(s->get("storeId")))) != c.store) continue;
            p->set("quantity", Value(numberOf(s->get("qoh")) - numberOf(s->get("qtyCommitted"))));
            if (isEmptyValue(p->get("webPrice"))) p->set("webPrice", s->get("retailPrice"));
        }
    }
    prepareOptions(p);

    const Value id = p->get("productId");
    const QString whole = id.isNull() ? QString() : QString::number(static_cast<qint64>(std::trunc(numberOf(id))));
    p->set("productId", Value(whole.rightJustified(30, QLatin1Char(' ')).toStdString()));
    return true;
}

void axisProduct::prepareOptions(const RecordPtr& p)
{
    struct Attribute {
        QString name; // upper case
        QString value;
    };
    std::vector<Attribute> attributes;
    if (const CollectionPtr list = asCollection(p->get("productAttributes"))) {
        for (int i = 1; i <= list->count(); ++i) {
            const RecordPtr a = asRecord(list->item(i));
            if (!a) continue;
            const QString value = textOf(a->get("descriptorValue"));
            // Axis's placeholders for "no value"; their case is Axis's own.
            if (value.startsWith(QLatin1String("UNDEFINED")) || value.startsWith(QLatin1String("N/A"))) continue;
            attributes.push_back({textOf(a->get("attributeName")).trimmed().toUpper(), value});
        }
    }
    OptionMap map;
    for (const Attribute& a : attributes)
        if (const int order = optionOrder(a.name)) addOption(map, a.name, order);
    std::stable_sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto numberOfOption = [&](const QString& name) {
        for (std::size_t i = 0; i < map.size(); ++i)
            if (map[i].first == name) return static_cast<int>(i) + 1;
        return 0;
    };
    const auto set = [&](const char* stem, int n, const QString& v) {
        p->set(stem + std::to_string(n), Value(v.toStdString()));
    };
    const QString& nominate = m_choices.nominate;
    const QString& priceField = m_choices.priceField;
    for (const Attribute& a : attributes) {
        if (a.name == QLatin1String("COLOR")) {
            const int comma = a.value.indexOf(QLatin1Char(','));
            if (comma >= 0) {
                set("webOption", 1, a.value.left(comma));
                set("webOption", 3, a.value.mid(comma + 1));
            } else {
                set("webOption", 1, a.value);
            }
            set("webLabel", 1, QStringLiteral("Color"));
        } else if (optionOrder(a.name)) {
            const int n = numberOfOption(a.name);
            set("webOption", n, a.value);
            set("webLabel", n, a.name == QLatin1String("SIZE") ? QStringLiteral("Size") : QStringLiteral("Option ") + QString::number(n));
        } else if (nominate == QLatin1String("Wexmora=Yes") && a.name == QLatin1String("WEXMORA")) {
            p->set("isWeb", Value(a.value.toUpper().startsWith(QLatin1String("YES"))));
        } else if (priceField == QLatin1String("WXPrice") && a.name == QLatin1String("WXPRICE")) {
            p->set("webPrice", Value(Currency::fromDouble(a.value.trimmed().toDouble())));
        }
    }
}
