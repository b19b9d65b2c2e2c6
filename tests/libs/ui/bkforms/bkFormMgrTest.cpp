/*
 * Checks a manager that opens, reuses, arranges and closes forms and keeps the window places of
 * maintenance forms in a table. The small form classes are registered with the object factory by
 * name, and the manager makes them through those names. The fixture provides a main window through
 * the "oApp" global before the manager is made. Places are written by saveSettings or by closing a
 * form, and come back through restoreSettings or by opening one. Closed forms end by deferred
 * deletion, so the tests flush those events before they look at what is left.
 */
#include "../UiTestSupport.h"
#include "FreeTable.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "bkForm.h"
#include "bkFormMgr.h"
#include "bkObjectFactory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <gtest/gtest.h>

// Maintenance forms are told by the name of their immediate base class.
class testMaintForm : public bkForm {
    Q_OBJECT
public:
    using bkForm::bkForm;
};

// Its immediate base is testMaintForm, so the manager stores its place, unlike that of frmReport
// below.
class frmCustomers : public testMaintForm {
    Q_OBJECT
public:
    frmCustomers() { setName(QStringLiteral("frmCustomers")); }
};

// Another kind: its base is the plain form.
class frmReport : public bkForm {
    Q_OBJECT
public:
    frmReport() { setName(QStringLiteral("frmReport")); }
};

// The drop-ship cache forms share a name prefix.
class bkwCacheProducts : public bkForm {
    Q_OBJECT
public:
    bkwCacheProducts() { setName(QStringLiteral("bkwCacheProducts")); }
};

class bkwCacheOrders : public bkForm {
    Q_OBJECT
public:
    bkwCacheOrders() { setName(QStringLiteral("bkwCacheOrders")); }
};

namespace {

template <class T>
void registerForm(const char* name)
{
    bkObjectFactory::registerClass(QString::fromLatin1(name), [](const QVariantList& values) -> QObject* {
        auto* f = new T();
        // The form is initialised before the factory hands it out, so the manager never receives a
        // half-made one.
        f->init(values);
        return f;
    });
}

class FormMgr : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        registerForm<frmCustomers>("frmCustomers");
        registerForm<frmReport>("frmReport");
        registerForm<bkwCacheProducts>("bkwCacheProducts");
        registerForm<bkwCacheOrders>("bkwCacheOrders");
        // The expected tile sizes and the limits for saved positions in the tests below are worked
        // out from this 1000 by 700 size.
        main.resize(1000, 700);
        // The window is stored as a plain QObject pointer, and the property does not own it; the
        // fixture's member does.
        app.setProperty("oAppMainForm", QVariant::fromValue<QObject*>(&main));
        appGlobal.emplace("oApp", bk::QObjectAdapter::wrap(&app));
        mgr = std::make_unique<bkFormMgr>();
        mgr->init();
    }
    void TearDown() override
    {
        // Closing only posts the deletions, so they are delivered on the next line while the
        // manager still exists. The manager then goes before the global that was set up ahead of
        // it.
        mgr->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mgr.reset();
        appGlobal.reset();
        uitest::UiTest::TearDown();
    }
    QWidget* open(const char* cls) { return qobject_cast<QWidget*>(mgr->openForm(QString::fromLatin1(cls))); }
    // No event loop runs between the steps of a test, so deferred deletions have to be delivered
    // by hand.
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QObject app;
    QWidget main;
    // Optional, so that the global can begin in SetUp and end in TearDown at a chosen point.
    std::optional<bk::GlobalScope> appGlobal;
    std::unique_ptr<bkFormMgr> mgr;
};

TEST_F(FormMgr, VisibleFormOpenedAgainMakesASecondAndAHiddenOneIsReused)
{
    QWidget* first = open("frmReport");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    QWidget* second = open("frmReport");
    EXPECT_NE(second, first);
    EXPECT_EQ(mgr->count(), 2);
    EXPECT_NE(first->property("cIndex").toString(), second->property("cIndex").toString());
    // A hidden form stays registered: the count remains 2 while one is visible, and the next open
    // shows this form again instead of making a third.
    first->hide();
    EXPECT_EQ(mgr->countVisible(), 1);
    EXPECT_EQ(open("frmReport"), first);
    EXPECT_EQ(mgr->count(), 2);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(mgr->lOpening());
}

