#include "MenuWorld.h"

#include "AppServices.h"
#include "Cursor.h"
#include "GoogleSheetsFake.h"
#include "ModalDriver.h"
#include "PythonCsv.h"
#include "bkOKCancelButtons.h"
#include "bkwExportOptions.h"
#include "registerUiClasses.h"
#include "RecordingOpener.h"
#include "registerExchangeClasses.h"
#include "MenuTasks.h"
#include "RecordInterface.h"
#include "Spreadsheet.h"
#include "bkWaitMessage.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

using menutest::MenuWorld;

namespace exporttest {

// What the export options dialog answers, and what it was given.
struct DialogScript {
    bool cancelled = false;
    QString destination = QStringLiteral("Local file");
    QString sheetTitle, fileName, fieldList, filter;
    bool allProducts = true;
    QStringList captions;
};

// What the table was asked, as it stood when it exported.
struct TableRecord {
    QString key;
    int queries = 0;
    QString format, target, fields, filter;
    bool useCKCSV = false;
    QVariant allProducts;
    bool exported = false;
};

struct World {
    DialogScript dialog;
    QList<TableRecord> tables;
    // A Google Sheet export goes to the client the factory makes.
    bool realSheet = false;
};

World*& active()
{
    static World* w = nullptr;
    return w;
}

class ExportOptions : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cCursor MEMBER m_cursor)
    Q_PROPERTY(bool lCancelled READ cancelled)
    Q_PROPERTY(QString cDestination READ destination)
    Q_PROPERTY(QString cGoogleSheetTitle READ sheetTitle)
    Q_PROPERTY(QString cLocalFileName READ fileName)
    Q_PROPERTY(bool lAllProducts READ allProducts)
    Q_PROPERTY(QString cFieldList READ fieldList)
    Q_PROPERTY(QString cFilter READ filter)
public:
    Q_INVOKABLE void show(int style) { script().captions << QStringLiteral("Export ") + m_cursor + QString::number(style); }
    bool cancelled() const { return script().cancelled; }
    QString destination() const { return script().destination; }
    QString sheetTitle() const { return script().sheetTitle; }
    QString fileName() const { return script().fileName; }
    bool allProducts() const { return script().allProducts; }
    QString fieldList() const { return script().fieldList; }
    QString filter() const { return script().filter; }

private:
    static DialogScript& script() { return active()->dialog; }
    QString m_cursor;
};

// A catalogue table of three rows; the export is the record interface's own.
class Table : public bkRecordInterface {
    Q_OBJECT
public:
    explicit Table(QString key) : m_key(std::move(key))
    {
        setAlias(m_key);
        init();
        TableRecord made;
        made.key = m_key;
        active()->tables.push_back(made);
    }
    Q_INVOKABLE int query()
    {
        ++record().queries;
        openCursor(bk::Cursor::create("PK I,NAME C(20),PRICE N(8,2)"));
        const struct {
            int pk;
            const char* name;
            double price;
        } rows[] = {{1, "Boots", 80}, {2, "Laces (pair)", 2.5}, {3, "Wax \"clear\"", 6}};
        for (const auto& r : rows) {
            auto rec = bk::Record::make();
            rec->set("PK", bk::Value(r.pk));
            rec->set("NAME", bk::Value(r.name));
            rec->set("PRICE", bk::Value(r.price));
            insert(rec);
        }
        return 3;
    }
    bool export_(const QString& format, const QString& fileName) override
    {
        TableRecord& t = record();
        t.format = format;
        t.target = fileName;
        t.fields = property("cExportFields").toString();
        t.filter = property("cExportFilter").toString();
        t.useCKCSV = property("lUseCKCSV").toBool();
        t.allProducts = property("lAllProducts");
        t.exported = true;
        if (format == QLatin1String("googleSheet") && !active()->realSheet) return true;
        return bkRecordInterface::export_(format, fileName);
    }

private:
    TableRecord& record() { return active()->tables.back(); }
    QString m_key;
};

