/*
 * Runs the round of calls that the simulated processors share, and keeps the tickets, counters and
 * armed faults that steer it. A session goes through openConnection, beforeBegin and newTicket,
 * then runMessageSet with that ticket, until endSession takes the ticket away. These calls are
 * logged before any check can throw, so a refused one still shows in the log. Call and request
 * faults hold absolute numbers, compared with m_calls or m_requests as those rise.
 */
#include "QbSimSessions.h"

#include <algorithm>

#include "QbProcessorError.h"

#include <sstream>

using bk::QbProcessorError;

namespace {
// The processors' own failure numbers (HRESULTs as the SDKs raise them).
constexpr int kParseErrorNo = int(0x80040400);
constexpr int kBadTicketNo = int(0x80040402);
constexpr int kVersionNo = int(0x80040403);
constexpr int kNoConnectionNo = int(0x80040408);
constexpr int kNotOpenNo = int(0x80040409);
constexpr int kLostNo = int(0x8004041A);
} // namespace

void QbSimSessions::created()
{
    // Counts down by one for each refusal, so a count of 2 refuses two creations and lets the
    // third through.
    if (m_failCreations > 0) {
        --m_failCreations;
        throw QbProcessorError(QbProcessorError::kCannotCreate,
                               std::string("Class definition ") + m_dialect.processorClass + " is not found.");
    }
}

void QbSimSessions::openConnection(const std::string& appId, const std::string& appName)
{
    m_log.push_back({"open", appId, appName, {}});
    m_appId = appId;
    m_connected = true;
    ++m_opened;
}

void QbSimSessions::beforeBegin(const std::string& first, const std::string& second)
{
    m_log.push_back({"begin", first, second, {}});
    if (!m_connected)
        throw QbProcessorError(kNoConnectionNo, std::string("A connection to ") + m_dialect.product + " has not been opened.");
    // Unlike the numbered faults this one is not used up: every begin fails until failBeginSession
    // is given an empty text. A missing connection is reported first.
    if (!m_failBegin.empty()) throw QbProcessorError(kNotOpenNo, m_failBegin);
}

std::string QbSimSessions::newTicket(const std::string& prefix)
{
    // The number rises with every session begun, so a ticket is not reused within one simulator.
    const std::string ticket = "{" + prefix + "-" + std::to_string(++m_begun) + "}";
    m_tickets.insert(ticket);
    return ticket;
}

void QbSimSessions::endSession(const std::string& ticket)
{
    m_log.push_back({"end", ticket, {}, {}});
    // erase answers how many tickets it removed; 0 means the ticket is unknown or already ended,
    // and m_ended then stays as it was.
    if (!m_tickets.erase(ticket)) throw QbProcessorError(kBadTicketNo, "The ticket parameter is invalid.");
    ++m_ended;
}

void QbSimSessions::closeConnection()
{
    m_log.push_back({"close", {}, {}, {}});
    // Tickets are left alone here, so openSessions still counts sessions that were not ended
    // before the close.
    m_connected = false;
    ++m_closed;
}

std::vector<std::string> QbSimSessions::requests() const
{
    std::vector<std::string> out;
    for (const Call& c : m_log)
        if (c.op == "process") out.push_back(c.second);
    return out;
}

void QbSimSessions::failCreations(int count) { m_failCreations = count; }
void QbSimSessions::failBeginSession(const std::string& text) { m_failBegin = text; }
// n counts from 1 for the next call: after three calls m_calls is 3, so n = 1 waits for call 4.
// Arming again replaces a fault still waiting.
void QbSimSessions::throwOnCall(int n, const std::string& text) { m_throwOn = Fault{m_calls + n, 0, text}; }
void QbSimSessions::failStatusOnRequest(int n, int code, const std::string& message)
{
    m_statusOn.push_back(Fault{m_requests + n, code, message});
}
void QbSimSessions::loseAnswerOnCall(int n) { m_loseOn = Fault{m_calls + n, 0, m_dialect.answerLost}; }

void QbSimSessions::status(pugi::xml_node rs, int code, const std::string& severity, const std::string& message)
{
    // The status attributes stand after requestID, before the counts.
    pugi::xml_attribute after = rs.attribute("requestID");
    // Each attribute is inserted after the one before it, giving requestID, statusCode,
    // statusSeverity, statusMessage; without a requestID the code goes first.
    pugi::xml_attribute c = after ? rs.insert_attribute_after("statusCode", after) : rs.prepend_attribute("statusCode");
    c = std::to_string(code).c_str();
    pugi::xml_attribute s = rs.insert_attribute_after("statusSeverity", c);
    s = severity.c_str();
    rs.insert_attribute_after("statusMessage", s) = message.c_str();
}

