// The custom-field export of 20,000 products with three values each, and
// the linked-model import of the file it wrote (every record's links
// removed and made again, one transaction per record), against a plain loop
// of the SQLite C API on the same catalogue that runs the same per-record
// selects, writes the same lines, and for the import reads the same file and
// runs the same per-record select, deletes and inserts in one transaction a
// record. The ratio is printed at the end (target: within 10x).

#include "CatalogBenchWorld.h"
#include "Csv.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "SqliteDatabase.h"
#include "bkContainers.h"
#include "bkTextBox.h"
#include "bkwExportCFLink.h"
#include "bkwImportProductCustomFields.h"
#include "registerDataClasses.h"
#include "registerExchangeClasses.h"
#include "registerUiClasses.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace bk;

// The data manager's backup as the import calls it; the benchmark times the
// import, not the zipping of the catalogue.
class BenchBackup : public QObject {
    Q_OBJECT
public:
    // Invokable, so that it can be called by name through the object published as oData. Returning
    // true at once lets the import go on.
    Q_INVOKABLE bool backup(bool, const QString&) { return true; }
};

namespace {

constexpr int kProducts = 20000;
// Three names with ten texts each give cftext keys 1 to 30.
constexpr int kValuesPerName = 10;
// The plain loop spells these names out again in its header line and cells, and the loops over
// them use a literal 3, so a change here must be made there too.
const char* const kNames[] = {"Color", "Size", "Material"};

// Holds the catalogue both benchmarks work on, and runs the export and import objects on it.
struct Fixture : benchsupport::CatalogBenchWorld {
    // Declared before data, so the object outlives the scope that publishes it.
    BenchBackup backups;
    std::optional<GlobalScope> data;
    // The file runExport() writes and runImport() reads, so an export has to come first.
    std::string exported;

    Fixture()
    {
        {
            // The inner block ends the transaction and the session scope before checkpoint() is
            // called.
            SessionScope scope(session);
            SqliteDatabase& db = connection();
            SqliteDatabase::Transaction tx(db);
            for (int n = 0; n < 3; ++n) {
                db.exec("INSERT INTO cfname (pk, name) VALUES (?1, ?2)", {Value(int64_t(n + 1)), Value(kNames[n])});
                // A text's key is n * 10 + v + 1, so "Size value 4" (n = 1, v = 4) has key 15.
                for (int v = 0; v < kValuesPerName; ++v)
                    db.exec("INSERT INTO cftext (pk, fkCFName, text) VALUES (?1, ?2, ?3)",
                            {Value(int64_t(n * kValuesPerName + v + 1)), Value(int64_t(n + 1)),
                             Value(std::string(kNames[n]) + " value " + std::to_string(v))});
            }
            for (int i = 1; i <= kProducts; ++i) {
                db.exec("INSERT INTO product (pk, sku, name, active) VALUES (?1, ?2, ?3, 1)",
                        {Value(int64_t(i)), Value("SKU-" + std::to_string(i)), Value("Product " + std::to_string(i))});
                // One link per name, with the value shifted by product and name. Product 7 gets
                // "Color value 7", "Size value 8" and "Material value 9", which are keys 8, 19 and
                // 30.
                for (int n = 0; n < 3; ++n)
                    db.exec("INSERT INTO CFLINK (parent, fkParent, fkCFText) VALUES ('PRODUCT', ?1, ?2)",
                            {Value(int64_t(i)), Value(int64_t(n * kValuesPerName + (i + n) % kValuesPerName + 1))});
            }
            tx.commit();
        }
        checkpoint();
        oApp->set("lUseLinkedCustomFields", Value(true));
        // Appending an empty path element leaves the folder name with a trailing separator.
        oApp->set("cXMLPath", Value((dir.path / "").string()));
        data.emplace("oData", QObjectAdapter::wrap(&backups));
        exported = (dir.path / "export.csv").string();
    }
    // Makes the export object by its class name, as registered in main(), runs it and releases it
    // whether or not it succeeded.
    bool runExport()
    {
        SessionScope scope(session);
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("bkwExportCFLink"));
        auto* d = qobject_cast<bkwExportCFLink*>(o);
        // Reached when the factory returns nothing or another type, which means the registration
        // is wrong and no timing would be meaningful.
        if (!d) std::abort();
        d->setNActive(3);
        // The target file is passed through the form's text box, so no dialog has to be answered.
        d->oOutput->txtGetFile->setText(QString::fromStdString(exported));
        const bool ok = d->export_();
        MemberKit::release(d);
        return ok;
    }
    // Reads the file of the last runExport() and replaces the links it lists, so a later pass
    // again finds a catalogue with links to export.
    bool runImport()
    {
        SessionScope scope(session);
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("bkwImportProductCustomFields"));
        auto* d = qobject_cast<bkwImportProductCustomFields*>(o);
        if (!d) std::abort();
        d->setCImportFile(QString::fromStdString(exported));
        d->setNParent(3);
        const bool ok = d->import();
        MemberKit::release(d);
        return ok;
    }
};

