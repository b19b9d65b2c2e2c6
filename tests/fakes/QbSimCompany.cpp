/*
 * Answers qbXML requests from an in-memory company of list records and transactions, which can be
 * loaded from and saved to an XML fixture. processRequest() hands the message set to the
 * QbSimSessions base, which calls back into answer() for a request; answer() splits the element
 * name into type and operation and passes it on to query(), addOrMod(), listDel() or dataExt().
 * Those work on m_records by index, and a deletion only notes the index in m_deleted, so indexes
 * stay valid while lookups skip the dead rows. Times come from m_clock, a counter that moves one
 * second per change instead of following the real time, so the order of changes is reproducible.
 * New records, from fixtures or requests, go through placeRecord(), which gives them their id,
 * times and full name; saved records with a stamp bypass it.
 */
#include "QbSimCompany.h"

#include "QbProcessorError.h"
#include "bkDate.h"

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

// The processor's own failure numbers (HRESULTs as the SDK raises them).
constexpr int kFileNotOpenNo = int(0x80040409);

// Both the starting value of m_clock and the fixed tail of generated ids, so changing it changes
// the ids and stamps a new store hands out.
const int64_t kStartClock = 1767225600; // 2026-01-01 00:00:00 UTC

// Days from 1970-01-01 to a Gregorian date, negative before it. For 2026-01-01 the year counts as
// 2025, so era is 5, yoe 25, doy 306 and doe 9437, which gives 730485 + 9437 - 719468 = 20454;
// times 86400 that is kStartClock.
int64_t daysFromCivil(int y, int m, int d)
{
    // The year is taken to begin in March, so January and February belong to the year before and
    // the leap day falls at the very end, where it can't shift other months.
    y -= m <= 2;
    // Integer division cuts toward zero; taking off 399 first makes negative years round down to
    // their own 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months counted from March follow a pattern of 153 days in five months, which this formula
    // reproduces without a table: January is month 10 and starts at day 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil(), through the same March-based year. Day 20454 becomes era 5 and
// doe 9437, then yoe 25, doy 306 and mp 10, which is January 1; the closing step adds the year
// back for January and February and gives 2026.
void civilFromDays(int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, so the last day of a leap year does not
    // spill over into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

// A qbXML date-time: local wall time with or without its offset; without
// one it is this computer's local time.
std::optional<int64_t> parseTime(const std::string& text)
{
    // Hours, minutes and seconds start at zero because the second scan may match nothing: a bare
    // date means midnight. Only the date part is required, and no field is checked for its range.
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &mo, &d) != 3) return std::nullopt;
    std::sscanf(text.c_str(), "%*d-%*d-%*dT%d:%d:%d", &h, &mi, &s);
    const int64_t local = daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    const std::size_t t = text.find('T');
    // "T" and "hh:mm:ss" take nine characters, so anything beyond t + 9 is the zone.
    // "2026-01-01T10:00:00-05:00" has its T at 10 and leaves "-05:00".
    if (t != std::string::npos && text.size() > t + 9) {
        const std::string zone = text.substr(t + 9);
        if (zone == "Z") return local;
        int zh = 0, zm = 0;
        // The sign is read apart from the digits so that it covers the minutes too: "-05:30" is
        // -330 minutes, not -300 + 30. Subtracting the offset turns local time into UTC, so -05:00
        // adds five hours.
        if ((zone[0] == '+' || zone[0] == '-') && std::sscanf(zone.c_str() + 1, "%d:%d", &zh, &zm) >= 1) {
            const int off = (zh * 60 + zm) * (zone[0] == '-' ? -1 : 1);
            return local - int64_t(off) * 60;
        }
    }
    return local - int64_t(bkDate::offsetAtLocal(local)) * 60;
}

// Collects the leaf elements below a node under their slash-joined path: a CustomerRef holding a
// FullName of "Ann" becomes "CustomerRef/FullName" = "Ann". When a path repeats, the last text
// wins. Line elements are counted in lines, if given, but their content is not kept.
void flatten(const pugi::xml_node& node, const std::string& prefix, std::map<std::string, std::string>& out, int* lines)
{
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string name = c.name();
        if (endsWith(name, "LineAdd") || endsWith(name, "LineGroupAdd") || endsWith(name, "LineMod")) {
            if (lines) ++*lines;
            continue;
        }
        // A modify names its blocks with "Mod"; the record keeps them by their plain name.
        if (prefix.empty() && (name == "SalesOrPurchaseMod" || name == "SalesAndPurchaseMod"))
            name = name.substr(0, name.size() - 3);
        // Custom fields are held in Record::extensions; taken in here, repeated DataExt elements
        // would overwrite each other under a single path.
        if (name == "DataExt") continue;
        const std::string path = prefix.empty() ? name : prefix + "/" + name;
        // Only element children make a container, since plain text is a child node as well. An
        // empty element therefore counts as a leaf and is stored as empty text, which lets a
        // modify blank out a field.
        bool hasChildren = false;
        for (pugi::xml_node g : c.children())
            if (g.type() == pugi::node_element) hasChildren = true;
        if (hasChildren)
            flatten(c, path, out, lines);
        else
            out[path] = c.text().get();
    }
}

