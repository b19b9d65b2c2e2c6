/*
 * Checks the cleaning of imported cells and the exchange of delimited text between files and
 * cursors. The import and export tests make a session current, open a cursor with known fields
 * under an alias, and let appendck, appendm, copym or copymck find it by that alias. Cells are
 * then read back by a record number from 1 and a field number from 0, so value(1, 1) is the second
 * field of the first row. Exports are compared as whole files, line ends included.
 */
#include "DataSession.h"
#include "memoutils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace bk;

namespace {
// The name holds the process id, so test programs running side by side do not share a file. It is
// the same for every object within one process, so two must not be in use at once. Binary mode
// keeps CR LF pairs as written.
struct TempFile {
    std::string path = (std::filesystem::temp_directory_path() / ("memoutils-" + std::to_string(::getpid()) + ".csv")).string();
    ~TempFile() { std::remove(path.c_str()); }
    void write(const std::string& s) const { std::ofstream(path, std::ios::binary) << s; }
    std::string read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};
} // namespace

struct CleanCase {
    const char* in;
    const char* out;
};
// Literals are split after a hex escape because the escape takes in every hex digit that follows,
// and b is one. A blank line becomes a paragraph tag, a single line end a break tag, and CR LF
// counts as one line end.
const CleanCase kClean[] = {
    {"a\xC2\xA0" "b", "a b"},          // the UTF-8 no-break space: one blank
    {"Â\xC2\xA0", "Â "},              // a real "Â" (C3 82) stays
    {"\xC3\x82" "x", "\xC3\x82" "x"}, // Â is C3 82: untouched
    {"voil\xC3\xA0", "voil\xC3\xA0"}, // à ends in A0 but is no space
    {"a\xA0" "b", "a b"},             // a lone Windows-1252 no-break space
    {"one\n\ntwo\nthree", "one<p>two<br>three"},
    {"x\r\ny", "x<br>y"},
};

TEST(memoutils, CleaningOfImportedCells)
{
    for (const auto& c : kClean) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(cleanImportedCell(c.in), c.out);
    }
}

TEST(memoutils, AppendckConvertsByFieldKind)
{
    DataSession s;
    SessionScope scope(s);
    auto c = Cursor::create("name C(10),notes M,flag L,price N(8,2),day D");
    c->setAlias("target");
    s.open(c);
    TempFile f;
    // The quoted cells hold line ends and a comma that must not split them. The header is not
    // stored, so four records give three rows.
    f.write("name,notes,flag,price,day\r\n"
            "A,\"p1\n\np2\nl3\",yes,\"$1,234.50\",01/31/2024\r\n"
            "B,x,no,abc,2024-02-03\r\n"
            "C,,.t.,,\r\n");
    ASSERT_TRUE(appendck(f.path, ',', "target"));
    ASSERT_EQ(c->reccount(), 3);
    EXPECT_EQ(c->value(1, 1).text(), "p1<p>p2<br>l3");
    EXPECT_TRUE(c->value(1, 2).logical());
    EXPECT_FALSE(c->value(2, 2).logical());
    EXPECT_TRUE(c->value(3, 2).logical());
    EXPECT_DOUBLE_EQ(c->value(1, 3).toDouble(), 1234.5);
    // Text that is not a number is stored as 0 and does not fail the import; an empty day likewise
    // stays an empty date.
    EXPECT_DOUBLE_EQ(c->value(2, 3).toDouble(), 0.0);
    EXPECT_EQ(c->value(1, 4).date(), Date::fromYmd(2024, 1, 31));
    EXPECT_EQ(c->value(2, 4).date(), Date::fromYmd(2024, 2, 3));
    EXPECT_TRUE(c->value(3, 4).date().isEmpty());
}

TEST(memoutils, CopymQuotesAllButNumbers)
{
    DataSession s;
    SessionScope scope(s);
    auto c = Cursor::create("t C(6),n N(6,2),d D,m M");
    c->setAlias("src");
    s.open(c);
    c->append({Value("AB\"C"), Value(12.5), Value(Date::fromYmd(2024, 1, 2)), Value("one\r\n two \nthree")});
    TempFile f;
    // Text loses its field padding and inner quotes are doubled; 12.5 gets the two decimals of
    // N(6,2). copym folds the line ends and blanks of the memo into one blank, while copymck below
    // keeps them and leaves the date unquoted.
    ASSERT_TRUE(copym("src", f.path, true));
    EXPECT_EQ(f.read(), "T,N,D,M\r\n\"AB\"\"C\",12.50,\"01/02/2024\",\"one two three\"\r\n");
    ASSERT_TRUE(copymck("src", f.path, true));
    EXPECT_EQ(f.read(), "T,N,D,M\r\n\"AB\"\"C\",12.50,01/02/2024,\"one\r\n two \nthree\"\r\n");
}

namespace {
// A cursor "target" of text, number, text, logical and date fields, and a
// file to read into it.
struct AppendmFixture {
    DataSession s;
    // Declared after the session, so it ends first, while the session it made current is still
    // alive.
    SessionScope scope{s};
    CursorPtr c = Cursor::create("a C(12),n N(8,2),b M,f L,d D");
    TempFile file;
    AppendmFixture()
    {
        c->setAlias("target");
        s.open(c);
        auto other = Cursor::create("x C(1)");
        other->setAlias("other");
        s.open(other); // selected; appendm must leave it selected
    }
};
} // namespace