// Each test runs with the stand-in above and with the real dialog, which
// the person answers through its properties once it is shown.
class ExportTask : public MenuWorld, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        active() = &world;
        // The main window of an earlier test asked the application to exit
        // as it went, after which every modal show returns at once: one
        // turn of the application's loop clears that again.
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        QCoreApplication::exec();
        useDialog();
        // Each table by the class the shipped lookup names for its key.
        for (const char* key : {"category2", "brand", "product", "family"}) {
            const QString k = QString::fromLatin1(key);
            QString className = factory->getClass(k).section(QLatin1Char('\''), 1, 1);
            if (className.isEmpty()) className = k;
            bkObjectFactory::registerClass(className, [k](const QVariantList&) -> QObject* {
                return active() ? new Table(k) : nullptr;
            });
        }
        open();
        form->show();
        // The main window's message bar: each notice as it shows, "" as it goes.
        QObject::connect(form->oWait, &QLineEdit::textChanged, form, [this](const QString& m) { bar << m; });
        form->oWait->installEventFilter(&barGoes);
    }
    void TearDown() override
    {
        answering.reset();
        active() = nullptr;
        MenuWorld::TearDown();
    }
    // The dialog under the class the lookup names for "exportOptions": the
    // stand-in, or the real one answered as the script says.
    void useDialog()
    {
        const QString className = factory->getClass(QStringLiteral("exportOptions")).section(QLatin1Char('\''), 1, 1);
        if (!GetParam()) {
            bkObjectFactory::registerClass(className.isEmpty() ? QStringLiteral("exportOptions") : className,
                                           [](const QVariantList&) -> QObject* {
                                               return active() ? new ExportOptions() : nullptr;
                                           });
            return;
        }
        bk::ui::registerKit<bkwExportOptions>(QStringLiteral("bkwExportOptions"));
        answering.emplace([](bkwExportOptions* shown) {
            const DialogScript& s = active()->dialog;
            active()->dialog.captions << shown->windowTitle() + (shown->isModal() ? QStringLiteral("1") : QString());
            if (s.cancelled) {
                bk::test::press(shown->ctrOKCancel->cmdCancel);
                return;
            }
            shown->setProperty("cDestination", s.destination);
            shown->setProperty("cGoogleSheetTitle", s.sheetTitle);
            shown->setProperty("cLocalFileName", s.fileName);
            shown->setProperty("lAllProducts", s.allProducts);
            shown->setProperty("cFieldList", s.fieldList);
            shown->setProperty("cFilter", s.filter);
            bk::test::press(shown->ctrOKCancel->cmdOK);
        });
    }
    QString readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    World world;
    QStringList bar;
    struct BarGoes : QObject {
        QStringList* into;
        explicit BarGoes(QStringList* list) : into(list) {}
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            // The bar itself going, not its window hidden for a moment.
            if (e->type() == QEvent::Hide && static_cast<QWidget*>(watched)->isHidden()) *into << QString();
            return false;
        }
    } barGoes{&bar};
    QTemporaryDir out;
    std::optional<bk::test::WhenShown<bkwExportOptions>> answering;
};

} // namespace exporttest

using exporttest::ExportTask;

TEST_P(ExportTask, EntityNamesOfTheFourTables)
{
    const std::pair<const char*, const char*> names[] = {
        {"category2", "Categories"}, {"brand", "Brands"}, {"product", "Products"}, {"family", "Families"}};
    for (const auto& [key, name] : names) EXPECT_EQ(bk::shell::exportEntityName(key), QString::fromLatin1(name));
}

