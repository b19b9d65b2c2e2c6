// The audit log of the native catalogue against children killed during
// saves and children opening it for the first time together.

#include "AuditChildren.h"

#include "../base/NativeCatalog.h"
#include "SqliteBackend.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

class AuditProcesses : public catalogtest::CatalogBase {};

} // namespace

TEST_F(AuditProcesses, KillsDuringSavesLeaveNoProductWithoutItsAuditRow)
{
    audittest::killDuringSaves(store(), {QStringLiteral("--database"), QString::fromStdString(path)},
                               QString::fromStdString(dir.file("")));
}

// Each round a catalogue of an earlier version: no audit table, the log in
// the free table beside it.
TEST_F(AuditProcesses, TwoFirstOpensTogetherAuditEverySaveAndMoveTheEarlierLogOnce)
{
    std::unique_ptr<bk::SqliteBackend> round;
    std::string legacy;
    audittest::twoFirstOpens(
        [&](int n) {
            const std::string folder = dir.file("round" + std::to_string(n));
            const std::string container = folder + "/data/riRadUdira";
            fs::create_directories(folder + "/data");
            round.reset();
            round = std::make_unique<bk::SqliteBackend>(bk::SqliteBackend::containerFile(container), bk::SqliteOptions{},
                                                        true);
            bk::SchemaManager m("unused", bk::catalog::CatalogSchema::declaration());
            m.setCurrent(round.get());
            EXPECT_TRUE(m.update(bk::SchemaManager::kAllTables)) << m.cErrorText;
            legacy = folder + "/data/audit";
            audittest::plantLegacyLog(legacy, 2);
            return audittest::Round{round.get(), {QStringLiteral("--database"), QString::fromStdString(container)},
                                    QString::fromStdString(folder)};
        },
        [&](int) {
            EXPECT_EQ(audittest::count(*round, "select count(*) from audit where rtrim(\"table\") = 'OLDTABLE'"), 2)
                << "the earlier rows, moved in once";
            EXPECT_FALSE(fs::exists(legacy)) << "the earlier file is kept aside";
        });
}
