// The export options dialog as the export task shows it: what it offers for
// each table, how the destination swaps the title box for the file chooser,
// what the file dialog is asked, and what the task reads back after OK or
// Cancel.

#include "../customfields/CustomFieldExchangeSupport.h"

#include "ModalDriver.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkContainers.h"
#include "bkEditBox.h"
#include "bkGetButton.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkOKCancelButtons.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwExportOptions.h"

#include <deque>

namespace {

using cfexchangetest::ExchangeTest;

// The file dialog: records what it is asked and answers the next scripted
// folder and name, or a cancel when none is left.
class ScriptedFileDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cTitleBarText MEMBER title)
    Q_PROPERTY(bool lSaveDialog MEMBER save)
    Q_PROPERTY(QString cFilePath MEMBER folder)
    Q_PROPERTY(QString cFileName MEMBER name)
public:
    static inline std::deque<std::pair<QString, QString>> answers;
    static inline QStringList asked;

    Q_INVOKABLE void addFilter(const QString& description, const QString& pattern)
    {
        filters << description + QLatin1Char('|') + pattern;
    }
    Q_INVOKABLE bool showDialog()
    {
        asked << title + QStringLiteral(" / ") + filters.join(QLatin1Char(',')) + (save ? " / save" : " / open");
        if (answers.empty()) return false;
        std::tie(folder, name) = answers.front();
        answers.pop_front();
        return true;
    }

    QString title, folder, name;
    bool save = false;
    QStringList filters;
};

class ExportOptions : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        oApp->set("cSupportSiteURL", bk::Value("https://support.example"));
        ScriptedFileDialog::answers.clear();
        ScriptedFileDialog::asked.clear();
        bkObjectFactory::registerClass(QStringLiteral("commonDialog"),
                                       [](const QVariantList&) -> QObject* { return new ScriptedFileDialog; });
    }
    // Made by the key the export task uses, for that table.
    std::unique_ptr<bkwExportOptions, bkwDialogRelease> make(const char* cursor)
    {
        std::unique_ptr<bkwExportOptions, bkwDialogRelease> d(dialog<bkwExportOptions>(QStringLiteral("exportOptions")));
        EXPECT_TRUE(d) << "made by the task's key";
        if (d) d->setProperty("cCursor", QString::fromLatin1(cursor));
        return d;
    }
    static QVariantMap answers(QObject* d)
    {
        QVariantMap out;
        for (const char* p : {"cCursor", "cDestination", "cGoogleSheetTitle", "cLocalFileName", "lAllProducts",
                              "cFieldList", "cFilter", "lCancelled"})
            out[QString::fromLatin1(p)] = d->property(p);
        return out;
    }
};

// Products get the ticked family-members box, the taller dialog and the
// help article; the other tables neither, on the lower dialog.
TEST_F(ExportOptions, TheTableDecidesTheFamilyBoxTheHeightAndTheHelpButton)
{
    const struct {
        const char* cursor;
        bool products;
        int height;
    } cases[] = {
        {"Products", true, 225},
        {"Categories", false, 185},
        {"Brands", false, 185},
        {"Families", false, 185},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        auto d = make(c.cursor);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Export ") + c.cursor);
        EXPECT_EQ(!d->chkIncludeFamilyMembers->isHidden(), c.products);
        EXPECT_TRUE(d->chkIncludeFamilyMembers->isChecked());
        EXPECT_EQ(d->height(), c.height);
        EXPECT_EQ(!d->oHelpButton->isHidden(), c.products);
        EXPECT_EQ(d->oHelpButton->property("cHelpURL").toString(),
                  c.products ? "https://support.example/hc/en-us/articles/360047217793-Exporting-Products" : "");
    }
    // The help follows the caption, whatever its letter case.
    auto d = make("Categories");
    ASSERT_TRUE(d);
    d->setWindowTitle(QStringLiteral("Export PRODUCT lines"));
    EXPECT_FALSE(d->oHelpButton->isHidden());
    d->setWindowTitle(QStringLiteral("Export Categories"));
    EXPECT_TRUE(d->oHelpButton->isHidden());
}

// The person's choice of destination swaps the sheet title for the file
// chooser and back; the title typed before comes back with its box.
TEST_F(ExportOptions, LocalFileSwapsTheSheetTitleForTheFileChooserAndBack)
{
    auto d = make("Products");
    ASSERT_TRUE(d);
    QStringList destinations;
    for (int i = 0; i < d->cboDestination->count(); ++i) destinations << d->cboDestination->itemText(i);
    EXPECT_EQ(destinations, (QStringList{"Google Sheet", "Local file"}));
    d->txtGoogleSheetTitle->setValue(QStringLiteral("Spring catalogue"));
    const struct {
        const char* destination;
        bool sheet;
    } steps[] = {{"Google Sheet", true}, {"Local file", false}, {"Google Sheet", true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.destination);
        d->cboDestination->setCurrentText(QString::fromLatin1(s.destination));
        EXPECT_EQ(d->property("cDestination").toString(), s.destination);
        EXPECT_EQ(!d->lblSheetTitle->isHidden(), s.sheet);
        EXPECT_EQ(!d->txtGoogleSheetTitle->isHidden(), s.sheet);
        EXPECT_EQ(!d->oGetFile->isHidden(), !s.sheet);
    }
    EXPECT_EQ(d->property("cGoogleSheetTitle").toString(), "Spring catalogue");
}

