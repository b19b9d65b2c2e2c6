#include "axisSalesOrder.h"

#include "Names.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asRecord;

namespace {

const char* const kNotSupplied = "<not supplied>";

std::string trimmedText(const Value& v)
{
    std::string s = v.isText() ? v.text() : v.isNull() ? std::string() : v.toString();
    s.erase(0, s.find_first_not_of(" \t\r\n"));
    s.erase(s.find_last_not_of(" \t\r\n") + 1);
    return s;
}

bool suppliesNothing(const RecordPtr& person)
{
    if (!person) return true;
    for (std::size_t i = 0; i < person->size(); ++i) {
        // The order writer gives every ship-to person the buyer's address for
        // mail: it supplies no one to ship to.
        if (iequals(person->nameAt(i), "emailAddress")) continue;
        const std::string t = trimmedText(person->valueAt(i));
        if (!t.empty() && t != kNotSupplied) return false;
    }
    return true;
}

} // namespace

axisSalesOrder::axisSalesOrder(QObject* parent) : axisBizObj(parent)
{
    m_name = QStringLiteral("axisSalesOrder");
    m_cResource = QStringLiteral("SalesOrder");
    m_cEndPoint = QStringLiteral("Ecomm/SalesOrder");
    m_alias = QStringLiteral("axisSalesOrder");
    // Blank values of the web order leave the defaults standing.
    m_lStripBlankFieldsOnSetRecord = true;
}

axisSalesOrder::~axisSalesOrder() = default;

void axisSalesOrder::setFieldDefaults()
{
    for (const char* field : {"firstName", "lastName", "ShipToFirstName", "ShipToLastName"})
        setFieldDefault(QLatin1String(field), Value(kNotSupplied));
}

void axisSalesOrder::preSaveFixShipTo(const RecordPtr& remote)
{
    const RecordPtr billTo = asRecord(remote->get("billToPerson"));
    if (!billTo || !suppliesNothing(asRecord(remote->get("shipToPerson")))) return;
    remote->set("shipToPerson", Value(std::static_pointer_cast<Object>(billTo->clone())));
}

void axisSalesOrder::preSaveHook(const RecordPtr& remote)
{
    if (!remote) return;
    if (!aDetails.empty()) {
        auto lines = Collection::make();
        for (const RecordPtr& line : aDetails)
            if (line) lines->add(Value(std::static_pointer_cast<Object>(line->clone())));
        remote->set("SalesOrderDetails", Value(std::static_pointer_cast<Object>(lines)));
    }
    // Before the phone rule, which would make an empty ship-to phone look
    // supplied.
    preSaveFixShipTo(remote);
    // Axis takes only ten-digit phone numbers.
    for (const char* person : {"billToPerson", "shipToPerson"}) {
        const RecordPtr p = asRecord(remote->get(person));
        if (p && trimmedText(p->get("phoneNumber")).size() != 10) p->set("phoneNumber", Value("9999999999"));
    }
}
