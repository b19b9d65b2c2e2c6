// The custom-field import for the one record open in an editor: which
// columns it reads, the pieces it adds as they stand in the file, the rows
// whose save is refused, and the editor's panel running it.

#include "CustomFieldExchangeSupport.h"

#include "SheetTestSupport.h"
#include "TextCompare.h"
#include "bkGridCells.h"
#include "bkRuntimeError.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkHostCallButton.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkTextBox.h"
#include "bkwCustomFieldCursorAdapter.h"
#include "bkwCustomText.h"
#include "bkwImportCustomFieldsSingleParentPicker.h"

#include <QDir>

using bk::Value;
using bk::test::WhenShown;

namespace cfexchangetest {

// A record's custom-field table that refuses to store some values, as a
// full disk or a broken connection would.
class RefusingCustomFields : public bkwCustomFieldCursorAdapter {
public:
    // Static, so a test can set it before fieldsOf makes the table. It outlives the tables, so
    // whoever fills it has to empty it again, or later tables of this class refuse the same texts.
    static inline QStringList refused;

protected:
    // Throwing before the base hook runs fails the save of this one row. The import is expected to
    // catch that and go on with the next row.
    void preSaveHook() override
    {
        // The text comes padded to the field's width, so without the trim "Blue" would not match
        // the entry in the list.
        const QString text = QString::fromStdString(bk::rtrim(getValue(QStringLiteral("text")).toString()));
        if (refused.contains(text)) throw bkRuntimeError(1105, "Error writing to file.");
        bkwCustomFieldCursorAdapter::preSaveHook();
    }
};

namespace {

using Fields = std::vector<std::string>;

class SingleRecordImport : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        product(1);
    }
    // The product's custom-field table, as the editor hands it over.
    template <typename T = bkwCustomFieldCursorAdapter>
    sheettest::Owned<bkwCustomFieldCursorAdapter> fieldsOf(int64_t pk)
    {
        // T lets a test put in a table whose saves can fail. The parent and its key have to be set
        // before query(), because they decide whose rows the table holds.
        auto* t = new T();
        EXPECT_TRUE(t->init());
        t->setProperty("cParent", QStringLiteral("PRODUCT"));
        t->setProperty("nFKParent", qint64(pk));
        t->query();
        return sheettest::Owned<bkwCustomFieldCursorAdapter>(t);
    }
    // The rows stored for the product, as "name=text". The text field pads to
    // its width, so a trailing blank cannot show; a leading one does.
    Fields storedFields(int64_t pk)
    {
        Fields out;
        // The expected lists are written in the order of the keys, so the select has to fix that
        // order.
        bk::CursorPtr c = store().select("select name, text from CustomField where parent = 'PRODUCT' and fkParent = ?1 order by pk",
                                         {Value(pk)});
        // Record numbers start at 1. A null cursor gives an empty list.
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
            out.push_back(bk::rtrim(c->value(r, 0).toString()) + "=" + bk::rtrim(c->value(r, 1).toString()));
        return out;
    }
    // The key lacks the "bkw" that the class name starts with. The result can be null, so each
    // test asserts it before use.
    std::unique_ptr<bkwImportCustomFieldsSingleParentPicker, bkwDialogRelease> picker()
    {
        return std::unique_ptr<bkwImportCustomFieldsSingleParentPicker, bkwDialogRelease>(
            dialog<bkwImportCustomFieldsSingleParentPicker>(QStringLiteral("ImportCustomFieldsSingleParentPicker")));
    }
};