TEST(memoutils, AppendmWrappedValues)
{
    AppendmFixture f;
    f.file.write("\"a\",1,\"x, y\",t,01/31/2024\r\n"
                 "\"say \"\"hi\"\"\",$12.5,\"p1\r\n\r\np2\r\nl3\",Yes,2024-02-03\r\n"
                 "plain,abc,,no,\r\n");
    ASSERT_TRUE(appendm(f.file.path, ',', '"', false, "target"));
    EXPECT_EQ(f.s.selected(), "other");
    ASSERT_EQ(f.c->reccount(), 3);
    EXPECT_EQ(f.c->value(1, 0).text(), "a           ");
    EXPECT_DOUBLE_EQ(f.c->value(1, 1).toDouble(), 1.0);
    EXPECT_EQ(f.c->value(1, 2).text(), "x, y");
    EXPECT_TRUE(f.c->value(1, 3).logical());
    EXPECT_EQ(f.c->value(1, 4).date(), Date::fromYmd(2024, 1, 31));
    // The doubled quotes are read as single ones. The field is C(12), so these 8 characters come
    // back with 4 blanks of padding.
    EXPECT_EQ(f.c->value(2, 0).text(), "say \"hi\"    ");
    EXPECT_DOUBLE_EQ(f.c->value(2, 1).toDouble(), 12.5);
    EXPECT_EQ(f.c->value(2, 2).text(), "p1<p>p2<br>l3");
    EXPECT_TRUE(f.c->value(2, 3).logical());
    EXPECT_EQ(f.c->value(2, 4).date(), Date::fromYmd(2024, 2, 3));
    EXPECT_DOUBLE_EQ(f.c->value(3, 1).toDouble(), 0.0);
    EXPECT_EQ(f.c->value(3, 2).text(), "");
    EXPECT_FALSE(f.c->value(3, 3).logical());
    EXPECT_TRUE(f.c->value(3, 4).date().isEmpty());
}

// A wrapper of '\0' means that no character wraps values, so quotes are then ordinary text.
struct AppendmLinesCase {
    const char* name;
    const char* text;
    char wrapper;
    bool ignoreHeader;
    int64_t rows;
    const char* lastA; // field a of the last row, trailing blanks removed
};
// With a wrapper left open, the rest of the file belongs to that cell: the delimiter in r2,2 is
// data and the row still counts.
const AppendmLinesCase kAppendmLines[] = {
    {"no line end at the end", "r1,1,m,t,\r\nr2,2,m,t,", '\0', false, 2, "r2"},
    {"line end at the end", "r1,1,m,t,\r\nr2,2,m,t,\r\n", '\0', false, 2, "r2"},
    {"end-of-file mark", "r1,1,m,t,\r\nr2,2,m,t,\r\n\x1a", '\0', false, 2, "r2"},
    {"bare line feeds", "r1,1,m,t,\nr2,2,m,t,\n", '\0', false, 2, "r2"},
    {"header skipped", "A,N,B,F,D\r\nr1,1,m,t,\r\n", '\0', true, 1, "r1"},
    {"unclosed wrapper", "r1,1,m,t,\r\n\"r2,2", '"', false, 2, "r2,2"},
    {"without wrapper quotes are text", "\"q\",1,m,t,\r\n", '\0', false, 1, "\"q\""},
    {"empty file", "", '\0', false, 0, ""},
};

TEST(memoutils, AppendmLineEnds)
{
    for (const auto& t : kAppendmLines) {
        SCOPED_TRACE(t.name);
        // A new cursor for each case, so reccount starts from zero.
        AppendmFixture f;
        f.file.write(t.text);
        ASSERT_TRUE(appendm(f.file.path, ',', t.wrapper, t.ignoreHeader, "target"));
        ASSERT_EQ(f.c->reccount(), t.rows);
        if (t.rows == 0) continue;
        std::string a = f.c->value(t.rows, 0).text();
        while (!a.empty() && a.back() == ' ') a.pop_back();
        EXPECT_EQ(a, t.lastA);
    }
}

TEST(memoutils, AppendmOtherDelimiterAndMissingFile)
{
    AppendmFixture f;
    f.file.write("a\xC2\xA0" "b;3;x;y;\r\n");
    ASSERT_TRUE(appendm(f.file.path, ';', '\0', false, "target"));
    ASSERT_EQ(f.c->reccount(), 1);
    EXPECT_EQ(f.c->value(1, 0).text(), "a b         ");
    EXPECT_DOUBLE_EQ(f.c->value(1, 1).toDouble(), 3.0);
    EXPECT_TRUE(f.c->value(1, 3).logical());
    // A missing file is no error here: the call returns true and adds no row.
    EXPECT_TRUE(appendm(f.file.path + ".missing", ',', '\0', false, "target"));
    EXPECT_EQ(f.c->reccount(), 1);
}
