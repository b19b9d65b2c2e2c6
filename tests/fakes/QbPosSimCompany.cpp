/*
 * Plays a point-of-sale company in memory, keeping each record as a flat map from element path to
 * text. beginSession() checks the connection string and issues a ticket; processRequest() has the
 * base class run the message set, with answer() choosing the handler by request name. Queries
 * select records and writeRet() turns them back into nested XML in the schema's order; adds and
 * changes update m_records first and answer the same way. Open iterators keep indices into
 * m_records between requests, so records may be appended but not removed or reordered.
 */
#include "QbPosSimCompany.h"

#include "QbProcessorError.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <sstream>

using bk::QbProcessorError;
using qbsim::endsWith;
using qbsim::iequal;
using qbsim::lower;

namespace {

// The processor's own number for company data it cannot open.
constexpr int kNoCompanyNo = int(0x80040409);

// The store's clock: wall time of its own zone, five hours behind UTC.
const int64_t kStartClock = 1767261600; // 2026-01-01 09:00:00 at the store
constexpr int kStoreOffset = -5 * 3600;

// Decides both the identifier's element name and the first digit of generated identifiers; a type
// not listed here counts as a list record with a ListID.
bool isTxn(const std::string& type) { return type == "SalesOrder" || type == "SalesReceipt"; }
std::string idOf(const std::string& type) { return isTxn(type) ? "TxnID" : "ListID"; }

bool hasElements(const pugi::xml_node& n)
{
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element) return true;
    return false;
}

// The record's values by path; its lines (…ItemAdd) and custom fields apart.
void flatten(const pugi::xml_node& node, const std::string& prefix, std::map<std::string, std::string>& out,
             std::vector<std::map<std::string, std::string>>* lines)
{
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element) continue;
        const std::string name = c.name();
        if (name == "DataExt") continue;
        // Lines are split off only at the top level and only when the caller passes a list. The
        // nested call passes null, so everything inside a line lands in that line's own map, with
        // paths starting at the line.
        if (lines && prefix.empty() && endsWith(name, "ItemAdd")) {
            lines->emplace_back();
            flatten(c, {}, lines->back(), nullptr);
            continue;
        }
        // A City inside BillAddress is stored as "BillAddress/City". If a path occurs twice, the
        // last value wins.
        const std::string path = prefix.empty() ? name : prefix + "/" + name;
        if (hasElements(c))
            flatten(c, path, out, lines);
        else
            out[path] = c.text().get();
    }
}

// A line break inside a text leaves the point of sale as a vertical tab,
// which the writer turns into the character reference "&#11;".
std::string asSent(std::string text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the CR of a CR LF pair so that it becomes one tab: "a\r\nb" gives "a\vb". A CR on
        // its own is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\n' ? '\v' : text[i];
    }
    return out;
}

// A string filter's test: MatchStringCriterion against the record's value.
bool matches(const std::string& criterion, const std::string& value, const std::string& wanted)
{
    const std::string v = lower(value), w = lower(wanted);
    if (criterion == "Equal") return v == w;
    if (criterion == "StartsWith") return v.rfind(w, 0) == 0;
    if (criterion == "Contains") return v.find(w) != std::string::npos;
    if (criterion == "EndsWith") return endsWith(v, w);
    // An unknown criterion matches nothing, so the query comes back empty instead of unfiltered.
    return false;
}

} // namespace

QbPosSimCompany::QbPosSimCompany(std::string tablesFolder, std::string computer, std::string companyData)
    : QbSimSessions(Dialect{"qbposxml", "QBPOSXML", "QBPOSXMLMsgsRq", "QBPOSXMLMsgsRs", {"stopOnError", "continueOnError"},
                            "QBPOSXMLRPLib.RequestProcessor", "QuickBooks Point of Sale", kParseError, kAnswerLost}),
      m_schema(QbMessageSchema::forPointOfSale(tablesFolder)), m_computer(std::move(computer)),
      m_companyData(std::move(companyData)), m_clock(kStartClock)
{
}

