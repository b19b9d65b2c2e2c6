// The custom-field export: which records and columns reach the file under
// each filter, every file read back cell for cell by another program, and
// the failures that stop it before anything is written.

#include "CustomFieldExchangeSupport.h"

#include "PythonCsv.h"
#include "bkContainers.h"
#include "bkListBox.h"
#include "bkTextBox.h"
#include "bkTreeview.h"
#include "bkTreeviewContainer.h"
#include "bkwExportCFLink.h"
#include "fileBytes.h"

#include <QRadioButton>

#include <functional>

using bk::Value;
using Rows = std::vector<std::vector<std::string>>;

namespace cfexchangetest {
namespace {

// Fills a store with brands, categories, products, one family and custom-field values, then drives
// the export dialog over them and checks the file, the messages and the dialog's state. The
// expected rows are worked out by hand from what SetUp stores, so a change to that data has to be
// carried into the tests. The helpers number category links and value links from counters in the
// fixture, which makes the order of the calls part of the data. Filters are set through the
// dialog's own controls, and finished files are read back with Python.
class ExportCFLink : public ExchangeTest {
protected:
    void SetUp() override
    {
        // Runs before the rest because it registers the data and exchange classes and the progress
        // window under the name the dialog's code looks up.
        ExchangeTest::SetUp();
        logs = QDir::current().filePath(QStringLiteral("logs"));
        QDir().mkpath(logs);
        // The path is given with its closing slash. The test of refused names later reads
        // facetExport.fieldList.txt from this folder.
        oApp->set("cXMLPath", Value((logs + QLatin1Char('/')).toStdString()));
        for (auto [pk, name] : {std::pair{1, "Acme"}, {2, "Bolt"}, {3, "Crux"}, {4, "Dull"}})
            row("OEM", {"pk", "name"}, {Value(int64_t(pk)), Value(name)});
        // Shoes > Boots, and Sale beside them.
        for (auto [pk, parent, name] : {std::tuple{10, 0, "Shoes"}, {11, 10, "Boots"}, {20, 0, "Sale"}})
            row("category2", {"pk", "fkParent", "name", "fullName"}, {Value(int64_t(pk)), Value(int64_t(parent)), Value(name), Value(name)});
        product(1, "P1", "Alpha", true, 1);
        product(2, "P2", "Beta", true, 2);
        product(3, "P3", "Gamma", false, 1);
        // P4 and P5 are both active members of family 1 and differ in the last flag. P4 appears in
        // no expected file, although it has brand 1 and a Red link; P5, with the flag set, gets a
        // line of its own.
        product(4, "P4", "Member", true, 1, 1, false);
        product(5, "P5", "Synced member", true, 4, 1, true);
        product(6, "P6", "Zeta", true, 3);
        row("family", {"pk", "sku", "name", "active", "fkOEM"}, {Value(int64_t(1)), Value("F1"), Value("Family One"), Value(true), Value(int64_t(2))});
        // Product 1 is in Boots and in Sale, product 2 in Shoes itself and the family in Sale.
        // Shoes together with Sale therefore leaves product 1 alone, since Boots counts as part of
        // Shoes.
        catLink("PRODUCT", 1, 11);
        catLink("PRODUCT", 1, 20);
        catLink("PRODUCT", 2, 10);
        catLink("FAMILY", 1, 20);
        // Unused gets a value below but no record links to it, so its column is missing from every
        // expected file.
        for (auto [pk, name] : {std::pair{1, "Color"}, {2, "Pack Size"}, {3, "Note"}, {4, "Unused"}})
            row("cfname", {"pk", "name"}, {Value(int64_t(pk)), Value(name)});
        // Blue before Red among the values: the links, not the values, set the order.
        for (auto [pk, name, text] : {std::tuple{1, 1, "Blue"}, {2, 1, "Red"}, {3, 1, "Green"}, {4, 2, "6"}, {5, 3, "a, b\nc \"q\""}, {6, 4, "x"}})
            row("cftext", {"pk", "fkCFName", "text"}, {Value(int64_t(pk)), Value(int64_t(name)), Value(text)});
        // Red (value 2) is linked before Blue (value 1), and the expected cell is accordingly
        // "Red|Blue". Swapping these two calls would change that text.
        link("PRODUCT", 1, 2);
        link("PRODUCT", 1, 1);
        link("PRODUCT", 1, 4);
        link("PRODUCT", 2, 3);
        link("PRODUCT", 3, 2);
        link("PRODUCT", 4, 2);
        link("PRODUCT", 6, 5);
        link("FAMILY", 1, 1);
        // A link whose value is gone is left out and does not stop the export.
        link("PRODUCT", 2, 99);
    }
    void product(int64_t pk, const char* sku, const char* name, bool active, int64_t brand, int64_t family = 0, bool alone = false)
    {
        row("product", {"pk", "sku", "name", "active", "fkOEM", "fkFamily", "alwaysSyncAsProduct"},
            {Value(pk), Value(sku), Value(name), Value(active), Value(brand), Value(family), Value(alone)});
    }
    void catLink(const char* parent, int64_t key, int64_t category)
    {
        row("CatLink", {"pk", "parent", "fkParent", "fkCategory"}, {Value(++catLinks), Value(parent), Value(key), Value(category)});
    }
    void link(const char* parent, int64_t key, int64_t value)
    {
        row("CFLINK", {"pk", "parent", "fkParent", "fkCFText"}, {Value(++links), Value(parent), Value(key), Value(value)});
    }
    // The tree's key for a category: K and the number padded with zeros to 19 digits, the length
    // of the largest 64-bit value. Category 11 becomes K0000000000000000011.
    static QString nodeKey(int64_t category) { return QStringLiteral("K%1").arg(category, 19, 10, QLatin1Char('0')); }

