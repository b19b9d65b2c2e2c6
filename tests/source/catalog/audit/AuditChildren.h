#pragma once

// Children that save products with the audit log on
// (tests/programs/catalogSaveProgram.cpp), killed after a chosen number of
// saves or started two at once, and the checks of what they left.

#include "CatalogBackend.h"
#include "CatalogSchema.h"
#include "Cursor.h"
#include "FreeTable.h"
#include "Record.h"
#include "TextCompare.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace audittest {

// The guard against a child that hangs; every wait is for an event.
constexpr int kGuardMs = 60000;

class SaveChild {
public:
    SaveChild(const QStringList& args, const QString& workingDirectory)
    {
        m_p.setWorkingDirectory(workingDirectory);
        m_p.start(QStringLiteral(WEXMORA_CATALOG_SAVE_PROGRAM), args);
    }
    ~SaveChild()
    {
        if (m_p.state() != QProcess::NotRunning) killHard();
    }
    SaveChild(const SaveChild&) = delete;
    SaveChild& operator=(const SaveChild&) = delete;

    // The next line the child says; empty once it has ended without one.
    QString nextLine()
    {
        while (!m_p.canReadLine()) {
            if (m_p.state() == QProcess::NotRunning || !m_p.waitForReadyRead(kGuardMs)) {
                if (m_p.canReadLine()) break;
                return {};
            }
        }
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    // Reads until the child has reported n saves in all.
    bool waitForSaves(int n)
    {
        while (m_saves < n) {
            const QString line = nextLine();
            if (line.isEmpty()) return false;
            if (line.startsWith(QLatin1String("saved "))) ++m_saves;
        }
        return true;
    }
    bool ready() { return nextLine() == QLatin1String("ready"); }
    void go()
    {
        m_p.write("go\n");
        m_p.waitForBytesWritten(kGuardMs);
    }
    // SIGKILL: nothing of the child's own runs any more.
    void killHard()
    {
        m_p.kill();
        m_p.waitForFinished(kGuardMs);
    }
    // The exit code once the child ends by itself; -1 for a crash or a hang.
    int finish()
    {
        if (m_p.state() != QProcess::NotRunning && !m_p.waitForFinished(kGuardMs)) return -1;
        return m_p.exitStatus() == QProcess::NormalExit ? m_p.exitCode() : -1;
    }
    std::string errors() { return QString::fromUtf8(m_p.readAllStandardError()).toStdString(); }

private:
    QProcess m_p;
    int m_saves = 0;
};

// The free table earlier versions kept the log in, with rows of a table
// "OLDTABLE" keyed 1 to n.
inline void plantLegacyLog(const std::string& file, int rows)
{
    std::string schema;
    for (const bk::Field& f : bk::catalog::CatalogSchema::audit().fields)
        schema += (schema.empty() ? "" : ",") + f.definition();
    bk::FreeTable::create(file, bk::Schema::parse(schema));
    auto t = bk::FreeTable::open(file);
    for (int i = 1; i <= rows; ++i) {
        bk::Record row;
        row.set("table", bk::Value("OLDTABLE"));
        row.set("fktable", bk::Value(int64_t(i)));
        row.set("timestamp", bk::Value(bk::DateTime::fromParts(2024, 3, 1, 9, 0, i)));
        row.set("changes", bk::Value("NAME changed from [] to [old]\r\n"));
        row.set("user", bk::Value("ann @ ws1"));
        row.set("action", bk::Value("INSERT"));
        t->append(row);
    }
}

inline std::vector<int64_t> keys(bk::CatalogBackend& b, const std::string& sql)
{
    std::vector<int64_t> out;
    bk::CursorPtr c = b.select(sql);
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) out.push_back(c->value(r, 0).toInt());
    return out;
}

inline const char* kInsertRows =
    "select fktable from audit where rtrim(action) = 'INSERT' and rtrim(\"table\") = 'product'";

// Every product has its INSERT row, and every INSERT row its product.
inline void expectEveryProductAudited(bk::CatalogBackend& b)
{
    EXPECT_EQ(keys(b, std::string("select pk from product where pk not in (") + kInsertRows + ") order by pk"),
              std::vector<int64_t>{})
        << "products saved without their audit row";
    EXPECT_EQ(keys(b, std::string(kInsertRows) + " and fktable not in (select pk from product) order by fktable"),
              std::vector<int64_t>{})
        << "audit rows of products that were never stored";
}

inline int64_t count(bk::CatalogBackend& b, const std::string& sql) { return keys(b, sql).at(0); }

// Kills at 40 moments of the saves: at each of four moments of a row's save
// (the row written before its events run, after its insert event, after its
// write, after the save) in the first to the tenth save of a child. After
// each kill the catalogue holds a row and its audit row together or neither.
inline void killDuringSaves(bk::CatalogBackend& b, const QStringList& target, const QString& workingDirectory)
{
    int kill = 0;
    for (const char* moment : {"insert", "event", "write", "save"})
        for (int save = 1; save <= 10; ++save, ++kill) {
            SCOPED_TRACE(std::string(moment) + " of save " + std::to_string(save));
            SaveChild child(target + QStringList{QStringLiteral("--saves"), QStringLiteral("10"),
                                                 QStringLiteral("--prefix"), QStringLiteral("K%1").arg(kill),
                                                 QStringLiteral("--pause"), QLatin1String(moment),
                                                 QString::number(save)},
                            workingDirectory);
            ASSERT_TRUE(child.waitForSaves(save - 1)) << child.errors();
            ASSERT_EQ(child.nextLine(), QLatin1String("paused")) << child.errors();
            child.killHard();
            expectEveryProductAudited(b);
        }
    // The 45 saves before the kills of each moment stay, and the killed save
    // itself once its write is over.
    EXPECT_EQ(count(b, "select count(*) from product"), 4 * 45 + 2 * 10);
}

// One round of two first opens: the catalogue without its audit table, the
// children's arguments for it and the folder they run in.
struct Round {
    bk::CatalogBackend* store;
    QStringList target;
    QString workingDirectory;
};

// Two children open the audit log for the first time at the same moment,
// fifteen times; after each round check sees to what else the round left.
template <typename Prepare, typename Check>
void twoFirstOpens(Prepare prepare, Check check)
{
    constexpr int kRounds = 15;
    constexpr int kSaves = 10;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Round r = prepare(round);
        const auto args = [&](const char* who) {
            return r.target + QStringList{QStringLiteral("--saves"), QString::number(kSaves),
                                          QStringLiteral("--prefix"),
                                          QStringLiteral("%1%2").arg(QLatin1String(who)).arg(round),
                                          QStringLiteral("--wait")};
        };
        SaveChild a(args("A"), r.workingDirectory), b(args("B"), r.workingDirectory);
        ASSERT_TRUE(a.ready()) << a.errors();
        ASSERT_TRUE(b.ready()) << b.errors();
        a.go();
        b.go();
        EXPECT_EQ(a.finish(), 0) << a.errors();
        EXPECT_EQ(b.finish(), 0) << b.errors();
        expectEveryProductAudited(*r.store);
        EXPECT_EQ(count(*r.store, std::string("select count(*) from (") + kInsertRows + ") s"),
                  count(*r.store, "select count(*) from product"));
        check(round);
    }
}

} // namespace audittest