std::string QbPosSimCompany::stampTime()
{
    // m_clock counts the store's wall time as if it were UTC. Subtracting the negative offset adds
    // five hours and gives the real instant, which the zone then shows as wall time again. Each
    // call moves the clock one second, so stamps rise and repeat from run to run.
    const QDateTime t = QDateTime::fromSecsSinceEpoch(++m_clock - kStoreOffset, QTimeZone(kStoreOffset));
    return t.toString(Qt::ISODate).toStdString();
}

std::string QbPosSimCompany::addRecord(const std::string& type, std::map<std::string, std::string> fields,
                                       const std::map<std::string, std::string>& extensions)
{
    Record r;
    r.type = type;
    // A reference into the map: an identifier made below is stored in the record by the same
    // assignment. One that came with the fields is kept.
    std::string& id = fields[idOf(type)];
    if (id.empty()) {
        char made[40];
        // One counter serves all types. When it reaches 7, a customer gets "1000000000007" and a
        // sales order would get "2000000000007".
        std::snprintf(made, sizeof made, "%lld%012lld", (long long)(isTxn(type) ? 2 : 1), (long long)++m_nextId);
        id = made;
    }
    if (fields["TimeCreated"].empty()) fields["TimeCreated"] = stampTime();
    // Copies the creation stamp instead of taking a new one, so a new record shows equal times.
    if (fields["TimeModified"].empty()) fields["TimeModified"] = fields["TimeCreated"];
    // The point of sale names a customer by first and last name.
    if (type == "Customer" && fields["FullName"].empty()) {
        std::string full = fields["FirstName"];
        // The blank is added only after a first name: "Ann" and "Lee" give "Ann Lee", while "Lee"
        // alone stays "Lee".
        if (!fields["LastName"].empty()) full += (full.empty() ? "" : " ") + fields["LastName"];
        fields["FullName"] = full;
    }
    // Copied before the move below, because id refers into the map that is moved away.
    const std::string answer = id;
    r.fields = std::move(fields);
    r.extensions = extensions;
    m_records.push_back(std::move(r));
    return answer;
}

bool QbPosSimCompany::loadFixture(const std::string& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return false;
    const pugi::xml_node root = doc.child("QBPOSSimCompany");
    if (!root) return false;
    // A non-empty attribute replaces the value given to the constructor; a missing or empty one
    // leaves it alone.
    if (const char* c = root.attribute("computer").value(); *c) m_computer = c;
    if (const char* d = root.attribute("companyData").value(); *d) m_companyData = d;
    for (pugi::xml_node n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        std::map<std::string, std::string> fields, ext;
        std::vector<std::map<std::string, std::string>> lines;
        flatten(n, {}, fields, &lines);
        for (pugi::xml_node e : n.children("DataExt")) ext[e.attribute("name").value()] = e.text().get();
        // The element's name becomes the record type unchecked. addRecord() takes no lines, so
        // they are set afterwards on the record it has just appended.
        addRecord(n.name(), fields, ext);
        m_records.back().lines = lines;
    }
    return true;
}

const QbPosSimCompany::Record* QbPosSimCompany::find(const std::string& type, const std::string& field,
                                                     const std::string& value) const
{
    for (const Record& r : m_records) {
        if (r.type != type) continue;
        const auto f = r.fields.find(field);
        // Compares exactly, case included, unlike the string filters of a query; among equals the
        // earliest added record wins.
        if (f != r.fields.end() && f->second == value) return &r;
    }
    return nullptr;
}

// Answers an index, not a pointer, so the result stays right when more records are appended.
std::optional<std::size_t> QbPosSimCompany::byID(const std::string& type, const std::string& id) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].type != type) continue;
        const auto f = m_records[i].fields.find(idOf(type));
        if (f != m_records[i].fields.end() && f->second == id) return i;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- sessions

std::string QbPosSimCompany::currentCompanyFileName()
{
    note({"company", {}, {}, m_companyData});
    return m_companyData;
}

