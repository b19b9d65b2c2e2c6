#pragma once

#include "bkCustom.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// The component's JSON object: one parsed object whose top-level members
// are read by position from 0. Members keep the order of the text, which
// the callers show to people (attribute lists), so it sits on ordered_json.
class bkChilkatJSON : public bkCustom {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(bkChilkatJSON)

public:
    explicit bkChilkatJSON(QObject* parent = nullptr);

    std::string cErrorText;

    // True only for text that is one JSON object; otherwise the object is
    // left empty.
    Q_INVOKABLE bool load(std::string_view text);
    Q_INVOKABLE int size() const;
    // Empty past the last member.
    Q_INVOKABLE std::string nameAt(int index) const;
    // Texts as they stand, numbers and flags in their JSON form, null as
    // empty text, arrays and objects as compact JSON.
    Q_INVOKABLE std::string stringAt(int index) const;

private:
    const nlohmann::ordered_json* at(int index) const;

    nlohmann::ordered_json m_root = nlohmann::ordered_json::object();
};
