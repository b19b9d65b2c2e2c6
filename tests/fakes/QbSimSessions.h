#pragma once

#include "QbMessageSchema.h"

#include <pugixml.hpp>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qbsim {
inline std::string lower(std::string s)
{
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}
inline bool iequal(const std::string& a, const std::string& b) { return lower(a) == lower(b); }
inline bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace qbsim

// What the simulated QuickBooks request processors (desktop and Point of
// Sale) share: the connection and its sessions, the log of every call, the
// faults a test can inject, and the round of one message set: the request
// checked against the message description (a refused one raises the
// processor's parse error and nothing of it is applied), each request
// element answered in turn, stopping at an error unless asked to go on.
class QbSimSessions {
public:
    // One call to the processor, in order.
    struct Call {
        std::string op; // "open", "company", "begin", "process", "end", "close"
        std::string first;
        std::string second;
        std::string response;
    };

    void openConnection(const std::string& appId, const std::string& appName);
    void endSession(const std::string& ticket);
    void closeConnection();
    // The processor's factory creation; throws while a creation fault is armed.
    void created();

    // ---- faults, counted from the moment they are armed ----
    void failCreations(int count);
    void failBeginSession(const std::string& text);
    void throwOnCall(int n, const std::string& text);
    void failStatusOnRequest(int n, int code, const std::string& message);
    void loseAnswerOnCall(int n);

    // ---- what happened ----
    const std::vector<Call>& log() const { return m_log; }
    std::vector<std::string> requests() const;
    // Why the last refused request was refused.
    const std::string& lastRefusal() const { return m_lastRefusal; }
    int connectionsOpened() const { return m_opened; }
    int connectionsClosed() const { return m_closed; }
    int sessionsBegun() const { return m_begun; }
    int sessionsEnded() const { return m_ended; }
    int openSessions() const { return int(m_tickets.size()); }
    std::string appId() const { return m_appId; }

protected:
    // The processor's words: its message set's names and its own texts.
    struct Dialect {
        const char* instruction;  // "qbxml"
        const char* root;         // "QBXML"
        const char* requests;     // "QBXMLMsgsRq"
        const char* responses;    // "QBXMLMsgsRs"
        std::set<std::string> onError;
        const char* processorClass;
        const char* product;      // "QuickBooks"
        std::string parseError;
        std::string answerLost;
    };
    explicit QbSimSessions(Dialect dialect) : m_dialect(std::move(dialect)) {}
    ~QbSimSessions() = default;

    void note(Call call) { m_log.push_back(std::move(call)); }
    // The checks of every begin: a connection is open and no fault is armed.
    void beforeBegin(const std::string& first, const std::string& second);
    std::string newTicket(const std::string& prefix);
    // The message set's round. schemaFor answers the description of the
    // request's version, null when it knows none; answer fills the response
    // element of one request element.
    std::string runMessageSet(const std::string& ticket, const std::string& request,
                              const std::function<std::shared_ptr<const QbMessageSchema>(const std::string&)>& schemaFor,
                              const std::function<void(const pugi::xml_node&, pugi::xml_node, int)>& answer);
    static void status(pugi::xml_node rs, int code, const std::string& severity, const std::string& message);

    struct Fault {
        int at = 0;
        int code = 0;
        std::string text;
    };
    int m_requests = 0;

private:
    Dialect m_dialect;
    std::set<std::string> m_tickets;
    std::vector<Call> m_log;
    std::string m_lastRefusal;
    std::string m_appId;
    int m_opened = 0, m_closed = 0, m_begun = 0, m_ended = 0;
    int m_calls = 0;
    int m_failCreations = 0;
    std::string m_failBegin;
    std::optional<Fault> m_throwOn, m_loseOn;
    // Each armed status fault answers its own request; several may wait.
    std::vector<Fault> m_statusOn;
    bool m_connected = false;
};