std::string QbPosSimCompany::beginSession(const std::string& connectionString)
{
    beforeBegin(connectionString, {});
    std::map<std::string, std::string> parts;
    std::istringstream in(connectionString);
    for (std::string part; std::getline(in, part, ';');) {
        const std::size_t eq = part.find('=');
        // "Computer Name=POS1;Company Data=Shop" gives "computer name" = "POS1" and "company data"
        // = "Shop". Keys lose their case but blanks are not trimmed, and a part without "=" is
        // skipped.
        if (eq != std::string::npos) parts[lower(part.substr(0, eq))] = part.substr(eq + 1);
    }
    // A key missing from the string reads as empty here and so fails unless the simulator's own
    // name is empty too.
    if (!iequal(parts["computer name"], m_computer) || !iequal(parts["company data"], m_companyData))
        throw QbProcessorError(kNoCompanyNo, "Could not connect to the QuickBooks Point of Sale company data \"" +
                                                 parts["company data"] + "\" on \"" + parts["computer name"] + "\".");
    return newTicket("SIM-POS-TICKET");
}

// ---------------------------------------------------------------- requests

std::string QbPosSimCompany::processRequest(const std::string& ticket, const std::string& request)
{
    // Only version "3.0" is given a schema; for any other the base class receives null.
    return runMessageSet(
        ticket, request,
        [&](const std::string& version) { return version == "3.0" ? m_schema : std::shared_ptr<const QbMessageSchema>(); },
        [&](const pugi::xml_node& rq, pugi::xml_node rs, int) { answer(rq, rs); });
}

void QbPosSimCompany::answer(const pugi::xml_node& rq, pugi::xml_node rs)
{
    std::string name = rq.name();
    // Cuts the closing "Rq", and for queries the five letters of "Query" as well:
    // "CustomerQueryRq" becomes "CustomerQuery" and then the type "Customer".
    name = name.substr(0, name.size() - 2);
    if (endsWith(name, "Query")) return query(rq, rs, name.substr(0, name.size() - 5));
    if (name == "CustomerAdd") return addCustomer(rq, rs);
    if (name == "CustomerMod") return modCustomer(rq, rs);
    if (name == "SalesOrderAdd") return addSalesOrders(rq, rs);
    status(rs, 3250, "Error", "The simulated point of sale does not answer " + name + ".");
}

// Walks the schema's description, not the record, which is what puts the elements in the required
// order. A stored field that the description lacks is left out, and a type without a described
// query response yields an empty element.
void QbPosSimCompany::writeRet(pugi::xml_node rs, const Record& r, bool extensions) const
{
    const std::string retName = r.type + "Ret";
    const std::string lineName = r.type + "ItemRet";
    const pugi::xml_node tmpl = m_schema->retTemplate(r.type + "QueryRs", retName);
    // The record's elements in the described order; containers only when
    // something stands in them.
    std::function<void(const pugi::xml_node&, pugi::xml_node, const std::map<std::string, std::string>&,
                       const std::string&)>
        place = [&](const pugi::xml_node& t, pugi::xml_node into, const std::map<std::string, std::string>& fields,
                    const std::string& prefix) {
            for (pugi::xml_node c : t.children()) {
                if (c.type() != pugi::node_element) continue;
                const std::string n = c.name();
                if (n == "DataExtRet") {
                    if (!extensions) continue;
                    for (const auto& [name, value] : r.extensions) {
                        pugi::xml_node e = into.append_child("DataExtRet");
                        e.append_child("OwnerID").text() = "0";
                        e.append_child("DataExtName").text() = name.c_str();
                        e.append_child("DataExtType").text() = "STR1024TYPE";
                        e.append_child("DataExtValue").text() = asSent(value).c_str();
                    }
                    continue;
                }
                if (prefix.empty() && n == lineName) {
                    // Each line is written from its own map with an empty prefix, matching how
                    // flatten() stored it.
                    for (const auto& line : r.lines) place(c, into.append_child(n.c_str()), line, {});
                    continue;
                }
                const std::string path = prefix.empty() ? n : prefix + "/" + n;
                if (hasElements(c)) {
                    // The map is sorted, so the first key at or after "BillAddress/" shows whether
                    // the container has content. "BillAddress/City" passes the prefix test;
                    // "BillAddress2" may be found instead, fails it, and the container is skipped.
                    const auto below = fields.lower_bound(path + "/");
                    if (below == fields.end() || below->first.rfind(path + "/", 0) != 0) continue;
                    place(c, into.append_child(n.c_str()), fields, path);
                } else if (const auto f = fields.find(path); f != fields.end()) {
                    into.append_child(n.c_str()).text() = asSent(f->second).c_str();
                }
            }
        };
    place(tmpl, rs.append_child(retName.c_str()), r.fields, {});
}

