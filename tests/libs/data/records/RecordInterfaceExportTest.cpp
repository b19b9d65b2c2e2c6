#include "DataTestSupport.h"
#include "AppServices.h"
#include "RecordInterface.h"
#include "Spreadsheet.h"
#include "bkBizObj.h"
#include "bkObjectFactory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

using namespace bk;

namespace {

using datatest::ensureApp;
using datatest::MessageCatcher;
using datatest::readFile;
using datatest::ServicesScope;

// A record object over a table-like cursor, as the cursor adapter is: the
// export operations are the base's, not the business object's. Row 3 is
// deleted; the own filter shows only pk 1.
class Stock : public bkRecordInterface {
public:
    // Builds the same state for each test. The application object and the class registration come
    // before init, and the filter comes after the three rows are in and the third is deleted,
    // leaving the pointer on record 1.
    Stock()
    {
        ensureApp();
        bkObjectFactory::registerClass<bkBizObj>(QStringLiteral("bkBizObj"));
        setAlias(QStringLiteral("stock"));
        init();
        openCursor(Cursor::create("PK I,SKU C(6),DESCR M,NOTES M,PRICE N(8,2),LASTSAVE T"));
        add(1, "A1", "<p>Big</p>\r\n<p>box</p>", "internal", 2.5);
        add(2, "B2", "", "x", 10);
        add(3, "C3", "", "", 99);
        goto_(Value(int64_t(3)));
        delete_();
        setFilter(QStringLiteral("PK = 1"));
    }
    // The name is given in mixed case on purpose: the exclusion list is expected to hold it in
    // upper case and still match the LASTSAVE field.
    void addExportExcludeFields() override { addExportExcludeField(QStringLiteral("lastSave")); }
    void add(int pk, const char* sku, const char* descr, const char* notes, double price)
    {
        auto r = Record::make();
        r->set("PK", Value(pk));
        r->set("SKU", Value(sku));
        r->set("DESCR", Value(descr));
        r->set("NOTES", Value(notes));
        r->set("PRICE", Value(price));
        r->set("LASTSAVE", Value(DateTime::fromParts(2024, 5, 6, 7, 8, 9)));
        insert(r);
    }
    // Looks the cursor up by name on each call, the alias plus "_export", so it follows a cursor
    // that was rebuilt and gives a null pointer once it is closed.
    CursorPtr exportCursor() { return workSession().find("stock_export"); }
};

} // namespace

TEST(RecordInterfaceExport, ExclusionsFromTheHook)
{
    Stock o;
    EXPECT_EQ(o.aFieldExportExclude(), QStringList{"LASTSAVE"}); // the hook filled the empty entry
    EXPECT_EQ(o.getFieldListForExport(), "PK,SKU,DESCR,NOTES,PRICE");
    // A field added by hand joins the one from the hook instead of replacing it, so NOTES drops
    // out of the list as well.
    o.addExportExcludeField(QStringLiteral("notes"));
    EXPECT_EQ(o.aFieldExportExclude(), (QStringList{"LASTSAVE", "NOTES"}));
    EXPECT_EQ(o.getFieldListForExport(), "PK,SKU,DESCR,PRICE");
}

TEST(RecordInterfaceExport, ExportCursorTakesItsOwnFieldsAndRows)
{
    Stock o;
    ASSERT_EQ(o.recno(), 1);
    // The export filter stands in for the object's own one: prices 2.5 and 10 both pass, although
    // PK = 1 would show a single row.
    o.setCExportFilter(QStringLiteral("PRICE > 2"));
    o.setCExportFields(QStringLiteral("sku, price"));
    EXPECT_EQ(o.getExportCursor(), "stock_export");
    CursorPtr e = o.exportCursor();
    ASSERT_TRUE(e);
    EXPECT_EQ(o.workSession().selected(), "stock_export");
    EXPECT_EQ(e->schema().fieldList(","), "SKU C(6),PRICE N(8,2)");
    // The row hidden by the own filter goes; the deleted one never does.
    ASSERT_EQ(e->reccount(), 2);
    // Character values keep the field's full width in the cursor, so "A1" in a C(6) field carries
    // four blanks.
    EXPECT_EQ(e->value(1, 0).text(), "A1    ");
    EXPECT_EQ(e->value(2, 0).text(), "B2    ");
    // The own cursor is as it was.
    EXPECT_EQ(o.cFilter(), "PK = 1");
    EXPECT_EQ(o.recno(), 1);
    EXPECT_EQ(o.nFilterCount(), 1);

    // Empty settings go back to the defaults: all fields except the excluded LASTSAVE, and both
    // rows that are not deleted.
    o.setCExportFields({});
    o.setCExportFilter({});
    o.getExportCursor();
    EXPECT_EQ(o.exportCursor()->schema().fieldList(","), "PK I,SKU C(6),DESCR M,NOTES M,PRICE N(8,2)");
    EXPECT_EQ(o.exportCursor()->reccount(), 2);

    o.setCExportFields(QStringLiteral("sku,nosuch"));
    EXPECT_THROW(o.getExportCursor(), bkRuntimeError);
}