// The lines directly below an added transaction, for checking their item references. The returned
// nodes are handles into the request's document and are valid only as long as it exists.
std::vector<pugi::xml_node> lineElements(const pugi::xml_node& record)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : record.children())
        if (c.type() == pugi::node_element && (endsWith(c.name(), "LineAdd") || endsWith(c.name(), "LineGroupAdd")))
            out.push_back(c);
    return out;
}

} // namespace

// The base class receives the element names, error modes and texts that make its message-set
// handling speak qbXML. The clock starts at a constant, so two runs that make the same changes get
// the same stamps.
QbSimCompany::QbSimCompany(std::string tablesFolder, std::string companyFile)
    : QbSimSessions(Dialect{"qbxml", "QBXML", "QBXMLMsgsRq", "QBXMLMsgsRs",
                            {"stopOnError", "continueOnError", "rollbackOnError"}, "QBXMLRP2.REQUESTPROCESSOR",
                            "QuickBooks", kParseError, kAnswerLost}),
      m_tables(std::move(tablesFolder)), m_companyFile(std::move(companyFile)), m_clock(kStartClock)
{
}

// Decides which shape a record has: these types are keyed by TxnID and found by RefNumber, while
// other types are list records with a ListID and a FullName. A new transaction type must be
// entered here, or it would be given a list record's fields.
bool QbSimCompany::isTxn(const std::string& type)
{
    return type == "SalesOrder" || type == "SalesReceipt" || type == "Invoice" || type == "Estimate";
}

// Names unique together: every item kind shares one list, customers and
// vendors share the names list.
std::string QbSimCompany::scopeOf(const std::string& type)
{
    // rfind() with position 0 is a prefix test, so "ItemInventory" and "ItemService" both fall
    // into the scope "Item".
    if (type.rfind("Item", 0) == 0) return "Item";
    if (type == "Customer" || type == "Vendor") return "Name";
    return type;
}

// Writes a UTC time as local wall time followed by its offset. With an offset of -300 minutes,
// 1767225600 becomes day 20453 with 68400 seconds left, that is 2025-12-31T19:00:00 and the offset
// text.
std::string QbSimCompany::formatTime(int64_t utc) const
{
    const int off = bkDate::offsetAtGMT(utc);
    const int64_t local = utc + int64_t(off) * 60;
    int64_t days = local / 86400, rest = local % 86400;
    // Division cuts toward zero, so a time before 1970 leaves a negative rest; moving back one day
    // brings it into 0 to 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int y, m, d;
    civilFromDays(days, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, int(rest / 3600), int(rest % 3600 / 60),
                  int(rest % 60));
    return buf + bkDate::offsetText(off);
}

// Marks a record as changed now. Because the clock moves with each call, two changes never share
// an EditSequence, which is what addOrMod() relies on to notice an outdated modify.
void QbSimCompany::stamp(Record& r)
{
    r.modified = ++m_clock;
    r.fields["TimeModified"] = formatTime(r.modified);
    r.fields["EditSequence"] = std::to_string(r.modified);
}

