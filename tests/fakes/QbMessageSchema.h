#pragma once

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>

// The QuickBooks desktop request processor's message descriptions
// (tables/qbxmlMN.txt, which tools/peer_tables.py writes from the
// processor's own qbxmlopsMN.xml): every request and response element with
// its attributes and children in the order the processor requires. The
// simulator checks each request against them and builds its answers' record
// elements from them, so both sides keep the real element order.
class QbMessageSchema {
public:
    // The description of a qbXML version ("7.0" reads qbxml70.txt), loaded
    // once per process; null when the folder has none for that version.
    static std::shared_ptr<const QbMessageSchema> forVersion(const std::string& folder, const std::string& version);

    // Empty when the request element (a child of QBXMLMsgsRq) is known and
    // its attributes and children, at every level, are known and in order;
    // otherwise the reason.
    std::string check(const pugi::xml_node& request) const;
    // The described record element of a response ("ItemInventoryQueryRs",
    // "ItemInventoryRet"); empty when not described.
    pugi::xml_node retTemplate(const std::string& response, const std::string& ret) const;

private:
    bool load(const std::string& path);
    std::string checkElement(const pugi::xml_node& sent, const pugi::xml_node& described, const std::string& where) const;

    pugi::xml_document m_doc;
    std::map<std::string, pugi::xml_node> m_requests;
    std::map<std::string, pugi::xml_node> m_responses;
};