struct FileExportCase {
    const char* format;
    bool componentCSV;
    const char* written; // file name in the folder
    const char* content; // empty: only that it exists
};
// "CSV" writes a header and quotes the value that holds a line break; "txt" has no header and
// quotes every character and memo value, even an empty one. An empty format falls back to a
// workbook.
const FileExportCase kFileExports[] = {
    {"CSV", false, "out.csv",
     "PK,SKU,DESCR,NOTES,PRICE\r\n1,A1,\"<p>Big</p>\r\n<p>box</p>\",internal,2.50\r\n2,B2,,x,10.00\r\n"},
    {"txt", false, "out.txt", "1,\"A1\",\"<p>Big</p>\r\n<p>box</p>\",\"internal\",2.50\r\n2,\"B2\",\"\",\"x\",10.00\r\n"},
    // Memo fields only when listed, and then on one line.
    {"csv", true, "out.csv", "PK,SKU,DESCR,PRICE\r\n1,A1,<p>Big</p><p>box</p>,2.50\r\n2,B2,,10.00\r\n"},
    {"", false, "out.xlsx", ""},
};

TEST(RecordInterfaceExport, FilesOfTheFormats)
{
    for (const auto& t : kFileExports) {
        SCOPED_TRACE(std::string(t.format) + (t.componentCSV ? " component" : ""));
        QTemporaryDir dir;
        Stock o;
        o.setProperty("lUseCKCSV", t.componentCSV);
        o.setProperty("aHTMLMemoFields", QStringList{"descr"});
        // Selects the object's own cursor first, so the check after the export can tell that the
        // selection was put back.
        o.workSession().select("stock");
        // The name passed ends in .dat, yet the file is expected under the extension of its
        // format.
        ASSERT_TRUE(o.export_(t.format, dir.filePath("out.dat")));
        const QString path = dir.filePath(t.written);
        ASSERT_TRUE(QFile::exists(path));
        if (*t.content) { EXPECT_EQ(readFile(path), t.content); }
        // The export cursor is gone and the caller's cursor selected again.
        EXPECT_FALSE(o.exportCursor());
        EXPECT_EQ(o.workSession().selected(), "stock");
        EXPECT_EQ(o.recno(), 1);
        EXPECT_EQ(o.cFilter(), "PK = 1");
        EXPECT_EQ(o.oCSV(), nullptr);
    }
}

TEST(RecordInterfaceExport, RefusedFormatAndUnwritableFile)
{
    MessageCatcher app;
    ServicesScope scope(&app);
    QTemporaryDir dir;
    Stock o;
    EXPECT_FALSE(o.export_("dbf", dir.filePath("x")));
    EXPECT_EQ(app.messages, QStringList{"Format not supported. Export aborted."});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The component writer reports the failure; the cursors are cleaned up.
    o.setProperty("lUseCKCSV", true);
    // The folder "missing" does not exist, so the writer cannot create its file.
    EXPECT_FALSE(o.export_("csv", dir.filePath("missing/x.csv")));
    EXPECT_FALSE(o.exportCursor());
}

namespace {
// Takes the place of the real sheet class. Its results are static because the export makes the
// instance through the factory and the test never holds it; they stay set until the next export
// overwrites them.
class FakeSheet : public QObject, public Spreadsheet {
public:
    bool cursorToSheet(bkRecordInterface& source, const QString& title, bool) override
    {
        arguments = 3;
        return take(source, title);
    }
    bool cursorToSheet(bkRecordInterface& source, const QString& title) override
    {
        arguments = 2;
        return take(source, title);
    }
    QString getSheetURL() const override { return {}; }
    static inline QString lastTitle, header;
    static inline int rows = 0;
    // The form the export called: two arguments keep the browser closed.
    static inline int arguments = 0;

private:
    // Both overloads end here. It walks the source from the top, so the row count is what a real
    // sheet would receive through the same navigation calls.
    bool take(bkRecordInterface& source, const QString& title)
    {
        lastTitle = title;
        header = source.getFields(",");
        rows = 0;
        for (source.goTop(); !source.eof(); source.skip()) ++rows;
        return true;
    }
};
} // namespace

TEST(RecordInterfaceExport, GoogleSheetGetsTheExportCursor)
{
    // Under the class the lookup row of "googleSheet" names.
    bkObjectFactory::registerClass("bkGoogleSheet", [](const QVariantList&) -> QObject* { return new FakeSheet; });
    Stock o;
    o.setCExportFields(QStringLiteral("SKU,PRICE"));
    ASSERT_TRUE(o.export_("GoogleSheet", "Stock list"));
    EXPECT_EQ(FakeSheet::lastTitle, "Stock list");
    EXPECT_EQ(FakeSheet::header, "SKU C(6),PRICE N(8,2)");
    EXPECT_EQ(FakeSheet::rows, 2);
    EXPECT_EQ(FakeSheet::arguments, 2);
    // The format name matches in any case, and without a title one is made up that starts with the
    // alias.
    ASSERT_TRUE(o.export_("googlesheet"));
    EXPECT_TRUE(FakeSheet::lastTitle.startsWith("stock Export ")) << FakeSheet::lastTitle.toStdString();
}

TEST(RecordInterfaceExport, RowByRowCSV)
{
    Stock o;
    o.setProperty("aHTMLMemoFields", QStringList{"NOTES"});
    // The header here comes from the object's own fields, without the export exclusions: LASTSAVE
    // is present, the memo DESCR is left out because it is not listed, and the listed memo NOTES
    // stays.
    o.csvExportNew(o);
    ASSERT_TRUE(o.oCSV());
    o.goTop();
    o.csvExportAddRow(o);
    EXPECT_EQ(o.oCSV()->text(), "PK,SKU,NOTES,PRICE,LASTSAVE\r\n1,A1,internal,2.50,05/06/2024 07:08:09 AM\r\n");
}
