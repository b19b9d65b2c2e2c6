// The audit log in the server database against children killed during
// saves and children opening it for the first time together.

#include "AuditChildren.h"

#include "../base/ServerCatalog.h"

#include "bkwAudit.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

class AuditProcessesPg : public catalogtest::ServerCatalog {
protected:
    QStringList target() const
    {
        return {QStringLiteral("--server"), QString::fromStdString(pgtest::connectionString(GetParam(), m_database))};
    }
    // The children's own folder: nothing of theirs lands in the checkout.
    QTemporaryDir folder;
};

} // namespace

TEST_P(AuditProcessesPg, KillsDuringSavesLeaveNoProductWithoutItsAuditRow)
{
    audittest::killDuringSaves(store(), target(), folder.path());
}

TEST_P(AuditProcessesPg, TwoFirstOpensTogetherAuditEverySave)
{
    audittest::twoFirstOpens(
        [&](int) {
            backend().exec("drop table if exists audit");
            backend().exec("delete from product");
            return audittest::Round{&store(), target(), folder.path()};
        },
        [](int) {});
}

// The log as the viewer reads and purges it, on the server: the user part
// of "user @ machine", and a purge that keeps the rows without a stamp.
TEST_P(AuditProcessesPg, TheLogIsReadByUserAndPurgedBeforeADay)
{
    bkwAudit::selectLog({"table"}, {}, {});
    const struct {
        int64_t key;
        bk::Value stamp;
        const char* user;
    } rows[] = {{1, bk::Value(bk::DateTime::fromParts(2024, 1, 10, 9, 0, 0)), "ann @ ws1"},
                {2, bk::Value(bk::DateTime::fromParts(2024, 3, 10, 9, 0, 0)), " bob  @ ws2"},
                {3, bk::Value(), "ann @ ws1"},
                {4, bk::Value(bk::DateTime::fromParts(2024, 1, 11, 9, 0, 0)), "ann"}};
    for (const auto& r : rows)
        insertRow("audit", {"table", "fktable", "timestamp", "user", "action"},
                  {bk::Value("product"), bk::Value(r.key), r.stamp, bk::Value(r.user), bk::Value("SAVE")});
    const auto keys = [](const bk::CursorPtr& c) {
        std::vector<int64_t> out;
        for (bk::RecNo n = 1; n <= c->reccount(); ++n) out.push_back(c->value(n, 0).toInt());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::string byUser = bkwAudit::userPartSql() + " = ?";
    EXPECT_EQ(keys(bkwAudit::selectLog({"fktable"}, byUser, {bk::Value("ann")})), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(keys(bkwAudit::selectLog({"fktable"}, byUser, {bk::Value("bob")})), (std::vector<int64_t>{2}));
    EXPECT_EQ(bkwAudit::deleteBefore(bk::DateTime::fromParts(2024, 2, 1)), 2);
    EXPECT_EQ(keys(bkwAudit::selectLog({"fktable"}, {}, {})), (std::vector<int64_t>{2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, AuditProcessesPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
