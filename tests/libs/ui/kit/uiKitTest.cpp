/*
 * Exercises the non-visual kit classes: member lookup and release in containers and labels, the
 * guards around failing methods, the keyed collection and the timer. Small subclasses expose
 * protected hooks and count calls. Faults are thrown inside a guard or a tick, and the tests then
 * look at the error log, at the counters or at the error number that comes out. The last test runs
 * without the fixture and so without its error manager.
 */
#include "ObjectKitTestSupport.h"
#include "bkCollection.h"
#include "bkContainer.h"
#include "bkLabel.h"
#include "bkTimer.h"
#include "TextCompare.h"
#include "errorNumber.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

using kit::KitMember;

namespace {

// A container with the hooks the kit calls, and an operation that faults.
class Panel : public bkContainer {
public:
    // The name reaches the error log, where a fault in faulty() is recorded as "pnlPrices:faulty".
    Panel() { m_name = QStringLiteral("pnlPrices"); }
    // Zero returns 7 and any other number is thrown inside the guard. What the caller then sees
    // depends on the error manager: with an empty action the call returns, and with no manager the
    // error comes out under its own number.
    int faulty(int errorNo)
    {
        return guardOr("faulty", -1, [&]() -> int {
            if (errorNo) throw bkRuntimeError(errorNo, "Price failed.");
            return 7;
        });
    }
    // The counter rises only if faulty() came back normally, so after == 1 shows that the fault
    // did not unwind this method.
    void faultThenGoOn()
    {
        guard("faultThenGoOn", [&] {
            faulty(1098);
            ++after;
        });
    }
    QStringList afterKeys;
    int after = 0;

protected:
    void afterGetObjectRef(const QString& keyLower, QObject*) override { afterKeys << keyLower; }
};

// Members that count their refreshes and saves; Q_INVOKABLE through dynamic
// dispatch is not possible without moc, so they are containers themselves.
class Counting : public bkContainer {
public:
    using bkContainer::bkContainer;
    void refresh() override { ++refreshed; }
    int refreshed = 0;
};

class ContinueErrorMgr : public bkErrorMgr {
public:
    QString getAction(bkException*) override { return {}; }
};

class UiKit : public kit::KitTest {};

} // namespace

TEST_F(UiKit, ExistingMemberIsFoundAndTheHookStillRuns)
{
    Panel p;
    QObject* first = p.getObjectRef(QStringLiteral("Member"));
    ASSERT_NE(first, nullptr);
    // Describes the latest call only: true after the member was made, false once the second call
    // merely finds it.
    EXPECT_TRUE(p.lIsNewObjRef());
    EXPECT_EQ(p.getObjectRef(QStringLiteral("Member")), first);
    EXPECT_FALSE(p.lIsNewObjRef());
    EXPECT_EQ(p.afterKeys, (QStringList{QStringLiteral("member"), QStringLiteral("member")}));
}

TEST_F(UiKit, MemberPropertyIsOPlusKeyUnlessNamed)
{
    Panel p;
    // A property name given here replaces the default one, so oMember stays unset until the call
    // without a name further down.
    QObject* m = p.getObjectRef(QStringLiteral("Member"), QStringLiteral("oOptionValues"));
    EXPECT_EQ(bk::QObjectAdapter::objectOf(p.property("oOptionValues")), m);
    EXPECT_FALSE(p.property("oMember").isValid());
    p.getObjectRef(QStringLiteral("Member"));
    EXPECT_NE(bk::QObjectAdapter::objectOf(p.property("oMember")), nullptr);
}

TEST_F(UiKit, LabelAlwaysUsesOPlusKey)
{
    bkLabel label;
    QObject* m = label.getObjectRef(QStringLiteral("Member"));
    EXPECT_EQ(bk::QObjectAdapter::objectOf(label.property("oMember")), m);
}

TEST_F(UiKit, GetMemberObjectTwiceReplacesTheFirst)
{
    Panel p;
    // Held in a QPointer because the replaced member may already be destroyed; null and a
    // different live object both satisfy the comparison.
    QPointer<QObject> first = p.getMemberObject(QStringLiteral("Member"), {}, QStringLiteral("oThing"));
    QObject* second = p.getMemberObject(QStringLiteral("Member"), {}, QStringLiteral("oThing"));
    EXPECT_NE(first.data(), second);
    EXPECT_EQ(bk::QObjectAdapter::objectOf(p.property("oThing")), second);
}

