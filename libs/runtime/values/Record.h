#pragma once

#include "Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

// Anything the expression language, the dumps and the serializers can read
// properties of by name: name objects, collections, and (through an adapter
// of the object kit) the application's own objects.
class Object {
public:
    virtual ~Object() = default;
    virtual std::string className() const = 0;
    virtual bool hasProperty(std::string_view name) const = 0;
    // Null when there is no such property.
    virtual Value getProperty(std::string_view name) const = 0;
    // Adds the property when it is missing, where the object allows it.
    virtual void setProperty(std::string_view name, Value value) = 0;
    virtual std::vector<std::string> propertyNames() const = 0;
    // Methods callable from expressions; the base knows none (error 1734).
    virtual Value callMethod(std::string_view name, const std::vector<Value>& args);
};

// A name object: a member-less plain object whose properties are added at run
// time. Properties keep their order of addition and compare without regard to
// case; the data layer names them in upper case. Also the plain data object of
// the JSON and XML readers.
class Record : public Object {
public:
    Record() = default;
    static std::shared_ptr<Record> make() { return std::make_shared<Record>(); }

    std::string className() const override { return "Empty"; }
    bool hasProperty(std::string_view name) const override { return indexOf(name) >= 0; }
    Value getProperty(std::string_view name) const override;
    void setProperty(std::string_view name, Value value) override;
    std::vector<std::string> propertyNames() const override;

    // Adds or replaces; the stored spelling of an existing name is kept.
    void set(std::string_view name, Value value) { setProperty(name, std::move(value)); }
    Value get(std::string_view name) const { return getProperty(name); }
    bool remove(std::string_view name);
    // Removes every one of the names there is, in one pass over the record
    // (the rest keep their order); how many went.
    std::size_t removeAll(const std::vector<std::string_view>& names);
    // Adds without looking for the name: for names known to differ from
    // every one there (the fields of one schema), so a wide row becomes a
    // record without a search per field.
    void appendDistinct(std::string name, Value value) { m_props.emplace_back(std::move(name), std::move(value)); }
    void reserve(std::size_t n) { m_props.reserve(n); }
    int indexOf(std::string_view name) const; // -1 when missing
    std::size_t size() const { return m_props.size(); }
    bool empty() const { return m_props.empty(); }
    const std::string& nameAt(std::size_t i) const { return m_props[i].first; }
    const Value& valueAt(std::size_t i) const { return m_props[i].second; }
    Value& valueAt(std::size_t i) { return m_props[i].second; }

    // A shallow copy: object-valued properties hold the same objects.
    std::shared_ptr<Record> clone() const { return std::make_shared<Record>(*this); }

private:
    std::vector<std::pair<std::string, Value>> m_props;
};

using RecordPtr = std::shared_ptr<Record>;

// A 1-based list of values with a count, as the readers build for repeated
// elements and JSON arrays.
class Collection : public Object {
public:
    static std::shared_ptr<Collection> make() { return std::make_shared<Collection>(); }

    std::string className() const override { return "Collection"; }
    bool hasProperty(std::string_view name) const override;
    Value getProperty(std::string_view name) const override; // "Count"
    void setProperty(std::string_view name, Value value) override;
    std::vector<std::string> propertyNames() const override;
    Value callMethod(std::string_view name, const std::vector<Value>& args) override; // item, add, remove

    int count() const { return static_cast<int>(m_items.size()); }
    // 1-based; out of range is error 11.
    const Value& item(int index) const;
    Value& item(int index);
    void add(Value v) { m_items.push_back(std::move(v)); }
    void reserve(std::size_t n) { m_items.reserve(n); }
    void remove(int index);
    void clear() { m_items.clear(); }

private:
    std::vector<Value> m_items;
};

using CollectionPtr = std::shared_ptr<Collection>;

} // namespace bk
