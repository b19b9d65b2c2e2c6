// The custom-field CSV reader: which header cells become which columns, what
// refuses a file, and how the lines of one record are folded together.

#include "CustomFieldExchangeSupport.h"

#include "Cursor.h"
#include "SheetTestSupport.h"
#include "TextCompare.h"
#include "bkObjectFactory.h"
#include "bkwImportCSVCustomFields.h"

using bk::Value;

namespace cfexchangetest {
namespace {

// Writes small CSV texts to a file, runs the import reader on them and compares the cursor it
// builds with expected columns and rows. The reader comes from the object factory with its file
// name already set, so a test has just to call import() and then look at the cursor. Two helpers
// turn that cursor into plain strings, treating field names that begin with an underscore as
// ignored columns.
class CustomFieldReader : public ExchangeTest {
protected:
    // The reader as the import dialog makes it.
    sheettest::Owned<bkwImportCSVCustomFields> reader(const QByteArray& text)
    {
        // The factory hands back a plain QObject; the cast confirms that the name leads to the
        // expected class, and a failure reports what was made instead.
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("ImportCSVCustomFields"));
        auto* r = qobject_cast<bkwImportCSVCustomFields*>(o);
        EXPECT_TRUE(r) << (o ? o->metaObject()->className() : "null");
        if (r) r->setProperty("cImportFile", file(QStringLiteral("in.csv"), text));
        return sheettest::Owned<bkwImportCSVCustomFields>(r);
    }
    // The cursor's field names, the generated ones of ignored columns as "_".
    static std::vector<std::string> columns(bkwImportCSVCustomFields& r)
    {
        std::vector<std::string> out;
        for (const bk::Field& f : r.cursor()->schema().fields())
            out.push_back(f.name.rfind('_', 0) == 0 ? "_" : bk::upper(f.name));
        return out;
    }
    // Every row, each cell as text without trailing blanks.
    static std::vector<std::vector<std::string>> rows(bkwImportCSVCustomFields& r)
    {
        std::vector<std::vector<std::string>> out;
        bk::Cursor& c = *r.cursor();
        // Walks the cursor to its end and leaves it there, so a caller that needs a current row
        // must position it again.
        for (c.goTop(); !c.eof(); c.skip(1)) {
            std::vector<std::string> cells;
            for (int f = 0; f < int(c.schema().size()); ++f) {
                if (c.schema()[std::size_t(f)].name.rfind('_', 0) == 0) continue;
                const Value v = c.get(f);
                cells.push_back(v.isText() ? bk::rtrim(v.text()) : v.toString());
            }
            out.push_back(cells);
        }
        return out;
    }
};

TEST_F(CustomFieldReader, HeaderCellsGiveTheirColumnsOrRefuseTheFile)
{
    struct Case {
        const char* what;
        const char* header;
        bool accepted;
        std::vector<std::string> columns;
    };
    // A file needs a parent column, at least one of PK, SKU and UPC, and at least one facet or
    // custom column. The prefix is taken off once: customFacetColor gives FACETCOLOR, while
    // facetColor and customColor both give COLOR, and the second is ignored.
    const Case cases[] = {
        {"the export's own header", "PARENT,PK,SKU,NAME,FACETCOLOR,FACETPACK_SIZE", true,
         {"PARENT", "PK", "SKU", "_", "COLOR", "PACK_SIZE"}},
        {"any letter case, blanks read as _", "parent,Pk,facetPack Size", true, {"PARENT", "PK", "PACK_SIZE"}},
        {"the first word that begins the cell counts", "Parent_Name,PKG,SKU2,customFacetColor", true,
         {"PARENT", "PK", "SKU", "FACETCOLOR"}},
        {"a repeated name is ignored", "PARENT,SKU,facetColor,customColor,UPC", true, {"PARENT", "SKU", "COLOR", "_", "UPC"}},
        {"UPC alone is a key", "PARENT,UPC,FACETCOLOR", true, {"PARENT", "UPC", "COLOR"}},
        {"empty and other cells keep their place", "PARENT,,PK,Price,FACETCOLOR", true, {"PARENT", "_", "PK", "_", "COLOR"}},
        {"no custom-field column", "PARENT,SKU,NAME", false, {}},
        {"no parent column", "PK,FACETCOLOR", false, {}},
        {"no key column", "PARENT,NAME,FACETCOLOR", false, {}},
        {"an empty file", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The line end is added to the empty header too, so that case reads a file with one blank
        // line, not one of zero bytes.
        auto r = reader(QByteArray(c.header) + "\r\n");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->import(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(columns(*r), c.columns);
        } else {
            EXPECT_EQ(r->cErrorText(), QStringLiteral("No valid columns in header. Import failed."));
            // Holds even for the header that does contain PARENT: a refused file leaves no such
            // field behind.
            EXPECT_FALSE(r->isField(QStringLiteral("PARENT")));
        }
    }
}

// Lines fold when parent and key both agree, and new values are joined to the first line with a
// bar.
TEST_F(CustomFieldReader, LinesOfOneRecordFoldIntoTheFirst)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::vector<std::string>> rows;
    };
    const std::string longer(150, 'x'), other(60, 'y');
    // Kept in a variable because its case stores just a pointer to the text. The joined cell would
    // be 150 + 1 + 60 = 211 characters; the cut at 200 keeps the bar and 49 of the y.
    const QByteArray tooLong = QByteArray("PARENT,PK,FACETNOTE\nPRODUCT,3,") + longer.c_str() + "\nPRODUCT,3," + other.c_str() + "\n";
    // Values are compared whole between the bars, so Red is added although Redwood begins with it.
    // Keys match without regard to case: ab1 and AB1 become one row that keeps the first spelling.
    const Case cases[] = {
        {"Red and Blue of one product, then Red again", "PARENT,PK,FACETCOLOR\nPRODUCT,12,Red\nPRODUCT,12,Blue\nPRODUCT,12,Red\n",
         {{"PRODUCT", "12", "Red|Blue"}}},
        {"Red is kept after Redwood and Infrared", "PARENT,PK,FACETCOLOR\nPRODUCT,5,Redwood|Infrared\nPRODUCT,5,Red\n",
         {{"PRODUCT", "5", "Redwood|Infrared|Red"}}},
        {"a product and a family of one key stay two", "PARENT,PK,FACETCOLOR\nPRODUCT,7,Red\nFAMILY,7,Blue\n",
         {{"PRODUCT", "7", "Red"}, {"FAMILY", "7", "Blue"}}},
        {"an empty key is never folded", "PARENT,SKU,FACETCOLOR\nPRODUCT,,Red\nPRODUCT,,Blue\nPRODUCT,ab1,Green\nPRODUCT,AB1,Teal\n",
         {{"PRODUCT", "", "Red"}, {"PRODUCT", "", "Blue"}, {"PRODUCT", "ab1", "Green|Teal"}}},
        {"an empty later cell adds nothing; an empty kept cell takes the later",
         "PARENT,PK,FACETCOLOR,FACETSIZE\nPRODUCT,4,,S\nPRODUCT,4,Red,\n", {{"PRODUCT", "4", "Red", "S"}}},
        {"a file keyed by UPC alone is not folded", "PARENT,UPC,FACETCOLOR\nPRODUCT,0123,Red\nPRODUCT,0123,Blue\n",
         {{"PRODUCT", "0123", "Red"}, {"PRODUCT", "0123", "Blue"}}},
        {"a line break inside a cell", "PARENT,PK,FACETNOTE\nPRODUCT,1,\"Line one\nLine two\"\n", {{"PRODUCT", "1", "Line one<br>Line two"}}},
        {"a merged text is cut at 200", tooLong.constData(), {{"PRODUCT", "3", (longer + "|" + other).substr(0, 200)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = reader(c.text);
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->import()) << r->cErrorText().toStdString();
        EXPECT_EQ(rows(*r), c.rows);
        // The reader's own count must agree as well, so a line folded into another is no longer
        // counted.
        EXPECT_EQ(r->reccount(), int64_t(c.rows.size()));
    }
}

TEST_F(CustomFieldReader, TheValueColumnsLeaveOutKeysAndIgnoredColumns)
{
    auto r = reader("PARENT,PK,SKU,UPC,NAME,FACETCOLOR,customShoe_Size\nPRODUCT,1,A,0,n,Red,10\n");
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->import());
    // The names come without their prefix, in the order of the header, and keep its letter case:
    // customShoe_Size gives Shoe_Size.
    EXPECT_EQ(r->valueColumns(), (QStringList{QStringLiteral("COLOR"), QStringLiteral("Shoe_Size")}));
    EXPECT_TRUE(r->lHasParent());
    EXPECT_TRUE(r->lHasPKUPCSKU());
    EXPECT_TRUE(r->lHasFacet());
    EXPECT_TRUE(r->lHasCustom());
    // A second run on the same object builds the cursor anew.
    ASSERT_TRUE(r->import());
    // One row, not two: the second run does not add to the rows of the first.
    EXPECT_EQ(r->reccount(), 1);
}

} // namespace
} // namespace cfexchangetest