TEST_F(FormMgr, FormTheFactoryDoesNotMakeRegistersNothing)
{
    // A form whose initialisation refuses comes back from the factory as nothing.
    bkObjectFactory::registerClass(QStringLiteral("frmRefuses"), [](const QVariantList&) -> QObject* { return nullptr; });
    EXPECT_EQ(mgr->openForm(QStringLiteral("frmRefuses")), nullptr);
    EXPECT_EQ(mgr->count(), 0);
    // The opening flag must also drop when nothing was made, not just after a successful open.
    EXPECT_FALSE(mgr->lOpening());
}

TEST_F(FormMgr, ClosingTheSecondOfThreeKeepsOrderAndCascades)
{
    QWidget* a = open("frmReport");
    QWidget* b = open("frmReport");
    QWidget* c = open("frmReport");
    // The guarded pointer turns null when the widget is destroyed, which shows that closing ended
    // the form and did not merely hide it.
    QPointer<QWidget> gone = b;
    mgr->closeForm(b->property("cIndex").toString());
    flush();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(mgr->count(), 2);
    EXPECT_EQ(mgr->forms(), (QList<QWidget*>{a, c}));
    mgr->cascade();
    EXPECT_EQ(a->pos(), QPoint(0, 0));
    // The cascade counts places in the present list: the form opened third is now second and moves
    // one step of 25 pixels.
    EXPECT_EQ(c->pos(), QPoint(25, 25));
    // An index that is not registered changes nothing.
    mgr->closeForm(QStringLiteral("no such"));
    EXPECT_EQ(mgr->count(), 2);
}

TEST_F(FormMgr, FormReleasedByItselfLeavesTheRegistry)
{
    auto* form = qobject_cast<bkForm*>(open("frmReport"));
    // The form is released directly, without closeForm, so the manager has to notice its end on
    // its own.
    form->release();
    flush();
    EXPECT_EQ(mgr->count(), 0);
}

TEST_F(FormMgr, TileVerticalSplitsTheMainWindow)
{
    QWidget* a = open("frmReport");
    QWidget* b = open("frmReport");
    mgr->tileVertical();
    // Two forms share a width of 1000, so each has a strip of 500 and takes 485 of it. The height
    // is 40 less than the window's 700.
    EXPECT_EQ(a->geometry(), QRect(0, 0, 485, 660));
    EXPECT_EQ(b->geometry(), QRect(500, 0, 485, 660));
}

TEST_F(FormMgr, MaintenanceFormReopensWhereItWasClosed)
{
    QWidget* form = open("frmCustomers");
    form->setGeometry(200, 150, 400, 300);
    mgr->closeForm(form->property("cIndex").toString());
    flush();
    auto rows = bk::FreeTable::open(mgr->settingsPath().toStdString())->read();
    ASSERT_EQ(rows->reccount(), 1);
    rows->goTop();
    // The text is trimmed before the comparison, so blanks that fill up the field do not matter.
    EXPECT_EQ(QString::fromStdString(rows->get("class").toString()).trimmed(), QStringLiteral("frmCustomers"));
    EXPECT_EQ(rows->get("top").toInt(), 150);
    EXPECT_EQ(rows->get("left").toInt(), 200);
    EXPECT_EQ(rows->get("width").toInt(), 400);
    EXPECT_EQ(rows->get("height").toInt(), 300);
    // The first form is gone, so this one is newly made and can have the place only from the
    // table.
    EXPECT_EQ(open("frmCustomers")->geometry(), QRect(200, 150, 400, 300));
}