// Completes a record and appends it, answering its new id. The append can move the whole vector,
// so Record pointers and references taken earlier, those from find() included, must not be used
// afterwards; indexes remain good.
std::string QbSimCompany::placeRecord(Record r)
{
    const bool txn = isTxn(r.type);
    char id[32];
    // The counter is raised first, so the first id of a fresh store is "80000001-1767225600". List
    // records and transactions draw on the same counter.
    std::snprintf(id, sizeof id, "%X-%lld", unsigned(0x80000000u + unsigned(++m_nextId)), (long long)kStartClock);
    const std::string key = txn ? "TxnID" : "ListID";
    r.fields[key] = id;
    // The stamp() call below moves the clock by one, so this makes a fresh record's creation and
    // modification times equal.
    if (!r.created) r.created = m_clock + 1;
    r.fields["TimeCreated"] = formatTime(r.created);
    // stamp() overwrites the modification time, so a time set by the caller is kept aside and put
    // back. The EditSequence still comes from the clock and so stays distinct even when several
    // records carry the same given time. Zero means no time was given.
    const int64_t modified = r.modified;
    stamp(r);
    if (modified) {
        r.modified = modified;
        r.fields["TimeModified"] = formatTime(modified);
    }
    if (!txn) {
        const std::string name = r.fields["Name"];
        const auto parent = r.fields.find("ParentRef/FullName");
        if (parent != r.fields.end() && !parent->second.empty()) {
            // Only records already placed can be found, so a parent has to come before its
            // children. A parent that is found supplies its own spelling and ListID; otherwise the
            // given text is used as it stands.
            const auto p = byFullName(scopeOf(r.type), parent->second);
            r.fields["ParentRef/FullName"] = p ? m_records[*p].fields.at("FullName") : parent->second;
            if (p) r.fields["ParentRef/ListID"] = m_records[*p].fields.at("ListID");
            // The full name is the path through the parents: "Bolt" below "Parts" becomes
            // "Parts:Bolt", and its one colon gives Sublevel 1.
            r.fields["FullName"] = r.fields["ParentRef/FullName"] + ":" + name;
            r.fields["Sublevel"] = std::to_string(std::count(r.fields["FullName"].begin(), r.fields["FullName"].end(), ':'));
        } else {
            r.fields["FullName"] = name;
            r.fields["Sublevel"] = "0";
        }
        if (r.fields.find("IsActive") == r.fields.end()) r.fields["IsActive"] = "true";
    } else {
        // Uses the shared id counter, so transaction numbers rise but skip a value for each list
        // record placed in between.
        r.fields["TxnNumber"] = std::to_string(m_nextId);
    }
    m_records.push_back(std::move(r));
    return id;
}

// Adds a record without the reference and duplicate-name checks that addOrMod() makes. A modified
// text that can't be read as a time leaves r.modified at zero, and the record then gets the
// clock's time.
std::string QbSimCompany::addRecord(const std::string& type, const std::map<std::string, std::string>& fields,
                                    const std::map<std::string, std::string>& extensions, const std::string& modified)
{
    Record r;
    r.type = type;
    r.fields = fields;
    r.extensions = extensions;
    if (!modified.empty())
        if (auto t = parseTime(modified)) r.modified = *t;
    return placeRecord(std::move(r));
}

void QbSimCompany::defineDataExt(const std::string& name, const std::string& assignTo) { m_extDefs[name] = assignTo; }

// Adds the file's contents to what the store already holds; nothing is cleared first. Answers
// false, with the store unchanged, when the file can't be parsed or has another root element.
bool QbSimCompany::loadFixture(const std::string& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return false;
    const pugi::xml_node root = doc.child("QBSimCompany");
    if (!root) return false;
    if (const char* f = root.attribute("file").value(); *f) m_companyFile = f;
    for (pugi::xml_node n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        const std::string type = n.name();
        if (type == "DataExtDef") {
            defineDataExt(n.attribute("name").value(), n.attribute("assignTo").value());
            continue;
        }
        std::map<std::string, std::string> fields, ext;
        flatten(n, {}, fields, nullptr);
        for (pugi::xml_node e : n.children("DataExt")) ext[e.attribute("name").value()] = e.text().get();
        // The stamp attribute is what saveFixture() writes, and it marks a complete record. Such a
        // record is stored as it is, without placeRecord(), so it must bring its own ListID or
        // TxnID, FullName and EditSequence.
        if (n.attribute("stamp")) {
            // A saved record keeps its ids and stamps: what a program linked
            // to them stays linked.
            Record r;
            r.type = type;
            r.fields = std::move(fields);
            r.extensions = std::move(ext);
            r.modified = n.attribute("stamp").as_llong();
            r.created = n.attribute("created").as_llong();
            r.lines = n.attribute("lines").as_int();
            m_records.push_back(std::move(r));
            continue;
        }
        addRecord(type, fields, ext, n.attribute("modified").value());
    }
    // Clock and counter are only ever raised, never set back, so later changes get newer stamps
    // and later records get ids beyond those the saved store had handed out.
    if (root.attribute("clock")) m_clock = std::max(m_clock, int64_t(root.attribute("clock").as_llong()));
    if (root.attribute("nextId")) m_nextId = std::max(m_nextId, int64_t(root.attribute("nextId").as_llong()));
    return true;
}