Fixture& fixture()
{
    // Built on the first call, from inside a benchmark. By then main() has created the application
    // and registered the classes, which a global object could not count on.
    static Fixture f;
    return f;
}

double g_oursBest = benchsupport::kNotTimed;
double g_loopBest = benchsupport::kNotTimed;

void BM_ExportAndImport(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // A failed export keeps the import from running, and returning here leaves the best time
        // untouched.
        if (!f.runExport() || !f.runImport()) {
            state.SkipWithError("the export or the import failed");
            return;
        }
        benchsupport::keepBest(g_oursBest, t0);
    }
    benchsupport::countRows(state, kProducts);
}

// The yardstick opens a connection of its own to the same file, prepares each statement once and
// reuses it for every record.
void BM_SqliteLoop(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string file = f.file();
    const std::string out = (f.dir.path / "loop.csv").string();
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error here and not a new, empty database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("the catalogue could not be opened");
        return;
    }
    const auto prepare = [db](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    };
    const auto text = [](sqlite3_stmt* s, int c) {
        // SQLite returns a null pointer for a NULL column, and a std::string must not be built
        // from one.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return std::string(t ? t : "");
    };
    sqlite3_stmt* records = prepare("SELECT pk, sku, name FROM product WHERE coalesce(fkFamily, 0) = 0 ORDER BY pk");
    // Serves both halves: the export reads the name and text, the import only the link's key in
    // column 0.
    sqlite3_stmt* links = prepare("SELECT l.pk, n.name, t.text FROM CFLINK l JOIN cftext t ON t.pk = l.fkCFText "
                                  "JOIN cfname n ON n.pk = t.fkCFName WHERE l.parent = ?1 AND l.fkParent = ?2 ORDER BY l.pk");
    sqlite3_stmt* record = prepare("SELECT * FROM product WHERE pk = ?1");
    sqlite3_stmt* removeLink = prepare("DELETE FROM CFLINK WHERE pk = ?1");
    // Case is ignored, which lets the upper-case column name COLOR find the stored name Color.
    sqlite3_stmt* value = prepare("SELECT t.pk FROM cftext t JOIN cfname n ON n.pk = t.fkCFName "
                                  "WHERE lower(trim(t.text)) = lower(?1) AND lower(trim(n.name)) = lower(?2)");
    sqlite3_stmt* addLink = prepare("INSERT INTO CFLINK (parent, fkParent, fkCFText, lastSave) VALUES ('PRODUCT', ?1, ?2, datetime('now'))");
    sqlite3_stmt* stamp = prepare("UPDATE product SET lastSave = datetime('now') WHERE pk = ?1");
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The export: the same per-record select of the links, the same lines.
        std::string csv = "PARENT,PK,SKU,NAME,FACETCOLOR,FACETSIZE,FACETMATERIAL\r\n";
        while (sqlite3_step(records) == SQLITE_ROW) {
            const int64_t pk = sqlite3_column_int64(records, 0);
            std::map<std::string, std::string> cells;
            // SQLITE_STATIC makes no copy, which is fine for a literal that lives as long as the
            // program.
            sqlite3_bind_text(links, 1, "PRODUCT", -1, SQLITE_STATIC);
            sqlite3_bind_int64(links, 2, pk);
            while (sqlite3_step(links) == SQLITE_ROW) {
                std::string& cell = cells[text(links, 1)];
                // Several values of one name share a cell, as in "a|b". A name without a value
                // yields an empty cell when the line is built.
                cell += (cell.empty() ? "" : "|") + text(links, 2);
            }
            // A stepped statement must be reset before it can be bound again for the next product.
            sqlite3_reset(links);
            csv += csvLine({"PRODUCT", std::to_string(pk), text(records, 1), text(records, 2), cells["Color"], cells["Size"],
                            cells["Material"]}) +
                   "\r\n";
        }
        sqlite3_reset(records);
        // The temporary stream is closed at the end of this statement, so the whole file is
        // written before the import opens it.
        std::ofstream(out, std::ios::binary) << csv;

        // The import: the file read back, each record in a transaction of its own.
        std::ifstream in(out, std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        const std::string body = whole.str();
        CsvReader reader(body);
        std::vector<std::string> cellsOfLine, header;
        // Takes the header line off, leaving only records for the loop.
        reader.next(header);
        while (reader.next(cellsOfLine)) {
            const int64_t pk = std::stoll(cellsOfLine[1]);
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_bind_int64(record, 1, pk);
            // The row is fetched and not used; stepping through it is the cost to be measured.
            while (sqlite3_step(record) == SQLITE_ROW) {
            }
            sqlite3_reset(record);
            // The keys are gathered and the select reset before anything is deleted, so no row is
            // removed under an open cursor.
            std::vector<int64_t> old;
            sqlite3_bind_text(links, 1, "PRODUCT", -1, SQLITE_STATIC);
            sqlite3_bind_int64(links, 2, pk);
            while (sqlite3_step(links) == SQLITE_ROW) old.push_back(sqlite3_column_int64(links, 0));
            sqlite3_reset(links);
            for (const int64_t link : old) {
                sqlite3_bind_int64(removeLink, 1, link);
                sqlite3_step(removeLink);
                sqlite3_reset(removeLink);
            }
            // Columns 0 to 3 are PARENT, PK, SKU and NAME. From column 4 on, dropping the five
            // letters of FACET turns FACETCOLOR into COLOR.
            for (std::size_t c = 4; c < cellsOfLine.size() && c < header.size(); ++c) {
                const std::string name = header[c].substr(5);
                // SQLITE_TRANSIENT makes SQLite copy the text, because a binding outlasts the
                // reset while name is gone after this turn.
                sqlite3_bind_text(value, 1, cellsOfLine[c].c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(value, 2, name.c_str(), -1, SQLITE_TRANSIENT);
                int64_t found = 0;
                if (sqlite3_step(value) == SQLITE_ROW) found = sqlite3_column_int64(value, 0);
                sqlite3_reset(value);
                sqlite3_bind_int64(addLink, 1, pk);
                sqlite3_bind_int64(addLink, 2, found);
                sqlite3_step(addLink);
                sqlite3_reset(addLink);
            }
            // The product's stamp belongs to the same transaction as its links, so both are
            // committed together.
            sqlite3_bind_int64(stamp, 1, pk);
            sqlite3_step(stamp);
            sqlite3_reset(stamp);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        benchsupport::keepBest(g_loopBest, t0);
    }
    // Statements are finalized first, because sqlite3_close() refuses to close a connection that
    // still has some.
    for (sqlite3_stmt* s : {records, links, record, removeLink, value, addLink, stamp}) sqlite3_finalize(s);
    sqlite3_close(db);
    benchsupport::countRows(state, kProducts);
}

// Fixed pass counts, as one pass already covers 20,000 record transactions. The best time of the
// plain loop is the better of two passes.
BENCHMARK(BM_ExportAndImport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SqliteLoop)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, since that is when Qt picks its platform plugin.
    // Offscreen lets the widgets exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    bk::data::registerClasses();
    bk::ui::registerClasses();
    bk::exchange::registerClasses();
    return benchsupport::runComparing(argc, argv, kProducts, g_oursBest, "custom-field export and linked import",
                                      g_loopBest, "SQLite C-API loop of the same selects and writes", "10x");
}

#include "cfcsv_bench.moc"