TEST_F(FormMgr, SavedPositionOutsideTheMainWindowIsIgnored)
{
    struct Case {
        QRect saved;
        bool restored;
    };
    // Left and top must be above 0 and at least 21 pixels short of the main window's size: 979 and
    // 679 pass, 980 and 680 do not. Only the corner counts, as the last case is restored although
    // it reaches far over the right and lower edges.
    for (const Case& c : {Case{QRect(0, 150, 300, 200), false}, Case{QRect(200, 0, 300, 200), false},
                          Case{QRect(980, 150, 300, 200), false}, Case{QRect(200, 680, 300, 200), false},
                          Case{QRect(979, 679, 300, 200), true}}) {
        frmCustomers probe;
        probe.setGeometry(c.saved);
        ASSERT_TRUE(mgr->saveSettings(&probe));
        // A second form of the same name, so that it looks up the place the probe has just saved.
        frmCustomers fresh;
        // A place no case uses, so that an ignored position can be told from a restored one.
        fresh.setGeometry(QRect(5, 5, 50, 50));
        mgr->restoreSettings(&fresh);
        EXPECT_EQ(fresh.geometry(), c.restored ? c.saved : QRect(5, 5, 50, 50)) << c.saved.x() << "," << c.saved.y();
    }
}

TEST_F(FormMgr, OtherKindsAreNeverStored)
{
    QWidget* form = open("frmReport");
    EXPECT_FALSE(mgr->saveSettings(form));
    mgr->closeForm(form->property("cIndex").toString());
    EXPECT_EQ(bk::FreeTable::open(mgr->settingsPath().toStdString())->reccount(), 0);
    // A null form is refused with false as well.
    EXPECT_FALSE(mgr->saveSettings(nullptr));
}

TEST_F(FormMgr, NamesMatchByPrefixWithoutCaseAndCloseLastFirst)
{
    QWidget* report = open("frmReport");
    QWidget* products = open("bkwCacheProducts");
    QWidget* orders = open("bkwCacheOrders");
    EXPECT_TRUE(mgr->isOpen(QStringLiteral("BKWCACHE")));
    // "Cache" stands inside the names but not at their start, so it does not match.
    EXPECT_FALSE(mgr->isOpen(QStringLiteral("Cache")));
    QStringList closed;
    // The name is read now and captured by value, because destroyed is emitted when the form's own
    // part is already gone.
    for (QWidget* w : {products, orders})
        QObject::connect(w, &QObject::destroyed, [&closed, name = w->property("name").toString()] { closed << name; });
    mgr->closeFormByName(QStringLiteral("bkwCache"));
    flush();
    // Products was opened first and orders last, so orders closes first.
    EXPECT_EQ(closed, (QStringList{QStringLiteral("bkwCacheOrders"), QStringLiteral("bkwCacheProducts")}));
    EXPECT_FALSE(mgr->isOpen(QStringLiteral("bkwCache")));
    EXPECT_EQ(mgr->forms(), QList<QWidget*>{report});
}

TEST_F(FormMgr, HiddenFormFoundByClassPrefixAndLibraryFileName)
{
    QWidget* form = qobject_cast<QWidget*>(mgr->openForm(QStringLiteral("frmReport"), QStringLiteral("/prg/reports.vcx")));
    form->hide();
    EXPECT_EQ(mgr->getHidden(QStringLiteral("FRMREP")), form);
    // Only the file name of the library counts: another folder and other letter case still match,
    // while a different file name does not.
    EXPECT_EQ(mgr->getHidden(QStringLiteral("frmReport"), QStringLiteral("C:/other/REPORTS.VCX")), form);
    EXPECT_EQ(mgr->getHidden(QStringLiteral("frmReport"), QStringLiteral("forms.vcx")), nullptr);
    EXPECT_EQ(mgr->getHidden(QStringLiteral("frmCustomers")), nullptr);
}

TEST_F(FormMgr, ClearSettingsClosesEverythingAndStartsTheTableAfresh)
{
    QWidget* a = open("frmCustomers");
    QWidget* b = open("frmCustomers");
    a->setGeometry(100, 100, 300, 200);
    b->setGeometry(120, 130, 300, 200);
    // This form is saved but never opened through the manager, so its row stands for one left by
    // earlier use. It must go too.
    frmCustomers earlier;
    earlier.setName(QStringLiteral("frmEarlier"));
    mgr->saveSettings(&earlier);
    mgr->clearSettings();
    flush();
    // Closing a maintenance form writes its place, yet the table checked below has no rows, so
    // what the closing writes must not outlast the clearing.
    EXPECT_EQ(mgr->count(), 0);
    ASSERT_TRUE(QFile::exists(mgr->settingsPath()));
    EXPECT_EQ(bk::FreeTable::open(mgr->settingsPath().toStdString())->reccount(), 0);
}

