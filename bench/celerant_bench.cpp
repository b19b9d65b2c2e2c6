// Reading 20,000 Celerant SKUs (2,000 styles of 10, each with two lookups,
// every tenth style on a current web term sale) through the Celerant
// product reader from the test PostgreSQL, keys, SKUs, UPCs and the row
// repair included, against psql running the reader's select on the same
// database in the same run (target: within 2x). Skips without the
// WEXMORA_PG_* settings of scripts/pgtest.sh, as the pg tests do.
#include "CatalogTransactions.h"
#include "DataSession.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "registerCelerantClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "wxCelerantProductCursorAdapter.h"

#include "BenchSupport.h"
#include "PgBenchDatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// fill() has to create exactly this many SKUs (its generate_series(1, 20000) calls), because both
// benchmarks report an error when they count another number.
constexpr int64_t kRows = 20000;
double g_readerBest = benchsupport::kNotTimed;
double g_psqlBest = benchsupport::kNotTimed;

using benchsupport::env;
using benchsupport::runSql;

// The database "celerant" made anew, held by the advisory lock the tests take.
struct World {
    // Declared before lock and db, which are references to its members.
    benchsupport::PgBenchDatabase pg;
    QSqlDatabase& lock = pg.lock;
    QSqlDatabase& db = pg.db;
    // Declared before the scopes that publish them, so they are destroyed after those scopes.
    QObject app, profile;
    std::unique_ptr<bk::GlobalScope> appScope, profileScope;
    std::string select;
    // Turns true only at the end of the constructor. An early return leaves it false, and both
    // benchmarks then skip.
    bool ready = false;

