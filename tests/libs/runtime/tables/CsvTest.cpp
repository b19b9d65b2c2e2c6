/*
 * These tests cover reading CSV text into records and writing fields back as CSV. A reader is
 * driven by calling next until it answers false, and failed then tells a broken input from a
 * normal end. The writer side is checked by itself through csvQuote and then joined to the reader
 * in a round trip with several delimiters. The last test repeats the reading from a real file in a
 * temporary directory.
 */
#include "Csv.h"
#include "bkRuntimeError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using bk::CsvReader;
using Records = std::vector<std::vector<std::string>>;

namespace {

// Collects records until next answers false. As that also happens on an error, failed is checked
// afterwards; otherwise a reader that stopped halfway would look like a short input.
Records readAll(std::string_view text, char delim = ',')
{
    CsvReader r(text, delim);
    Records out;
    std::vector<std::string> f;
    while (r.next(f)) out.push_back(f);
    EXPECT_FALSE(r.failed()) << r.error();
    return out;
}

} // namespace

TEST(CsvReader, ReadsRecords)
{
    struct Case {
        const char* name;
        std::string text;
        char delim;
        Records want;
    };
    // A final line break ends the last record and does not begin another, so "a,b\nc,d\n" and
    // "a,b\nc,d" read alike. A quote has its special meaning only at the start of a field; later
    // in a plain field it is ordinary text.
    const Case cases[] = {
        {"plain with LF", "a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}},
        {"CRLF", "a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}},
        {"last line without break", "a,b\nc,d", ',', {{"a", "b"}, {"c", "d"}}},
        {"empty input", "", ',', {}},
        {"empty fields", ",a,,\n", ',', {{"", "a", "", ""}}},
        {"blank line inside is one empty field", "a\n\nb\n", ',', {{"a"}, {""}, {"b"}}},
        {"quoted delimiter", "\"a,b\",c\n", ',', {{"a,b", "c"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\n", ',', {{"say \"hi\"", "x"}}},
        {"quoted LF and CRLF", "\"l1\nl2\",\"m1\r\nm2\"\nz\n", ',', {{"l1\nl2", "m1\r\nm2"}, {"z"}}},
        {"quoted empty", "\"\",\"\"\n", ',', {{"", ""}}},
        {"BOM skipped", "\xEF\xBB\xBF" "id,name\n1,x\n", ',', {{"id", "name"}, {"1", "x"}}},
        {"stray quote kept", "ab\"c,d\"\n", ',', {{"ab\"c", "d\""}}},
        {"text after closing quote kept", "\"ab\"c,d\n", ',', {{"abc", "d"}}},
        {"bare CR is text", "a\rb,c\n", ',', {{"a\rb", "c"}}},
        {"blanks kept", " a , b \n", ',', {{" a ", " b "}}},
        {"semicolon delimiter", "a;\"b;c\";d,e\n", ';', {{"a", "b;c", "d,e"}}},
        {"tab delimiter", "a\tb,c\n", '\t', {{"a", "b,c"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAll(c.text, c.delim), c.want);
    }
}

TEST(CsvReader, LineOfRecordCountsEmbeddedBreaks)
{
    CsvReader r("h\n\"a\nb\nc\"\nlast\n");
    std::vector<std::string> f;
    ASSERT_TRUE(r.next(f));
    EXPECT_EQ(r.line(), 1);
    ASSERT_TRUE(r.next(f));
    EXPECT_EQ(r.line(), 2);
    ASSERT_TRUE(r.next(f));
    EXPECT_EQ(r.line(), 5);
    EXPECT_EQ(f, std::vector<std::string>{"last"});
}

TEST(CsvReader, UnterminatedQuoteIsReportedNotRead)
{
    CsvReader r("a,b\n\"open,\nstill open");
    std::vector<std::string> f;
    ASSERT_TRUE(r.next(f));
    EXPECT_FALSE(r.next(f));
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error().find("line 2"), std::string::npos) << r.error();
    EXPECT_FALSE(r.next(f)) << "a failed reader stays at its end";
}

TEST(CsvReader, RejectsQuoteAsDelimiter)
{
    try {
        CsvReader r("a", '"');
        FAIL() << "no error";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.number(), bk::err::InvalidArgument);
    }
}

TEST(CsvWriter, QuotesOnlyWhenNeeded)
{
    struct Case {
        std::string field;
        std::string want;
    };
    // Quotes are added for the delimiter, a quote, a line break character, or a blank or tab at
    // either end. An empty field and a blank in the middle stay bare.
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"l1\nl2", "\"l1\nl2\""},
        {"cr\r", "\"cr\r\""},
        {" lead", "\" lead\""},
        {"trail\t", "\"trail\t\""},
        {"in side", "in side"},
        {"a;b", "a;b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(bk::csvQuote(c.field, ','), c.want);
    }
    // The delimiter decides: the same field stayed bare with a comma in the table above.
    EXPECT_EQ(bk::csvQuote("a;b", ';'), "\"a;b\"");
}

TEST(CsvWriter, RoundTripsThroughReader)
{
    // The records with only empty fields matter here: one empty field must come back as a record
    // of its own, not vanish as a blank line, and two must not shrink to one.
    const Records records = {
        {"id", "text", "note"},
        {"1", "a,b", "say \"hi\""},
        {"2", "line1\nline2", " padded "},
        {"3", "", "crlf\r\ninside"},
        {""},
        {"", ""},
        {"last"},
    };
    for (char delim : {',', ';', '\t'}) {
        SCOPED_TRACE(std::string(1, delim));
        std::string text;
        // csvLine leaves the line break to its caller.
        for (const auto& rec : records) text += bk::csvLine(rec, delim) + "\r\n";
        EXPECT_EQ(readAll(text, delim), records);
    }
}

TEST(CsvReader, ReadsFileAndReportsMissingOne)
{
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/wexmora-csv-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir(tmpl);
    const std::string path = (dir / "t.csv").string();
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is read. Binary mode keeps the CRLF as written.
        std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" "a,\"b\nc\"\r\n1,2";
    }
    CsvReader r = CsvReader::fromFile(path);
    std::vector<std::string> f;
    Records got;
    while (r.next(f)) got.push_back(f);
    EXPECT_EQ(got, (Records{{"a", "b\nc"}, {"1", "2"}}));

    try {
        CsvReader::fromFile((dir / "missing.csv").string());
        // FAIL would return from the test here and leave the directory behind; ADD_FAILURE lets
        // the removal below still run.
        ADD_FAILURE() << "no error";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.number(), bk::err::FileNotFound);
    }
    std::filesystem::remove_all(dir);
}