TEST_F(FormMgr, MissingTableIsMadeWithItsFields)
{
    const QString path = mgr->settingsPath();
    // The manager is dropped before its table and lock file are removed, and the new one then
    // starts with neither of them.
    mgr.reset();
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".lck"));
    mgr = std::make_unique<bkFormMgr>();
    mgr->init();
    auto table = bk::FreeTable::open(path.toStdString());
    QStringList fields;
    // Names are compared in lower case, but their order counts.
    for (const auto& f : table->schema().fields()) fields << QString::fromStdString(f.name).toLower();
    EXPECT_EQ(fields, (QStringList{QStringLiteral("class"), QStringLiteral("top"), QStringLiteral("left"),
                                   QStringLiteral("width"), QStringLiteral("height")}));
}

// The table keeps nothing but window places: one that cannot be read is
// put aside under a stamped name, with a line in the application log, and
// the manager goes on with a new one.
TEST_F(FormMgr, DamagedTableIsSetAsideAndMadeAfresh)
{
    const QString path = mgr->settingsPath();
    QDir home = QFileInfo(path).dir();
    // Every form has its own name and so its own row. Thirty of them make the file large enough
    // for the cuts below.
    for (int i = 0; i < 30; ++i) {
        frmCustomers probe;
        probe.setName(QStringLiteral("frmForm%1").arg(i));
        probe.setGeometry(10 + i, 20 + i, 300, 200);
        ASSERT_TRUE(mgr->saveSettings(&probe));
    }
    mgr.reset();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_GE(whole.size(), 3 * 4096);

    // The damaged contents are all cuts from the start of one good file. It has at least 12288
    // bytes, so the last case still leaves 8192 or more.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"cut in its header", whole.left(50)},
        {"cut after its first page", whole.left(4096)},
        {"cut by its last page", whole.left(whole.size() - 4096)},
    };
    const QString logPath = services.getAppHome() + QStringLiteral("log/Wexmora.log.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the table, its lock and copies put aside by the case before, so that exactly one
        // copy can be expected afterwards.
        for (const QString& f : home.entryList({QStringLiteral("formSettings*")}, QDir::Files)) home.remove(f);
        // A log without earlier lines allows the check for exactly one line.
        QFile::remove(logPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        services.boxes.clear();

        mgr = std::make_unique<bkFormMgr>();
        mgr->init();
        // The damage is reported in the log only; the user gets no message box.
        EXPECT_TRUE(services.boxes.isEmpty()) << services.boxes.join('|').toStdString();

        QStringList aside = home.entryList({QStringLiteral("formSettings.*")}, QDir::Files);
        // The lock file fits the pattern too but is no copy, so it is left out of the count.
        aside.removeAll(QStringLiteral("formSettings.lck"));
        ASSERT_EQ(aside.size(), 1) << aside.join('|').toStdString();
        QFile kept(home.filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes) << "kept as it was";

        QFile log(logPath);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
        // The log line names the copy, so that it can be found again.
        EXPECT_TRUE(lines.first().contains(aside.first())) << lines.first().toStdString();

        EXPECT_EQ(bk::FreeTable::open(path.toStdString())->reccount(), 0);
        // A full round of saving and restoring shows that the new table works and is not merely
        // empty.
        frmCustomers probe;
        probe.setGeometry(200, 150, 320, 240);
        ASSERT_TRUE(mgr->saveSettings(&probe));
        frmCustomers again;
        mgr->restoreSettings(&again);
        EXPECT_EQ(again.geometry(), QRect(200, 150, 320, 240));
        // The next case overwrites the file, so the manager using it is dropped first.
        mgr.reset();
    }
    // The loop ends without a manager, but TearDown calls closeAll() on it, so one has to exist
    // again.
    mgr = std::make_unique<bkFormMgr>();
    mgr->init();
}

} // namespace

#include "bkFormMgrTest.moc"
