/*
 * Checks when a bkForm merely hides and when it is destroyed, which data session it uses, how it
 * makes member objects and what its dump shows. Fake services record the plugin runs, and a
 * listener records the form's hiding and destroying signals, so order is tested along with
 * outcome. Released forms live on the heap, because their deletion is deferred. No event loop runs
 * here, so the tests send the DeferredDelete events themselves before checking a QPointer.
 */
#include "ObjectKitTestSupport.h"
#include "bkForm.h"
#include "frmTopLevel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Counts what the form asks of the application.
class PluginServices : public kit::FakeServices {
public:
    QVariant runPlugin(const QString& identity, QObject* caller, const QVariantList&) override
    {
        plugins << identity;
        callers << caller;
        return {};
    }
    // Filled together with callers, so the same index in both lists describes one run.
    QStringList plugins;
    QList<QObject*> callers;
};

// A maintenance form in small: it reverts its edit when put away.
class EditingForm : public bkForm {
    Q_OBJECT
public:
    using bkForm::bkForm;
    Q_INVOKABLE void cancelEdit() { ++cancelled; }
    int cancelled = 0;
    QStringList afterKeys;

protected:
    // Both arguments are references, so the rewrite changes what is made and where it is held:
    // "cacheCost" becomes a "Member" kept in oCacheCost. The comparison is case sensitive, and
    // other keys pass unchanged.
    void beforeGetObjectRef(QString& key, QString& property) override
    {
        if (key == QLatin1String("cacheCost")) {
            key = QStringLiteral("Member");
            property = QStringLiteral("oCacheCost");
        }
    }
    void afterGetObjectRef(const QString& keyLower, QObject*) override { afterKeys << keyLower; }
};

class FormTest : public kit::KitTest {
protected:
    void SetUp() override
    {
        kit::KitTest::SetUp();
        bk::AppServices::install(&plugins);
    }
    PluginServices plugins;
};

// Records the events in the order the form manager would receive them.
struct Listener {
    // The lambdas capture this listener and no context object ends the connections, so the form
    // has to be gone, or silent, before the listener goes out of scope.
    explicit Listener(bkForm* f)
    {
        QObject::connect(f, &bkForm::hiding, [this](bkForm*) { events << QStringLiteral("hiding"); });
        QObject::connect(f, &bkForm::destroying, [this](const QString& i) { events << QStringLiteral("destroying ") + i; });
    }
    QStringList events;
};

} // namespace

TEST_F(FormTest, RecycledFormOnlyHidesAndRunsItsPluginAtEveryShow)
{
    QPointer<EditingForm> f = new EditingForm();
    f->init();
    f->setHideOnClose(true);
    Listener l(f);
    f->show(2);
    // False means the form was kept, which is why it can be shown a second time below.
    EXPECT_FALSE(f->release());
    f->show(2);
    EXPECT_FALSE(f->close());
    // A deletion queued by release() or close() would be carried out here; the null check that
    // follows proves there was none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(f.isNull());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(l.events, (QStringList{QStringLiteral("hiding"), QStringLiteral("hiding")}));
    EXPECT_EQ(f->cancelled, 1); // only the close box reverts an edit
    EXPECT_EQ(plugins.plugins.size(), 2);
    EXPECT_TRUE(plugins.plugins.first().contains(QLatin1String(".showHook")));
    EXPECT_EQ(plugins.callers.first(), f.data());
    // Hiding never frees the form, so the test deletes it, while the listener still exists.
    delete f.data();
}

TEST_F(FormTest, ReleasedFormIsDestroyedAfterHidingWithItsIndex)
{
    QPointer<bkForm> f = new bkForm();
    f->init();
    // The index is read back from the signal as "destroying F12", so it must still be readable
    // while the form goes down.
    f->setProperty("cIndex", QStringLiteral("F12"));
    QPointer<QObject> member = f->getObjectRef(QStringLiteral("Member"));
    ASSERT_FALSE(member.isNull());
    Listener l(f);
    f->show(2);
    EXPECT_TRUE(f->release());
    // Between release() and the deferred deletion the object still exists, and this flag marks
    // that interval.
    EXPECT_TRUE(f->lDestroying());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(member.isNull());
    EXPECT_EQ(l.events, (QStringList{QStringLiteral("hiding"), QStringLiteral("destroying F12")}));
}

TEST_F(FormTest, OnlyAPrivateSessionGetsTheSessionDefaults)
{
    // Starts from false, so a default wrongly applied to the shared session would show as true.
    bk::DataSession::current().settings().deleted = false;
    bkForm shared;
    EXPECT_EQ(shared.privateSession(), nullptr);
    EXPECT_FALSE(bk::DataSession::current().settings().deleted);
    bkForm own(bkForm::Session::Private);
    ASSERT_NE(own.privateSession(), nullptr);
    EXPECT_TRUE(own.privateSession()->settings().deleted);
    // Members are made in the form's own session.
    auto* m = dynamic_cast<kit::KitMember*>(own.getObjectRef(QStringLiteral("Member")));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->nCreatedInSession, own.privateSession()->id());
}

TEST_F(FormTest, DumpLeavesOutWhatHasNoTextAndHidesSecrets)
{
    bkForm f;
    f.setName(QStringLiteral("frmProducts"));
    f.setProperty("cTitle", QStringLiteral("Spring"));
    f.setProperty("cApiToken", QStringLiteral("tok-123"));
    f.setProperty("xRows", QVariantMap{{QStringLiteral("a"), 1}}); // no text form
    const QString dump = f.getObjectDump();
    EXPECT_TRUE(dump.contains(QLatin1String(" - Object dump for frmProducts:\r\n\r\n")));
    EXPECT_TRUE(dump.contains(QLatin1String("cTitle\t\tSpring\r\n")));
    EXPECT_TRUE(dump.contains(QLatin1String("lHideOnClose\t\tfalse\r\n")));
    EXPECT_FALSE(dump.contains(QLatin1String("tok-123")));
    EXPECT_FALSE(dump.contains(QLatin1String("xRows")));
    // Declared properties come before the dynamic ones, in their order.
    EXPECT_LT(dump.indexOf(QLatin1String("nShowWindow")), dump.indexOf(QLatin1String("cIndex")));
    EXPECT_LT(dump.indexOf(QLatin1String("cIndex")), dump.indexOf(QLatin1String("cTitle")));
}

TEST_F(FormTest, ChangedKeyReachesTheAfterHookInLowerCase)
{
    EditingForm f;
    QObject* m = f.getObjectRef(QStringLiteral("cacheCost"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(bk::QObjectAdapter::objectOf(f.property("oCacheCost")), m);
    // The hook sees the key as rewritten: "cacheCost" became "Member" and arrives as "member".
    EXPECT_EQ(f.afterKeys, QStringList{QStringLiteral("member")});
}

TEST_F(FormTest, TopLevelFormHoldsTheApplicationWithoutOwningIt)
{
    // On the stack and outside the block, so it outlives the form; a form that deleted it would be
    // freeing memory it does not own.
    QObject app;
    {
        auto* f = new frmTopLevel();
        f->init();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("frmTopLevel"));
        f->setProperty("oApp", bk::QObjectAdapter::fromObject(&app));
        f->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(app.objectName(), QString()); // still alive and untouched
}

#include "bkFormTest.moc"
