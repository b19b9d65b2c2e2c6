/*
 * Renders a value tree as one line of text, so that a test can compare a whole tree with a single
 * string; shape calls itself for each field and item.
 */
#pragma once

#include "Record.h"
#include "Value.h"

#include <string>

namespace bk::test {

inline bk::RecordPtr rec(const bk::Value& v)
{
    return v.isObject() ? std::dynamic_pointer_cast<bk::Record>(v.object()) : nullptr;
}
inline bk::CollectionPtr list(const bk::Value& v)
{
    return v.isObject() ? std::dynamic_pointer_cast<bk::Collection>(v.object()) : nullptr;
}

// A compact picture of a value tree: {a:..,b:..} objects, [..] lists, 'text'.
inline std::string shape(const bk::Value& v)
{
    if (v.isNull()) return "null";
    if (v.isText()) return "'" + v.text() + "'";
    if (auto r = rec(v)) {
        std::string s = "{";
        for (std::size_t i = 0; i < r->size(); ++i) s += (i ? "," : "") + r->nameAt(i) + ":" + shape(r->valueAt(i));
        return s + "}";
    }
    if (auto c = list(v)) {
        std::string s = "[";
        // Items count from 1, unlike the fields above: texts a and b give ['a','b'].
        for (int i = 1; i <= c->count(); ++i) s += (i > 1 ? "," : "") + shape(c->item(i));
        return s + "]";
    }
    // Any other value, numbers included, looks the same here, so a comparison cannot tell 1 from
    // 2.
    return "?";
}

} // namespace bk::test
