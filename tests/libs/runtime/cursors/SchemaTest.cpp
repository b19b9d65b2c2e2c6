/*
 * These tests pin down how a Schema is read from text, written back, searched by name and used to
 * convert values. Text goes through Schema::parse, and the resulting object is compared through
 * fieldList, schemaText and indexOf, so a change to one text form shows up against the other.
 * Conversion is tested apart from any table, by handing single fields of a parsed schema to
 * Schema::coerce. Refused text and refused values both surface as bkRuntimeError.
 */
#include "Names.h"
#include "Schema.h"
#include "bkRuntimeError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace bk;

TEST(Schema, ReadsBothTextForms)
{
    // The expected text is the compact form: names in upper case, no blanks after commas, and
    // decimals written out even when the input leaves them off, so "n N(5)" gives "N N(5,0)".
    struct Case { const char* text; const char* fieldList; };
    const Case cases[] = {
        {"name C(30),price N(10,2)", "NAME C(30),PRICE N(10,2)"},
        {"NAME C(30), PRICE N(10, 2)", "NAME C(30),PRICE N(10,2)"},
        {"pk I, notes M, stamp T, due D, ok L, cost Y, pic G", "PK I,NOTES M,STAMP T,DUE D,OK L,COST Y,PIC G"},
        {" sku c(20) , qty i ", "SKU C(20),QTY I"},
        {"n N(5)", "N N(5,0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Schema s = Schema::parse(c.text);
        EXPECT_EQ(s.fieldList(), c.fieldList);
        // Both written forms must parse back to an equal schema, so neither may drop a width or a
        // decimal count.
        EXPECT_EQ(Schema::parse(s.schemaText()), s);
        EXPECT_EQ(Schema::parse(s.fieldList()), s);
    }
    const Schema s = Schema::parse("name C(30),price N(10,2)");
    EXPECT_EQ(s.schemaText(), "NAME C(30), PRICE N(10, 2)");
    EXPECT_EQ(s.fieldList("|"), "NAME C(30)|PRICE N(10,2)");
    EXPECT_EQ(Schema::parse("a C(3)|b I", '|').fieldList(), "A C(3),B I");
    EXPECT_EQ(s.indexOf("Price"), 1);
    // A mere prefix of PRICE is no match; -1 is the answer for an unknown name, since 0 is a valid
    // position.
    EXPECT_EQ(s.indexOf("pric"), -1);
}

TEST(Schema, BadTextIsASyntaxError)
{
    // Besides broken syntax, the list holds text that is well formed but has no usable meaning: a
    // repeated name, a width of 0, and N(2,2), whose decimals take up the whole width.
    const char* cases[] = {"", "name", "name C", "name X(3)", "name C(3", "name C(abc)", "a I,,b I",
                           "a I,a C(2)", "n N(2,2)", "name C(0)", "(x) I"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            Schema::parse(text);
            FAIL() << "accepted";
        } catch (const bkRuntimeError& e) {
            EXPECT_EQ(e.number(), err::SyntaxError);
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
}

TEST(Schema, CoerceToFieldTypes)
{
    const Schema s = Schema::parse("c C(4),n N(8,2),i I,y Y,d D,t T,l L,m M");
    // Character values take exactly the field width: "ab" is padded to four characters and
    // "abcdef" is cut to four, without an error.
    EXPECT_EQ(Schema::coerce(s[0], Value("ab")).text(), "ab  ");
    EXPECT_EQ(Schema::coerce(s[0], Value("abcdef")).text(), "abcd");
    EXPECT_DOUBLE_EQ(Schema::coerce(s[1], Value(2.345)).number(), 2.35);
    // Integer fields drop the fraction, while currency rounds: 1.23456 is 12345.6 ten-thousandths
    // and becomes 12346 units.
    EXPECT_EQ(Schema::coerce(s[2], Value(7.9)).integer(), 7);
    EXPECT_EQ(Schema::coerce(s[3], Value(1.23456)).currency().units, 12346);
    const DateTime t = DateTime::fromParts(2024, 5, 6, 7, 8, 9);
    EXPECT_EQ(Schema::coerce(s[4], Value(t)).date(), Date::fromYmd(2024, 5, 6));
    EXPECT_EQ(Schema::coerce(s[5], Value(Date::fromYmd(2024, 5, 6))).dateTime(), DateTime::fromParts(2024, 5, 6));
    EXPECT_TRUE(Schema::coerce(s[6], Value()).isNull());
    EXPECT_EQ(Schema::coerce(s[7], Value("long text stays")).text(), "long text stays");
    // Each pair is a field position and a value of a type that field does not take. Text is not
    // read as a number or a date, and numbers and logicals do not stand in for each other.
    const std::pair<int, Value> bad[] = {{0, Value(1)}, {1, Value("1")}, {4, Value("2024-01-01")}, {6, Value(1)},
                                         {3, Value(true)}};
    for (const auto& [field, v] : bad) {
        SCOPED_TRACE(field);
        EXPECT_THROW(Schema::coerce(s[static_cast<std::size_t>(field)], v), bkRuntimeError);
    }
}

TEST(Schema, FindsEveryFieldInAnyCase)
{
    // Wide and alike: names that differ in one character, a name past the
    // usual length, bytes beyond ASCII; built at once and field by field.
    std::vector<Field> fields;
    // The number in the name equals the position in the vector, 0 to 299; the long name then sits
    // at 300 and the accented one at 301.
    for (int i = 0; i < 300; ++i) fields.push_back(Field{"attribute" + std::to_string(i) + "Label", FieldType::Integer});
    const std::string longName = std::string(70, 'x') + "Tail";
    fields.push_back(Field{longName, FieldType::Memo});
    // The literal is split because a hex escape takes in every hex digit that follows, and the "c"
    // of "cio" is one.
    fields.push_back(Field{"pr\xC3\xA9" "cio", FieldType::Memo});
    const Schema whole(fields);
    Schema grown;
    for (const Field& f : fields) grown.add(f);
    for (const Schema* s : {&whole, static_cast<const Schema*>(&grown)}) {
        ASSERT_EQ(s->size(), fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            SCOPED_TRACE(fields[i].name);
            EXPECT_EQ(s->indexOf(fields[i].name), static_cast<int>(i));
            EXPECT_EQ(s->indexOf(upper(fields[i].name)), static_cast<int>(i));
            EXPECT_EQ(s->indexOf(lower(fields[i].name)), static_cast<int>(i));
        }
        // The accented capital is among the missing names because case is folded for ASCII letters
        // only; bytes beyond ASCII must match exactly.
        const char* missing[] = {"attribute300Label", "attribute1Labe", "attribute1Labels", "", "PR\xC3\x89" "CIO",
                                 "attribute1label ", "x"};
        for (const char* name : missing) EXPECT_EQ(s->indexOf(name), -1) << name;
        // Both names are 74 characters long and differ only at the very end, so a comparison that
        // stops early would find the second one too.
        EXPECT_EQ(s->indexOf(std::string(70, 'X') + "tail"), 300);
        EXPECT_EQ(s->indexOf(std::string(70, 'X') + "tai!"), -1);
    }
    // The copy must answer lookups by itself and still notice a duplicate when a field is added to
    // it.
    Schema again = grown;
    EXPECT_EQ(again.indexOf("ATTRIBUTE299LABEL"), 299);
    try {
        again.add(Field{"Attribute7label", FieldType::Integer});
        FAIL() << "accepted a second ATTRIBUTE7LABEL";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(std::string(e.what()), "Field ATTRIBUTE7LABEL is defined twice.");
    }
    // The constructor that takes a whole vector has to refuse duplicates just as add does; this
    // name clashes with position 12.
    fields.push_back(Field{"ATTRIBUTE12LABEL", FieldType::Integer});
    EXPECT_THROW(Schema{fields}, bkRuntimeError);
}