// Writes the live records in a form loadFixture() restores unchanged. Deleted ones are left out,
// so after a reload the indexes differ while ids and stamps are the same.
bool QbSimCompany::saveFixture(const std::string& path) const
{
    pugi::xml_document doc;
    doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    pugi::xml_node root = doc.append_child("QBSimCompany");
    root.append_attribute("file") = m_companyFile.c_str();
    root.append_attribute("clock") = (long long)m_clock;
    root.append_attribute("nextId") = (long long)m_nextId;
    for (const auto& [name, assignTo] : m_extDefs) {
        pugi::xml_node d = root.append_child("DataExtDef");
        d.append_attribute("name") = name.c_str();
        d.append_attribute("assignTo") = assignTo.c_str();
    }
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_deleted.count(i)) continue;
        const Record& r = m_records[i];
        pugi::xml_node n = root.append_child(r.type.c_str());
        n.append_attribute("stamp") = (long long)r.modified;
        n.append_attribute("created") = (long long)r.created;
        if (r.lines) n.append_attribute("lines") = r.lines;
        for (const auto& [field, text] : r.fields) {
            // "CustomerRef/FullName" as the element path it was read from.
            pugi::xml_node at = n;
            std::size_t from = 0;
            // Walks down the path, reusing an element that already exists. "CustomerRef/FullName"
            // and "CustomerRef/ListID" thus end up in one CustomerRef; the part after the last
            // slash becomes the leaf.
            for (std::size_t slash; (slash = field.find('/', from)) != std::string::npos; from = slash + 1) {
                const std::string part = field.substr(from, slash - from);
                pugi::xml_node child = at.child(part.c_str());
                at = child ? child : at.append_child(part.c_str());
            }
            at.append_child(field.substr(from).c_str()).text().set(text.c_str());
        }
        for (const auto& [name, text] : r.extensions) {
            pugi::xml_node e = n.append_child("DataExt");
            e.append_attribute("name") = name.c_str();
            e.text().set(text.c_str());
        }
    }
    return doc.save_file(path.c_str(), "  ");
}

// The first live record of exactly this type, compared without regard to case: transactions by
// RefNumber, list records by FullName. The pointer leads into m_records and is good only until the
// next record is added; nullptr means no match.
const QbSimCompany::Record* QbSimCompany::find(const std::string& type, const std::string& fullName) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_deleted.count(i) || m_records[i].type != type) continue;
        const Record& r = m_records[i];
        const auto f = r.fields.find(isTxn(type) ? "RefNumber" : "FullName");
        if (f != r.fields.end() && iequal(f->second, fullName)) return &r;
    }
    return nullptr;
}

// Matches a ListID or a TxnID, whatever the record's type, so a caller that needs a certain type
// has to compare it, as addOrMod() and listDel() do.
std::optional<std::size_t> QbSimCompany::byListID(const std::string& id) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_deleted.count(i)) continue;
        const auto& f = m_records[i].fields;
        const auto l = f.find("ListID");
        const auto t = f.find("TxnID");
        if ((l != f.end() && l->second == id) || (t != f.end() && t->second == id)) return i;
    }
    return std::nullopt;
}

// Searches a scope from scopeOf() instead of a single type, so "Name" finds customers and vendors
// alike.
std::optional<std::size_t> QbSimCompany::byFullName(const std::string& scope, const std::string& fullName) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_deleted.count(i) || scopeOf(m_records[i].type) != scope) continue;
        const auto f = m_records[i].fields.find("FullName");
        if (f != m_records[i].fields.end() && iequal(f->second, fullName)) return i;
    }
    return std::nullopt;
}

// A modify passes the record's own ListID as exceptId, so sending an unchanged name is no clash.
// The at() call throws if the record found has no ListID.
bool QbSimCompany::nameInUse(const std::string& type, const std::string& fullName, const std::string& exceptId) const
{
    const auto at = byFullName(scopeOf(type), fullName);
    return at && m_records[*at].fields.at("ListID") != exceptId;
}

// ---------------------------------------------------------------- sessions

std::string QbSimCompany::beginSession(const std::string& companyFile, const std::string& mode)
{
    // Runs before the company file is compared, so an error raised here comes ahead of the one for
    // a wrong file.
    beforeBegin(companyFile, mode);
    // An empty name means the company file QuickBooks has open.
    if (!companyFile.empty() && !iequal(companyFile, m_companyFile))
        throw QbProcessorError(kFileNotOpenNo, "Could not open the QuickBooks company file \"" + companyFile + "\".");
    return newTicket("SIM-TICKET");
}

// Arms a single warning for the n-th request counted from now; a second call replaces the first.
// It shows only if that request is an add or a modify that succeeds, as answer() checks.
void QbSimCompany::warnOnRequest(int n, int code, const std::string& message) { m_warnOn = Fault{m_requests + n, code, message}; }

// ---------------------------------------------------------------- requests

