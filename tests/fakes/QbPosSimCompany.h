#pragma once

#include "QbSimSessions.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The store behind the simulated Point of Sale request processor: its lists
// (departments, vendors, customers, inventory items with their custom
// fields) and sales orders, the processor's sessions on a connection string,
// and the qbposXML message sets it answers as the point of sale does
// (status attributes, iterators, stop-on-error, line breaks sent as vertical
// tabs), with a log of every call and faults a test can inject. Every
// request is checked against the message description first; a request it
// refuses raises the processor's parse error and nothing of its message set
// is applied.
class QbPosSimCompany : public QbSimSessions {
public:
    struct Record {
        std::string type;                              // "Customer", "ItemInventory", "SalesOrder"
        std::map<std::string, std::string> fields;     // element path -> text
        std::map<std::string, std::string> extensions; // public custom fields
        std::vector<std::map<std::string, std::string>> lines;
    };

    // tablesFolder: where the message description lies; computer and
    // companyData: where the point of sale runs and what it has open (a
    // session on another connection string is refused).
    QbPosSimCompany(std::string tablesFolder, std::string computer = "POS1", std::string companyData = "Wexmora Store");

    // Reads a fixture store: list and transaction elements with qbposXML
    // children, each optionally with <DataExt name="">; a record without a
    // ListID or TxnID gets one.
    bool loadFixture(const std::string& path);
    // Adds a record as the fixture does; answers its ListID or TxnID.
    std::string addRecord(const std::string& type, std::map<std::string, std::string> fields,
                          const std::map<std::string, std::string>& extensions = {});

    // ---- the processor's own operations (throw bk::QbProcessorError) ----
    std::string currentCompanyFileName();
    std::string beginSession(const std::string& connectionString);
    std::string processRequest(const std::string& ticket, const std::string& request);

    const std::vector<Record>& records() const { return m_records; }
    // The first record of the type whose field holds the value.
    const Record* find(const std::string& type, const std::string& field, const std::string& value) const;

    static constexpr const char* kParseError = "QuickBooks Point of Sale found an error when parsing the provided XML text stream.";
    static constexpr const char* kNoMatch = "A query request did not find a matching object in QuickBooks Point of Sale";
    static constexpr const char* kAnswerLost = "The connection to QuickBooks Point of Sale was lost before the response was read.";

private:
    struct Iterator {
        std::vector<std::size_t> rows;
        std::size_t next = 0;
    };
    void answer(const pugi::xml_node& rq, pugi::xml_node rs);
    void query(const pugi::xml_node& rq, pugi::xml_node rs, const std::string& type);
    void addCustomer(const pugi::xml_node& rq, pugi::xml_node rs);
    void modCustomer(const pugi::xml_node& rq, pugi::xml_node rs);
    void addSalesOrders(const pugi::xml_node& rq, pugi::xml_node rs);
    void writeRet(pugi::xml_node rs, const Record& r, bool extensions) const;
    std::optional<std::size_t> byID(const std::string& type, const std::string& id) const;
    std::string stampTime();

    std::shared_ptr<const QbMessageSchema> m_schema;
    std::string m_computer;
    std::string m_companyData;
    std::vector<Record> m_records;
    std::map<std::string, Iterator> m_iterators;
    int64_t m_clock = 0;
    int64_t m_nextId = 0;
    int m_iteratorSerial = 0;
};
