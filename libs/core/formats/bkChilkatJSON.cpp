/*
 * Parses text into one JSON object and reads its members by position, with size as the bound that
 * the other readers check first.
 */
#include "bkChilkatJSON.h"

#include <iterator>

bkChilkatJSON::bkChilkatJSON(QObject* parent) : bkCustom(parent)
{
    m_name = QStringLiteral("bkChilkatJSON");
}

bool bkChilkatJSON::load(std::string_view text)
{
    cErrorText.clear();
    m_root = nlohmann::ordered_json::object();
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        cErrorText = "The text is not a JSON object.";
        return false;
    }
    m_root = std::move(parsed);
    return true;
}

int bkChilkatJSON::size() const { return int(m_root.size()); }

const nlohmann::ordered_json* bkChilkatJSON::at(int index) const
{
    if (index < 0 || index >= size()) return nullptr;
    // Points into the held object, so it must not be kept across a load.
    return &std::next(m_root.begin(), index).value();
}

std::string bkChilkatJSON::nameAt(int index) const
{
    if (index < 0 || index >= size()) return {};
    return std::next(m_root.begin(), index).key();
}

std::string bkChilkatJSON::stringAt(int index) const
{
    const nlohmann::ordered_json* v = at(index);
    if (!v || v->is_null()) return {};
    // Strings skip dump, which would put quotes around them.
    if (v->is_string()) return v->get<std::string>();
    return v->dump();
}