std::string QbSimCompany::processRequest(const std::string& ticket, const std::string& request)
{
    // The base drives the message set; this class supplies the message description for the version
    // asked for and the answer to a single request.
    return runMessageSet(
        ticket, request, [&](const std::string& version) { return QbMessageSchema::forVersion(m_tables, version); },
        [&](const pugi::xml_node& rq, pugi::xml_node rs, int requestNo) { answer(rq, rs, requestNo); });
}

void QbSimCompany::answer(const pugi::xml_node& rq, pugi::xml_node rs, int requestNo)
{
    std::string name = rq.name();
    // Drops the closing "Rq": "CustomerAddRq" becomes "CustomerAdd", which the loop below splits
    // into the type "Customer" and the operation "Add".
    name = name.substr(0, name.size() - 2);
    // Has to come before the loop, which would read this name as the operation "Del" on a type
    // "List" and end in the unsupported-feature error.
    if (name == "ListDel") return listDel(rq, rs);
    for (const char* op : {"Query", "Add", "Mod", "Del"}) {
        if (!endsWith(name, op)) continue;
        const std::string type = name.substr(0, name.size() - std::string(op).size());
        if (type == "DataExt") return dataExt(rq, rs, op);
        if (std::string(op) == "Query") return query(rq, rs, type);
        if (std::string(op) == "Add" || std::string(op) == "Mod") {
            addOrMod(rq, rs, type, std::string(op) == "Add");
            // The record has been stored by now; only the status is rewritten. A caller thus sees
            // a warning on a change that did take effect. The warning is spent once used.
            if (m_warnOn && m_warnOn->at == requestNo && std::string(rs.attribute("statusCode").value()) == "0") {
                rs.attribute("statusCode") = std::to_string(m_warnOn->code).c_str();
                rs.attribute("statusSeverity") = "Warn";
                rs.attribute("statusMessage") = m_warnOn->text.c_str();
                m_warnOn.reset();
            }
            return;
        }
    }
    status(rs, 3250, "Error", "This feature is not enabled or not available in this version of QuickBooks: " + name + ".");
}

// Writes a record as its Ret element by walking the message description, not the record, so
// elements come in the described order and stored fields the description doesn't know are left
// out. The template is that of version 7.0, whatever version the request used.
void QbSimCompany::writeRet(pugi::xml_node rs, const Record& r, const std::set<std::string>& include, bool extensions) const
{
    const std::string retName = r.type + "Ret";
    const pugi::xml_node tmpl = QbMessageSchema::forVersion(m_tables, "7.0")->retTemplate(r.type + "QueryRs", retName);
    pugi::xml_node ret = rs.append_child(retName.c_str());
    // The record's elements in the described order; containers only when
    // something stands in them.
    std::function<void(const pugi::xml_node&, pugi::xml_node, const std::string&, bool)> place =
        [&](const pugi::xml_node& t, pugi::xml_node into, const std::string& prefix, bool top) {
            for (pugi::xml_node c : t.children()) {
                if (c.type() != pugi::node_element) continue;
                const std::string n = c.name();
                // The caller's choice of elements applies to the top level only; a chosen
                // container is written with all it holds.
                if (top && !include.empty() && !include.count(n)) continue;
                if (n == "DataExtRet") {
                    if (!extensions) continue;
                    for (const auto& [name, value] : r.extensions) {
                        pugi::xml_node e = into.append_child("DataExtRet");
                        e.append_child("OwnerID").text() = "0";
                        e.append_child("DataExtName").text() = name.c_str();
                        e.append_child("DataExtType").text() = "STR255TYPE";
                        e.append_child("DataExtValue").text() = value.c_str();
                    }
                    continue;
                }
                const std::string path = prefix.empty() ? n : prefix + "/" + n;
                if (c.first_child() && c.first_child().type() == pugi::node_element) {
                    // The field map is sorted, so the first key not less than "ParentRef/" is one
                    // below ParentRef if there is any. Without the prefix test an unrelated later
                    // key would open an empty container.
                    const auto below = r.fields.lower_bound(path + "/");
                    if (below == r.fields.end() || below->first.rfind(path + "/", 0) != 0) continue;
                    place(c, into.append_child(n.c_str()), path, false);
                } else if (const auto f = r.fields.find(path); f != r.fields.end()) {
                    into.append_child(n.c_str()).text() = f->second.c_str();
                }
            }
        };
    place(tmpl, ret, {}, true);
}