TEST_P(ExportTask, CancelledFamiliesQueryAndWriteNothing)
{
    world.dialog.cancelled = true;
    ASSERT_TRUE(choose(popup("Export"), "Families"));
    EXPECT_EQ(world.dialog.captions, QStringList{"Export Families1"});
    ASSERT_EQ(world.tables.size(), 1);
    EXPECT_EQ(world.tables[0].queries, 0);
    EXPECT_FALSE(world.tables[0].exported);
    EXPECT_EQ(bar, (QStringList{"Families export cancelled.", ""})) << "a timed notice goes by itself";
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_P(ExportTask, LocalCsvGoesThroughTheCsvComponentWithTheFilterOverTheRows)
{
    const QString file = out.filePath(QStringLiteral("categories.csv"));
    world.dialog.fileName = file;
    world.dialog.fieldList = QStringLiteral("NAME,PRICE");
    // Quotes and brackets are text of the condition, never of a select.
    world.dialog.filter = QStringLiteral("PRICE < 10 AND NAME <> 'Laces (pair)'");
    ASSERT_TRUE(choose(popup("Export"), "Categories"));
    ASSERT_EQ(world.tables.size(), 1);
    const auto& t = world.tables[0];
    EXPECT_EQ(t.key, QStringLiteral("category2"));
    EXPECT_EQ(t.queries, 1);
    EXPECT_EQ(t.format, QStringLiteral("csv"));
    EXPECT_TRUE(t.useCKCSV);
    EXPECT_EQ(t.fields, world.dialog.fieldList);
    EXPECT_EQ(t.filter, world.dialog.filter);
    EXPECT_FALSE(t.allProducts.isValid()) << "only the product table has the switch";
    const QString csv = readAll(file);
    EXPECT_TRUE(csv.contains(QStringLiteral("Wax"))) << csv.toStdString();
    EXPECT_FALSE(csv.contains(QStringLiteral("Boots")));
    EXPECT_FALSE(csv.contains(QStringLiteral("Laces")));
    EXPECT_FALSE(csv.contains(QStringLiteral("PK")));
    EXPECT_EQ(boxTexts(), QStringList{"Categories export complete."});
    EXPECT_EQ(bar, (QStringList{"Exporting Categories...", ""}));
}

TEST_P(ExportTask, DestinationsFormatsAndTheProductsSwitch)
{
    const struct {
        const char* entry;
        const char* destination;
        const char* file;
        bool allProducts;
        const char* format;
        QVariant tableAllProducts;
        QStringList boxes;
        const char* written; // the file the table wrote, if any
    } cases[] = {
        // A workbook carries the extension of the format it is written in.
        {"Categories", "Local file", "categories.xls", true, "xls", {}, {"Categories export complete."},
         "categories.xlsx"},
        {"Products", "Local file", "products.txt", false, "txt", false, {"Products export complete."}, "products.txt"},
        {"Products", "Google Sheet", "", true, "googleSheet", true, {"Products export complete."}, ""},
        {"Brands", "Local file", "brands.pdf", true, "pdf", {}, {"Format not supported. Export aborted."}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        world = {};
        app->boxes.clear();
        bar.clear();
        world.dialog.destination = QString::fromLatin1(c.destination);
        world.dialog.fileName = *c.file ? out.filePath(QString::fromLatin1(c.file)) : QString();
        world.dialog.sheetTitle = QStringLiteral("Catalogue");
        world.dialog.allProducts = c.allProducts;
        ASSERT_TRUE(choose(popup("Export"), c.entry));
        ASSERT_EQ(world.tables.size(), 1);
        const auto& t = world.tables[0];
        EXPECT_EQ(t.format, QString::fromLatin1(c.format));
        EXPECT_EQ(t.target, *c.file ? world.dialog.fileName : QStringLiteral("Catalogue"));
        EXPECT_EQ(t.allProducts, c.tableAllProducts);
        // Empty field list and filter leave the table's own.
        EXPECT_TRUE(t.fields.isEmpty());
        EXPECT_TRUE(t.filter.isEmpty());
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(bar.last(), QString()) << "the message bar is cleared";
        if (*c.written) {
            EXPECT_GT(QFileInfo(out.filePath(QString::fromLatin1(c.written))).size(), 0);
        }
    }
}

TEST_P(ExportTask, ProductsGoToANewSpreadsheetOfTheGoogleSheetsClient)
{
    sheetsfake::GoogleSheetsFake google;
    ASSERT_TRUE(google.start(bk::AppServices::current().getAppHome())) << google.why().toStdString();
    // The real client under its class, not a stand-in.
    bk::exchange::registerClasses();
    useDialog();
    bk::test::RecordingOpener opener(out.path());
    world.realSheet = true;
    world.dialog.destination = QStringLiteral("Google Sheet");
    world.dialog.sheetTitle = QStringLiteral("Catalogue");
    ASSERT_TRUE(choose(popup("Export"), "Products"));
    EXPECT_EQ(boxTexts(), QStringList{"Products export complete."});
    const QJsonObject books = google.spreadsheets();
    ASSERT_EQ(books.size(), 1);
    const QJsonObject book = books.begin()->toObject();
    EXPECT_EQ(book[QStringLiteral("title")].toString(), QStringLiteral("Catalogue"));
    const QJsonObject sheet = book[QStringLiteral("sheets")][0].toObject();
    EXPECT_EQ(sheet[QStringLiteral("frozenRowCount")].toInt(), 1);
    // The export's fields as header, one typed row per product.
    EXPECT_EQ(QJsonDocument(sheet[QStringLiteral("values")].toArray()).toJson(QJsonDocument::Compact).toStdString(),
              R"j([["PK","NAME","PRICE"],[1,"Boots",80],[2,"Laces (pair)",2.5],[3,"Wax \"clear\"",6]])j");
    // The opener runs detached: by now it would have been started.
    EXPECT_FALSE(QFile::exists(opener.log())) << "no browser is opened";
}