std::string QbSimSessions::runMessageSet(
    const std::string& ticket, const std::string& request,
    const std::function<std::shared_ptr<const QbMessageSchema>(const std::string&)>& schemaFor,
    const std::function<void(const pugi::xml_node&, pugi::xml_node, int)>& answer)
{
    m_log.push_back({"process", ticket, request, {}});
    // The number is taken before the ticket is checked, so a call with a bad ticket uses one up
    // too.
    const int call = ++m_calls;
    if (!m_tickets.count(ticket)) throw QbProcessorError(kBadTicketNo, "The ticket parameter is invalid.");
    // Thrown before the request is parsed: nothing is applied and the log entry keeps an empty
    // response.
    if (m_throwOn && m_throwOn->at == call) {
        const std::string text = m_throwOn->text;
        m_throwOn.reset();
        throw QbProcessorError(QbProcessorError::kComException, text);
    }

    pugi::xml_document doc;
    const auto refuse = [&](const std::string& why) {
        m_lastRefusal = why;
        throw QbProcessorError(kParseErrorNo, m_dialect.parseError);
    };
    // pugixml drops processing instructions by default; parse_pi keeps the one that carries the
    // version.
    if (!doc.load_string(request.c_str(), pugi::parse_default | pugi::parse_pi | pugi::parse_declaration))
        refuse("not well-formed XML");
    std::string version;
    for (pugi::xml_node n : doc.children())
        if (n.type() == pugi::node_pi && std::string(n.name()) == m_dialect.instruction) {
            const std::string v = n.value();
            // The version is the text between the first two double quotes of the instruction, so
            // version="13.0" gives 13.0. With either quote missing it stays empty and the request
            // is refused below.
            const std::size_t q1 = v.find('"'), q2 = v.find('"', q1 + 1);
            if (q1 != std::string::npos && q2 != std::string::npos) version = v.substr(q1 + 1, q2 - q1 - 1);
        }
    if (version.empty()) refuse(std::string("no ") + m_dialect.instruction + " version");
    const auto schema = schemaFor(version);
    if (!schema) {
        m_lastRefusal = "version " + version;
        throw QbProcessorError(kVersionNo, std::string("The version of ") + m_dialect.root +
                                               " that was requested is not supported or is unknown.");
    }
    const pugi::xml_node msgs = doc.child(m_dialect.root).child(m_dialect.requests);
    if (!msgs) refuse(std::string("no ") + m_dialect.root + "/" + m_dialect.requests);
    const std::string onError = msgs.attribute("onError").value();
    if (!m_dialect.onError.count(onError)) refuse("onError missing or unknown");
    // All elements are checked before the first is answered. Merging this loop with the answering
    // one would let early elements change data before a later one is refused.
    for (pugi::xml_node rq : msgs.children()) {
        if (rq.type() != pugi::node_element) continue;
        const std::string why = schema->check(rq);
        if (!why.empty()) refuse(why);
    }

    pugi::xml_document out;
    pugi::xml_node decl = out.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    pugi::xml_node rsMsgs = out.append_child(m_dialect.root).append_child(m_dialect.responses);
    for (pugi::xml_node rq : msgs.children()) {
        if (rq.type() != pugi::node_element) continue;
        const int requestNo = ++m_requests;
        std::string name = rq.name();
        // Swaps the two-letter ending, so CustomerQueryRq is answered by CustomerQueryRs.
        name = name.substr(0, name.size() - 2) + "Rs";
        pugi::xml_node rs = rsMsgs.append_child(name.c_str());
        if (const char* id = rq.attribute("requestID").value(); *id) rs.append_attribute("requestID") = id;
        const auto fault = std::find_if(m_statusOn.begin(), m_statusOn.end(), [&](const Fault& f) { return f.at == requestNo; });
        // A faulted element never reaches the answer callback, so it has no effect on the data;
        // the fault is then removed and the other armed ones keep waiting.
        if (fault != m_statusOn.end()) {
            status(rs, fault->code, "Error", fault->text);
            m_statusOn.erase(fault);
        } else {
            answer(rq, rs, requestNo);
        }
        // Only severity Error stops the set; a warning lets it go on. Elements after the stop get
        // no response and no request number.
        if (onError != "continueOnError" && std::string(rs.attribute("statusSeverity").value()) == "Error") break;
    }
    std::ostringstream text;
    out.save(text, "  ");
    // Writes to the newest log entry, so the answer callback must not log a call of its own.
    m_log.back().response = text.str();
    // The lost answer comes last on purpose: the requests are already applied and the response is
    // logged, only the caller does not get it.
    if (m_loseOn && m_loseOn->at == call) {
        m_loseOn.reset();
        throw QbProcessorError(kLostNo, m_dialect.answerLost);
    }
    return text.str();
}
