#pragma once

#include "Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

struct Field {
    std::string name; // upper case
    FieldType type = FieldType::Character;
    int width = 0;    // C: characters; N: total width; others: storage width
    int decimals = 0; // N only
    bool nullable = true;

    char typeLetter() const { return static_cast<char>(type); }
    // "NAME C(30)", "PRICE N(10,2)", "QTY I"
    std::string definition() const;
};

// The structure of a cursor or table.
class Schema {
public:
    Schema() = default;
    explicit Schema(std::vector<Field> fields);

    // Reads either text form of a structure: the field list
    // "name C(30),price N(10,2)" and the cursor schema form
    // "NAME C(30), PRICE N(10, 2)". A delimiter other than the comma may be
    // given for the field-list form. Bad text is error 10 with a clear message.
    static Schema parse(std::string_view text, char delimiter = ',');

    // Field-list form: "NAME C(30),PRICE N(10,2)", joined by the delimiter.
    std::string fieldList(std::string_view delimiter = ",") const;
    // Cursor schema form: "NAME C(30), PRICE N(10, 2)".
    std::string schemaText() const;

    std::size_t size() const { return m_fields.size(); }
    bool empty() const { return m_fields.empty(); }
    const Field& operator[](std::size_t i) const { return m_fields[i]; }
    const Field& field(std::size_t i) const { return m_fields[i]; }
    const std::vector<Field>& fields() const { return m_fields; }
    // Case-insensitive, -1 when missing. An "alias." prefix is not accepted here.
    int indexOf(std::string_view name) const;
    bool has(std::string_view name) const { return indexOf(name) >= 0; }
    void add(Field f);

    // The range of an I field: four bytes in the runtime's tables.
    static constexpr int64_t kMinInteger = -2147483648LL;
    static constexpr int64_t kMaxInteger = 2147483647;

    // A value converted to the field's type and form: C padded or cut to its
    // width, N rounded to its decimals, I truncated, Y to four decimals, dates
    // from date-times and back. Null stays null. A value that cannot be
    // converted (text into a number field, say) is error 9; a number that
    // does not fit (N beyond its width, I beyond 32 bits, Y beyond its
    // range, an infinity or NaN anywhere) is error 39.
    static Value coerce(const Field& f, const Value& v);
    // The same, moving a value that is already in the field's form.
    static Value coerce(const Field& f, Value&& v);

    friend bool operator==(const Schema& a, const Schema& b);

private:
    void rehash();
    void place(int field);

    // A field's number at the slot of the hash of its name; -1: a free slot.
    struct Slot {
        int field = -1;
        uint32_t hash = 0;
    };
    std::vector<Field> m_fields;
    std::vector<Slot> m_slots;
};

} // namespace bk