    // Order matters here: environment, database, tables, rows, published settings, and last a
    // reader that yields the select for psql.
    World()
    {
        // The environment is set before pg.open() makes the first connection. An empty setting
        // leaves ODBCSYSINI as it was.
        if (!env("WEXMORA_PG_ODBCSYSINI").empty()) setenv("ODBCSYSINI", env("WEXMORA_PG_ODBCSYSINI").c_str(), 1);
        setenv("PGPORT", env("WEXMORA_PG_PORT").c_str(), 1);
        QFile ddl(QStringLiteral(WEXMORA_FIXTURES_DIR "/celerant/dbo.sql"));
        if (!pg.open(QStringLiteral("celerant"), 71071) || !ddl.open(QIODevice::ReadOnly)) return;
        // The script is cut at every semicolon before its comment lines are dropped, so no string,
        // function body or comment in it may contain one. A comment line "-- a; b" would send " b"
        // on as SQL.
        for (const QString& statement : QString::fromUtf8(ddl.readAll()).split(QLatin1Char(';'))) {
            QString s;
            for (const QString& line : statement.split(QLatin1Char('\n')))
                if (!line.trimmed().startsWith(QLatin1String("--"))) s += line + QLatin1Char('\n');
            // The piece after the last semicolon is usually blank and is not sent.
            if (!s.trimmed().isEmpty() && !runSql(db, s)) return;
        }
        if (!fill()) return;
        app.setProperty("lAutoProperCaseProductName", true);
        profile.setProperty("cSQLDriver", QString::fromStdString(env("WEXMORA_PG_ODBC_DRIVER")));
        profile.setProperty("cDBAppServerAddress", lock.hostName());
        profile.setProperty("cSQLUsername", lock.userName());
        appScope = std::make_unique<bk::GlobalScope>("oApp", bk::QObjectAdapter::wrap(&app));
        profileScope = std::make_unique<bk::GlobalScope>("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
        // This reader is made only for its select text and runs no query. Both ways out release
        // it, the failing one after its error text is printed.
        auto* reader = new bk::celerant::wxProductCursorAdapter;
        if (!reader->init()) {
            std::fprintf(stderr, "%s\n", qPrintable(reader->cErrorText()));
            reader->release();
            return;
        }
        // The values the reader binds, written in for psql.
        QString text = bkCursorAdapter::cleanupSelect(reader->rawSelect());
        // Plain text replacement at each occurrence: "= :store" becomes "= 1". A longer parameter
        // name starting with :store would be changed too.
        text.replace(QStringLiteral(":termSale"), QStringLiteral("1")).replace(QStringLiteral(":store"), QStringLiteral("1"));
        select = text.toStdString();
        reader->release();
        ready = true;
    }
    // The destructor body runs before the members are destroyed, so transactions are closed while
    // pg and the published settings still exist.
    ~World()
    {
        bk::CatalogTransactions::closeAll();
    }
    // The inserts stop at the first failure. Integer division puts SKUs 1 to 10 in style 1, 11 to
    // 20 in style 2 and 20,000 in style 2,000. SKU 123 gets the lookups 444444444123 and P123. The
    // sale series steps 1, 11, 21 up to 1991, giving 200 styles or 2,000 SKUs, with dates around
    // now() so the sale is current. The closing analyze gives the planner statistics on the filled
    // tables.
    bool fill()
    {
        return runSql(db, QStringLiteral("insert into dbo.tb_Styles select s, 'STY' || s, 'STYLE NUMBER ' || s, 'Brand', "
                                      "'Y', 'N', 2, 'N', 1, 2, 3, 4, null from generate_series(1, 2000) s")) &&
               runSql(db, QStringLiteral("insert into dbo.tb_SKUs select k, (k - 1) / 10 + 1, null, null, null, 'OLD' || k "
                                      "from generate_series(1, 20000) k")) &&
               runSql(db, QStringLiteral("insert into dbo.tb_SKU_Buckets select k, 1, 20, 0, 25, 10, 5, 1 "
                                      "from generate_series(1, 20000) k")) &&
               runSql(db, QStringLiteral("insert into dbo.tb_SKU_Lookups select k, lpad(k::text, 12, '4'), 'N' "
                                      "from generate_series(1, 20000) k union all select k, 'P' || k, 'Y' "
                                      "from generate_series(1, 20000) k")) &&
               runSql(db, QStringLiteral("insert into dbo.tb_Term_Sale_Setting select s, 'Y', now() - interval '1 day', "
                                      "now() + interval '30 days' from generate_series(1, 2000, 10) s")) &&
               runSql(db, QStringLiteral("insert into dbo.tb_Term_Sale_Entries select s, s, null, null, 15 "
                                      "from generate_series(1, 2000, 10) s")) &&
               runSql(db, QStringLiteral("analyze"));
    }
};

World& world() { return benchsupport::world<World>(); }

void BM_CelerantProductReader(benchmark::State& state)
{
    // Asking for the world ahead of the loop keeps its setup out of the timing.
    if (!world().ready) {
        state.SkipWithError("no Celerant database");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // A new reader for each pass, so construction and init() are timed along with the query.
        auto* reader = new bk::celerant::wxProductCursorAdapter;
        // A failed init() gives -1, which the row check below reports like any wrong count.
        const int rows = reader->init() ? reader->query() : -1;
        if (rows != kRows) state.SkipWithError("wrong product count");
        // Taken before release(), so the best time leaves out the teardown.
        benchsupport::keepBest(g_readerBest, t0);
        reader->release();
    }
    benchsupport::countRows(state, kRows);
}

void BM_PsqlSameSelect(benchmark::State& state)
{
    if (!world().ready) {
        state.SkipWithError("no Celerant database");
        return;
    }
    std::string quoted;
    // Inside a single-quoted shell argument a quote must close the string, add an escaped quote
    // and reopen it: 'Y' turns into '\''Y'\''.
    for (char c : world().select) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    // -X ignores the user's psqlrc, and -q with -At leaves bare rows without header or footer, so
    // newlines can be counted as rows.
    const std::string cmd = "psql -X -q -At -h " + env("WEXMORA_PG_HOST") + " -p " + env("WEXMORA_PG_PORT") + " -U " +
                            env("WEXMORA_PG_USER") + " -d celerant -c '" + quoted + "'";
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("cannot run psql");
            break;
        }
        char buf[1 << 16];
        int64_t lines = 0;
        size_t n;
        // The pipe is read to its end, since psql would block on a full one.
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            for (size_t i = 0; i < n; ++i) lines += buf[i] == '\n';
        pclose(p);
        // A psql that fails prints too few lines and is caught here as well.
        if (lines != kRows) state.SkipWithError("wrong row count from psql");
        benchsupport::keepBest(g_psqlBest, t0);
    }
    benchsupport::countRows(state, kRows);
}

// Real time is used because the servers and psql work in other processes, whose CPU time would not
// show up in this one's.
BENCHMARK(BM_CelerantProductReader)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_PsqlSameSelect)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Returns 0, so a machine without the test server counts as skipped and not as failed.
    if (env("WEXMORA_PG_PORT").empty() || env("WEXMORA_PG_HOST").empty()) {
        std::printf("celerant_bench skipped: no test PostgreSQL (eval \"$(scripts/pgtest.sh start)\" first)\n");
        return 0;
    }
    QCoreApplication qt(argc, argv);
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::backoffice::registerCelerantClasses();
    bk::DataSession session;
    bk::SessionScope scope(session);
    const int rc = benchsupport::runComparing(argc, argv, kRows, g_readerBest, "Celerant product reader", g_psqlBest,
                                              "psql with the same select", "2x");
    // The session is closed first, then the world, both while the application object still exists.
    // Left to static destruction, the world would go after it.
    session.closeAll();
    benchsupport::worldHolder<World>().reset();
    return rc;
}