// The chooser's button asks the application's file dialog for a CSV or XLS
// file under the table's title; the folder and name chosen fill the box,
// and a cancelled dialog empties it.
TEST_F(ExportOptions, TheFileDialogFillsTheBoxAndACancelEmptiesIt)
{
    auto d = make("Brands");
    ASSERT_TRUE(d);
    d->cboDestination->setCurrentText(QStringLiteral("Local file"));
    ScriptedFileDialog::answers = {{QStringLiteral("/home/kim/exports/"), QStringLiteral("brands.xls")}};
    bk::test::press(d->oGetFile->cmdGetFile);
    EXPECT_EQ(d->property("cLocalFileName").toString(), "/home/kim/exports/brands.xls");
    bk::test::press(d->oGetFile->cmdGetFile);
    EXPECT_EQ(d->property("cLocalFileName").toString(), "");
    EXPECT_EQ(ScriptedFileDialog::asked,
              QStringList(2, "Specify Brands export file / CSV file|*.csv,XLS file|*.xls / save"));
}

// What the task reads after the modal show returns: OK on an untouched
// dialog gives its defaults; Cancel changes nothing but lCancelled, even
// after the person typed into it.
TEST_F(ExportOptions, OkGivesTheDefaultsAndCancelOnlySetsTheFlag)
{
    auto ok = make("Products");
    ASSERT_TRUE(ok);
    bk::test::WhenShown<bkwExportOptions> pressOk([](bkwExportOptions* shown) { bk::test::press(shown->ctrOKCancel->cmdOK); });
    ok->show(1);
    EXPECT_EQ(pressOk.times, 1);
    EXPECT_FALSE(ok->isVisible()) << "hidden, not released: the task still reads it";
    EXPECT_EQ(answers(ok.get()), (QVariantMap{{"cCursor", "Products"},
                                              {"cDestination", "Google Sheet"},
                                              {"cGoogleSheetTitle", ""},
                                              {"cLocalFileName", ""},
                                              {"lAllProducts", true},
                                              {"cFieldList", ""},
                                              {"cFilter", ""},
                                              {"lCancelled", false}}));

    auto cancelled = make("Categories");
    ASSERT_TRUE(cancelled);
    cancelled->setProperty("cDestination", QStringLiteral("Local file"));
    cancelled->setProperty("cLocalFileName", QStringLiteral("/tmp/categories.csv"));
    cancelled->setProperty("cFieldList", QStringLiteral("name,url"));
    cancelled->setProperty("cFilter", QStringLiteral("active"));
    QVariantMap before = answers(cancelled.get());
    bk::test::WhenShown<bkwExportOptions> pressCancel(
        [](bkwExportOptions* shown) { bk::test::press(shown->ctrOKCancel->cmdCancel); });
    cancelled->show(1);
    EXPECT_EQ(pressCancel.times, 1);
    EXPECT_FALSE(cancelled->isVisible());
    before["lCancelled"] = true;
    EXPECT_EQ(answers(cancelled.get()), before);
}

// The Advanced page wants the taller dialog: opening it raises the lower
// one, and going back to Basic keeps the height.
TEST_F(ExportOptions, AdvancedRaisesTheLowerDialogForGood)
{
    const struct {
        const char* cursor;
        int before;
    } cases[] = {{"Categories", 185}, {"Products", 225}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        auto d = make(c.cursor);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->height(), c.before);
        d->pgfExport->setActivePage(2);
        EXPECT_EQ(d->height(), 225);
        d->QWidget::show();
        QCoreApplication::processEvents();
        EXPECT_LE(d->edtFilter->geometry().bottom(), d->pageAdvanced->height()) << "the filter box fits on the page";
        d->QWidget::hide();
        d->pgfExport->setActivePage(1);
        EXPECT_EQ(d->height(), 225);
    }
}

TEST_F(ExportOptions, BothPagesDrawn)
{
    auto d = make("Products");
    ASSERT_TRUE(d);
    d->txtGoogleSheetTitle->setValue(QStringLiteral("Spring catalogue"));
    screenshot(d.get(), QStringLiteral("exchange-bkwExportOptions-basic"));
    d->pgfExport->setActivePage(2);
    d->edtFieldList->setValue(QStringLiteral("sku,name,basePrice"));
    d->edtFilter->setValue(QStringLiteral("basePrice > 10 AND active"));
    screenshot(d.get(), QStringLiteral("exchange-bkwExportOptions-advanced"));
    auto local = make("Categories");
    ASSERT_TRUE(local);
    local->cboDestination->setCurrentText(QStringLiteral("Local file"));
    local->setProperty("cLocalFileName", QStringLiteral("/home/kim/exports/categories.csv"));
    screenshot(local.get(), QStringLiteral("exchange-bkwExportOptions-localfile"));
}

} // namespace

#include "bkwExportOptionsTest.moc"
