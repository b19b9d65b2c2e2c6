#pragma once

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>

// The QuickBooks request processors' message descriptions
// (tables/qbxmlMN.txt and tables/qbposxml30.txt, which tools/peer_tables.py
// writes from the processors' own descriptions): every request and response
// element with its attributes and children in the order the processor
// requires (the members of a choice that repeats come in any order among
// themselves). The simulators check each request against them and build their
// answers' record elements from them, so both sides keep the real order.
class QbMessageSchema {
public:
    // The description of a qbXML version ("7.0" reads qbxml70.txt), loaded
    // once per process; null when the folder has none for that version.
    static std::shared_ptr<const QbMessageSchema> forVersion(const std::string& folder, const std::string& version);
    // The Point of Sale processor's qbposXML 3.0 (tables/qbposxml30.txt).
    static std::shared_ptr<const QbMessageSchema> forPointOfSale(const std::string& folder);

    // Empty when the request element (a child of the message set) is known and
    // its attributes and children, at every level, are known and in order;
    // otherwise the reason.
    std::string check(const pugi::xml_node& request) const;
    // The described record element of a response ("ItemInventoryQueryRs",
    // "ItemInventoryRet"); empty when not described.
    pugi::xml_node retTemplate(const std::string& response, const std::string& ret) const;

private:
    static std::shared_ptr<const QbMessageSchema> cached(const std::string& path, const char* requests,
                                                         const char* responses);
    bool load(const std::string& path);
    std::string checkElement(const pugi::xml_node& sent, const pugi::xml_node& described, const std::string& where) const;
    // The repeating choice a described element belongs to; empty: none.
    std::string choiceOf(const pugi::xml_node& described) const;

    pugi::xml_document m_doc;
    std::map<std::string, pugi::xml_node> m_requests;
    std::map<std::string, pugi::xml_node> m_responses;
    std::map<const void*, std::string> m_choiceOf;
};
