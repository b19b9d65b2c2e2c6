/*
 * Copies name objects and renders objects as text. Adding, removing and trimming all start from
 * clonenameobj, so they change only the copy and share its rule for other arguments: a Record is
 * cloned, another object is read property by property, and a non-object gives an empty Record. The
 * two text dumps read the object itself and return empty text for a non-object.
 */
#include "nameobj.h"

#include "Names.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <algorithm>

namespace bk {

namespace {

constexpr std::size_t kMemoThreshold = 254;
constexpr int kValueColumn = 36;
constexpr int kTabWidth = 4;

// Names of 8 and 10 characters both get 6 tabs (28 / 4 - 1 and 26 / 4), which with stops every 4
// columns and no indent puts both values at offset 32. From 32 characters on there is no tab and
// the value follows the name directly.
int tabsAfter(std::size_t nameLength)
{
    const int room = kValueColumn - static_cast<int>(nameLength);
    if (room <= 0) return 0;
    return room % kTabWidth == 0 ? room / kTabWidth - 1 : room / kTabWidth;
}

std::string valueText(const Value& v, bool includeLongTexts)
{
    std::string t = rtrim(v.toString());
    // The length is taken after trailing blanks are removed, and exactly 254 characters still
    // show. The placeholder for a text is quoted like the text itself.
    if (t.size() > kMemoThreshold && !includeLongTexts) t = "<Memo>";
    if (v.isText()) t = "\"" + t + "\"";
    return t;
}

} // namespace

RecordPtr clonenameobj(const Value& obj)
{
    if (!obj.isObject()) return Record::make();
    if (auto rec = std::dynamic_pointer_cast<Record>(obj.object())) return rec->clone();
    // Other objects: their readable properties, in their own order.
    auto copy = Record::make();
    const Object& src = *obj.object();
    for (const std::string& name : src.propertyNames()) copy->set(name, src.getProperty(name));
    return copy;
}

RecordPtr addproptonameobj(const Value& obj, std::string_view name, Value value)
{
    if (name.empty()) throw bkRuntimeError(err::InvalidArgument, "Property name is empty.");
    RecordPtr copy = clonenameobj(obj);
    if (!copy->hasProperty(name)) copy->set(name, std::move(value));
    return copy;
}

RecordPtr removepropfromnameobj(const Value& obj, std::string_view name)
{
    RecordPtr copy = clonenameobj(obj);
    copy->remove(name);
    return copy;
}

RecordPtr trimnameobj(const Value& obj)
{
    RecordPtr copy = clonenameobj(obj);
    for (std::size_t i = 0; i < copy->size(); ++i) {
        Value& v = copy->valueAt(i);
        if (v.isText()) v = Value(rtrim(v.text()));
    }
    return copy;
}

std::string listprops(const Value& obj, std::string_view indent, bool includeLongTexts)
{
    if (!obj.isObject()) return {};
    const Object& src = *obj.object();
    std::vector<std::string> names = src.propertyNames();
    std::stable_sort(names.begin(), names.end(), INameLess{});
    std::string out;
    for (const std::string& name : names) {
        out += indent;
        out += upper(name);
        out.append(static_cast<std::size_t>(tabsAfter(name.size())), '\t');
        out += valueText(src.getProperty(name), includeLongTexts);
        out += "\r\n";
    }
    return out;
}

// Unlike listprops, this keeps the object's own property order and shows long texts in full with
// their trailing blanks.
std::string objecttostr(const Value& obj)
{
    if (!obj.isObject()) return {};
    const Object& src = *obj.object();
    std::string out = src.className() + "\r\n";
    for (const std::string& name : src.propertyNames()) {
        const Value v = src.getProperty(name);
        out += upper(name) + " = " + (v.isText() ? "\"" + v.text() + "\"" : v.toString()) + "\r\n";
    }
    return out;
}

} // namespace bk
