// The Google Sheets client's sheet operations against the fake Google
// (tests/fakes/google_fake.py), signed in by the stored refresh token.

#include "AppServices.h"
#include "GoogleSheetsFake.h"
#include "RecordingOpener.h"
#include "SheetTestSupport.h"
#include "bkBizObj.h"
#include "bkGoogleSheet.h"
#include "bkObjectFactory.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerExchangeClasses.h"
#include "registerUiClasses.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using bk::Value;
using sheetsfake::GoogleSheetsFake;

namespace {

using sheettest::Owned;

// Each test gets its own directory, fake server and signed-in client. The client is driven through
// its public calls, and the checks look at both ends: what the client holds and what requests and
// cell values the fake has recorded.
class GoogleSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(home());
        QDir().mkpath(root.path() + QStringLiteral("/global"));
        services.setAppHome(home());
        services.setGlobalPath(root.path() + QStringLiteral("/global/"));
        bk::AppServices::install(&services);
        // The classes must be registered before client() is called, since the factory can make
        // only what has been registered under its key.
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::ui::registerClasses();
        bk::exchange::registerClasses();
        // The fake is started with the home directory before any client is made, so that the
        // client finds its sign-in there. If it does not start, why() goes into the message.
        ASSERT_TRUE(google.start(home())) << google.why().toStdString();
        sheet = client();
        ASSERT_TRUE(sheet);
    }
    void TearDown() override
    {
        // The client is destroyed while the services are still installed, and only then are they
        // taken away.
        sheet.reset();
        bk::AppServices::install(nullptr);
    }
    // The closing slash is part of the path: logs() and the services append names to it directly.
    QString home() const { return root.path() + QStringLiteral("/home/"); }
    QString logs() const { return home() + QStringLiteral("log/"); }

    // A client as the exports make it: by its key.
    static Owned<bkGoogleSheet> client()
    {
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("googleSheet"));
        auto* s = qobject_cast<bkGoogleSheet*>(o);
        // An object of the wrong class is deleted here, as the null pointer returned would
        // otherwise leave it without an owner. The caller's ASSERT then reports the null.
        if (o && !s) delete o;
        return Owned<bkGoogleSheet>(s);
    }
    // Makes a source with one NAME column and the values n1, n2 and so on. Written to a sheet it
    // takes one row more than count, because the field name goes on top.
    static Owned<bkBizObj> numbered(int count)
    {
        std::vector<std::vector<Value>> rows;
        for (int i = 1; i <= count; ++i) rows.push_back({Value("n" + std::to_string(i))});
        return sheettest::records({QStringLiteral("NAME C(10)")}, rows);
    }
    // Any cell that does not hold text reads as "<null>", a number as well as an empty one, so
    // this suits cells expected to be text.
    QString text(const QString& ref) const
    {
        const Value v = sheet->getCellValue(ref, true);
        return v.isText() ? QString::fromStdString(v.text()) : QStringLiteral("<null>");
    }
    // The fake keeps every request since it was started, so the list covers the whole test in
    // order. Callers that want only the latest ones cut it with mid or last.
    QStringList ranges(const QString& op)
    {
        QStringList found;
        for (const QJsonObject& r : google.requests(op)) found << r[QStringLiteral("range")].toString();
        return found;
    }
    // The appendDimension requests sent, as "ROWS 3500".
    QStringList appends()
    {
        // Other changes, such as freezing rows, also travel as batchUpdate, and one request can
        // carry several changes. Each is looked at and only those that add rows or columns are
        // kept.
        QStringList found;
        for (const QJsonObject& r : google.requests(QStringLiteral("batchUpdate")))
            for (const QJsonValue& q : r[QStringLiteral("requests")].toArray())
                if (q[QStringLiteral("appendDimension")].isObject())
                    found << q[QStringLiteral("appendDimension")][QStringLiteral("dimension")].toString() +
                                 QLatin1Char(' ') +
                                 QString::number(q[QStringLiteral("appendDimension")][QStringLiteral("length")].toInt());
        return found;
    }
    // A file that cannot be opened gives empty bytes, so the checks for its content simply fail.
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The client's grid filled with rows by columns of "r<row>c<column>".
    void fill(int rows, int columns)
    {
        // Each value tells its own place: row 3 of column 2 is cell B3 and holds "r3c2". A cell
        // written to the wrong place is then seen at once.
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c)
                sheet->setCellValue(bkSpreadsheet::getColumnName(Value(c)) + QString::number(r),
                                    Value("r" + std::to_string(r) + "c" + std::to_string(c)));
    }

    // Members are destroyed in reverse order, so the directory, declared first, outlives the fake
    // and the client that work in it.
    QTemporaryDir root;
    bk::AppServices services;
    GoogleSheetsFake google;
    Owned<bkGoogleSheet> sheet;
};