// Picks the matching rows, or takes up an earlier iterator, then cuts out one page, sets the
// status and writes the records. The status has to be set from the page, because an empty page is
// reported as "no match".
void QbSimCompany::query(const pugi::xml_node& rq, pugi::xml_node rs, const std::string& type)
{
    const bool txn = isTxn(type);
    std::vector<std::size_t> rows;
    const std::string iterator = rq.attribute("iterator").value();
    const int maxReturned = rq.child("MaxReturned") ? rq.child("MaxReturned").text().as_int() : 0;
    std::set<std::string> include;
    for (pugi::xml_node i : rq.children("IncludeRetElement")) include.insert(i.text().get());
    // Custom fields are returned only on request: an OwnerID must be present and, if elements are
    // chosen, DataExtRet must be among them.
    const bool extensions = bool(rq.child("OwnerID")) && (include.empty() || include.count("DataExtRet"));

    Iterator* it = nullptr;
    std::string iteratorID;
    // A continued query uses the rows collected at its start, so the filters of this request are
    // not looked at and records added since don't appear.
    if (iterator == "Continue") {
        iteratorID = rq.attribute("iteratorID").value();
        auto found = m_iterators.find(iteratorID);
        if (found == m_iterators.end()) {
            status(rs, 3175, "Error", "The iterator \"" + iteratorID + "\" is not valid or has expired.");
            return;
        }
        it = &found->second;
    } else {
        std::set<std::string> ids, names;
        for (pugi::xml_node n : rq.children(txn ? "TxnID" : "ListID")) ids.insert(n.text().get());
        for (pugi::xml_node n : rq.children("FullName")) names.insert(lower(n.text().get()));
        const std::string ref = rq.child("RefNumber").text().get();
        const std::string active = rq.child("ActiveStatus") ? rq.child("ActiveStatus").text().get() : "ActiveOnly";
        // Transactions carry their date range in a filter element of its own, list queries
        // directly in the request. A missing bound is nullopt and leaves that side open.
        pugi::xml_node dates = txn ? rq.child("ModifiedDateRangeFilter") : rq;
        const auto from = dates.child("FromModifiedDate") ? parseTime(dates.child("FromModifiedDate").text().get()) : std::nullopt;
        const auto to = dates.child("ToModifiedDate") ? parseTime(dates.child("ToModifiedDate").text().get()) : std::nullopt;
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            const Record& r = m_records[i];
            if (m_deleted.count(i) || r.type != type) continue;
            const auto field = [&](const char* f) {
                const auto v = r.fields.find(f);
                return v == r.fields.end() ? std::string() : v->second;
            };
            if (!ids.empty() && !ids.count(field(txn ? "TxnID" : "ListID"))) continue;
            if (!names.empty() && !names.count(lower(field("FullName")))) continue;
            if (rq.child("RefNumber") && field("RefNumber") != ref) continue;
            // A record asked for by id or name is returned even when inactive; the active filter,
            // which defaults to active ones, applies to open list queries only. A record without
            // IsActive counts as active.
            if (!txn && ids.empty() && names.empty()) {
                const bool isActive = field("IsActive") != "false";
                if (active == "ActiveOnly" && !isActive) continue;
                if (active == "InactiveOnly" && isActive) continue;
            }
            if (from && r.modified < *from) continue;
            if (to && r.modified > *to) continue;
            rows.push_back(i);
        }
        if (iterator == "Start") {
            // Shared by all companies in the process, so an iterator id from one store is not
            // valid in another by coincidence.
            static int serial = 0;
            iteratorID = "{SIM-ITERATOR-" + std::to_string(++serial) + "}";
            it = &m_iterators[iteratorID];
            it->rows = rows;
        }
    }
    std::vector<std::size_t> page;
    if (it) {
        // Five rows with MaxReturned 2 come as pages of 2, 2 and 1, with 3, 1 and 0 remaining.
        // Without a limit the first page takes all that is left.
        const std::size_t count = maxReturned > 0 ? std::size_t(maxReturned) : it->rows.size();
        for (; it->next < it->rows.size() && page.size() < count; ++it->next) page.push_back(it->rows[it->next]);
    } else {
        page = rows;
        // Without an iterator the rows beyond the limit are dropped and can't be fetched by a
        // later request.
        if (maxReturned > 0 && page.size() > std::size_t(maxReturned)) page.resize(std::size_t(maxReturned));
    }
    if (page.empty())
        status(rs, 1, "Info", kNoMatch);
    else
        status(rs, 0, "Info", "Status OK");
    rs.append_attribute("retCount") = int(page.size());
    if (it) {
        const std::size_t remaining = it->rows.size() - it->next;
        rs.append_attribute("iteratorRemainingCount") = int(remaining);
        rs.append_attribute("iteratorID") = iteratorID.c_str();
        // Erasing ends the life of what it points to, so it must not be used below this line. A
        // further Continue with this id gets status 3175.
        if (remaining == 0) m_iterators.erase(iteratorID);
    }
    for (std::size_t i : page) writeRet(rs, m_records[i], include, extensions);
}