    QString logs;
    // Raised before use, so the first link of either kind has key 1. Google Test makes a new
    // fixture for each test, and the numbering starts over with it.
    int64_t catLinks = 0, links = 0;
};

TEST_F(ExportCFLink, EachFilterWritesItsRecordsAndTheUsedColumns)
{
    struct Case {
        const char* what;
        // The dialog's choice of state: 1 is Active, 2 is Inactive and 3 is Both.
        int active;
        std::vector<int64_t> brands, categories;
        Rows file;
    };
    // A custom-field column is FACET followed by the name in capitals, with a blank turned into an
    // underscore: "Pack Size" gives FACETPACK_SIZE. The columns follow the order in which the
    // names were stored, not the alphabet, which would put Note before Pack Size.
    const std::vector<std::string> header = {"PARENT", "PK", "SKU", "NAME", "FACETCOLOR", "FACETPACK_SIZE", "FACETNOTE"};
    const std::vector<std::string> p1 = {"PRODUCT", "1", "P1", "Alpha", "Red|Blue", "6", ""};
    const std::vector<std::string> p2 = {"PRODUCT", "2", "P2", "Beta", "Green", "", ""};
    const std::vector<std::string> p3 = {"PRODUCT", "3", "P3", "Gamma", "Red", "", ""};
    const std::vector<std::string> p5 = {"PRODUCT", "5", "P5", "Synced member", "", "", ""};
    // The comma, the line break and the quotes in this cell must survive quoting, so the record
    // has to come back as one row with the text unchanged.
    const std::vector<std::string> p6 = {"PRODUCT", "6", "P6", "Zeta", "", "", "a, b\nc \"q\""};
    const std::vector<std::string> f1 = {"FAMILY", "1", "F1", "Family One", "Blue", "", ""};
    // Drops columns from the right end. That is enough here because the unused columns of each
    // case are the last ones; a case that used Note without Pack Size would need rows of its own.
    const auto cut = [](std::vector<std::string> r, std::size_t n) {
        r.resize(n);
        return r;
    };
    // With brands 1 and 2 checked, P1 and P3 come from the first, P2 and the family from the
    // second, and P4 stays out as a plain member. None of these has a Note, so the rows are cut to
    // six columns.
    const Case cases[] = {
        {"no filter with Both: every record but plain family members", 3, {}, {}, {header, p1, p2, p3, p5, p6, f1}},
        {"Active leaves the inactive product out", 1, {}, {}, {header, p1, p2, p5, p6, f1}},
        {"Inactive writes only the inactive product", 2, {}, {}, {cut(header, 5), cut(p3, 5)}},
        {"a category and its child: only the child's branch", 3, {}, {10, 11}, {cut(header, 6), cut(p1, 6)}},
        {"two unrelated categories: records in both", 3, {}, {10, 20}, {cut(header, 6), cut(p1, 6)}},
        {"one category takes its branch below it", 3, {}, {10}, {cut(header, 6), cut(p1, 6), cut(p2, 6)}},
        {"two brands: either brand, products and families", 3, {1, 2}, {}, {cut(header, 6), cut(p1, 6), cut(p2, 6), cut(p3, 6), cut(f1, 6)}},
        {"no line with a value: the four key columns only", 3, {4}, {}, {cut(header, 4), cut(p5, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so that brands selected and categories checked for one do
        // not narrow the next.
        std::unique_ptr<bkwExportCFLink, bkwDialogRelease> d(dialog<bkwExportCFLink>(QStringLiteral("bkwExportCFLink")));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->nActive(), 1) << "the dialog opens on Active";
        d->setNActive(c.active);
        // Brands are found by the key kept in the item's user data, so the test does not depend on
        // where the list shows them.
        for (int64_t brand : c.brands)
            for (int i = 0; i < d->lstOEM->count(); ++i)
                if (d->lstOEM->item(i)->data(Qt::UserRole).toLongLong() == brand) d->lstOEM->item(i)->setSelected(true);
        for (int64_t category : c.categories) {
            QTreeWidgetItem* node = d->tvcCategory->tvSelect->node(nodeKey(category));
            ASSERT_TRUE(node) << category;
            node->setCheckState(0, Qt::Checked);
        }
        const QString path = QDir::current().filePath(QStringLiteral("export.csv"));
        // Removes the file of the case before, which could otherwise be read as the result of this
        // one.
        QFile::remove(path);
        d->oOutput->txtGetFile->setText(path);
        services.messages.clear();
        ASSERT_TRUE(d->export_()) << services.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(services.messages, QStringList{QStringLiteral("Custom field export complete.")});
        const testcsv::Read python = testcsv::readWithPython(path);
        ASSERT_TRUE(python.ok) << "UTF-8 without a byte order mark, valid CSV";
        EXPECT_EQ(python.rows, c.file);
        // The parsed rows no longer show how the lines ended, so this looks at the raw bytes.
        EXPECT_TRUE(bk::test::readFile(path).contains("\r\n")) << "lines end in CR LF";
    }
}

TEST_F(ExportCFLink, TheDialogListsBrandsByNameAndKeepsTheTreeRootUnchecked)
{
    oApp->set("cCompanyName", Value("Harbour Outfitters"));
    std::unique_ptr<bkwExportCFLink, bkwDialogRelease> d(dialog<bkwExportCFLink>(QStringLiteral("bkwExportCFLink")));
    ASSERT_TRUE(d);
    QStringList names;
    for (const QVariant& entry : d->aList()) names << entry.toList().value(0).toString();
    EXPECT_EQ(names, (QStringList{"Acme", "Bolt", "Crux", "Dull"}));
    QTreeWidgetItem* root = d->tvcCategory->tvSelect->rootNode();
    ASSERT_TRUE(root);
    // The check is set from code as a click would set it, and the tree has to take it back by the
    // time the call returns.
    root->setCheckState(0, Qt::Checked);
    EXPECT_EQ(root->checkState(0), Qt::Unchecked) << "the company is no category";
    ASSERT_TRUE(d->tvcCategory->tvSelect->node(nodeKey(11)));

    // The eight table objects in their order, found by position and by alias.
    ASSERT_TRUE(d->getCursorAdapter(8));
    // Positions count from one: with eight tables 8 is the last, and 9 gives null.
    EXPECT_FALSE(d->getCursorAdapter(9));
    EXPECT_EQ(d->getCursorAdapter(), d->oCursor());
    EXPECT_EQ(d->getCursorAdapter(QStringLiteral("BKCF")), d->getCursorAdapter(6)) << "the first alias that begins so";
    EXPECT_EQ(d->getCursorAdapter(QStringLiteral("bkoem")), d->getCursorAdapter(5));
    EXPECT_FALSE(d->getCursorAdapter(QStringLiteral("nothing")));
    screenshot(d.get(), QStringLiteral("bkwExportCFLink"));
}

// A grid table added with the switch on drives the main product table to
// the row it stands on; without the switch it is only one more table.
TEST_F(ExportCFLink, AGridTableMovesTheMainTableToItsRowOnlyWithTheSwitch)
{
    for (const bool useGrid : {true, false}) {
        SCOPED_TRACE(useGrid ? "switch on" : "switch off");
        std::unique_ptr<bkwExportCFLink, bkwDialogRelease> d(dialog<bkwExportCFLink>(QStringLiteral("bkwExportCFLink")));
        ASSERT_TRUE(d);
        // Set before the table is added, because the grid index and the grid cursor are checked
        // right after the call.
        d->setProperty("lUseGridCursor", useGrid);
        bkCursorAdapter* grid = d->addCursorAdapter(QStringLiteral("bkwProductGridCursorAdapter"), {}, {}, false, false, false, true);
        ASSERT_TRUE(grid);
        EXPECT_EQ(d->getCursorAdapter(9), grid);
        // 0 means that there is no grid table, which is unambiguous because positions begin at
        // one.
        EXPECT_EQ(d->nGridCursorIndex(), useGrid ? 9 : 0);
        EXPECT_EQ(d->oGridCursor(), useGrid ? grid : nullptr);
        ASSERT_EQ(d->aCursorAdapters().size(), 9);
        // The fourth element of an entry is the mark that keeps a table out of saving. The
        // dialog's first table serves as the opposite case.
        EXPECT_TRUE(d->aCursorAdapters().last().toList().value(3).toBool()) << "a grid table is never saved";
        EXPECT_FALSE(d->aCursorAdapters().first().toList().value(3).toBool());
        auto* main = qobject_cast<bkCursorAdapter*>(d->oCursor());
        ASSERT_TRUE(main);
        // The tables belong to the dialog's private session, so it is made current before they are
        // queried. Declared after the dialog, the scope ends before the dialog is released.
        bk::SessionScope scope(*d->privateSession());
        main->query();
        const int64_t all = main->reccount();
        // With one row in the main table, a count of 1 below would not show that the grid had
        // narrowed it.
        ASSERT_GT(all, 2);
        grid->query();
        grid->goTop();
        grid->skip(2);
        const int64_t third = grid->getPK();
        ASSERT_GT(third, 0);
        if (useGrid) {
            EXPECT_EQ(main->reccount(), 1);
            EXPECT_EQ(main->getPK(), third);
            // A step back to the second row shows that the main table follows later moves too, not
            // just the first one.
            grid->skip(-1);
            EXPECT_EQ(main->getPK(), grid->getPK()) << "every move of the grid";
        } else {
            EXPECT_EQ(main->reccount(), all) << "the main table stays as it was queried";
        }
    }
}

// Each case prepares the names, presses OK and expects exactly one message, no file and the dialog
// still on screen. Apart from the first case, the destination is valid, so the names alone cause
// the refusal.
TEST_F(ExportCFLink, NamesTheFileCannotCarryStopTheExportAndTheDialogComesBack)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString destination;
        QString message;
    };
    const QString list = logs + QStringLiteral("/facetExport.fieldList.txt");
    const QString invalid = QStringLiteral("\" contains invalid character(s). Names can only include letters, numbers and spaces.");
    // Returns a function that stores the name when the case runs, not while the table of cases is
    // built. It keeps just the pointer, which holds because the names passed are string literals.
    auto addName = [this](const char* name) { return [this, name] { row("cfname", {"pk", "name"}, {Value(int64_t(50)), Value(name)}); }; };
    const QString out = QDir::current().filePath(QStringLiteral("refused.csv"));
    // The message spells a name with a capital first and small letters after it: "Pack_Size" is
    // reported as "Pack_size" and "shoe-size" as "Shoe-size". An empty name leaves two quotes side
    // by side.
    const Case cases[] = {
        {"no destination", [] {}, QString(), QStringLiteral("You must select a destination for the export.")},
        {"an underscore, unused by any record", addName("Pack_Size"), out, QStringLiteral("Facet name \"Pack_size") + invalid},
        {"a hyphen", addName("shoe-size"), out, QStringLiteral("Facet name \"Shoe-size") + invalid},
        {"a letter beyond A-Z", addName("Caf\xC3\xA9"), out, QString::fromUtf8("Facet name \"Caf\xC3\xA9") + invalid},
        {"an empty name", addName(""), out, QStringLiteral("Facet name \"") + invalid},
        {"Color and color", addName("color"), out, QStringLiteral("Duplicate facet names. See ") + list + QStringLiteral(" for details.")},
        {"no names at all", [this] { store().exec("delete from cfname", {}); }, out, QStringLiteral("No Facets in selection.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The added names share key 50, so the one from the case before has to go first; left in
        // place, it could also cause the refusal itself.
        store().exec("delete from cfname where pk = 50", {});
        c.arrange();
        std::unique_ptr<bkwExportCFLink, bkwDialogRelease> d(dialog<bkwExportCFLink>(QStringLiteral("bkwExportCFLink")));
        ASSERT_TRUE(d);
        d->setNActive(3);
        d->oOutput->txtGetFile->setText(c.destination);
        services.messages.clear();
        d->QWidget::show();
        d->ok();
        EXPECT_EQ(services.messages, QStringList{c.message});
        EXPECT_FALSE(QFile::exists(out)) << "nothing written";
        EXPECT_TRUE(d->isVisible()) << "shown again with the choices kept";
        EXPECT_EQ(d->nActive(), 3);
        d->QWidget::hide();
    }
    // This is the list left by the Color and color case; the last case, with no names, does not
    // replace it. It holds Unused as well, so names are listed here whether or not a record uses
    // them.
    EXPECT_EQ(bk::test::readFile(list), QByteArray("facetColor M,facetPack_Size M,facetNote M,facetUnused M,facetcolor M"))
        << "the column list file shows both columns";
}

TEST_F(ExportCFLink, ANameBeginningWithADigitIsAcceptedAndOKClosesTheDialog)
{
    row("cfname", {"pk", "name"}, {Value(int64_t(50)), Value("2nd Size")});
    row("cftext", {"pk", "fkCFName", "text"}, {Value(int64_t(50)), Value(int64_t(50)), Value("L")});
    // Family 1 is active, so the filter the dialog opens with lets it through, and its line is the
    // last in the file.
    link("FAMILY", 1, 50);
    // A QPointer, not an owning pointer, because the dialog deletes itself after a successful OK.
    // It turns null at that moment, which is what the test checks.
    QPointer<bkwExportCFLink> d(dialog<bkwExportCFLink>(QStringLiteral("bkwExportCFLink")));
    ASSERT_TRUE(d);
    const QString path = QDir::current().filePath(QStringLiteral("digit.csv"));
    d->oOutput->txtGetFile->setText(path);
    d->ok();
    // No event loop runs here, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d) << "a written file closes the dialog";
    const testcsv::Read python = testcsv::readWithPython(path);
    ASSERT_TRUE(python.ok);
    ASSERT_FALSE(python.rows.empty());
    // The name was stored last, with key 50, so its column stands at the right end.
    EXPECT_EQ(python.rows.front().back(), "FACET2ND_SIZE");
    EXPECT_EQ(python.rows.back().back(), "L");
}

} // namespace
} // namespace cfexchangetest
