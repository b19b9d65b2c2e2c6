/*
 * Checks that the application's form manager shows one Dashboard menu pad while at least one form
 * is visible, and drops it with the last. The pad class is registered under the key DashboardMenu,
 * so the manager makes and deletes it by itself and the test follows it through static counters.
 * Forms are opened, hidden and closed through the manager, as in the running application.
 */
#include "ShellTestSupport.h"

#include "AppServices.h"
#include "bkForm.h"
#include "bkwFormMgr.h"

// Stands in for the Dashboard menu pad: counts what the manager does with it.
class StandInDashboard : public QObject {
    Q_OBJECT
public:
    StandInDashboard() { ++made; }
    ~StandInDashboard() override { ++dropped; }
    Q_INVOKABLE void create() { ++created; }
    // Static, since the manager owns each pad and the counts have to outlast it.
    static inline int made = 0, created = 0, dropped = 0;
};

namespace {

class FormMgrShell : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The counters live as long as the process, so each test sets them back to zero.
        StandInDashboard::made = StandInDashboard::created = StandInDashboard::dropped = 0;
        bkObjectFactory::registerClass(QStringLiteral("DashboardMenu"),
                                       [](const QVariantList&) -> QObject* { return new StandInDashboard(); });
        services.setAppHome(root.path() + QStringLiteral("/home"));
        bk::AppServices::install(&services);
        appScope.emplace("oApp", bk::QObjectAdapter::wrap(&appObject));
    }
    void TearDown() override
    {
        if (mgr) mgr->closeAll();
        // Forms may be deleted through deleteLater(), and no event loop runs here. The pending
        // deletions are carried out before the manager goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete mgr;
        appScope.reset();
        bk::AppServices::install(nullptr);
        ShellTest::TearDown();
    }

    bk::AppServices services;
    QObject appObject;
    std::optional<bk::GlobalScope> appScope;
    // Made by the factory and deleted in TearDown(); it stays null if a test fails before making
    // it.
    bkFormMgr* mgr = nullptr;
};

TEST_F(FormMgrShell, FactoryKeyMakesTheApplicationsManager)
{
    mgr = qobject_cast<bkFormMgr*>(factory->make(QStringLiteral("FormMgr")));
    ASSERT_NE(qobject_cast<bkwFormMgr*>(mgr), nullptr);
    EXPECT_EQ(mgr->property("nCascadeSpacing").toInt(), 25);
}

TEST_F(FormMgrShell, DashboardShownOnceWhileFormsAreVisible)
{
    mgr = qobject_cast<bkFormMgr*>(factory->make(QStringLiteral("FormMgr")));
    ASSERT_NE(mgr, nullptr);
    auto* first = qobject_cast<bkForm*>(mgr->openForm(QStringLiteral("bkForm")));
    auto* second = qobject_cast<bkForm*>(mgr->openForm(QStringLiteral("bkForm")));
    // Opening the same class twice while the first form is visible has to give a second instance.
    ASSERT_TRUE(first && second && first != second);
    EXPECT_EQ(StandInDashboard::made, 1);
    EXPECT_EQ(StandInDashboard::created, 1);
    EXPECT_NE(mgr->property("oDashboardMenu").value<QObject*>(), nullptr);

    // One form is still visible, so the pad stays; hiding the second drops it.
    first->hide();
    EXPECT_EQ(StandInDashboard::dropped, 0);
    second->hide();
    EXPECT_EQ(StandInDashboard::dropped, 1);
    EXPECT_EQ(mgr->property("oDashboardMenu").value<QObject*>(), nullptr);

    // The hidden instance comes back, and with it a new pad.
    EXPECT_EQ(mgr->openForm(QStringLiteral("bkForm")), first);
    EXPECT_EQ(StandInDashboard::made, 2);
    EXPECT_EQ(StandInDashboard::created, 2);

    // Closing the last visible form through the manager drops the pad too.
    mgr->closeForm(first->cIndex());
    // The second form is still hidden, so the first was the last visible one and the count goes
    // from 1 to 2.
    EXPECT_EQ(StandInDashboard::dropped, 2);
}

} // namespace

#include "bkwFormMgrTest.moc"
