#include "FreeTable.h"
#include "ProgramRun.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using shelltest::Outcome;

const QStringList kSyncAllLines{"---SyncAll complete---",      "Completed web sync.",
                                "Completed back office sync.", "Completed back office invoice sync.",
                                "Completed web invoice sync.", "---SyncAll begins---"};
// The first run of a day: the daily chain runs its product step before the push.
const QStringList kFirstSyncAllOfTheDay{"---SyncAll complete---",      "Completed web sync.",
                                        "Daily Product Maintenance completed.", "Completed back office sync.",
                                        "Completed back office invoice sync.", "Completed web invoice sync.",
                                        "---SyncAll begins---"};

// The program with the fake engines, run as the scheduler runs it.
class UnattendedRun : public ::testing::Test {
protected:
    Outcome run(const QStringList& args, const std::map<QString, QString>& env = {})
    {
        return shelltest::runProgram(QStringLiteral(WEXMORA_SYNC_PROGRAM), root, args, {}, env);
    }
    QString globalPath() const { return root.filePath(QStringLiteral("shared/Documents/Wexmora/")); }
    // The auto-run log, newest first, each line after its stamp and session.
    QStringList autoRunLines() const
    {
        QFile f(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt")));
        QStringList lines;
        if (!f.open(QIODevice::ReadOnly)) return lines;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << l.section(QStringLiteral("] "), 1);
        return lines;
    }
    QString sharedOptions() const
    {
        QFile f(globalPath() + QStringLiteral("Wexmora.json"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir root;
};

} // namespace

TEST_F(UnattendedRun, SyncAllRunsTheFourStepsAndSavesTheStamps)
{
    const Outcome r = run({QStringLiteral("/SyncAll")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(autoRunLines(), kFirstSyncAllOfTheDay);
    const QString json = sharedOptions();
    for (const char* stamp : {"tLastPOSSync", "tLastWebSync", "tLastWebInvoiceSync"}) {
        const int at = json.indexOf(QString::fromLatin1(stamp), 0, Qt::CaseInsensitive);
        ASSERT_GE(at, 0) << stamp;
        EXPECT_TRUE(json.mid(at, 60).contains(QLatin1String("2026-05-04"))) << json.mid(at, 60).toStdString();
    }
}

TEST_F(UnattendedRun, SwitchesCombineInTheirFixedOrder)
{
    const struct {
        QStringList args;
        QStringList lines;
    } cases[] = {
        // Only the first recipe present runs.
        {{"/SyncAll", "/SyncQtyOnly"}, kFirstSyncAllOfTheDay},
        {{"/SYNCALL"}, kSyncAllLines},
        // Maintenance first, whatever the order on the line.
        {{"/SyncAll", "/maintDaily"}, kSyncAllLines + QStringList{"Completed daily maintenance."}},
        {{"/maintDaily", "/SyncAll"}, kSyncAllLines + QStringList{"Completed daily maintenance."}},
        {{"/SyncQtyOnly"},
         {"---syncQtyOnly complete---", "Completed web sync (qty only).", "Completed back office sync.",
          "Completed POS invoice sync.", "Completed web invoice sync.", "---syncQtyOnly begins---"}},
        {{"/SyncOrdersOnly"},
         {"---SyncOrdersOnly complete---", "Completed back office invoice sync.", "Completed web invoice sync.",
          "---SyncOrdersOnly begins---"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QFile::remove(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt")));
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(autoRunLines(), c.lines);
    }
}

// A sync held elsewhere stops the recipe before its first line; a missing
// script stops its task; a refused step ends the run with its own code
// after the recipe's lines.
TEST_F(UnattendedRun, RefusalsEndWithTheirCodes)
{
    ASSERT_EQ(run({QStringLiteral("/maintDaily")}).code, 0);
    QFile::remove(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt")));
    {
        const std::string log = (globalPath() + QStringLiteral("SyncLog1.db")).toStdString();
        bk::FreeTable::create(log, bk::Schema::parse("request M, response M"), true);
        const auto held = bk::FreeTable::open(log, true);
        for (const char* recipe : {"/SyncAll", "/SyncOrdersOnly", "/SyncQtyOnly"}) {
            SCOPED_TRACE(recipe);
            EXPECT_EQ(run({QString::fromLatin1(recipe)}).code, 92);
            EXPECT_TRUE(autoRunLines().isEmpty()) << autoRunLines().join('|').toStdString();
        }
    }

    // A missing script runs nothing: its one line says why.
    EXPECT_EQ(run({QStringLiteral("/runScript=missing.scp")}).code, 93);
    EXPECT_EQ(autoRunLines(), QStringList{QStringLiteral("Script file not found: ") + globalPath() +
                                          QStringLiteral("scripts/missing.scp. (exit code 9003)")});
    QFile::remove(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt")));

    const Outcome r = run({QStringLiteral("/SyncAll")}, {{QStringLiteral("WEXMORA_FAKE_REFUSE"), QStringLiteral("bkwSyncPOS")}});
    EXPECT_EQ(r.code, 94) << r.err.toStdString();
    // This back office takes no orders: the pull is the step refused.
    const QString refused =
        QStringLiteral("Back office sync failed: no sync engine is registered for the back office (bkwSyncPOS).");
    EXPECT_EQ(autoRunLines(), (QStringList{refused + QStringLiteral(" (exit code 9004)"), "---SyncAll complete---",
                                           "Web sync not run. Sync all aborted.", refused + QStringLiteral(" Sync all aborted."),
                                           "Completed back office invoice sync.", "Completed web invoice sync.",
                                           "---SyncAll begins---"}))
        << autoRunLines().join('|').toStdString();
}

// The program as it ships: its own engine base answers whether a sync runs,
// and a newest sync log held by another program stops the recipe with 92
// before the recipe's first line.
TEST_F(UnattendedRun, SyncAllWithTheNewestLogHeldElsewhereEndsWith92)
{
    ASSERT_TRUE(QDir().mkpath(globalPath()));
    const std::string log = (globalPath() + QStringLiteral("SyncLog1.db")).toStdString();
    bk::FreeTable::create(log, bk::Schema::parse("request M, response M"), true);
    const auto held = bk::FreeTable::open(log, true);
    const Outcome r = shelltest::runProgram(QStringLiteral(WEXMORA_PROGRAM), root, {QStringLiteral("/SyncAll")});
    EXPECT_EQ(r.code, 92) << r.err.toStdString();
    EXPECT_TRUE(autoRunLines().isEmpty()) << autoRunLines().join('|').toStdString();
    // Nothing was rotated: the held log is still the newest and only one.
    EXPECT_FALSE(QFileInfo::exists(globalPath() + QStringLiteral("SyncLog2.db")));
}

// After Sync All the plug-in runs with the application object and the
// benchmark entry; a script named on the line runs last.
TEST_F(UnattendedRun, SyncAllPluginAndScriptRunAfterTheRecipe)
{
    ASSERT_EQ(run({QStringLiteral("/maintDaily")}).code, 0);
    const auto write = [](const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(globalPath() + QStringLiteral("plugin/afterSyncAll.wxPlugin"),
          "tvParm1.logAutoRun('After Sync All: ' + tvParm2.name); return true;");
    write(globalPath() + QStringLiteral("scripts/nightly.scp"), "var done = 1;");
    QFile::remove(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt")));

    const Outcome r = run({QStringLiteral("/runScript=nightly.scp"), QStringLiteral("/SyncAll")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(autoRunLines(), QStringList({"---Completed script: nightly.scp---", "---Running script: nightly.scp---",
                                           "After Sync All: Auto-run SyncAll"}) +
                                  kSyncAllLines)
        << autoRunLines().join('|').toStdString();
}

TEST_F(UnattendedRun, HelpListsTheUnattendedSwitches)
{
    const Outcome r = run({QStringLiteral("/?")});
    EXPECT_EQ(r.code, 0);
    QStringList lines;
    for (const QString& l : (r.out + r.err).split(QLatin1Char('\n'))) lines << QString(l).remove(QLatin1Char('\r'));
    for (const char* line : {"/maintDaily\tRun daily maintenance",
                             "/runScript=<script.scp>\tRun script\t\t(no spaces in script name)",
                             "/SyncAll\t\tRun a full sync cycle", "/SyncOrdersOnly\t\tSync orders from web and to back office",
                             "/SyncQtyOnly\tRun sync cycle with quantities only to web",
                             "/SyncNoQty\tRun sync cycle without quantities", "\t\t(works to process sales and pre-orders)"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
}

// Two Sync All at once, met both ways: the first already in its sync when
// the second checks, or the second past its check when the first takes the
// sync log. The second ends with 92 and says so every time; the first
// completes.
TEST_F(UnattendedRun, SecondOfTwoSyncAllAtOnceEndsWithSyncRunning)
{
    ASSERT_EQ(run({QStringLiteral("/maintDaily")}).code, 0);
    const auto hold = [](const char* step) {
        return std::map<QString, QString>{{QStringLiteral("WEXMORA_FAKE_HOLD"), QString::fromLatin1(step)}};
    };
    const auto release = [](QProcess& p) { p.write("\n"); };
    for (int pair = 0; pair < 12; ++pair) {
        const bool secondPastItsCheck = pair % 2;
        SCOPED_TRACE(::testing::Message() << "pair " << pair << (secondPastItsCheck ? ", second past its check" : ""));
        QFile::remove(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt")));
        QProcess first, second;
        if (secondPastItsCheck) {
            shelltest::startProgram(second, QStringLiteral(WEXMORA_SYNC_PROGRAM), root, {QStringLiteral("/SyncAll")}, {},
                                    hold("start"));
            ASSERT_TRUE(shelltest::waitForLine(second, "start"));
        }
        shelltest::startProgram(first, QStringLiteral(WEXMORA_SYNC_PROGRAM), root, {QStringLiteral("/SyncAll")}, {},
                                hold("sync"));
        ASSERT_TRUE(shelltest::waitForLine(first, "sync"));
        if (!secondPastItsCheck)
            shelltest::startProgram(second, QStringLiteral(WEXMORA_SYNC_PROGRAM), root, {QStringLiteral("/SyncAll")});
        release(second);
        const Outcome late = shelltest::finishProgram(second);
        EXPECT_EQ(late.code, 92) << late.err.toStdString();
        EXPECT_TRUE(late.err.contains(QLatin1String("Sync already running on another workstation.")))
            << late.err.toStdString();
        // Past its check it had begun its recipe: the log says why it stopped.
        EXPECT_EQ(autoRunLines().contains(QStringLiteral("Sync already running on another workstation.")),
                  secondPastItsCheck)
            << autoRunLines().join('|').toStdString();
        release(first);
        const Outcome early = shelltest::finishProgram(first);
        EXPECT_EQ(early.code, 0) << early.err.toStdString();
    }
}

// The recipes write their lines in order and run the daily chain between
// the pull and the push (its product step completes on the program's
// catalogue), once a day; the quantity-only push is told to send nothing
// but quantities.
TEST_F(UnattendedRun, RecipesRunTheChainBetweenPullAndPush)
{
    const std::map<QString, QString> report{{QStringLiteral("WEXMORA_FAKE_FLAGS"), QStringLiteral("1")}};
    Outcome r = run({QStringLiteral("/SyncQtyOnly")}, report);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(autoRunLines(), (QStringList{"---syncQtyOnly complete---", "Completed web sync (qty only).",
                                           "Daily Product Maintenance completed.", "Completed back office sync.",
                                           "Completed POS invoice sync.", "Completed web invoice sync.",
                                           "---syncQtyOnly begins---"}))
        << autoRunLines().join('|').toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("Web flags on: lSyncQuantities\n"))) << r.out.toStdString();

    QFile::remove(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt")));
    r = run({QStringLiteral("/SyncNoQty")}, report);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The second recipe of the day: the chain's steps are skipped by their stamps.
    EXPECT_EQ(autoRunLines(), (QStringList{"Completed sync without quantities.", "Completed web sync.",
                                           "Completed back office sync."}))
        << autoRunLines().join('|').toStdString();
    // The rest keep the engine's defaults (the fake engine's are off).
    EXPECT_TRUE(r.out.contains(QLatin1String("Web flags on: lSyncCategories,lSyncFamilies,lSyncImages,lSyncOEM,lSyncProducts\n")))
        << r.out.toStdString();
    EXPECT_TRUE(sharedOptions().contains(QLatin1String("tLastDailyMaintProduct"), Qt::CaseInsensitive));
}

// A refused pull ends the recipe: no chain, no push, and the run ends as
// refused instead of reporting the recipe completed.
TEST_F(UnattendedRun, ARefusedPullRunsNoChainAndNoPush)
{
    for (const char* recipe : {"/SyncNoQty", "/SyncQtyOnly"}) {
        SCOPED_TRACE(recipe);
        QFile::remove(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt")));
        const Outcome r = run({QString::fromLatin1(recipe)}, {{QStringLiteral("WEXMORA_FAKE_REFUSE"), QStringLiteral("bkwSyncPOS")},
                                                             {QStringLiteral("WEXMORA_FAKE_FLAGS"), QStringLiteral("1")}});
        EXPECT_EQ(r.code, 94) << r.err.toStdString();
        const QString lines = autoRunLines().join('|');
        EXPECT_FALSE(lines.contains(QLatin1String("Completed web sync"))) << lines.toStdString();
        EXPECT_FALSE(lines.contains(QLatin1String("Daily Product Maintenance completed."))) << lines.toStdString();
        EXPECT_FALSE(lines.contains(QLatin1String("Completed sync without quantities."))) << lines.toStdString();
        EXPECT_TRUE(lines.contains(QLatin1String("did not run"))) << lines.toStdString();
        EXPECT_FALSE(r.out.contains(QLatin1String("Web flags on:"))) << r.out.toStdString();
    }
}
