/*
 * Builds the Axis product query and reshapes each product record in place for the back office.
 * preQueryHook reads the profile into m_choices and settles the date that queryParmObject turns
 * into a filter; fillHook then prepares one product at a time, and postQueryHook drops date and
 * choices so that the next query reads them afresh. Within fillHook the order counts: name and
 * link first, then store quantity and price, then the attributes, which may replace the price.
 * Written remembers where the often written members sit, and must not outlive its record.
 */
#include "axisProduct.h"

#include "CatalogSettings.h"
#include "Names.h"
#include "bkDate.h"
#include "textutils.h"
#include "webtext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

using namespace bk;
using bk::catalog::setting;
using bk::catalog::settingFlag;
using bk::catalog::settingText;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Null gives an empty string, and text comes back untrimmed, so callers trim where blanks matter.
QString textOf(const Value& v)
{
    if (v.isText()) return q(v.text());
    if (v.isNull()) return {};
    if (v.kind() == Value::Kind::Integer) return QString::number(v.integer());
    return q(v.toString());
}

// A number counts as empty when it is 0. That is how fillHook sees a webPrice of 0 as still to be
// filled from the store's retail price.
bool isEmptyValue(const Value& v)
{
    if (v.isNull()) return true;
    if (v.isText()) return textOf(v).trimmed().isEmpty();
    if (v.isNumeric()) return v.toDouble() == 0;
    return false;
}

double numberOf(const Value& v) { return v.isText() ? textOf(v).trimmed().toDouble() : v.toDouble(); }

bool isAscii(std::string_view s)
{
    // The cast is needed where char is signed: a byte of 0x80 or more would be negative there and
    // pass the test as ASCII.
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The blanks that the text functions trim, among the ASCII characters.
bool isAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// textOf() as UTF-8. A product has a dozen texts and most are plain ASCII,
// which passes through as it is; the rest take the way through QString.
std::string plainText(const Value& v)
{
    if (v.isText() && isAscii(v.text())) return v.text();
    return textOf(v).toStdString();
}

// An attribute's name trimmed and in capitals, as the option names are.
std::string upperName(const Value& v)
{
    // Text beyond ASCII needs QString, because raising single bytes to capitals would miss letters
    // that take several bytes in UTF-8.
    if (!v.isText() || !isAscii(v.text())) return textOf(v).trimmed().toUpper().toStdString();
    std::string_view t = v.text();
    while (!t.empty() && isAsciiBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && isAsciiBlank(t.back())) t.remove_suffix(1);
    std::string name(t);
    for (char& c : name) c = asciiUpper(c);
    return name;
}

// Gives the answer of isEmptyValue without making a QString for ASCII text. An empty text has no
// character to fail the test, so it counts as empty too.
bool isEmptyText(const Value& v)
{
    if (v.isText() && isAscii(v.text())) return std::all_of(v.text().begin(), v.text().end(), isAsciiBlank);
    return isEmptyValue(v);
}

// The member of a record at a place found, or null; no copy of it.
const Value& member(const Record& r, int at)
{
    // Static, so that the reference handed out for an absent member stays valid after the return.
    static const Value kNull;
    return at < 0 ? kNull : r.valueAt(static_cast<std::size_t>(at));
}

// The member of a record, or null; no copy of it.
const Value& member(const Record& r, std::string_view name) { return member(r, r.indexOf(name)); }

} // namespace

// The members the preparation writes into a product: where each already is
// is found in one pass over the product as it came, so that each write
// replaces or adds it as Record::set does, without a search of its own.
class axisProduct::Written {
public:
    // The slots are indexes into m_at and into the names: 0 to 3 for the single members, 4 to 13
    // for webOption0 to 9, 14 to 23 for webLabel0 to 9, which makes Count 24.
    enum : int { Description, BackOfficeName, Keywords, Quantity, Option0, Label0 = Option0 + 10, Count = Label0 + 10 };