TEST_F(GoogleSheet, TwoThousandRowsAreReadInTwoChunksTheSecondEmpty)
{
    // The sheet holds exactly one full chunk. A full answer does not tell whether more follows, so
    // the client must ask for rows 2001 to 4000 as well and stop when they come back empty.
    google.addSpreadsheet(QStringLiteral("book"),
                          {sheetsfake::sheet(QStringLiteral("Sheet1"), 7, 2000, 26, sheetsfake::rows(2000, 3))});
    ASSERT_TRUE(sheet->openSheet(QStringLiteral("book"), QString())) << sheet->cErrorText().toStdString();
    EXPECT_TRUE(sheet->lSheetOpen());
    EXPECT_EQ(sheet->nRows(), 2000);
    EXPECT_EQ(sheet->nColumns(), 3);
    EXPECT_EQ(text(QStringLiteral("C2000")), QStringLiteral("r2000c3"));
    EXPECT_EQ(sheet->property("nSheetID").toInt(), 7);
    // This is the size of the grid at Google, which counts empty rows too. It is the figure a
    // later save compares with to decide on growth.
    EXPECT_EQ(sheet->property("nGoogleSheetRowCount").toInt(), 2000);
    EXPECT_EQ(ranges(QStringLiteral("values.get")),
              (QStringList{QStringLiteral("'Sheet1'!A1:HA2000"), QStringLiteral("'Sheet1'!A2001:HA4000")}));
    // The properties copy, through the application object's saveAPICall.
    const QByteArray copy = bytes(logs() + QStringLiteral("googleSheetGetSheetProperties.json"));
    // The copy may use either line ending; what counts is that the endpoint with the spreadsheet's
    // id comes first.
    EXPECT_TRUE(copy.startsWith("{\r\n  \"_endpoint\": \"" + google.apiEndpoint().toUtf8() + "/book\"") ||
                copy.startsWith("{\n  \"_endpoint\": \"" + google.apiEndpoint().toUtf8() + "/book\""))
        << copy.left(200).toStdString();
}

TEST_F(GoogleSheet, WhichSheetOpens)
{
    // Sheet10 stands before Sheet1 on purpose. Taking the first sheet, or the first whose name
    // merely begins with "Sheet1", would give the wrong id, 10 instead of 1.
    google.addSpreadsheet(QStringLiteral("book"),
                          {sheetsfake::sheet(QStringLiteral("Sheet10"), 10, 1000, 26, sheetsfake::rows(5, 2, QStringLiteral("ten"))),
                           sheetsfake::sheet(QStringLiteral("Sheet1"), 1, 1200, 30, sheetsfake::rows(2, 4, QStringLiteral("one"))),
                           sheetsfake::sheet(QStringLiteral("Empty"), 3, 1000, 26),
                           sheetsfake::sheet(QStringLiteral("Price list"), 4, 1000, 26, sheetsfake::rows(3, 2, QStringLiteral("p")))});
    // An empty name must lead to the same sheet as "Sheet1". rows and columns are the part in use,
    // gridRows the whole grid. A sheet without values counts 0 rows but still 1 column.
    const struct {
        const char* name;
        int sheetId, gridRows, rows, columns;
        const char* lastCell;
        const char* lastText;
        const char* firstRange;
    } cases[] = {
        {"Sheet1", 1, 1200, 2, 4, "D2", "one2c4", "'Sheet1'!A1:HA2000"},
        {"", 1, 1200, 2, 4, "D2", "one2c4", "'Sheet1'!A1:HA2000"},
        {"Empty", 3, 1000, 0, 1, "A1", "<null>", "'Empty'!A1:HA2000"},
        // A blank cannot stand in a request line: the name goes encoded.
        {"Price list", 4, 1000, 3, 2, "B3", "p3c2", "'Price list'!A1:HA2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The requests of the earlier cases are still in the fake's list, so their number is noted
        // and skipped further down.
        const int before = int(google.requests(QStringLiteral("values.get")).size());
        Owned<bkGoogleSheet> s = client();
        ASSERT_TRUE(s->openSheet(QStringLiteral("book"), QString::fromLatin1(c.name))) << s->cErrorText().toStdString();
        EXPECT_TRUE(s->lSheetOpen());
        EXPECT_EQ(s->property("nSheetID").toInt(), c.sheetId);
        EXPECT_EQ(s->property("nGoogleSheetRowCount").toInt(), c.gridRows);
        EXPECT_EQ(s->nRows(), c.rows);
        EXPECT_EQ(s->nColumns(), c.columns);
        const Value v = s->getCellValue(QString::fromLatin1(c.lastCell), true);
        EXPECT_EQ(v.isText() ? QString::fromStdString(v.text()) : QStringLiteral("<null>"), QString::fromLatin1(c.lastText));
        const QStringList read = ranges(QStringLiteral("values.get")).mid(before);
        // Fewer than 2000 rows came back, so the end is known and no second read may follow.
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0], QString::fromLatin1(c.firstRange));
    }
}

