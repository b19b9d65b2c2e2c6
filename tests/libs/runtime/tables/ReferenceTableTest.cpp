#include "ReferenceTable.h"
#include "bkRuntimeError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace bk;

namespace {

const std::string kFixtureTables = std::string(WEXMORA_FIXTURES_DIR) + "/tables";

class ReferenceTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReferenceTables::setFolder(kFixtureTables);
        ReferenceTables::clearCache();
    }
    void TearDown() override
    {
        ReferenceTables::clearCache();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    std::string writeTable(const std::string& name, const std::string& text)
    {
        if (dir.empty()) {
            char tmpl[] = "/tmp/wexmora-ref-XXXXXX";
            EXPECT_NE(mkdtemp(tmpl), nullptr);
            dir = tmpl;
        }
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir;
};

} // namespace

TEST_F(ReferenceTableTest, LoadsTypedValuesFromHeaderDefinitions)
{
    auto c = loadReferenceTable("countries");
    EXPECT_EQ(c->alias(), "countries");
    EXPECT_EQ(c->schema(), Schema::parse("code C(3), name C(20), vat N(5,2), eu L, joined D, stamp T, pop I, "
                                         "fee Y, notes M"))
        << c->schema().schemaText();
    ASSERT_EQ(c->reccount(), 3);

    const std::vector<std::vector<Value>> want = {
        {"DE ", "Germany             ", 19.0, true, Date::fromYmd(1958, 1, 1),
         DateTime::fromParts(2024, 1, 2, 3, 4, 5), int64_t{83}, Currency::fromUnits(12345), "big, central"},
        {"FR ", "France              ", 20.5, true, Date::fromYmd(1958, 1, 1), DateTime{}, int64_t{68},
         Currency{}, ""},
        {"CHE", "Switzerland         ", 0.0, false, Date{}, DateTime{}, int64_t{9}, Currency::fromUnits(-5000),
         "two\nlines"},
    };
    for (std::size_t r = 0; r < want.size(); ++r) {
        for (std::size_t f = 0; f < want[r].size(); ++f) {
            SCOPED_TRACE(::testing::Message() << "row " << r + 1 << " field " << c->schema()[f].name);
            EXPECT_EQ(c->value(static_cast<RecNo>(r + 1), static_cast<int>(f)), want[r][f]);
        }
    }
}

TEST_F(ReferenceTableTest, CellConversions)
{
    struct Case {
        const char* header;
        const char* cell;
        Value want;
    };
    const Case cases[] = {
        {"x L", ".T.", true}, {"x L", "f", false}, {"x L", "Y", true}, {"x L", "0", false},
        {"x L", "FALSE", false}, {"x L", "", false},
        {"x D", "2024-2-9", Date::fromYmd(2024, 2, 9)}, {"x D", "12/31/1999", Date::fromYmd(1999, 12, 31)},
        {"x D", " ", Date{}},
        {"x T", "2024-02-29T23:59", DateTime::fromParts(2024, 2, 29, 23, 59)},
        {"x I", "-2147483648", int64_t{INT32_MIN}}, {"x I", "+5", int64_t{5}}, {"x I", "", int64_t{0}},
        {"x N(6,2)", "-1.005e1", -10.05}, {"x N(6,2)", " 3 ", 3.0},
        {"x Y", "0.0001", Currency::fromUnits(1)},
        {"x", "  lead", "  lead"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.header << " <- '" << c.cell << "'");
        const std::string path =
            writeTable("t.csv", std::string("\"") + c.header + "\",k\n\"" + c.cell + "\",1\n");
        auto cur = loadReferenceTable(path);
        ASSERT_EQ(cur->reccount(), 1);
        EXPECT_EQ(cur->value(1, 0), c.want);
    }
}

TEST_F(ReferenceTableTest, BareNameIsCharacterAsWideAsItsLongestValue)
{
    const std::string path = writeTable("codes.csv", "\xEF\xBB\xBF" "code,empty,qty I\r\nab ,,1\r\n\r\nabcd,,2\r\n");
    auto c = loadReferenceTable(path);
    EXPECT_EQ(c->alias(), "codes");
    ASSERT_EQ(c->reccount(), 2) << "the blank line is no row";
    EXPECT_EQ(c->schema()[0].type, FieldType::Character);
    EXPECT_EQ(c->schema()[0].width, 4);
    EXPECT_EQ(c->schema()[1].width, 1);
    EXPECT_EQ(c->value(1, 0), Value("ab  "));
    EXPECT_EQ(c->value(2, 1), Value(" "));
}