    // The places found here hold only while no member is removed or moved. Members added at the
    // end do no harm.
    explicit Written(Record& r) : m_r(r)
    {
        m_at.fill(-1);
        for (std::size_t i = 0; i < r.size(); ++i) {
            const int k = slotOf(r.nameAt(i));
            // With a name that occurs twice, the first place is kept.
            if (k >= 0 && m_at[k] < 0) m_at[k] = static_cast<int>(i);
        }
    }

    void set(int k, Value v)
    {
        if (m_at[k] >= 0) {
            m_r.valueAt(static_cast<std::size_t>(m_at[k])) = std::move(v);
            return;
        }
        // The size before the append is the new member's index: in a record of 40 members it lands
        // at 40. Noting it makes a second write to the same slot replace the value instead of
        // adding the name again.
        m_at[k] = static_cast<int>(m_r.size());
        m_r.appendDistinct(std::string(name(k)), std::move(v));
    }

    // "webOption" or "webLabel" and the number; past 9 by name.
    void setNumbered(bool label, int n, Value v)
    {
        // Label 3 becomes slot 14 + 3 = 17, option 3 becomes 4 + 3 = 7. A number outside 0 to 9
        // has no slot and goes through a search by name.
        if (n >= 0 && n <= 9) return set((label ? Label0 : Option0) + n, std::move(v));
        m_r.set((label ? "webLabel" : "webOption") + std::to_string(n), std::move(v));
    }

private:
    static std::string_view name(int k)
    {
        // Filled on the first call and then shared by all products. The order of the four leading
        // names must match the enum, since a slot number is used directly as the index.
        static const std::array<std::string, Count> names = [] {
            std::array<std::string, Count> all{"productDescription", "backOfficeName", "keywords", "quantity"};
            for (int n = 0; n < 10; ++n) {
                all[Option0 + n] = "webOption" + std::to_string(n);
                all[Label0 + n] = "webLabel" + std::to_string(n);
            }
            return all;
        }();
        return names[k];
    }

    // The slot of a member's name, in any case; -1 for the others.
    static int slotOf(std::string_view n)
    {
        // Turns the last character into a slot: "webOption7" gives 4 + 7 = 11, while "webOptionX"
        // gives -1. The lengths tested below ensure that there is a last character.
        const auto digit = [&](int first) {
            const char d = n.back();
            return d >= '0' && d <= '9' ? first + (d - '0') : -1;
        };
        // The length picks the candidates, so a name of another length is turned away without
        // comparing text. A new slot name needs a case for its length here, or its existing member
        // is not found and set() appends a second one.
        switch (n.size()) {
        case 18: return iequals(n, name(Description)) ? Description : -1;
        case 14: return iequals(n, name(BackOfficeName)) ? BackOfficeName : -1;
        case 8: return iequals(n, name(Keywords)) ? Keywords : iequals(n, name(Quantity)) ? Quantity : -1;
        case 10: return iequals(n.substr(0, 9), "webOption") ? digit(Option0) : -1;
        case 9: return iequals(n.substr(0, 8), "webLabel") ? digit(Label0) : -1;
        default: return -1;
        }
    }

    Record& m_r;
    // Index of each slot's member in the record, -1 while the record has none.
    std::array<int, Count> m_at;
};

namespace {

// A setting that is blank counts as not set and gives the fallback.
QString profileText(const char* name, const QString& fallback)
{
    const QString t = settingText("oBackOfficeApp", name).trimmed();
    return t.isEmpty() ? fallback : t;
}

// Reads the profile itself, so queryParmObject does not depend on m_choices having been filled.
bool nominatesByIsWeb() { return profileText("cNominateField", QStringLiteral("Is Web")) == QLatin1String("Is Web"); }

// Anything that is neither a filled date-time nor ISO text gives an invalid QDateTime, which
// queryParmObject takes as "no earlier pull".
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
int optionOrder(std::string_view upperName)
{
    // The place in this list is the order: COLOR gives 1, SIZE 2, WEBOPTION3 5. The 0 for other
    // names doubles as "not an option" in the conditions of prepareOptions.
    static const char* const kOptions[] = {"COLOR", "SIZE", "WEBOPTION1", "WEBOPTION2", "WEBOPTION3"};
    for (int i = 0; i < 5; ++i)
        if (upperName == kOptions[i]) return i + 1;
    return 0;
}

} // namespace

