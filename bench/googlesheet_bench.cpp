// The Google Sheets client's side of a save, without the network: a sheet
// of 10,000 rows by 24 cells filled by cursorToSheet from a business object
// and its write bodies built, and the one body of the whole range alone;
// beside /usr/bin/python3 giving the same body with json.dumps from the same
// rows (read from that body, so both write the same text), timed inside
// Python and measured in the same run.

#include "BenchSupport.h"

#include "bkBizObj.h"
#include "bkGoogleSheet.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerExchangeClasses.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 24;
// The header row counts too: 10001 * 24 = 240024 cells.
constexpr int64_t kCells = int64_t(kRows + 1) * kColumns;

double g_fillBest = benchsupport::kNotTimed;
double g_bodyBest = benchsupport::kNotTimed;
double g_pythonBest = benchsupport::kNotTimed;

// Everything of a save but the requests: the bodies are built and kept.
class OfflineSheet : public bkGoogleSheet {
public:
    // Reporting success here lets cursorToSheet carry on to saveSheet without a request being
    // sent.
    bool createSheet(const QString&, const QString&) override { return true; }
    bool freezeRows(int) override { return true; }
    // Cuts the sheet into ranges of nRowChunk rows and builds the body of each. With a chunk of
    // 4000 and 10001 rows these are rows 1 to 4000, 4001 to 8000 and 8001 to 10001. The chunk must
    // be above zero, or the loop would not advance.
    bool saveSheet() override
    {
        const int chunk = property("nRowChunk").toInt();
        const QString last = getColumnName(bk::Value(nColumns()));
        // Starts again at zero, so the total belongs to the latest save only.
        bytes = 0;
        for (int first = 1; first <= nRows(); first += chunk)
            bytes += getSaveJSONString(QStringLiteral("A") + QString::number(first) + QLatin1Char(':') + last +
                                       QString::number(std::min(nRows(), first + chunk - 1)))
                         .size();
        return true;
    }
    // Total size of the bodies. The benchmark takes zero as a sign that no save took place.
    std::size_t bytes = 0;
};

// Product-like texts: codes with leading zeros, prices, counts, flags,
// names with quotes and long digit codes.
bkBizObj* source()
{
    // The caller owns the object and gives it back with release().
    auto* o = new bkBizObj();
    o->init();
    o->setAlias(QStringLiteral("products"));
    QStringList fields;
    // Gives "F1 C(30)" to "F24 C(30)". The longest text made below, such as Boot "10000" size 22,
    // has 20 characters, so nothing outgrows its field.
    for (int c = 1; c <= kColumns; ++c) fields << QStringLiteral("F%1 C(30)").arg(c);
    o->setProperty("aCursorFields", fields);
    o->createCursor(fields.join(QLatin1Char(',')));
    for (int r = 1; r <= kRows; ++r) {
        const bk::RecordPtr rec = bk::Record::make();
        for (int c = 1; c <= kColumns; ++c) {
            std::string v;
            // Six kinds of text take turns over the 24 columns, four columns each. Row 3 of column
            // 7 falls in case 1 and becomes "21.25".
            switch (c % 6) {
            case 0: v = "SKU-" + std::to_string(r) + "-" + std::to_string(c); break;
            case 1: v = std::to_string(r * c) + ".25"; break;
            // The leading zero would be lost if the text were turned into a number on the way.
            case 2: v = "0" + std::to_string(r); break;
            case 3: v = r % 2 ? "Y" : "N"; break;
            // The quotes have to be escaped in JSON, so these cells cost more than a plain copy.
            case 4: v = "Boot \"" + std::to_string(r) + "\" size " + std::to_string(c); break;
            default: v = "0123456789" + std::to_string(100000 + r); break;
            }
            rec->set("F" + std::to_string(c), bk::Value(v));
        }
        o->insert(rec);
    }
    return o;
}

benchsupport::TempFolder& folder()
{
    static benchsupport::TempFolder f;
    return f;
}

void BM_CursorToSheetAndBodies(benchmark::State& state)
{
    // The rows are made once and shared by all passes, while each pass gets a new sheet.
    bkBizObj* rows = source();
    for (auto _ : state) {
        OfflineSheet sheet;
        sheet.init();
        // The clock starts after init(), so the best time leaves it out. The framework's own
        // figure includes it.
        const auto t0 = std::chrono::steady_clock::now();
        if (!sheet.cursorToSheet(*rows, QStringLiteral("Bench"), true) || sheet.bytes == 0) {
            state.SkipWithError("cursorToSheet failed");
            break;
        }
        benchsupport::keepBest(g_fillBest, t0);
    }
    rows->release();
    benchsupport::countRows(state, kCells);
}