TEST_F(GoogleSheet, ASheetNameWithABlankIsWrittenBack)
{
    google.addSpreadsheet(QStringLiteral("book"),
                          {sheetsfake::sheet(QStringLiteral("Price list"), 4, 1000, 26, sheetsfake::rows(3, 2, QStringLiteral("p")))});
    ASSERT_TRUE(sheet->openSheet(QStringLiteral("book"), QStringLiteral("Price list")));
    // One record and its heading make two rows of one column, less than the three rows of two
    // columns already there.
    Owned<bkBizObj> source = numbered(1);
    ASSERT_TRUE(sheet->cursorToSheet(*source, QString(), true)) << sheet->cErrorText().toStdString();
    // The range written covers the old extent, A1 to B3, not just the new A1 to A2, so that the
    // old cells are overwritten with blanks. The fake then holds two rows.
    EXPECT_EQ(ranges(QStringLiteral("values.update")), QStringList{QStringLiteral("'Price list'!A1:B3")});
    const QJsonArray values = google.sheetOf(QStringLiteral("book"))[QStringLiteral("values")].toArray();
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].toArray()[0].toString(), QStringLiteral("NAME"));
    EXPECT_EQ(values[1].toArray()[0].toString(), QStringLiteral("n1"));
    // The heading row is frozen as part of the same call.
    EXPECT_EQ(google.sheetOf(QStringLiteral("book"))[QStringLiteral("frozenRowCount")].toInt(), 1);
}

TEST_F(GoogleSheet, AMissingSpreadsheetOrSheetIsNotOpened)
{
    google.addSpreadsheet(QStringLiteral("book"), {sheetsfake::sheet(QStringLiteral("Sheet10"), 10, 1000, 26)});
    // With no sheet name given, the message names "Sheet1", the default that was looked for.
    EXPECT_FALSE(sheet->openSheet(QStringLiteral("nothing"), QString()));
    EXPECT_FALSE(sheet->lSheetOpen());
    EXPECT_TRUE(sheet->cErrorText().startsWith(
        QStringLiteral("Unable to get sheet properties for sheet \"Sheet1\" of Google Sheet ID \"nothing\"")));
    EXPECT_TRUE(sheet->cErrorText().contains(QStringLiteral("HTTP 404"))) << sheet->cErrorText().toStdString();
    EXPECT_TRUE(sheet->cErrorText().contains(QStringLiteral("Requested entity was not found.")));
    // Sheet1 is not Sheet10.
    EXPECT_FALSE(sheet->openSheet(QStringLiteral("book"), QStringLiteral("Sheet1")));
    // Here the spreadsheet itself was found, so no HTTP status follows and the whole text can be
    // compared.
    EXPECT_EQ(sheet->cErrorText(),
              QStringLiteral("Unable to get sheet properties for sheet \"Sheet1\" of Google Sheet ID \"book\""));
    // Neither attempt may get as far as reading cells: the properties are asked for first and
    // their failure ends the opening.
    EXPECT_TRUE(google.requests(QStringLiteral("values.get")).isEmpty());
}