// Serves both adding and modifying. References, names and the edit sequence are checked before
// anything is stored, so a request answered with an error leaves the records as they were.
void QbSimCompany::addOrMod(const pugi::xml_node& rq, pugi::xml_node rs, const std::string& type, bool add)
{
    const pugi::xml_node body = rq.child((type + (add ? "Add" : "Mod")).c_str());
    const bool txn = isTxn(type);
    std::map<std::string, std::string> fields;
    int lines = 0;
    flatten(body, {}, fields, &lines);
    const auto missing = [&](const std::string& what, const std::string& kind) {
        status(rs, 3140, "Error",
               "There is an invalid reference to QuickBooks " + kind + " \"" + what + "\" in the " + type + ".");
    };
    // Looks up one reference, by ListID if there is one, else by full name. An absent reference is
    // fine and answers true. On success both ListID and FullName are filled in from the record
    // found, so its own spelling is stored, not the request's.
    const auto resolve = [&](const std::string& refPath, const std::string& scope, const std::string& kind) -> bool {
        const auto id = fields.find(refPath + "/ListID");
        const auto name = fields.find(refPath + "/FullName");
        std::optional<std::size_t> at;
        if (id != fields.end()) at = byListID(id->second);
        else if (name != fields.end()) at = byFullName(scope, name->second);
        else return true;
        if (!at) {
            missing(id != fields.end() ? id->second : name->second, kind);
            return false;
        }
        fields[refPath + "/ListID"] = m_records[*at].fields.at("ListID");
        fields[refPath + "/FullName"] = m_records[*at].fields.at("FullName");
        return true;
    };
    if (!txn && !resolve("ParentRef", scopeOf(type), scopeOf(type) == "Item" ? "Item" : type)) return;
    if (txn) {
        if (!resolve("CustomerRef", "Name", "Customer")) return;
        for (const pugi::xml_node& line : lineElements(body)) {
            pugi::xml_node ref = line.child("ItemRef");
            if (!ref) ref = line.child("ItemGroupRef");
            const std::string id = ref.child("ListID").text().get();
            const std::string name = ref.child("FullName").text().get();
            // An id decides alone when given; the name counts only without one. The items are
            // merely checked here, since a record keeps just the number of its lines.
            if ((!id.empty() && !byListID(id)) || (id.empty() && !byFullName("Item", name))) {
                missing(id.empty() ? name : id, "Item");
                return;
            }
        }
    }
    if (add) {
        Record r;
        r.type = type;
        r.fields = fields;
        r.lines = lines;
        if (!txn) {
            const auto parent = fields.find("ParentRef/FullName");
            // Builds the name the way placeRecord() will, from the parent's spelling that
            // resolve() has filled in, so the check tests the very name that would be stored.
            const std::string full =
                (parent != fields.end() && !parent->second.empty() ? parent->second + ":" : std::string()) + fields["Name"];
            if (nameInUse(type, full, {})) {
                status(rs, 3100, "Error", "The name \"" + full + "\" of the list element is already in use.");
                return;
            }
        }
        placeRecord(std::move(r));
        status(rs, 0, "Info", "Status OK");
        // placeRecord() appends, so back() is the new record, now with its id, times and
        // EditSequence for the caller to keep.
        writeRet(rs, m_records.back(), {}, false);
        return;
    }
    const std::string key = txn ? "TxnID" : "ListID";
    const std::string id = fields[key];
    const auto at = byListID(id);
    if (!at || m_records[*at].type != type) {
        status(rs, 3120, "Error", "Object \"" + id + "\" specified in the request cannot be found.");
        return;
    }
    Record& r = m_records[*at];
    // Guards against overwriting someone else's change. If a record read at 1767225601 has since
    // been changed and stands at 1767225602, a modify still sending the older value is refused and
    // has to read the record again.
    if (fields["EditSequence"] != r.fields["EditSequence"]) {
        status(rs, 3200, "Error", "The provided edit sequence \"" + fields["EditSequence"] + "\" is out-of-date.");
        return;
    }
    if (!txn && fields.count("Name")) {
        // A request that doesn't name a parent keeps the stored one, so renaming "Parts:Bolt" to
        // "Nut" gives "Parts:Nut".
        const auto parent = fields.count("ParentRef/FullName") ? fields["ParentRef/FullName"] : r.fields["ParentRef/FullName"];
        const std::string full = (parent.empty() ? std::string() : parent + ":") + fields["Name"];
        if (nameInUse(type, full, id)) {
            status(rs, 3100, "Error", "The name \"" + full + "\" of the list element is already in use.");
            return;
        }
        r.fields["FullName"] = full;
    }
    // Only the fields sent are replaced; others keep their values. The EditSequence is left out
    // because stamp() sets a new one, and that must happen before writeRet() so the answer carries
    // the value the next modify needs.
    for (const auto& [path, value] : fields)
        if (path != "EditSequence") r.fields[path] = value;
    stamp(r);
    status(rs, 0, "Info", "Status OK");
    writeRet(rs, r, {}, false);
}

