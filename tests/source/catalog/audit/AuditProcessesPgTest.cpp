// The audit log in the server database against children killed during
// saves and children opening it for the first time together.

#include "AuditChildren.h"

#include "../base/ServerCatalog.h"

#include <QTemporaryDir>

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

INSTANTIATE_TEST_SUITE_P(Drivers, AuditProcessesPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