// The sheet of the first benchmark, written once, for the body alone.
OfflineSheet& filled()
{
    // Held by pointer and never deleted, so no destructor runs at exit, when the application
    // object in main is already gone.
    static OfflineSheet* sheet = [] {
        auto* s = new OfflineSheet();
        s->init();
        bkBizObj* rows = source();
        s->cursorToSheet(*rows, QStringLiteral("Bench"), true);
        // The rows go at once, so later bodies have to come from the sheet's own cells.
        rows->release();
        return s;
    }();
    return *sheet;
}

// Gives "A1:X10001". X is the 24th column, so the letter must change along with kColumns.
const QString kWholeRange = QStringLiteral("A1:X") + QString::number(kRows + 1);

void BM_SaveBody(benchmark::State& state)
{
    OfflineSheet& sheet = filled();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::string body = sheet.getSaveJSONString(kWholeRange);
        // Keeps the compiler from dropping a body that nobody reads.
        benchmark::DoNotOptimize(body.data());
        benchsupport::keepBest(g_bodyBest, t0);
    }
    benchsupport::countRows(state, kCells);
}

void BM_PythonJsonDumps(benchmark::State& state)
{
    const std::string bodyPath = (folder().path / "body.json").string();
    const std::string body = filled().getSaveJSONString(kWholeRange);
    benchsupport::writeFile(bodyPath, body);
    // Parsing the file happens before the clock starts and the comparison after it stops, so only
    // json.dumps is timed. The compact separators and ensure_ascii=False are needed for Python's
    // text to match the sheet's byte for byte. It prints the seconds and then 1 or 0 for a match.
    const std::string script = "import json, sys, time\n"
                               "text = open(sys.argv[1], encoding='utf-8').read()\n"
                               "data = json.loads(text)\n"
                               "rows = data['values']\n"
                               "t0 = time.perf_counter()\n"
                               "out = json.dumps({'majorDimension': 'ROWS', 'values': rows},"
                               " separators=(',', ':'), ensure_ascii=False)\n"
                               "t = time.perf_counter() - t0\n"
                               "print('%.9f %d' % (t, 1 if out == text else 0))\n";
    const std::string scriptPath = (folder().path / "bench.py").string();
    benchsupport::writeFile(scriptPath, script);
    const std::string cmd = "/usr/bin/python3 '" + scriptPath + "' '" + bodyPath + "'";
    for (auto _ : state) {
        std::string printed;
        if (!benchsupport::runCommand(cmd, printed)) {
            state.SkipWithError("cannot run /usr/bin/python3");
            break;
        }
        double seconds = 0;
        int same = 0;
        // Both numbers must be read and the match must be 1. A time for a different text would
        // compare unequal work.
        if (std::sscanf(printed.c_str(), "%lf %d", &seconds, &same) != 2 || !same) {
            state.SkipWithError("json.dumps did not give the same body");
            break;
        }
        g_pythonBest = std::min(g_pythonBest, seconds);
        // Hands over the time measured inside Python, which leaves out the interpreter's start and
        // the parsing. UseManualTime below depends on this call in each pass.
        state.SetIterationTime(seconds);
    }
    benchsupport::countRows(state, kCells);
}

BENCHMARK(BM_CursorToSheetAndBodies)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_SaveBody)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_PythonJsonDumps)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::exchange::registerClasses();
    const int rc = benchsupport::runComparing(argc, argv, kCells, g_bodyBest, "save body", g_pythonBest,
                                              "python json.dumps", "2x");
    // A filter on the command line can leave either benchmark out, and then there is no ratio to
    // print. A fill of 0.06 s against 0.03 s in Python prints 2.00x, so higher is slower.
    if (g_fillBest < benchsupport::kNotTimed && g_pythonBest < benchsupport::kNotTimed)
        std::printf("cursorToSheet and bodies: %.0f cells/s, ratio %.2fx to python json.dumps\n", kCells / g_fillBest,
                    g_fillBest / g_pythonBest);
    // The extra line above does not affect the exit code.
    return rc;
}