void QbSimCompany::listDel(const pugi::xml_node& rq, pugi::xml_node rs)
{
    const std::string type = rq.child("ListDelType").text().get();
    const std::string id = rq.child("ListID").text().get();
    const auto at = byListID(id);
    if (!at || m_records[*at].type != type) {
        status(rs, 3120, "Error", "Object \"" + id + "\" specified in the request cannot be found.");
        return;
    }
    // The row is only marked, not removed. Indexes held by iterators and in m_deleted itself keep
    // their meaning, and the record's full name can still be read for the answer below.
    m_deleted.insert(*at);
    status(rs, 0, "Info", "Status OK");
    rs.append_child("ListDelType").text() = type.c_str();
    rs.append_child("ListID").text() = id.c_str();
    rs.append_child("TimeDeleted").text() = formatTime(++m_clock).c_str();
    rs.append_child("FullName").text() = m_records[*at].fields["FullName"].c_str();
}

// Adds, changes or removes the value of a custom field on one list record. The field must have
// been defined through defineDataExt() and be addressed with OwnerID 0.
void QbSimCompany::dataExt(const pugi::xml_node& rq, pugi::xml_node rs, const std::string& op)
{
    const pugi::xml_node body = rq.child(("DataExt" + op).c_str());
    const std::string name = body.child("DataExtName").text().get();
    const std::string kind = body.child("ListDataExtType").text().get();
    if (std::string(body.child("OwnerID").text().get()) != "0" || !m_extDefs.count(name)) {
        status(rs, 3120, "Error", "Object \"" + name + "\" specified in the request cannot be found.");
        return;
    }
    const pugi::xml_node ref = body.child("ListObjRef");
    const std::string id = ref.child("ListID").text().get();
    const std::string fullName = ref.child("FullName").text().get();
    std::optional<std::size_t> at = !id.empty() ? byListID(id) : byFullName(kind == "Item" ? "Item" : "Name", fullName);
    // byListID() finds records of any kind, so the scope is compared afterwards: a customer's
    // ListID sent with the kind "Item" counts as not found.
    if (at && scopeOf(m_records[*at].type) != (kind == "Item" ? "Item" : "Name")) at.reset();
    if (!at) {
        status(rs, 3120, "Error", "Object \"" + (id.empty() ? fullName : id) + "\" specified in the request cannot be found.");
        return;
    }
    Record& r = m_records[*at];
    const bool exists = r.extensions.count(name) > 0;
    // Add and Mod are kept strictly apart: adding needs the field to have no value on this record
    // yet, modifying and deleting need one to be there.
    if (op == "Add" && exists) {
        status(rs, 3180, "Error",
               "There was an error when saving a data extension named \"" + name +
                   "\". QuickBooks error message: Attribute with specified name already exists.");
        return;
    }
    if ((op == "Mod" || op == "Del") && !exists) {
        status(rs, 3120, "Error", "Object \"" + name + "\" specified in the request cannot be found.");
        return;
    }
    // All checks are passed from here on. The record is not stamped for a custom field, so an
    // EditSequence the caller already holds still works for its next modify.
    status(rs, 0, "Info", "Status OK");
    if (op == "Del") {
        r.extensions.erase(name);
        pugi::xml_node ret = rs.append_child("DataExtDelRet");
        ret.append_child("OwnerID").text() = "0";
        ret.append_child("DataExtName").text() = name.c_str();
        ret.append_child("ListDataExtType").text() = kind.c_str();
        pugi::xml_node obj = ret.append_child("ListObjRef");
        obj.append_child("ListID").text() = r.fields["ListID"].c_str();
        obj.append_child("FullName").text() = r.fields["FullName"].c_str();
        ret.append_child("TimeDeleted").text() = formatTime(++m_clock).c_str();
        return;
    }
    const std::string value = body.child("DataExtValue").text().get();
    r.extensions[name] = value;
    pugi::xml_node ret = rs.append_child("DataExtRet");
    ret.append_child("OwnerID").text() = "0";
    ret.append_child("DataExtName").text() = name.c_str();
    ret.append_child("DataExtType").text() = "STR255TYPE";
    ret.append_child("DataExtValue").text() = value.c_str();
}