// The rows of a workbook's first sheet as openpyxl reads them, each cell as
// text; an integral number without its decimals, as a CSV reader sees it.
static std::vector<std::vector<std::string>> workbookRows(const QString& path)
{
    static const char* script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def text(v):
    if v is None: return ""
    if isinstance(v, float) and v.is_integer(): return str(int(v))
    return str(v)
print(json.dumps([[text(c) for c in row] for row in ws.iter_rows(values_only=True)]))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    std::vector<std::vector<std::string>> rows;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        std::vector<std::string> cells;
        for (const QJsonValue& cell : row.toArray()) cells.push_back(cell.toString().toStdString());
        rows.push_back(std::move(cells));
    }
    return rows;
}

// File > Export > Products to a CSV file and to an XLS file, as the menu runs
// it: what other programs read back of the two files is the same rows.
TEST_P(ExportTask, ProductsCsvAndXlsReadBackWithTheSameRows)
{
    const std::vector<std::vector<std::string>> expected{
        {"PK", "NAME", "PRICE"}, {"1", "Boots", "80"}, {"2", "Laces (pair)", "2.5"}, {"3", "Wax \"clear\"", "6"}};
    // A number as both readers agree on it.
    const auto normalised = [](std::vector<std::vector<std::string>> rows) {
        for (auto& row : rows)
            for (std::string& cell : row) {
                bool number = false;
                const double v = QString::fromStdString(cell).toDouble(&number);
                if (number) cell = QString::number(v, 'g', 15).toStdString();
            }
        return rows;
    };
    world.dialog.fileName = out.filePath(QStringLiteral("products.csv"));
    ASSERT_TRUE(choose(popup("Export"), "Products"));
    world.dialog.fileName = out.filePath(QStringLiteral("products.xls"));
    ASSERT_TRUE(choose(popup("Export"), "Products"));
    EXPECT_EQ(world.dialog.captions, QStringList(2, "Export Products1"));
    EXPECT_EQ(boxTexts(), QStringList(2, "Products export complete."));

    const testcsv::Read csv = testcsv::readWithPython(out.filePath(QStringLiteral("products.csv")));
    ASSERT_TRUE(csv.ok);
    EXPECT_EQ(normalised(csv.rows), expected);
    // The workbook carries the extension of the format it is written in.
    EXPECT_EQ(normalised(workbookRows(out.filePath(QStringLiteral("products.xlsx")))), expected);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ExportTask, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Real" : "StandIn"; });

#include "taskExportTest.moc"