axisProduct::axisProduct(QObject* parent) : axisBizObj(parent)
{
    m_name = QStringLiteral("axisProduct");
    m_cResource = QStringLiteral("Product");
    m_cEndPoint = QStringLiteral("Ecomm/GetProducts");
    m_alias = QStringLiteral("axisProduct");
    // The block size that stands unless init finds a positive one in the profile.
    m_nIterationBlockSize = 250;
}

axisProduct::~axisProduct() = default;

bool axisProduct::init(const QVariantList& values)
{
    // The setting is cut to a whole number; zero or less leaves the constructor's size in place.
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
    // The link field falls back to the name field, so the name field has to be read first.
    m_choices.linkField = profileText("cLinkFamiliesBy", m_choices.nameField);
    m_choices.nominate = profileText("cNominateField", QStringLiteral("Is Web"));
    m_choices.priceField = profileText("cPriceField", QStringLiteral("Web Price"));
    m_choices.properCase = settingFlag("oApp", "lAutoProperCaseProductName");
    m_choices.store = static_cast<int>(setting("oBackOfficeApp", "nStoreID", Value(1.0)).toDouble());
    m_choices.nameKey = m_choices.nameField.toStdString();
    m_choices.linkKey = m_choices.linkField.toStdString();
    // The texts are compared here once, so that the work per product tests only flags. A price
    // field that is neither of the two known names leaves both price flags false: fillHook then
    // zeroes webPrice and the store's retail price fills it.
    m_choices.byIsWeb = m_choices.nominate == QLatin1String("Is Web");
    m_choices.byWexmora = m_choices.nominate == QLatin1String("Wexmora=Yes");
    m_choices.webPrice = m_choices.priceField == QLatin1String("Web Price");
    m_choices.wxPrice = m_choices.priceField == QLatin1String("WXPrice");
    m_choicesRead = true;
}

void axisProduct::preQueryHook()
{
    readChoices();
    // A date that was set beforehand wins over the stored one. With neither, the date stays
    // invalid and the whole catalog is asked for.
    if (!m_tChangedSince.isValid()) m_tChangedSince = toQDateTime(setting("oBackOfficeApp", "tLastSyncProduct"));
    // Taken before the products are read, so a product changed during the pull is not older than
    // this mark.
    m_tQueryStart = now();
}

void axisProduct::postQueryHook()
{
    // Without this the date of this query would pass for one set beforehand and hide the stored
    // setting from the next query.
    m_tChangedSince = QDateTime();
    m_choicesRead = false;
}

