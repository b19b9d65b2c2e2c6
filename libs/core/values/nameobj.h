#pragma once

#include "Record.h"
#include "Value.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

namespace bk {

// Name-object helpers. Each returns a new name object and leaves its argument
// alone; copies are shallow, so an object-valued property of the copy is the
// very object of the source. An argument that is null or not an object counts
// as an empty name object.

RecordPtr clonenameobj(const Value& obj);
// The copy keeps an existing property of that name with its value.
RecordPtr addproptonameobj(const Value& obj, std::string_view name, Value value);
RecordPtr removepropfromnameobj(const Value& obj, std::string_view name);
// Trailing blanks removed from every text property.
RecordPtr trimnameobj(const Value& obj);

// One line per property in alphabetical order, as the debug dumps and the
// error reports show an object:
// indent + NAME + tabs to a common column + value + "\r\n". Texts are quoted;
// values longer than 254 characters show as <Memo> unless asked for.
std::string listprops(const Value& obj, std::string_view indent = "", bool includeLongTexts = false);

// Class name on the first line, then "NAME = value" per property.
std::string objecttostr(const Value& obj);

// Smart pointers to any object kind (RecordPtr above all) without wrapping
// them in a Value first.
template <std::derived_from<Object> T>
RecordPtr clonenameobj(const std::shared_ptr<T>& obj)
{
    return clonenameobj(Value(std::shared_ptr<Object>(obj)));
}
template <std::derived_from<Object> T>
RecordPtr addproptonameobj(const std::shared_ptr<T>& obj, std::string_view name, Value value)
{
    return addproptonameobj(Value(std::shared_ptr<Object>(obj)), name, std::move(value));
}
template <std::derived_from<Object> T>
RecordPtr removepropfromnameobj(const std::shared_ptr<T>& obj, std::string_view name)
{
    return removepropfromnameobj(Value(std::shared_ptr<Object>(obj)), name);
}
template <std::derived_from<Object> T>
RecordPtr trimnameobj(const std::shared_ptr<T>& obj)
{
    return trimnameobj(Value(std::shared_ptr<Object>(obj)));
}
template <std::derived_from<Object> T>
std::string listprops(const std::shared_ptr<T>& obj, std::string_view indent = "", bool includeLongTexts = false)
{
    return listprops(Value(std::shared_ptr<Object>(obj)), indent, includeLongTexts);
}
template <std::derived_from<Object> T>
std::string objecttostr(const std::shared_ptr<T>& obj)
{
    return objecttostr(Value(std::shared_ptr<Object>(obj)));
}

} // namespace bk