void QbPosSimCompany::query(const pugi::xml_node& rq, pugi::xml_node rs, const std::string& type)
{
    const std::string iterator = rq.attribute("iterator").value();
    // Zero, also the result when the element is absent, means no limit.
    const int maxReturned = rq.child("MaxReturned") ? rq.child("MaxReturned").text().as_int() : 0;
    // The presence of OwnerID alone asks for the custom fields; its value is not looked at.
    const bool extensions = bool(rq.child("OwnerID"));
    Iterator* it = nullptr;
    std::string iteratorID;
    // A continued query works on the rows chosen at the start; filters sent along with it are not
    // read.
    if (iterator == "Continue") {
        iteratorID = rq.attribute("iteratorID").value();
        auto found = m_iterators.find(iteratorID);
        if (found == m_iterators.end()) {
            status(rs, 3175, "Error", "The iterator \"" + iteratorID + "\" is not valid or has expired.");
            return;
        }
        it = &found->second;
    } else {
        std::vector<pugi::xml_node> filters;
        for (pugi::xml_node c : rq.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string n = c.name();
            if (n == "MaxReturned" || n == "OwnerID") continue;
            // A filter the simulator would not apply must not pass as applied.
            if (n != idOf(type) && !(endsWith(n, "Filter") && c.child("MatchStringCriterion"))) {
                status(rs, 3250, "Error", "The simulated point of sale does not filter by " + n + ".");
                return;
            }
            filters.push_back(c);
        }
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            const Record& r = m_records[i];
            if (r.type != type) continue;
            const auto field = [&](const std::string& f) {
                const auto v = r.fields.find(f);
                return v == r.fields.end() ? std::string() : v->second;
            };
            // Without filters all_of is true, so every record of the type is kept; with several, a
            // record must pass them all.
            const bool keep = std::all_of(filters.begin(), filters.end(), [&](const pugi::xml_node& f) {
                if (f.name() == idOf(type)) return field(f.name()) == f.text().get();
                const pugi::xml_node criterion = f.child("MatchStringCriterion");
                // Relies on the element after the criterion being the one that names the field and
                // holds the wanted text, as in MatchStringCriterion followed by LastName.
                const pugi::xml_node wanted = criterion.next_sibling();
                return matches(criterion.text().get(), field(wanted.name()), wanted.text().get());
            });
            if (keep) rows.push_back(i);
        }
        if (iterator == "Start") {
            iteratorID = "{SIM-POS-ITERATOR-" + std::to_string(++m_iteratorSerial) + "}";
            it = &m_iterators[iteratorID];
            it->rows = rows;
        } else {
            // The limit is applied after filtering, and retCount below reports the shortened
            // number.
            if (maxReturned > 0 && rows.size() > std::size_t(maxReturned)) rows.resize(std::size_t(maxReturned));
            if (rows.empty())
                status(rs, 1, "Info", kNoMatch);
            else
                status(rs, 0, "Info", "Status OK");
            rs.append_attribute("retCount") = int(rows.size());
            for (std::size_t i : rows) writeRet(rs, m_records[i], extensions);
            return;
        }
    }
    std::vector<std::size_t> page;
    const std::size_t count = maxReturned > 0 ? std::size_t(maxReturned) : it->rows.size();
    // With 5 rows and MaxReturned 2, successive requests return 2, 2 and 1 rows and report 3, 1
    // and 0 remaining. Only indices were kept, so a record changed between pages is written with
    // its current values.
    for (; it->next < it->rows.size() && page.size() < count; ++it->next) page.push_back(it->rows[it->next]);
    const std::size_t remaining = it->rows.size() - it->next;
    if (page.empty())
        status(rs, 1, "Info", kNoMatch);
    else
        status(rs, 0, "Info", "Status OK");
    rs.append_attribute("retCount") = int(page.size());
    rs.append_attribute("iteratorRemainingCount") = int(remaining);
    rs.append_attribute("iteratorID") = iteratorID.c_str();
    for (std::size_t i : page) writeRet(rs, m_records[i], extensions);
    // Must stay last, since it points into the erased entry. Continuing with this identifier
    // afterwards gets error 3175; a start whose rows all fit on one page ends here at once.
    if (remaining == 0) m_iterators.erase(iteratorID);
}