TEST_F(SingleRecordImport, EveryPieceOfTheFacetAndCustomColumnsIsAddedAsWritten)
{
    // An empty stored list also means that lSaved() has to be false afterwards.
    struct Case {
        const char* what;
        const char* file;
        bool proper;
        Fields stored;
    };
    // In the first case all three lines go to product 1, even those marked FAMILY 9 and PRODUCT 2,
    // because only the facet and custom columns are read. "Red | Blue" splits at the bar into "Red
    // " and " Blue": the blank after Red is lost in storedFields, the one before Blue stays. In
    // "a||b" the middle piece is stored as an empty Tag, while the empty facetSize cell beside it
    // makes no row at all.
    const Case cases[] = {
        {"three lines of an exported file; the key columns ignored",
         "PARENT,PK,SKU,NAME,FACETCOLOR\nPRODUCT,1,A1,Alpha,Red\nFAMILY,9,F9,Other,Green\nPRODUCT,2,B2,Beta,Red | Blue\n", true,
         {"Color=Red", "Color=Green", "Color=Red", "Color= Blue"}},
        {"numbers stay the text in the file", "facetYear,facetPrice,facetQty\n2020,1.50,0\n", true,
         {"Year=2020", "Price=1.50", "Qty=0"}},
        {"facet and custom columns with proper case", "pk,sku,facetColor,customShoe_Size\n7,A1,Red|Blue,10\n", true,
         {"Color=Red", "Color=Blue", "Shoe Size=10"}},
        {"small letters with proper case off", "pk,sku,facetColor,customShoe_Size\n7,A1,Red|Blue,10\n", false,
         {"color=Red", "color=Blue", "shoe size=10"}},
        {"empty pieces are values; an empty cell adds nothing", "facetTag,facetSize\na||b,\n", true, {"Tag=a", "Tag=", "Tag=b"}},
        {"a quoted cell holds commas and line breaks", "facetNote\n\"one, two\nthree\"\n", true, {"Note=one, two\nthree"}},
        {"no facet or custom column", "pk,sku,color\n1,A1,Red\n", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows go before the table is opened, so that each case's table starts out empty.
        store().exec("delete from CustomField", {});
        // The dialog gets a bare pointer to this table. Declared first, the table is destroyed
        // after the dialog.
        auto table = fieldsOf(1);
        auto d = picker();
        ASSERT_TRUE(d);
        d->setOCustomField(table.get());
        d->chkProperCase->setChecked(c.proper);
        d->setCImportFile(file(QStringLiteral("one.csv"), c.file));
        services.messages.clear();
        // True even when the file adds nothing; lSaved() is what tells whether rows were stored.
        EXPECT_TRUE(d->import());
        EXPECT_EQ(storedFields(1), c.stored);
        EXPECT_EQ(d->lSaved(), !c.stored.empty());
        EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(SingleRecordImport, RefusedSavesAreNamedAndOnlyStoredRowsCount)
{
    struct Case {
        const char* what;
        QStringList refused;
        Fields stored;
        bool saved;
        QString message;
    };
    // The file gives three rows in the order Color=Red, Color=Blue, Size=10. Refusing Blue still
    // lets the later Size=10 through, and the message gets one "Name = Text" line for each refused
    // row. One stored row is enough for lSaved().
    const Case cases[] = {
        {"one row refused", {"Blue"}, {"Color=Red", "Size=10"}, true,
         QStringLiteral("These custom fields could not be saved:\r\nColor = Blue")},
        {"every row refused", {"Red", "Blue", "10"}, {}, false,
         QStringLiteral("These custom fields could not be saved:\r\nColor = Red\r\nColor = Blue\r\nSize = 10")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().exec("delete from CustomField", {});
        RefusingCustomFields::refused = c.refused;
        auto table = fieldsOf<RefusingCustomFields>(1);
        auto d = picker();
        ASSERT_TRUE(d);
        d->setOCustomField(table.get());
        d->setCImportFile(file(QStringLiteral("one.csv"), "facetColor,facetSize\nRed|Blue,10\n"));
        services.messages.clear();
        EXPECT_TRUE(d->import());
        EXPECT_EQ(storedFields(1), c.stored);
        EXPECT_EQ(d->lSaved(), c.saved);
        EXPECT_EQ(services.messages, QStringList{c.message});
        // A later save of the whole table writes nothing that was refused.
        RefusingCustomFields::refused.clear();
        // With the list empty the hook lets every text through, so a refused row still waiting in
        // the table would be written here and show up in storedFields.
        table->save(true);
        EXPECT_EQ(storedFields(1), c.stored);
    }
}

TEST_F(SingleRecordImport, AFileThatCannotBeReadAddsNothingAndSaysSo)
{
    auto table = fieldsOf(1);
    auto d = picker();
    ASSERT_TRUE(d);
    d->setOCustomField(table.get());
    // The message repeats the path as it was set, so the test keeps the full path for the
    // comparison.
    const QString missing = QDir::current().filePath(QStringLiteral("missing.csv"));
    d->setCImportFile(missing);
    // An unreadable file still gives true here; the failure shows in lSaved() and in the message.
    EXPECT_TRUE(d->import());
    EXPECT_FALSE(d->lSaved());
    EXPECT_EQ(services.messages, QStringList{QStringLiteral("The file ") + missing + QStringLiteral(" could not be read. No custom fields were imported.")});
}

TEST_F(SingleRecordImport, TheDialogKeepsItsOptionsAndEnablesOKWithAFile)
{
    auto d = picker();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Import Custom Fields"));
    EXPECT_TRUE(d->chkProperCase->isChecked());
    EXPECT_FALSE(d->ctrOKCancel->cmdOK->isEnabled());
    d->setCImportFile(file(QStringLiteral("x.csv"), "facetColor\nRed\n"));
    EXPECT_TRUE(d->ctrOKCancel->cmdOK->isEnabled());
    screenshot(d.get(), QStringLiteral("bkwImportCustomFieldsSingleParentPicker"));
    d->setProperty("cImageFolder", QStringLiteral("/images/in"));
    // This dialog was given no custom-field table, so the checks below are on the options file and
    // on the dialog being hidden. The dialog is still owned by d and can be asked afterwards.
    d->ok();
    const QString options = QDir(bk::AppServices::current().getAppHome()).filePath(QStringLiteral("CustomFieldImport.XML"));
    QFile f(options);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << options.toStdString();
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains("<ProductImport>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<cimagefolder>/images/in</cimagefolder>") || xml.contains("<imagefolder>/images/in</imagefolder>"))
        << xml.toStdString();
    EXPECT_FALSE(d->isVisible()) << "hidden after the run";
}

// The classic custom-field panel's Import, with this dialog behind its key.
TEST_F(SingleRecordImport, ThePanelImportsThroughTheDialogAndSavesTheRecord)
{
    struct Case {
        const char* what;
        const char* file;
        bool saved;
    };
    const Case cases[] = {{"fields added", "facetColor\nRed|Blue\n", true}, {"nothing added", "pk\n1\n", false}};
    // Each case gets a product of its own, 31 and then 32, so no rows need deleting between them.
    int64_t pk = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        product(++pk);
        auto h = host(pk);
        auto* p = panel<bkwBCCustomText>(*h);
        ASSERT_TRUE(p);
        p->setProperty("cParent", QStringLiteral("PRODUCT"));
        p->refreshCursor();
        const QString path = file(QStringLiteral("panel.csv"), c.file);
        // Has to exist before the Import button is pressed, since it acts on the dialog while that
        // is open. It uses path by reference, which lives until the end of this round.
        WhenShown<bkwImportCustomFieldsSingleParentPicker> person([&](bkwImportCustomFieldsSingleParentPicker* d) {
            d->setCImportFile(path);
            bk::test::press(d->ctrOKCancel->cmdOK);
        });
        const Value before = stored("product", "lastSave", pk);
        // The clock moves after the old lastSave is read, so a save in this run can be told from
        // the earlier one. The key gives each case its own time, 31 and 32, and the remainder
        // keeps it below 60.
        clock = catalogtest::at(16, 0, pk % 60);
        bk::test::press(p->cmdImport);
        EXPECT_EQ(person.times, 1);
        EXPECT_EQ(stored("product", "lastSave", pk), c.saved ? Value(clock) : before) << "the record is saved only when fields came in";
        EXPECT_EQ(p->grdCustom->model()->rowCount(), c.saved ? 2 : 0) << "the grid shows what the import wrote";
        const Fields expected = c.saved ? Fields{"Color=Red", "Color=Blue"} : Fields{};
        EXPECT_EQ(storedFields(pk), expected);
    }
}

} // namespace
} // namespace cfexchangetest