TEST_F(UiKit, ReleaseRulesOfTheNonVisualBases)
{
    // A container releases its O-members only; a label every object it holds.
    const int before = KitMember::alive;
    {
        auto* p = new Panel();
        p->getObjectRef(QStringLiteral("Member"));
        auto* other = new KitMember();
        // An x property is not an O-member, so this object goes as a Qt child when the panel is
        // destroyed. No deferred events are sent before the count, so that has to happen within
        // release().
        other->setParent(p);
        p->setProperty("xHeld", bk::QObjectAdapter::fromObject(other));
        p->release();
    }
    EXPECT_EQ(KitMember::alive, before);
    auto* label = new bkLabel();
    QPointer<QObject> held = new KitMember();
    held->setParent(label);
    label->setProperty("xHeld", bk::QObjectAdapter::fromObject(held.data()));
    label->release();
    EXPECT_TRUE(held.isNull());
}

TEST_F(UiKit, NoMemberIsMadeWhileTheErrorManagerIsBusy)
{
    Panel p;
    errorMgr->setProcessingError(true);
    EXPECT_EQ(p.getObjectRef(QStringLiteral("Member")), nullptr);
    EXPECT_FALSE(p.lIsNewObjRef());
    errorMgr->setProcessingError(false);
}

TEST_F(UiKit, EmptyActionLetsTheFailingMethodGoOn)
{
    makeErrorMgr(std::make_unique<ContinueErrorMgr>());
    Panel p;
    p.faultThenGoOn();
    EXPECT_EQ(p.after, 1);
    // One row, although two guards are nested: the inner one deals with the fault and the outer
    // one sees a normal return.
    const auto rows = logRows();
    ASSERT_EQ(rows->reccount(), 1);
    EXPECT_EQ(bk::rtrim(rows->value(1, "procedure").text()), "pnlPrices:faulty");
}

TEST_F(UiKit, RefreshExceptSkipsOnlyTheGivenMember)
{
    Panel p;
    auto* a = new Counting(&p);
    auto* b = new Counting(&p);
    auto* c = new Counting(&p);
    p.refreshExcept(b);
    EXPECT_EQ(a->refreshed, 1);
    EXPECT_EQ(b->refreshed, 0);
    EXPECT_EQ(c->refreshed, 1);
    // Members without save are passed over.
    p.save();
}

TEST_F(UiKit, CollectionUpdateMovesTheKeyToTheEnd)
{
    bkCollection c;
    c.add(1, QStringLiteral("a"));
    c.add(2, QStringLiteral("b"));
    c.add(3, QStringLiteral("c"));
    // Keys match without regard to case, so "B" replaces "b". The order goes from a, b, c to a, c,
    // b, and position 3 now holds 20. An integer argument to getValue is a 1-based position, a
    // string is a key.
    c.update(20, QStringLiteral("B"));
    EXPECT_EQ(c.getValue(3).toInt(), 20);
    EXPECT_EQ(c.getValue(QStringLiteral("c")).toInt(), 3);
    EXPECT_EQ(c.indexOf(QStringLiteral("b")), 3);
    // An unknown key is an error; update does not add it.
    EXPECT_EQ(bk::test::errorNumber([&] { c.update(1, QStringLiteral("zz")); }), bk::err::InvalidArgument);
    c.removeMembers();
    EXPECT_EQ(c.count(), 0);
}

class FaultyTimer : public bkTimer {
public:
    int ticks = 0;

protected:
    void onTick() override
    {
        ++ticks;
        // Stopping has to come before the throw, since nothing after it runs and the test expects
        // an inactive timer.
        stop();
        throw bkRuntimeError(1098, "Tick failed.");
    }
};

TEST_F(UiKit, TimerFaultGoesToTheErrorManagerNotOutOfTheTick)
{
    FaultyTimer t;
    // One hour, 3,600,000 ms, so no real tick can add to the count during the test.
    t.setInterval(3600 * 1000);
    t.setEnabled(true);
    // The tick as the event loop delivers it, without waiting for the interval.
    ASSERT_TRUE(QMetaObject::invokeMethod(&t, "timeout", Qt::QueuedConnection));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(t.ticks, 1);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(logRows()->reccount(), 1);
}

TEST(UiKitNoErrorMgr, FaultWithoutErrorManagerKeepsItsNumber)
{
    kit::ensureApp();
    Panel p;
    EXPECT_EQ(bk::test::errorNumber([&] { p.faulty(1234); }), 1234);
}
