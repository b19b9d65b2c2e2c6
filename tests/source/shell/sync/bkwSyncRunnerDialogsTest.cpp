// The runner with the real web sync options and order-status picker in
// place of the stand-ins: the same calls, the dialogs' own answers.

#include "ModalDriver.h"
#include "SyncWorld.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkwModalDialog.h"
#include "bkwSyncRunner.h"
#include "registerEditorsClasses.h"

#include <QRadioButton>

using synctest::script;

namespace {

// The web store's order statuses until the store's own class is there.
class OrderStatuses : public QObject {
    Q_OBJECT
public:
    bool init(const QVariantList&) { return true; }
    Q_INVOKABLE void query() {}
    Q_INVOKABLE QVariantList getStatusList()
    {
        return {QVariantList{QStringLiteral("Pending"), QStringLiteral("1")},
                QVariantList{QStringLiteral("Shipped"), QStringLiteral("2")}};
    }
};

class RunnerDialogs : public synctest::SyncWorld {
protected:
    void SetUp() override
    {
        synctest::SyncWorld::SetUp();
        bk::editors::registerClasses();
        bkObjectFactory::registerClass<OrderStatuses>(QStringLiteral("bcOrderStatus"));
    }
    bkwSyncRunner& runner()
    {
        if (!m_runner) m_runner.emplace(app.data());
        return *m_runner;
    }
    std::optional<bkwSyncRunner> m_runner;
};

} // namespace

// The quiet push of Sync All reads the dialog's defaults after its hiding
// rules, never forced.
TEST_F(RunnerDialogs, QuietPushReadsTheRealDialogsDefaults)
{
    for (bool separately : {false, true}) {
        SCOPED_TRACE(separately);
        synctest::reset();
        m_runner.reset();
        start(true);
        web->setProperty("lSyncQuantitySeparately", separately);
        web->setProperty("lSyncProductStatus", false);
        web->setProperty("lSyncSalesReps", false);
        app->setProperty("lSyncCustomers", false);
        EXPECT_TRUE(runner().syncWeb(true));
        EXPECT_EQ(script().webFlags.value("lSyncQuantities").toBool(), separately);
        EXPECT_FALSE(script().webFlags.value("lSyncProdStatuses").toBool());
        EXPECT_FALSE(script().webFlags.value("lSyncCustomers").toBool());
        EXPECT_FALSE(script().webFlags.value("lSyncSalesReps").toBool());
        EXPECT_TRUE(script().webFlags.value("lSyncProducts").toBool());
        EXPECT_TRUE(script().webFlags.value("lSyncImages").toBool());
        EXPECT_FALSE(script().webFlags.value("lForce").toBool());
    }
}

// "Everything", confirmed, forces the one run it was chosen for.
TEST_F(RunnerDialogs, EverythingChosenInTheDialogForcesOneRun)
{
    start();
    app->answer = 6;
    bk::test::WhenShown<bkwModalDialog> person([](bkwModalDialog* shown) {
        auto* scope = shown->findChild<bkOptionGroup*>(QStringLiteral("opgChanges"));
        ASSERT_TRUE(scope);
        bk::test::press(scope->button(2));
        bk::test::press(shown->ctrOKCancel->cmdOK);
    });
    EXPECT_TRUE(runner().syncWeb(false));
    EXPECT_EQ(person.times, 1);
    EXPECT_TRUE(script().webFlags.value("lForce").toBool());
    EXPECT_FALSE(app->property("lSyncForce").toBool()) << "cleared when the dialog went";
}

// The unattended order download makes the picker without showing it: "2".
TEST_F(RunnerDialogs, QuietOrderDownloadTakesThePickersDefault)
{
    start(true);
    web->setProperty("cGetInvoicesBy", QStringLiteral("Status"));
    EXPECT_TRUE(runner().syncWebInvoices(false));
    EXPECT_EQ(script().statusID, QStringLiteral("2"));
}

#include "bkwSyncRunnerDialogsTest.moc"