TEST_F(ReferenceTableTest, TagsAreBuiltForSeek)
{
    auto c = loadReferenceTable("countries", {{"code", "code", ""}, {"eupop", "pop", "eu"}, {"byname", "name", "", true}});
    EXPECT_EQ(c->tagCount(), 3);
    EXPECT_EQ(c->order(), "") << "loading leaves the natural order";

    EXPECT_TRUE(c->seek(Value("FR"), "code"));
    EXPECT_EQ(c->recno(), 2);
    EXPECT_TRUE(c->seek(Value("CHE"), "code"));
    EXPECT_EQ(c->recno(), 3);
    EXPECT_FALSE(c->seek(Value("XX"), "code"));

    EXPECT_TRUE(c->seek(Value(int64_t{83}), "eupop"));
    EXPECT_EQ(c->recno(), 1);
    EXPECT_FALSE(c->seek(Value(int64_t{9}), "eupop")) << "the row outside the for-condition has no key";
    EXPECT_TRUE(c->tagInfo("byname").descending);
}

TEST_F(ReferenceTableTest, IsReadOnly)
{
    auto c = loadReferenceTable("countries");
    EXPECT_TRUE(c->readOnly());
    c->goTop();
    try {
        c->replace("name", Value("Other"));
        FAIL() << "replace was accepted";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.number(), err::CannotUpdateCursor);
    }
    EXPECT_EQ(c->value(1, "name"), Value("Germany             "));
}

TEST_F(ReferenceTableTest, BadFilesAreErrors)
{
    struct Case {
        const char* name;
        std::string text;
        int error;
        const char* inMessage;
    };
    const Case cases[] = {
        {"logical", "a I,ok L\n1,T\n2,maybe\n", err::DataTypeMismatch, "line 3, column 2 (OK): 'maybe'"},
        {"impossible date", "d D\n2024-02-30\n", err::DataTypeMismatch, "line 2, column 1 (D)"},
        {"two-digit year", "d D\n01/02/24\n", err::DataTypeMismatch, "line 2"},
        {"text wider than field", "c C(2)\nabc\n", err::DataTypeMismatch, "'abc' is not a valid C C(2) value"},
        {"number wider than field", "\"n N(4,1)\"\n123.4\n", err::DataTypeMismatch, "line 2"},
        {"fraction in integer", "i I\n1.5\n", err::DataTypeMismatch, "line 2"},
        {"integer out of range", "i I\n2147483648\n", err::DataTypeMismatch, "line 2"},
        {"not a number", "\"n N(5,0)\"\n0x10\n", err::DataTypeMismatch, "line 2"},
        {"line after multi-line cell", "m M,i I\n\"a\nb\",1\nx,y\n", err::DataTypeMismatch, "line 4, column 2"},
        {"cell count", "a,b\n1,2\n3\n", err::SyntaxError, "line 3 has 1 cells"},
        {"bad definition", "a,\"b Q(3)\"\n1,2\n", err::SyntaxError, "column 2 of the header"},
        {"empty header cell", "a,,c\n1,2,3\n", err::SyntaxError, "column 2 of the header is empty"},
        {"duplicate field", "a,A\n1,2\n", err::SyntaxError, "twice"},
        {"unterminated quote", "a\n\"open\n", err::SyntaxError, "Unterminated"},
        {"empty file", "", err::NoFields, "no header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeTable("bad.csv", c.text);
        try {
            loadReferenceTable(path);
            ADD_FAILURE() << "no error";
        } catch (const bkRuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << e.message();
            EXPECT_NE(e.message().find(c.inMessage), std::string::npos) << e.message();
            EXPECT_NE(e.message().find(path), std::string::npos) << e.message();
        }
    }
}

TEST_F(ReferenceTableTest, MissingTableIsFileNotFound)
{
    for (const std::string name : {"nosuchtable", "/nonexistent/dir/t.csv"}) {
        SCOPED_TRACE(name);
        try {
            loadReferenceTable(name);
            ADD_FAILURE() << "no error";
        } catch (const bkRuntimeError& e) {
            EXPECT_EQ(e.number(), err::FileNotFound);
        }
    }
}

TEST_F(ReferenceTableTest, CacheLoadsOnceUntilClearedOrFolderChanges)
{
    auto a = ReferenceTables::get("countries", {{"code", "code", ""}});
    auto b = ReferenceTables::get("countries.csv", {{"byname", "name", ""}});
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a->isTag("code"));
    EXPECT_TRUE(a->isTag("byname")) << "a later caller's tag is added";
    EXPECT_EQ(a->order(), "");

    ReferenceTables::clearCache();
    auto c = ReferenceTables::get("countries");
    EXPECT_NE(c, a);

    writeTable("countries.csv", "code\nXY\n");
    ReferenceTables::setFolder(dir.string());
    EXPECT_EQ(ReferenceTables::folder(), dir.string());
    auto d = ReferenceTables::get("countries");
    EXPECT_NE(d, c);
    EXPECT_EQ(d->reccount(), 1);
}