TEST_F(GoogleSheet, FourThousandFiveHundredRowsGrowTheGridOnceAndGoInThreeChunks)
{
    // The empty second name makes the sheet "Sheet1", as the ranges below show.
    ASSERT_TRUE(sheet->createSheet(QStringLiteral("Big"), QString())) << sheet->cErrorText().toStdString();
    const QString id = sheet->cSpreadsheetID();
    fill(4500, 2);
    ASSERT_TRUE(sheet->saveSheet()) << sheet->cErrorText().toStdString();
    // A new grid has 1000 rows and 4500 are needed, so 3500 are added in one request before the
    // first chunk. Two columns fit the 26 there are.
    EXPECT_EQ(appends(), QStringList{QStringLiteral("ROWS 3500")});
    // The chunks are 2000, 2000 and 500 rows, each starting one row after the last ended.
    EXPECT_EQ(ranges(QStringLiteral("values.update")),
              (QStringList{QStringLiteral("'Sheet1'!A1:B2000"), QStringLiteral("'Sheet1'!A2001:B4000"),
                           QStringLiteral("'Sheet1'!A4001:B4500")}));
    const QJsonObject held = google.sheetOf(id);
    EXPECT_EQ(held[QStringLiteral("rowCount")].toInt(), 4500);
    const QJsonArray values = held[QStringLiteral("values")].toArray();
    ASSERT_EQ(values.size(), 4500);
    // The array counts from 0, so index 4499 is row 4500. Index 2000 is row 2001, the first of the
    // second chunk, where a slip between chunks would show.
    EXPECT_EQ(values[4499].toArray()[1].toString(), QStringLiteral("r4500c2"));
    EXPECT_EQ(values[2000].toArray()[0].toString(), QStringLiteral("r2001c1"));
    // The copy of the save: one block per chunk, none holding the token.
    const QByteArray copy = bytes(logs() + QStringLiteral("googleSheet.saveSheet.json"));
    EXPECT_TRUE(copy.startsWith("Chunk 1\r\nURL: " + google.apiEndpoint().toUtf8())) << copy.left(120).toStdString();
    EXPECT_TRUE(copy.contains("Chunk 3\r\n"));
    // Together with the check before it this fixes the number of blocks at three.
    EXPECT_FALSE(copy.contains("Chunk 4\r\n"));
    EXPECT_TRUE(bytes(logs() + QStringLiteral("googleSheet.appendDimension.json")).contains("\"length\":3500"));
}

TEST_F(GoogleSheet, AWideNewSheetGrowsInBothDirectionsAndIsWrittenWhole)
{
    ASSERT_TRUE(sheet->createSheet(QStringLiteral("Wide"), QStringLiteral("Data")));
    const QString id = sheet->cSpreadsheetID();
    // 1500 rows exceed the new grid's 1000 by 500 and 40 columns exceed its 26 by 14, so both
    // directions need a request. Column 40 is AN: 26 and 14 more.
    fill(1500, 40);
    ASSERT_TRUE(sheet->saveSheet()) << sheet->cErrorText().toStdString();
    EXPECT_EQ(appends(), (QStringList{QStringLiteral("ROWS 500"), QStringLiteral("COLUMNS 14")}));
    // 1500 rows are below the chunk size of 2000, so one write takes them all.
    EXPECT_EQ(ranges(QStringLiteral("values.update")), QStringList{QStringLiteral("'Data'!A1:AN1500")});
    const QJsonObject held = google.sheetOf(id);
    EXPECT_EQ(held[QStringLiteral("title")].toString(), QStringLiteral("Data"));
    EXPECT_EQ(held[QStringLiteral("columnCount")].toInt(), 40);
    EXPECT_EQ(held[QStringLiteral("values")].toArray()[1499].toArray()[39].toString(), QStringLiteral("r1500c40"));
    // The two names given to createSheet go to different places: "Data" to the sheet inside,
    // "Wide" to the spreadsheet.
    EXPECT_EQ(google.spreadsheets()[id][QStringLiteral("title")].toString(), QStringLiteral("Wide"));
}