nlohmann::ordered_json axisProduct::queryParmObject()
{
    nlohmann::ordered_json parms = axisBizObj::queryParmObject();
    if (!m_lFilterQueries) return parms;
    nlohmann::ordered_json filter = nlohmann::ordered_json::object();
    // One condition is chosen, the narrowest first: a UPC asks for that product whatever its date,
    // no valid date asks for all web or active products, and otherwise the change date decides.
    if (!m_cUPC.isEmpty()) {
        filter = {{"field", "productUPC"}, {"operator", "eq"}, {"value", m_cUPC.toStdString()}};
    } else if (!m_tChangedSince.isValid()) {
        filter = {{"field", nominatesByIsWeb() ? "isWeb" : "active"}, {"operator", "eq"}, {"value", true}};
    } else {
        const int hours = static_cast<int>(setting("oBackOfficeApp", "nLookBackHours", Value(24.0)).toDouble());
        // With 24 hours, a date of 10 March 08:00 asks for changes from 9 March 08:00 on. The
        // overlap may bring some products again. The LL keeps the product in 64 bits.
        const QDateTime bound = m_tChangedSince.addSecs(-3600LL * hours);
        traceText(QStringLiteral("Querying for products changed since ") + bound.toString(Qt::ISODate));
        bkDate date;
        date.fromT(DateTime::fromParts(bound.date().year(), bound.date().month(), bound.date().day(),
                                       bound.time().hour(), bound.time().minute(), bound.time().second()));
        const std::string iso = date.toISO_8601();
        traceText(QStringLiteral("Date filter value is ") + q(iso));
        filter = {{"field", "lastUpdateDate"}, {"operator", "gte"}, {"value", iso}};
    }
    // Even a single condition goes out as a list under "filters".
    parms["filter"] = {{"logic", "and"}, {"filters", nlohmann::ordered_json::array({filter})}};
    return parms;
}

void axisProduct::addOption(OptionMap& map, const std::string& name, int order) { map.emplace_back(name, order); }

bool axisProduct::fillHook(const Value& node)
{
    const RecordPtr p = asRecord(node);
    if (!p) return true;
    // Covers a product that arrives without preQueryHook having run; later products find the
    // choices already read.
    if (!m_choicesRead) readChoices();
    const Choices& c = m_choices;
    // Room for the members added below, so that the record grows once.
    p->reserve(p->size() + 12);
    // Taken as a copy before anything is written, because the name field may be
    // "productDescription" itself, which the first write replaces.
    std::string name = plainText(member(*p, c.nameKey));
    if (c.properCase) name = proper(name);
    Written written(*p);
    written.set(Written::Description, Value(std::move(name)));
    // Read after the name, so "productDescription" links by the name above.
    written.set(Written::BackOfficeName, p->get(c.linkKey));
    written.set(Written::Keywords, p->get("manufacturerReference"));
    const Value& active = member(*p, "active");
    // The isWeb that Axis sent survives only for an active product while the profile nominates by
    // "Is Web". Otherwise it starts as false, and prepareOptions can still set it from the WEXMORA
    // attribute.
    if (!(active.isLogical() ? active.logical() : active.toBool()) || !c.byIsWeb) p->set("isWeb", Value(false));
    // The zero makes webPrice count as empty, so the store loop below fills it from retailPrice.
    if (!c.webPrice) p->set("webPrice", Value(0.0));
    if (isEmptyText(member(*p, "itemNmbr"))) p->set("itemNmbr", p->get("productUPC"));

    if (const CollectionPtr stores = asCollection(member(*p, "storeInventory"))) {
        // Items count from 1. No break after a match: with several rows for the store the last
        // one's quantity stands, while the price comes from the first that is not empty.
        for (int i = 1; i <= stores->count(); ++i) {
            const RecordPtr s = asRecord(stores->item(i));
            // Rounded before the comparison, so a storeId of 3, 3.0 or "3" matches store 3.
            if (!s || static_cast<int>(std::lround(numberOf(member(*s, "storeId")))) != c.store) continue;
            // 12 on hand with 5 committed gives 7. More committed than on hand gives a negative
            // quantity, which is passed on as it is.
            written.set(Written::Quantity, Value(numberOf(member(*s, "qoh")) - numberOf(member(*s, "qtyCommitted"))));
            if (isEmptyValue(member(*p, "webPrice"))) p->set("webPrice", s->get("retailPrice"));
        }
    }
    // Has to follow the store loop, so that a WXPRICE attribute replaces the retail price and not
    // the other way round.
    prepareOptions(p, written);

    // The id is written back where it was found.
    const int idAt = p->indexOf("productId");
    const Value& id = member(*p, idAt);
    // An id of 1234.0 becomes "1234" with 26 blanks before it, the same form as
    // bkwAxisCursorAdapter::alignedKey gives. A null id becomes 30 blanks.
    std::string whole = id.isNull() ? std::string() : std::to_string(static_cast<qint64>(std::trunc(numberOf(id))));
    if (whole.size() < 30) whole.insert(0, 30 - whole.size(), ' ');
    if (idAt < 0) p->set("productId", Value(std::move(whole)));
    else p->valueAt(static_cast<std::size_t>(idAt)) = Value(std::move(whole));
    return true;
}

