#pragma once

#include "QbSimSessions.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The QuickBooks company behind the simulated request processor: lists and
// transactions with their data extensions, the processor's sessions and the
// qbXML message sets it answers as QuickBooks does (status codes, iterators,
// edit sequences, stop-on-error), a log of every call and faults a test can
// inject. Every request is checked against the message descriptions first;
// a request they refuse raises the processor's parse error, as QuickBooks
// does, and nothing of its message set is applied.
class QbSimCompany : public QbSimSessions {
public:
    struct Record {
        std::string type;                                 // "ItemInventory", "Customer", "SalesReceipt"
        std::map<std::string, std::string> fields;        // element path -> text
        std::map<std::string, std::string> extensions;    // public data extensions
        int64_t modified = 0;                             // UTC seconds
        int64_t created = 0;
        int lines = 0;                                    // transaction lines written
    };

    // folder: where the message descriptions lie; companyFile: the file
    // QuickBooks has open (a session begun on another file is refused).
    QbSimCompany(std::string tablesFolder, std::string companyFile = "C:\\QuickBooks\\Wexmora Sample.qbw");

    // Reads a fixture company: list and transaction elements with qbXML
    // children, each optionally with modified="..." and <DataExt name="">.
    bool loadFixture(const std::string& path);
    // Writes the company in the fixture's format, with what a later load
    // needs to go on where this one stopped: every record's ids, edit
    // sequence and stamps, the deleted ones left out, and the clock and the
    // next id. False when the file cannot be written.
    bool saveFixture(const std::string& path) const;
    // Adds a record as the fixture does; answers its ListID or TxnID.
    std::string addRecord(const std::string& type, const std::map<std::string, std::string>& fields,
                          const std::map<std::string, std::string>& extensions = {}, const std::string& modified = {});
    void defineDataExt(const std::string& name, const std::string& assignTo);

    // ---- the processor's own operations (throw bk::QbProcessorError) ----
    std::string beginSession(const std::string& companyFile, const std::string& mode);
    std::string processRequest(const std::string& ticket, const std::string& request);

    // A warning status on the n-th request element from now.
    void warnOnRequest(int n, int code, const std::string& message);

    const std::vector<Record>& records() const { return m_records; }
    const Record* find(const std::string& type, const std::string& fullName) const;

    static constexpr const char* kParseError = "QuickBooks found an error when parsing the provided XML text stream.";
    static constexpr const char* kNoMatch = "A query request did not find a matching object in QuickBooks";
    static constexpr const char* kAnswerLost = "The connection to QuickBooks was lost before the response was read.";

private:
    struct Iterator {
        std::vector<std::size_t> rows;
        std::size_t next = 0;
    };
    void answer(const pugi::xml_node& rq, pugi::xml_node rs, int requestNo);
    void query(const pugi::xml_node& rq, pugi::xml_node rs, const std::string& type);
    void addOrMod(const pugi::xml_node& rq, pugi::xml_node rs, const std::string& type, bool add);
    void listDel(const pugi::xml_node& rq, pugi::xml_node rs);
    void dataExt(const pugi::xml_node& rq, pugi::xml_node rs, const std::string& op);
    void writeRet(pugi::xml_node rs, const Record& r, const std::set<std::string>& include, bool extensions) const;

    std::optional<std::size_t> byListID(const std::string& id) const;
    std::optional<std::size_t> byFullName(const std::string& scope, const std::string& fullName) const;
    bool nameInUse(const std::string& type, const std::string& fullName, const std::string& exceptId) const;
    std::string placeRecord(Record r);
    void stamp(Record& r);
    static bool isTxn(const std::string& type);
    static std::string scopeOf(const std::string& type);
    std::string formatTime(int64_t utc) const;

    std::string m_tables;
    std::string m_companyFile;
    std::vector<Record> m_records;
    std::set<std::size_t> m_deleted;
    std::map<std::string, std::string> m_extDefs; // name -> object kind
    std::map<std::string, Iterator> m_iterators;
    int64_t m_clock = 0;
    int64_t m_nextId = 0;
    std::optional<Fault> m_warnOn;
};