void QbPosSimCompany::addCustomer(const pugi::xml_node& rq, pugi::xml_node rs)
{
    std::map<std::string, std::string> fields;
    flatten(rq.child("CustomerAdd"), {}, fields, nullptr);
    // Existing customers are not compared, so sending the same names twice makes two records.
    addRecord("Customer", fields);
    status(rs, 0, "Info", "Status OK");
    writeRet(rs, m_records.back(), false);
}

void QbPosSimCompany::modCustomer(const pugi::xml_node& rq, pugi::xml_node rs)
{
    std::map<std::string, std::string> fields;
    flatten(rq.child("CustomerMod"), {}, fields, nullptr);
    // A request without a ListID looks up an empty one and normally ends in error 3120.
    const auto at = byID("Customer", fields["ListID"]);
    if (!at) {
        status(rs, 3120, "Error", "Object \"" + fields["ListID"] + "\" specified in the request cannot be found.");
        return;
    }
    Record& r = m_records[*at];
    // Only the paths that were sent are replaced; the others keep their values, and an element
    // sent empty clears its field.
    for (const auto& [path, value] : fields) r.fields[path] = value;
    // Set after the copy, so a TimeModified in the request cannot override the new stamp.
    r.fields["TimeModified"] = stampTime();
    status(rs, 0, "Info", "Status OK");
    writeRet(rs, r, false);
}

void QbPosSimCompany::addSalesOrders(const pugi::xml_node& rq, pugi::xml_node rs)
{
    // Every order of the request is checked before any is written.
    std::vector<Record> orders;
    for (pugi::xml_node add : rq.children("SalesOrderAdd")) {
        Record r;
        r.type = "SalesOrder";
        flatten(add, {}, r.fields, &r.lines);
        const std::string customer = r.fields["CustomerListID"];
        if (!byID("Customer", customer)) {
            status(rs, 3140, "Error", "There is an invalid reference to QuickBooks Point of Sale Customer \"" + customer +
                                          "\" in the SalesOrder.");
            return;
        }
        for (const auto& line : r.lines) {
            const auto id = line.find("ListID");
            if (id == line.end() || !byID("ItemInventory", id->second)) {
                status(rs, 3140, "Error", "There is an invalid reference to QuickBooks Point of Sale Item \"" +
                                              (id == line.end() ? std::string() : id->second) + "\" in the SalesOrder.");
                return;
            }
        }
        // Held back here, so a bad reference in a later order returns before any earlier one
        // reaches m_records.
        orders.push_back(std::move(r));
    }
    status(rs, 0, "Info", "Status OK");
    for (Record& r : orders) {
        const auto lines = r.lines;
        addRecord("SalesOrder", r.fields);
        m_records.back().lines = lines;
        // Numbers the lines from 1 within each order, replacing any TxnLineID that was sent, so a
        // line number is unique only together with its order.
        for (std::size_t i = 0; i < m_records.back().lines.size(); ++i)
            m_records.back().lines[i]["TxnLineID"] = std::to_string(i + 1);
        writeRet(rs, m_records.back(), false);
    }
}