// Works in two passes, because an option's number depends on which other options the product has.
// The first collects the attributes and ranks the options, the second writes the values. m_choices
// must be filled before the call.
void axisProduct::prepareOptions(const RecordPtr& p, Written& written)
{
    // Lists of the product before, cleared: their room is kept.
    std::vector<Attribute>& attributes = m_attributes;
    attributes.clear();
    if (const CollectionPtr list = asCollection(member(*p, "productAttributes"))) {
        attributes.reserve(static_cast<std::size_t>(list->count()));
        for (int i = 1; i <= list->count(); ++i) {
            const RecordPtr a = asRecord(list->item(i));
            if (!a) continue;
            std::string value = plainText(member(*a, "descriptorValue"));
            // Axis's placeholders for "no value"; their case is Axis's own.
            if (value.starts_with("UNDEFINED") || value.starts_with("N/A")) continue;
            attributes.push_back({upperName(member(*a, "attributeName")), std::move(value)});
        }
    }
    OptionMap& map = m_optionMap;
    map.clear();
    for (const Attribute& a : attributes)
        if (const int order = optionOrder(a.name)) addOption(map, a.name, order);
    // By order, alike orders as they came: an insertion sort of the few
    // rows, without the buffer of a library sort.
    for (std::size_t i = 1; i < map.size(); ++i)
        for (std::size_t j = i; j > 0 && map[j].second < map[j - 1].second; --j) std::swap(map[j], map[j - 1]);
    // The number is the place among the options present, not the fixed order: a product with only
    // SIZE (2) and WEBOPTION2 (4) gets numbers 1 and 2. A name that occurs twice finds its first
    // place both times, so the later value replaces the earlier.
    const auto numberOfOption = [&](const std::string& name) {
        for (std::size_t i = 0; i < map.size(); ++i)
            if (map[i].first == name) return static_cast<int>(i) + 1;
        return 0;
    };
    const auto set = [&](std::string_view stem, int n, std::string v) {
        written.setNumbered(stem == "webLabel", n, Value(std::move(v)));
    };
    const Choices& c = m_choices;
    for (const Attribute& a : attributes) {
        if (a.name == "COLOR") {
            // "Red,Matte" gives webOption1 "Red" and webOption3 "Matte", split at the first comma.
            // The fixed 1 agrees with the ranking, as COLOR has the lowest order.
            const std::size_t comma = a.value.find(',');
            if (comma != std::string::npos) {
                set("webOption", 1, a.value.substr(0, comma));
                set("webOption", 3, a.value.substr(comma + 1));
            } else {
                set("webOption", 1, a.value);
            }
            set("webLabel", 1, "Color");
        } else if (optionOrder(a.name)) {
            const int n = numberOfOption(a.name);
            set("webOption", n, a.value);
            set("webLabel", n, a.name == "SIZE" ? std::string("Size") : "Option " + std::to_string(n));
        } else if (c.byWexmora && a.name == "WEXMORA") {
            // Only the start counts and case does not, so "yes" and "Yes, limited" both set the
            // flag.
            p->set("isWeb", Value(q(a.value).toUpper().startsWith(QLatin1String("YES"))));
        } else if (c.wxPrice && a.name == "WXPRICE") {
            p->set("webPrice", Value(Currency::fromDouble(q(a.value).trimmed().toDouble())));
        }
    }
}
