#pragma once

#include "Record.h"
#include "Value.h"
#include "bkSession.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

// A plain array property of a data object (1-based), as objectify leaves a
// list so that callers can copy or join it. The serializer writes it as a
// JSON array, like a collection.
class Array : public Object {
public:
    static std::shared_ptr<Array> make() { return std::make_shared<Array>(); }

    std::string className() const override { return "Array"; }
    bool hasProperty(std::string_view) const override { return false; }
    Value getProperty(std::string_view) const override { return Value(); }
    void setProperty(std::string_view, Value) override {}
    std::vector<std::string> propertyNames() const override { return {}; }

    int count() const { return static_cast<int>(items.size()); }
    const Value& item(int index) const { return items.at(static_cast<std::size_t>(index - 1)); }

    std::vector<Value> items;
};

using ArrayPtr = std::shared_ptr<Array>;

} // namespace bk

// The program's JSON engine: objects, lists and cursors to JSON text, and JSON
// text to plain data objects (bk::Record) and lists (bk::Collection).
//
// Written member names are the property names in lower case: the web APIs
// and the option files rely on it. Read member names keep the spelling of the
// text and compare without regard to case. Dates are written as "yyyy-mm-dd",
// date-times as "yyyy-mm-ddThh:mm:ss", empty ones as "".
class bkwJSONSerializer : public bkSession {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(bkwJSONSerializer)

public:
    explicit bkwJSONSerializer(QObject* parent = nullptr);

    // Comma-separated member names that serialize leaves out.
    std::string cPropertyExclusionList;
    // Why the last deserializeJSON gave null.
    std::string cErrorText;

    Q_INVOKABLE std::string serialize(const bk::Value& value) const;
    template <std::derived_from<bk::Object> T>
    std::string serialize(const std::shared_ptr<T>& obj) const { return serialize(bk::Value(std::shared_ptr<bk::Object>(obj))); }

    // Blank text reads as "{}" (an empty object). Malformed JSON gives null and
    // cErrorText: a broken response must never read as a valid empty answer.
    Q_INVOKABLE bk::Value deserializeJSON(std::string_view text);

    // An answer that is mostly one long list, read item by item: `path`
    // names the member of each object on the way to the list (in any case,
    // as the tree's get finds it). `top` is given the answer as
    // deserializeJSON reads it, but with that list empty; then `each` is
    // handed the list's items in order, each read just before, as the
    // whole tree would hold it. False, with nothing given or handed out,
    // when the text is not one read so without doubt (not UTF-8, no such
    // list, a name on the way found twice, or anything malformed or left to
    // the parser): the caller then reads it whole with deserializeJSON.
    bool readListed(std::string_view text, const std::vector<std::string_view>& path, bk::Value& top,
                    const std::function<void(bk::Value& item)>& each);

    // XML text as an object with one member named after the root element:
    // a leaf child gives its text, a child with children a nested object,
    // repeated like-named children a collection of them under their name
    // and a single one a plain object (the order writers read their lines
    // so). Malformed XML gives null and cErrorText.
    Q_INVOKABLE bk::Value deserializeXML(std::string_view xml);

    // The rows of a cursor of the current data session, in its order and
    // filter, one object per row. An alias that is not open is error 13,
    // which goes to the error hook (without an error manager it is raised).
    Q_INVOKABLE std::string serializeCursor(std::string_view alias) const;

    // Turns every collection member into an array member, descending into
    // member objects (not into the items of lists).
    Q_INVOKABLE void objectify(const bk::RecordPtr& obj) const;
    // One collection member, by name or dotted path ("a.b.c"); an empty list
    // becomes an array of the one element 0.
    Q_INVOKABLE void parseCollection2Array(const bk::RecordPtr& obj, std::string_view memberName) const;

private:
    std::string cursorText(bk::DataSession& s, std::string_view alias) const;
    void write(std::string& out, const bk::Value& v) const;
    bool excluded(std::string_view name) const;
};