TEST_F(GoogleSheet, ARewrittenSheetLosesItsOldRowsAndDoesNotGrow)
{
    // The old content is larger than the new in both directions, 300 rows by 2 columns against 101
    // by 1, but well inside the grid's 1000 rows.
    google.addSpreadsheet(QStringLiteral("feed"),
                          {sheetsfake::sheet(QStringLiteral("Sheet1"), 0, 1000, 26, sheetsfake::rows(300, 2, QStringLiteral("old")))});
    // The second run reads what the first left: 101 rows of one column.
    for (const char* written : {"'Sheet1'!A1:B300", "'Sheet1'!A1:A101"}) {
        SCOPED_TRACE(written);
        Owned<bkGoogleSheet> s = client();
        ASSERT_TRUE(s->openSheet(QStringLiteral("feed"), QString()));
        Owned<bkBizObj> source = numbered(100);
        ASSERT_TRUE(s->cursorToSheet(*source, QString(), true)) << s->cErrorText().toStdString();
        EXPECT_EQ(ranges(QStringLiteral("values.update")).last(), QString::fromLatin1(written));
        const QJsonArray values = google.sheetOf(QStringLiteral("feed"))[QStringLiteral("values")].toArray();
        // Rows 102 to 300 were written empty: nothing old is left.
        ASSERT_EQ(values.size(), 101);
        // Index 0 is the heading, so index 100 holds the last record. The row has just that one
        // cell, so the old second column is gone too.
        EXPECT_EQ(values[100].toArray(), QJsonArray{QStringLiteral("n100")});
    }
    EXPECT_TRUE(appends().isEmpty());
    EXPECT_EQ(google.sheetOf(QStringLiteral("feed"))[QStringLiteral("rowCount")].toInt(), 1000);
}

TEST_F(GoogleSheet, TypedValues)
{
    // Text that looks like a number becomes one, without its commas or dollar sign, but a leading
    // zero as in "0123" keeps it text. A leading apostrophe forces text and is dropped, except
    // where the text also ends as "'it's" does. Zeros before the first digit do not count to the
    // 15: 0.000001234567890123 has only 13.
    const struct {
        const char* cell;
        const char* json;
        const char* withoutYN; // lSaveYNasBoolean false
    } cases[] = {
        {"0123", R"("0123")", R"("0123")"},
        {"1,234", "1234", "1234"},
        {"$5.00", "5.00", "5.00"},
        {"-12.5", "-12.5", "-12.5"},
        {".5", "0.5", "0.5"},
        {"+7", "7", "7"},
        {"-", R"("-")", R"("-")"},
        {"Y", "true", R"("Y")"},
        {"no", "false", R"("no")"},
        {".T.", "true", "true"},
        {"False", "false", "false"},
        {"'x", R"("x")", R"("x")"},
        {"'it's", R"("'it's")", R"("'it's")"},
        {"", R"("")", R"("")"},
        {"say \"hi\"", R"("say \"hi\"")", R"("say \"hi\"")"},
        {"a\tb\\c\nd", R"("a\tb\\c\nd")", R"("a\tb\\c\nd")"},
        // Google keeps 15 digits of a number: a longer code goes as text.
        {"123456789012345", "123456789012345", "123456789012345"},
        {"1234567890123456", R"("1234567890123456")", R"("1234567890123456")"},
        {"0.000001234567890123", "0.000001234567890123", "0.000001234567890123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // Both settings are tried on the same client, so it must be read afresh at each call. Only
        // Y and no depend on it; .T. and False stay booleans either way.
        sheet->setProperty("lSaveYNasBoolean", true);
        EXPECT_EQ(sheet->getTypedValueString(QString::fromUtf8(c.cell)), QString::fromUtf8(c.json));
        sheet->setProperty("lSaveYNasBoolean", false);
        EXPECT_EQ(sheet->getTypedValueString(QString::fromUtf8(c.cell)), QString::fromUtf8(c.withoutYN));
    }
}

TEST_F(GoogleSheet, TheWriteBodyInBothForms)
{
    ASSERT_TRUE(sheet->createSheet(QStringLiteral("Body"), QString()));
    // One cell for each rule: a leading zero, a grouped number, a yes, trailing blanks, and text
    // with a comma, quotes and a tab. The blanks after x are dropped, the tab is kept and escaped.
    const char* cells[] = {"0123", "1,234", "Y", "x  ", "8, \"quoted\"\t"};
    for (int c = 0; c < 5; ++c) sheet->setCellValue(bkSpreadsheet::getColumnName(Value(c + 1)) + QStringLiteral("1"), Value(cells[c]));
    // A second row with a single long code makes the rest of that row empty, so the body must fill
    // it up with "" to five cells.
    sheet->setCellValue(QStringLiteral("B2"), Value("1234567890123456789"));
    // In the second form everything goes as text: 1,234 and Y stay as typed, and "0123" gets an
    // apostrophe in front to keep its zero. The 19-digit code is text in both forms.
    const struct {
        bool chilkat;
        const char* body;
    } cases[] = {
        {false, R"({"majorDimension":"ROWS","values":[["0123",1234,true,"x","8, \"quoted\"\t"],["",)"
                R"("1234567890123456789","","",""]]})"},
        {true, R"({"majorDimension":"ROWS","values":[["'0123","1,234","Y","x","8, \"quoted\"\t"],["",)"
               R"("1234567890123456789","","",""]]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chilkat);
        sheet->setProperty("lUseChilkatJSON", c.chilkat);
        EXPECT_EQ(sheet->getSaveJSON(QStringLiteral("A1:E2")), QString::fromUtf8(c.body));
        // The client also keeps the body it built last, so the property must follow each call.
        EXPECT_EQ(sheet->cSaveJSON(), QString::fromUtf8(c.body));
    }
    // Written as typed: the fake holds the values as sent.
    sheet->setProperty("lUseChilkatJSON", false);
    // The switch was set back before this save, as the loop ended with the other form.
    ASSERT_TRUE(sheet->saveSheet()) << sheet->cErrorText().toStdString();
    const QJsonArray row = google.sheetOf(sheet->cSpreadsheetID())[QStringLiteral("values")].toArray()[0].toArray();
    EXPECT_EQ(row[0], QJsonValue(QStringLiteral("0123")));
    // Compared as JSON values, so the number 1234 and the text "1234" would not be equal.
    EXPECT_EQ(row[1], QJsonValue(1234));
    EXPECT_EQ(row[2], QJsonValue(true));
    EXPECT_EQ(google.sheetOf(sheet->cSpreadsheetID())[QStringLiteral("values")].toArray()[1].toArray()[1],
              QJsonValue(QStringLiteral("1234567890123456789")));
}

TEST_F(GoogleSheet, AFailedRequestAnswersFalseWithTheReason)
{
    // batchUpdate serves both freezing and growth, so the case decides which one is refused. A
    // sheet already open with 1000 rows needs no growth for 3 records, and the first such request
    // is the freeze. A new sheet with 1200 records has to grow first.
    const struct {
        const char* name;
        const char* op;
        int status; // 0: the connection is dropped
        const char* reason;
        bool opened; // the spreadsheet exists, so the save rewrites it
    } cases[] = {
        {"write refused", "values.update", 500, "HTTP 500", true},
        {"write dropped", "values.update", 0, "Google Sheets request failed: ", true},
        {"freeze refused", "batchUpdate", 503, "HTTP 503", true},
        {"create refused", "create", 500, "HTTP 500", false},
        {"create dropped", "create", 0, "Google Sheets request failed: ", false},
        {"grid growth refused", "batchUpdate", 500, "HTTP 500", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a new client, so an error text left by an earlier one cannot satisfy the
        // check.
        Owned<bkGoogleSheet> s = client();
        if (c.opened) {
            google.addSpreadsheet(QStringLiteral("book"), {sheetsfake::sheet(QStringLiteral("Sheet1"), 0, 1000, 26)});
            ASSERT_TRUE(s->openSheet(QStringLiteral("book"), QString()));
        }
        // 1,200 rows: a new sheet must grow before the write.
        Owned<bkBizObj> source = numbered(c.opened ? 3 : 1200);
        // The failure is ordered only after the sheet has been opened, so that it meets the save
        // and not the opening.
        if (c.status) google.failNext(QString::fromLatin1(c.op), c.status);
        else google.dropNext(QString::fromLatin1(c.op));
        EXPECT_FALSE(s->cursorToSheet(*source, QStringLiteral("T"), true));
        EXPECT_TRUE(s->cErrorText().contains(QString::fromLatin1(c.reason))) << s->cErrorText().toStdString();
        // A dropped connection brings no answer from the server, so the server's own message can
        // be expected only when there was a status.
        if (c.status) {
            EXPECT_TRUE(s->cErrorText().contains(QStringLiteral("Internal error encountered.")))
                << s->cErrorText().toStdString();
        }
    }
    // An answer without a spreadsheet id makes no sheet.
    Owned<bkGoogleSheet> s = client();
    // The request succeeds but the answer has no id. Without one nothing could be saved later, so
    // creating must fail and name the field.
    google.answerNext(QStringLiteral("create"), QStringLiteral("{\"properties\": {}}"));
    EXPECT_FALSE(s->createSheet(QStringLiteral("T"), QString()));
    EXPECT_FALSE(s->lSheetOpen());
    EXPECT_TRUE(s->cErrorText().contains(QStringLiteral("spreadsheetId")));
}

TEST_F(GoogleSheet, AFailedReadForgetsTheSpreadsheet)
{
    // The properties can be read and only the first read of cells fails, so the client already
    // knows the id at that point and has to give it up again.
    google.addSpreadsheet(QStringLiteral("book"),
                          {sheetsfake::sheet(QStringLiteral("Sheet1"), 0, 5000, 26, sheetsfake::rows(2500, 1))});
    google.failNext(QStringLiteral("values.get"), 500);
    EXPECT_FALSE(sheet->openSheet(QStringLiteral("book"), QString()));
    EXPECT_FALSE(sheet->lSheetOpen());
    // With the id cleared, a later save cannot go by mistake to a spreadsheet whose content was
    // never read.
    EXPECT_TRUE(sheet->cSpreadsheetID().isEmpty());
    EXPECT_TRUE(sheet->cErrorText().contains(QStringLiteral("HTTP 500")));
}

TEST_F(GoogleSheet, OnlyThreeArgumentsWithFalseOpenTheBrowser)
{
    bk::test::RecordingOpener opener(root.path());
    QStringList shown, hidden;
    // The two forms alternate, each used twice, so an opening is tied to the third argument and
    // not to the order of calls.
    for (int form : {2, 3, 2, 3}) {
        Owned<bkGoogleSheet> s = client();
        Owned<bkBizObj> source = numbered(2);
        // The same call is made with and without the third argument: leaving it out must not count
        // as passing false.
        ASSERT_TRUE(form == 2 ? s->cursorToSheet(*source, QStringLiteral("T")) : s->cursorToSheet(*source, QStringLiteral("T"), false))
            << s->cErrorText().toStdString();
        EXPECT_TRUE(s->getSheetURL().startsWith(QLatin1String(GoogleSheetsFake::kWebHost) + QStringLiteral("spreadsheets/d/1")));
        EXPECT_TRUE(s->getSheetURL().endsWith(QStringLiteral("/edit")));
        (form == 2 ? hidden : shown) << s->getSheetURL();
    }
    QStringList opened = opener.opened(2);
    // Both lists are sorted so that only the addresses count, not the order in which the openings
    // were recorded.
    opened.sort();
    shown.sort();
    EXPECT_EQ(opened, shown);
    for (const QString& url : hidden) EXPECT_FALSE(opened.contains(url));
}

TEST_F(GoogleSheet, NoCopyHoldsTheToken)
{
    Owned<bkBizObj> source = numbered(3);
    // This save and the opening after it are meant to produce every kind of copy listed at the
    // end.
    ASSERT_TRUE(sheet->cursorToSheet(*source, QStringLiteral("T"), true));
    ASSERT_TRUE(sheet->openSheet(QString(), QString()));
    const QString token = sheet->cToken();
    // Makes sure that a real access token is being searched for; with another value the search
    // below would prove nothing.
    ASSERT_TRUE(token.startsWith(QStringLiteral("ya29.AT-")));
    QStringList files;
    // The whole test directory is searched with its subdirectories, so a new copy written anywhere
    // in it is covered without being named here.
    for (QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QByteArray content = bytes(it.next());
        files << it.fileName();
        EXPECT_FALSE(content.contains(token.toUtf8())) << it.filePath().toStdString();
        // The refresh token is searched for as well, since it is the one the client signs in with.
        EXPECT_FALSE(content.contains(GoogleSheetsFake::kRefreshToken)) << it.filePath().toStdString();
    }
    // Proves that the copies were written at all. If they were not, the search would have had
    // nothing to find and would have passed.
    for (const char* copy : {"googleSheetGetSheetProperties.json", "googleSheetOpen.json", "googleSheetSave.json",
                             "googleSheet.saveSheet.json", "googleSheet.freezeRows.json"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(copy))) << copy;
}

} // namespace
