/*
 * Drives a sample maintenance form through opening, filtering, editing, deleting and closing, and
 * checks each outcome in three places: the form's controls, its cursor adapters and the SQLite
 * file behind them. A typical test gets a form from open(), positions the products adapter with
 * seek or filterGrid, calls edit or add, changes values with replace, and ends with save,
 * cancelEdit or delete_. What an adapter holds in memory and what was committed are checked apart,
 * the latter with stored and storedCount. The fixture's bar, services.boxes and services.traces
 * gather messages as the form works, so a test that looks for the absence or order of a message
 * clears them first.
 */
#include "MaintFormTestSupport.h"

#include "CursorTableModel.h"
#include "bkContainers.h"
#include "bkGridCells.h"
#include "bkHostCallButton.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkTimer.h"
#include "bkErrorMgr.h"
#include "registerUiClasses.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace maintformtest;

namespace maintformtest {
namespace {

// Adds nothing to the shared fixture; it gives the tests below their suite name.
class MaintForm : public MaintFormTest {};

// The sample data has nine products, so 9 is the unfiltered count here and in the tests below.
TEST_F(MaintForm, OpensWithItsAdaptersInTheFormsOwnSessionAndShowsTheRows)
{
    SampleForm* f = open(new SampleForm);
    ASSERT_NE(f->products(), nullptr);
    ASSERT_NE(f->lines(), nullptr);
    const QVariantList rows = f->aCursorAdapters();
    ASSERT_EQ(rows.size(), 2);
    // Each adapter has a row of five columns, and the first column holds the adapter object
    // itself.
    for (const QVariant& r : rows) EXPECT_EQ(r.toList().size(), 5);
    EXPECT_EQ(rows[0].toList()[0].value<QObject*>(), f->products());
    // The adapters must live in the form's private session and not in the one current outside it,
    // or two forms would share record positions and filters.
    EXPECT_EQ(f->products()->workSession().id(), f->privateSession()->id());
    EXPECT_NE(f->privateSession()->id(), bk::DataSession::current().id());
    EXPECT_EQ(f->products()->nFilterCount(), 9);
    EXPECT_EQ(f->lblFilterCount->text(), QStringLiteral("9"));
    EXPECT_EQ(f->grdSelect->model()->rowCount(), 9);
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_TRUE(f->cmdDelete->isEnabled());
    EXPECT_EQ(f->pgfData->activePage(), 1);
    EXPECT_EQ(f->property("oWait").value<QObject*>(), f->oWait) << "the refresh button finds the message bar";
    EXPECT_TRUE(services.traces.contains(QStringLiteral("Begin form instantiation.")));
    // Equal first and last positions mean the completion trace was not written a second time.
    EXPECT_EQ(services.traces.indexOf(QStringLiteral("Form instantiation complete.")),
              services.traces.lastIndexOf(QStringLiteral("Form instantiation complete.")));
    // The count's caption ends just before the number.
    EXPECT_LT(f->lblRecordsDisplayed->geometry().right(), f->lblFilterCount->x());
    // Together with the check above, this keeps the gap between caption and number under ten
    // pixels.
    EXPECT_GT(f->lblRecordsDisplayed->geometry().right(), f->lblFilterCount->x() - 10);
}

// The size changes while the form is still hidden, so the page has to be laid out for 900 by 560
// when it appears, not for the size it was designed at.
TEST_F(MaintForm, AWindowResizedBeforeItShowsPlacesTheGridPageForItsNewSize)
{
    SampleForm* f = open(new SampleForm);
    f->resize(900, 560);
    f->show();
    // Show and resize events may still be queued; they have to be delivered before any geometry is
    // read.
    QCoreApplication::processEvents();
    // The grid, the Close button and the count all end eight pixels short of the page's right
    // edge. QRect::right() is x + width - 1, hence the + 1 in the comparisons.
    const int right = f->bkPage1->width() - 8;
    EXPECT_GT(f->bkPage1->width(), 800);
    EXPECT_EQ(f->grdSelect->geometry().right() + 1, right);
    EXPECT_EQ(f->cmdClose->geometry().right() + 1, right);
    EXPECT_EQ(f->lblFilterCount->geometry().right() + 1, right);
    EXPECT_EQ(f->cmdClose->y(), f->bkPage1->height() - 34);
}

TEST_F(MaintForm, GetCursorAdapterByRowOrAliasPrefix)
{
    // Two adapters of one class: the second's alias gets a suffix, and the
    // declared alias still finds the first, by the smaller row.
    SampleForm* f = open(new SampleForm(false, {QStringLiteral("mfProducts"), QStringLiteral("mfLines"), QStringLiteral("mfProductsU")}));
    ASSERT_EQ(f->aCursorAdapters().size(), 3);
    // Rows are counted from 1 here, so 3 is the last of the three adapters.
    auto* third = f->cursorAdapter(3);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->alias(), f->products()->alias());
    EXPECT_TRUE(third->alias().startsWith(QStringLiteral("products"), Qt::CaseInsensitive));
    struct Case {
        QVariant search;
        QObject* expected;
    };
    // A null or empty search gives the first adapter, a number is a row counted from 1, and a text
    // is matched as an alias prefix in any case. Row 4 is past the end and "orders" starts no
    // alias, so both give null.
    for (const Case& c : {Case{QVariant(), f->products()}, Case{QString(), f->products()}, Case{1, f->products()},
                          Case{2, f->lines()}, Case{3, third}, Case{4, nullptr}, Case{QStringLiteral("PROD"), f->products()},
                          Case{QStringLiteral("li"), f->lines()}, Case{QStringLiteral("orders"), nullptr}})
        EXPECT_EQ(f->getCursorAdapter(c.search), c.expected) << c.search.toString().toStdString();
}

// The form asks for mfCatalogItems, yet the adapter it gets has the alias products and the nine
// product rows, so code that goes by the alias works unchanged.
TEST_F(MaintForm, TheClassLookupTableCanReplaceTheAdaptersClass)
{
    SampleForm* f = open(new SampleForm(false, {QStringLiteral("mfCatalogItems"), QStringLiteral("mfLines")}));
    ASSERT_NE(f->products(), nullptr);
    EXPECT_EQ(f->products()->alias(), QStringLiteral("products"));
    EXPECT_EQ(f->products()->nFilterCount(), 9);
}

TEST_F(MaintForm, AnAdapterThatCannotBeMadeRefusesTheFormWithTheOpenFailureMessage)
{
    // The creator follows the factory's contract for a refused init: let the form go and return
    // null, which make() then passes on to its caller.
    bkObjectFactory::registerClass(QStringLiteral("mfBrokenForm"), [](const QVariantList& v) -> QObject* {
        auto* f = new SampleForm(false, {QStringLiteral("mfProducts"), QStringLiteral("mfNoSuchTable"), QStringLiteral("mfLines")});
        if (!f->init(v)) {
            // The later adapters were still made before the refusal.
            EXPECT_TRUE(f->lDataOpenFailed());
            // Three adapters were asked for and the middle one failed, so two rows remain; the
            // failure does not stop the loop over the list.
            EXPECT_EQ(f->aCursorAdapters().size(), 2);
            f->release();
            return nullptr;
        }
        return f;
    });
    EXPECT_EQ(factory->make(QStringLiteral("mfBrokenForm")), nullptr);
    // The message names the table object that could not be made.
    EXPECT_TRUE(boxHas(QStringLiteral("Products open failed: Could not load data. No table object could be made "
                                      "(mfNoSuchTable).")))
        << services.boxes.join('|').toStdString();
}

// A form without adapters has nothing to act on, and each of the three calls must say so by its
// answer instead of failing on a missing main adapter.
TEST_F(MaintForm, WithoutAnyAdapterQuerySaveAndCancelAnswerFalse)
{
    SampleForm* f = new SampleForm(false, {});
    forms << f;
    f->init();
    EXPECT_FALSE(f->query());
    EXPECT_FALSE(f->save());
    EXPECT_FALSE(f->cancelEdit());
    // The array is never empty: without an adapter it keeps one row with false in the first
    // column. Its size alone therefore does not tell whether there is an adapter.
    EXPECT_EQ(f->aCursorAdapters().size(), 1);
    EXPECT_EQ(f->aCursorAdapters()[0].toList()[0], QVariant(false));
}

// ---------------------------------------------------------------- filter

TEST_F(MaintForm, FilterTakesTheTypedTextLiterallyInEveryRegisteredField)
{
    // One form serves all the cases, so each filter must replace the one before. If they added up,
    // C3 after BUCKET would find nothing.
    SampleForm* f = open(new SampleForm);
    struct Case {
        const char* value;
        QStringList expected;
    };
    // Quotes, brackets, $ and operator words would change or break a filter expression if the text
    // were pasted into it unescaped. Each one must instead find just the row that contains it.
    const Case cases[] = {
        {"", {"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8", "I9"}},
        {"BUCKET", {"B2"}},
        {"C3", {"C3"}},               // the second field
        {"\"", {"D4"}},
        {"'", {"E5"}},
        {"]", {"F6"}},
        {"$", {"G7"}},
        {".AND.", {"H8"}},
        {"\"HI\"", {"D4"}},
        {"A]B", {"F6"}},
        {"' .OR. .T. .OR. '", {}},  // an operator text stays text
        {" LEAD", {"I9"}},            // leading blanks take part
        {"  LEAD", {}},
        {"ZZZ", {}},
    };
    for (const Case& c : cases) {
        f->filterGrid(QString::fromLatin1(c.value));
        EXPECT_EQ(skus(f->products()), c.expected) << c.value;
        EXPECT_EQ(f->products()->nFilterCount(), c.expected.size()) << c.value;
        EXPECT_EQ(f->lblFilterCount->text(), QString::number(c.expected.size())) << c.value;
        // With no row passing there is no current record to edit, so the button goes off, and it
        // comes back with the next filter that finds something.
        EXPECT_EQ(f->cmdEdit->isEnabled(), !c.expected.isEmpty()) << c.value;
    }
}

TEST_F(MaintForm, HookAndExtraConditionJoinTheTextByAnd)
{
    SampleForm* f = open(new SampleForm);
    // The hook is asked at each filterGrid call, so its condition holds for every filter until it
    // is taken away.
    f->hook = [] { return QStringLiteral("pk <= 4"); };
    // An empty text still leaves the hook's condition.
    f->filterGrid(QString());
    EXPECT_EQ(skus(f->products()), (QStringList{"A1", "B2", "C3", "D4"}));
    // Three conditions meet here: the text C, pk >= 2 from the call and pk <= 4 from the hook.
    // Bucket and Chisel satisfy all of them.
    f->filterGrid(QStringLiteral("C"), QStringLiteral("pk >= 2"));
    EXPECT_EQ(skus(f->products()), (QStringList{"B2", "C3"}));
    // The hook has to go first: pk <= 4 joined by AND with pk = 9 could pass no row.
    f->hook = nullptr;
    f->filterGrid(QString(), QStringLiteral("pk = 9"));
    EXPECT_EQ(skus(f->products()), (QStringList{"I9"}));
}

TEST_F(MaintForm, TheCurrentRecordStaysWhenItPassesElseTheFirstPassingOne)
{
    SampleForm* f = open(new SampleForm);
    ASSERT_TRUE(f->products()->seek(bk::Value(int64_t(3)), QStringLiteral("pk")));
    f->filterGrid(QStringLiteral("C"));  // Chisel, Cost, Bucket (c), O'Brien? no
    // Bucket also passes and comes earlier, but Chisel was current and passes too, so the position
    // stays on 3 and does not jump to the first match.
    EXPECT_EQ(f->products()->getPK(), 3);
    f->filterGrid(QStringLiteral("SAW"));
    // Chisel does not contain SAW, so the position moves to the first row that does, which is 5.
    EXPECT_EQ(f->products()->getPK(), 5);
    // No re-query: a row added to the file meanwhile is not fetched.
    bk::SqliteBackend b(path.toStdString(), {}, false);
    // This row would pass the filter too. It goes in over a separate connection, so the adapter
    // could learn of it only by querying again.
    b.exec("INSERT INTO products (sku, name, lastsave) VALUES ('J10', 'Saw horse', '')");
    f->filterGrid(QStringLiteral("SAW"));
    EXPECT_EQ(skus(f->products()), (QStringList{"E5"}));
}

TEST_F(MaintForm, TypingRestartsTheTimerAndTheFilterAppliesUpperCasedWithoutTrailingBlanks)
{
    SampleForm* f = open(new SampleForm);
    EXPECT_EQ(f->oFind->tmrFind->interval(), 600);
    f->oFind->txtFind->setValue(QStringLiteral("bucket   "));
    EXPECT_TRUE(f->oFind->tmrFind->isActive());
    // Still nine rows: the typing has only started the timer, and no filter has been applied yet.
    EXPECT_EQ(f->products()->nFilterCount(), 9);
    // The tick the settled typing would get.
    ASSERT_TRUE(QMetaObject::invokeMethod(f->oFind->tmrFind, "timeout"));
    // The tick is raised by hand, so the test need not wait out the interval. The timer must be
    // idle afterwards, or the same filter would be applied over and over.
    EXPECT_FALSE(f->oFind->tmrFind->isActive());
    EXPECT_EQ(skus(f->products()), (QStringList{"B2"}));
}

TEST_F(MaintForm, AKeptFormReopensOnItsFirstRecordWithAnEmptyFilter)
{
    SampleForm* f = open(new SampleForm);
    // With this set, closing only hides the form. It is reset on the way out, so that the next
    // user does not meet the last one's filter and position.
    f->setHideOnClose(true);
    f->oFind->txtFind->setValue(QStringLiteral("saw"));
    f->filterGrid(QStringLiteral("SAW"));
    // False means that the form was not destroyed, which is why f can still be used in the lines
    // below.
    EXPECT_FALSE(f->release());
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(f->oFind->txtFind->text().isEmpty());
    // The filter goes with its text at once, not when the timer runs.
    EXPECT_EQ(f->products()->nFilterCount(), 9);
    EXPECT_EQ(f->products()->getPK(), 1);
}

TEST_F(MaintForm, CancelRaisesCancellingAndFindReportsAMiss)
{
    SampleForm* f = open(new SampleForm);
    int cancelling = 0;
    // The form is both sender and context, so the connection ends with it and the lambda cannot
    // run after the counter is gone.
    QObject::connect(f, &bkMaintForm::cancelling, f, [&] { ++cancelling; });
    // No product has key 99. The miss is reported in a message box, and the next search works as
    // usual.
    f->find(99, QStringLiteral("pk"));
    EXPECT_TRUE(boxHas(QStringLiteral("99 not found.")));
    f->find(3, QStringLiteral("pk"));
    EXPECT_EQ(f->products()->getPK(), 3);
    f->cancel();
    EXPECT_EQ(cancelling, 1);
}

// ---------------------------------------------------------------- editing

TEST_F(MaintForm, SaveWritesTheEditInOneTransactionAndReturnsToTheGrid)
{
    services.setTrace(true, true);
    SampleForm* f = open(new SampleForm);
    ASSERT_TRUE(f->products()->seek(bk::Value(int64_t(2)), QStringLiteral("pk")));
    const QString before = f->cEditSession();
    f->edit();
    // Every edit gets a new session id. Controls that load once per edit compare it with the id
    // they last saw.
    EXPECT_NE(f->cEditSession(), before);
    EXPECT_EQ(f->pgfData->activePage(), 2);
    EXPECT_EQ(f->refreshCursorsCalls, 1);
    f->products()->replace(QStringLiteral("name"), bk::Value("Pail"));
    // Opening and editing have traced as well; only the steps of the save are wanted below.
    services.traces.clear();
    EXPECT_TRUE(f->save());
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 2").toString(), "Pail");
    EXPECT_EQ(f->pgfData->activePage(), 1);
    EXPECT_EQ(f->products()->getPK(), 2);
    EXPECT_TRUE(bar.contains(QStringLiteral("Saving...")));
    EXPECT_TRUE(bar.contains(QStringLiteral("Data saved")));
    // The order matters: validation comes before anything is announced or written, the page
    // frame's controls save before the adapters, and the parent products are written before their
    // lines. postSave runs only after the form has been refreshed.
    const QStringList expected{"Save begins", "Calling validate()", "Posting save message", "Calling pgfData.save()",
                               "Calling products.save()", "Saved products", "Calling lines.save()", "Saved lines",
                               "Refreshing form", "Calling postSave()", "Save complete"};
    // Other traces may come in between and are dropped. A step that is missing, repeated or out of
    // order still makes the two lists differ.
    QStringList seen;
    for (const QString& t : services.traces)
        if (expected.contains(t)) seen << t;
    EXPECT_EQ(seen, expected);
}

TEST_F(MaintForm, AddThenCancelLeavesNoRecordAndAddThenSaveSeesAddingInPostSave)
{
    SampleForm* f = open(new SampleForm);
    f->add();
    EXPECT_TRUE(f->lAdding());
    EXPECT_EQ(f->pgfData->activePage(), 2);
    f->products()->replace(QStringLiteral("sku"), bk::Value("K11"));
    // The new record existed only in the adapter's buffer, so cancelling has to remove it there:
    // the adapter is back to nine rows and the file never had a tenth.
    EXPECT_TRUE(f->cancelEdit());
    EXPECT_FALSE(f->lAdding());
    EXPECT_TRUE(f->lCanceled());
    EXPECT_EQ(f->pgfData->activePage(), 1);
    EXPECT_TRUE(bar.contains(QStringLiteral("Edit Cancelled")));
    EXPECT_EQ(f->products()->nFilterCount(), 9);
    EXPECT_EQ(storedCount("products"), 9);

    f->add();
    f->products()->replace(QStringLiteral("sku"), bk::Value("K12"));
    f->products()->replace(QStringLiteral("name"), bk::Value("Kettle"));
    EXPECT_TRUE(f->save());
    // The flag noted inside postSave is true although lAdding() is false once save() has returned.
    // A postSave override can thus tell a new record from a changed one, but code after save()
    // cannot.
    EXPECT_TRUE(f->addingAtPostSave);
    EXPECT_FALSE(f->lAdding());
    EXPECT_EQ(storedCount("products"), 10);
    EXPECT_EQ(QString::fromStdString(f->products()->getValue(QStringLiteral("sku")).toString()).trimmed(), QStringLiteral("K12"));
}

TEST_F(MaintForm, RefusedValidationWritesNothingAndStaysOnTheEditPage)
{
    SampleForm* f = open(new SampleForm);
    // Validation is the first gate of a save, so its refusal comes before the bar text and before
    // any write.
    f->validation = [] { return false; };
    f->edit();
    f->products()->replace(QStringLiteral("name"), bk::Value("Never"));
    EXPECT_FALSE(f->save());
    EXPECT_EQ(f->pgfData->activePage(), 2);
    EXPECT_FALSE(bar.contains(QStringLiteral("Saving...")));
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 1").toString(), "Anvil");
    // The file still says Anvil while the adapter keeps the typed name, so the user can correct
    // the entry and save again.
    EXPECT_EQ(QString::fromStdString(f->products()->getValue(QStringLiteral("name")).toString()).trimmed(), QStringLiteral("Never"));
}

// A panel on the Edit page that writes rows of its own inside the save's
// transaction, then answers as told.
class PricePanel : public bkContainerControl {
    Q_OBJECT
public:
    // Q_OBJECT in a .cpp file needs the .moc include at the end of this one. The adapter is
    // borrowed from the form and not deleted here.
    PricePanel(QWidget* parent, bkCursorAdapter* own, bool refuse) : bkContainerControl(parent), m_own(own), m_refuse(refuse)
    {
        // The failure message identifies the panel by this text, as in "Unable to save pnlPrices."
        setObjectName(QStringLiteral("pnlPrices"));
        setName(QStringLiteral("pnlPrices"));
    }
    // Being invokable, it can be found by name through the meta-object, so the page frame's save
    // can reach it without knowing this class.
    Q_INVOKABLE bool save()
    {
        // The write comes before the refusal on purpose of the check: the rollback then has a
        // written row to undo.
        m_own->save();
        return !m_refuse;
    }

private:
    bkCursorAdapter* m_own;
    bool m_refuse;
};

TEST_F(MaintForm, AFailingChildOrPanelRollsEverythingBackAndPostsWhichOneFailed)
{
    struct Case {
        const char* what;
        const char* note;
        bool panelRefuses;
        QString expected;
    };
    // In the child case the products row is already written when the database refuses the note
    // "refuse". In the panel case the note is acceptable, and the refusal comes from the panel
    // after it has written the lines.
    for (const Case& c : {Case{"child", "refuse", false, QStringLiteral("Save failed:\n\nUnable to save lines.")},
                          Case{"panel", "fine", true, QStringLiteral("Save failed:\n\nUnable to save pnlPrices.")}}) {
        services.boxes.clear();
        bar.clear();
        SampleForm* f = open(new SampleForm);
        // The page is the panel's parent and deletes it, so no pointer is kept.
        if (c.panelRefuses) new PricePanel(f->bkPage2, f->lines(), true);
        f->edit();
        f->products()->replace(QStringLiteral("name"), bk::Value("Changed"));
        // The record pointer is put on the first line, pk 1, whose stored note is checked below.
        f->lines()->goTop();
        f->lines()->replace(QStringLiteral("note"), bk::Value(c.note));
        EXPECT_FALSE(f->save()) << c.what;
        EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 1").toString(), "Anvil") << c.what;
        // Both cases had changed this note, one refused by the database and one already written by
        // the panel; after the rollback the file has the old text again.
        EXPECT_EQ(stored("SELECT note FROM lines WHERE pk = 1").toString(), "first") << c.what;
        EXPECT_TRUE(boxHas(c.expected)) << c.what;
        EXPECT_TRUE(bar.contains(QStringLiteral("Save failed."))) << c.what;
        EXPECT_FALSE(bar.contains(QStringLiteral("Data saved"))) << c.what;
        EXPECT_EQ(f->pgfData->activePage(), 2) << c.what;
        // The entries are still there, to correct and save again.
        EXPECT_EQ(QString::fromStdString(f->products()->getValue(QStringLiteral("name")).toString()).trimmed(),
                  QStringLiteral("Changed"))
            << c.what;
        f->cancelEdit();
    }
}



TEST_F(MaintForm, QuickAddClosesTheFormAfterSaveOrCancel)
{
    struct Case {
        bool save;
        bool canceled;
        int64_t rows;
    };
    // The first case's row stays.
    for (const Case& c : {Case{true, false, 10}, Case{false, true, 10}}) {
        // The form closes itself in this test, so a guarded pointer is used, which turns null when
        // the object is destroyed.
        QPointer<SampleForm> f = open(new SampleForm);
        f->setCloseAfterSave(true);
        f->setCloseAfterCancel(true);
        int cancelling = 0;
        QObject::connect(f, &bkMaintForm::cancelling, f, [&] { ++cancelling; });
        bool canceled = false;
        // The cancelled state is read while the form is going away, because a caller waiting for a
        // quick add learns the outcome at that moment.
        QObject::connect(f, &bkForm::destroying, f, [&] { canceled = f->lCanceled(); });
        f->add();
        f->products()->replace(QStringLiteral("sku"), bk::Value("Q1"));
        if (c.save)
            EXPECT_TRUE(f->save());
        else
            EXPECT_TRUE(f->cancelEdit());
        EXPECT_EQ(canceled, c.canceled);
        EXPECT_EQ(cancelling, c.save ? 0 : 1);
        // An object given to deleteLater() is destroyed only when its event is handled. Sending
        // these events now makes the check for null meaningful without an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(storedCount("products"), c.rows);
    }
}

TEST_F(MaintForm, TheCloseBoxOfAKeptFormRevertsTheEditAndResetsIt)
{
    SampleForm* f = open(new SampleForm);
    f->setHideOnClose(true);
    f->show(2);
    f->filterGrid(QStringLiteral("SAW"));
    f->edit();
    f->products()->replace(QStringLiteral("name"), bk::Value("Half typed"));
    // The close box is refused as a close, since the form is kept, but it still does the work of a
    // cancel: the edit is reverted, the filter removed and the grid page brought back.
    EXPECT_FALSE(f->closeRequest());
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(f->lCanceled());
    EXPECT_EQ(f->pgfData->activePage(), 1);
    EXPECT_EQ(f->products()->nFilterCount(), 9);
    EXPECT_EQ(f->products()->getPK(), 1);
    // The SAW filter had left product 5 current, so that is the record whose half-typed name must
    // not reach the file.
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 5").toString(), "O'Brien saw");
}

TEST_F(MaintForm, AddAndDeleteButtonsFollowTheFormsPermissions)
{
    struct Case {
        bool canAdd, canDelete;
    };
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SampleForm* f = new SampleForm;
        // The permissions are set before open(), so that they are in force while the form sets up
        // its buttons.
        f->setProperty("lCanAdd", c.canAdd);
        f->setProperty("lCanDelete", c.canDelete);
        open(f);
        // isVisibleTo() tells whether the button would show if the form did, so the answer does
        // not depend on the form being on screen.
        EXPECT_EQ(f->cmdAdd->isVisibleTo(f), c.canAdd);
        EXPECT_EQ(f->cmdDelete->isVisibleTo(f), c.canDelete);
        EXPECT_EQ(f->cmdDelete->isEnabled(), c.canDelete);
        EXPECT_TRUE(f->cmdClose->isVisibleTo(f));
    }
}


TEST_F(MaintForm, EnterOrADoubleClickInTheGridEditsAndReleaseLetsTheAdaptersGo)
{
    SampleForm* f = open(new SampleForm);
    f->show(2);
    QTest::keyClick(f->grdSelect, Qt::Key_Return);
    EXPECT_EQ(f->pgfData->activePage(), 2);
    f->cancelEdit();
    const QModelIndex cell = f->grdSelect->model()->index(2, 0);
    // The signal is emitted directly, which tests the form's reaction without depending on where
    // the cell is drawn.
    emit f->grdSelect->doubleClicked(cell);
    EXPECT_EQ(f->pgfData->activePage(), 2);
    f->cancelEdit();

    // Guarded pointers outlive the form and turn null when the adapters are destroyed, which shows
    // that releasing the form takes its adapters along.
    QPointer<bkCursorAdapter> products = f->products();
    QPointer<bkCursorAdapter> lines = f->lines();
    f->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(products.isNull());
    EXPECT_TRUE(lines.isNull());
}

// ---------------------------------------------------------------- delete

TEST_F(MaintForm, DeleteAsksOnlyWhenTheApplicationWantsItAndTheFlagIsClearedAfterwards)
{
    struct Case {
        const char* what;
        QVariantMap settings;
        bool answerYes;
        bool preConfirmed;
        bool asked;
        bool deleted;
    };
    // Where no question is expected the prepared answer is no. If the form asked all the same, the
    // record would stay and the case would fail on the deleted column too.
    const Case cases[] = {
        {"no application setting", {}, false, false, false, true},
        {"setting off", {{"lConfirmDeletes", false}}, false, false, false, true},
        {"setting on, yes", {{"lConfirmDeletes", true}}, true, false, true, true},
        {"setting on, no", {{"lConfirmDeletes", true}}, false, false, true, false},
        {"setting on, already confirmed", {{"lConfirmDeletes", true}}, false, true, false, true},
    };
    for (const Case& c : cases) {
        appSettings(c.settings);
        services.answerYes = c.answerYes;
        services.questions.clear();
        services.boxes.clear();
        SampleForm* f = open(new SampleForm);
        ASSERT_TRUE(f->products()->seek(bk::Value(int64_t(3)), QStringLiteral("pk")));
        // A caller that has already asked the user sets this to skip the question. It counts for
        // one delete only, as the check after the call shows.
        f->setDeleteConfirmed(c.preConfirmed);
        EXPECT_EQ(f->delete_(), c.deleted) << c.what;
        // The question may reach the user by either service, so both are looked at.
        const bool asked = !services.questions.isEmpty() || boxHas(QStringLiteral("Are you sure you wish to delete this record?"));
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_FALSE(f->property("lDeleteConfirmed").toBool()) << c.what;
        EXPECT_EQ(storedCount("products WHERE pk = 3"), c.deleted ? 0 : 1) << c.what;
        // The row is put back under its old key, or the next case's seek for 3 would find nothing.
        if (c.deleted) {
            bk::SqliteBackend b(path.toStdString(), {}, false);
            b.exec("INSERT INTO products (pk, sku, name, lastsave) VALUES (3, 'C3', 'Chisel', '')");
        }
    }
}

TEST_F(MaintForm, DeleteOnAReadOnlyFormDoesNothingAndEditStaysOnTheGrid)
{
    SampleForm* f = open(new SampleForm);
    f->setReadOnly(true);
    // The buttons are set when the grid page is refreshed, so the change to read-only shows only
    // after this call.
    f->refreshGridPage();
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    bar.clear();
    EXPECT_FALSE(f->delete_());
    // An empty bar means that the delete was turned away before it announced itself with
    // "Deleting...".
    EXPECT_TRUE(bar.isEmpty());
    EXPECT_EQ(storedCount("products"), 9);
    for (bool adding : {false, true}) {
        const QString session = f->cEditSession();
        f->edit(adding);
        // The edit session is renewed even though the form stays on the grid page, so a new id
        // alone does not mean that an edit is open.
        EXPECT_NE(f->cEditSession(), session);
        EXPECT_EQ(f->pgfData->activePage(), 1);
        EXPECT_FALSE(f->lAdding());
    }
}

TEST_F(MaintForm, HooksAndCascadesDecideTheDeleteAndItsBarText)
{
    struct Case {
        const char* what;
        int64_t product;
        bool preRefuses;
        const char* reason;
        bool postRefuses;
        bool answer;
        QString barText;
        int64_t productsLeft, linesLeft;
    };
    // Product 2 has one line, so its delete leaves 8 products and 2 lines. Product 1 has two,
    // "first" and "locked", and a trigger refuses to delete the second.
    const Case cases[] = {
        {"cascade deletes the lines", 2, false, "", false, true, QStringLiteral("Record deleted."), 8, 2},
        {"preDelete refuses with a reason", 2, true, "Still on order", false, false,
         QStringLiteral("Delete failed. Still on order"), 9, 3},
        {"preDelete refuses", 2, true, "", false, false, QStringLiteral("Delete failed."), 9, 3},
        // The first line goes, the second refuses: nothing of it is kept. The
        // error manager's return to master ends the delete after the rollback.
        {"cascade fails half-way", 1, false, "", false, false, QStringLiteral("Deleting..."), 9, 3},
        // After the transaction: the record stays deleted.
        {"postDelete refuses", 2, false, "", true, false, QStringLiteral("Delete failed."), 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.clear();
        SampleForm* f = open(new SampleForm);
        // The hook hands over its reason in cMessage, and the bar shows it after "Delete failed.";
        // an empty reason leaves just those words.
        f->preDeletion = [&] {
            f->setProperty("cMessage", QString::fromLatin1(c.reason));
            return !c.preRefuses;
        };
        f->postDeletion = [&] { return !c.postRefuses; };
        ASSERT_TRUE(f->products()->seek(bk::Value(c.product), QStringLiteral("pk")));
        // As a click runs it: at the event loop's boundary.
        bool answer = false;
        // The answer starts as false, which is also what is expected when the delete is broken off
        // half-way.
        bk::atBoundary([&] { answer = f->delete_(); }, "test.delete");
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(bar.last(), c.barText);
        EXPECT_EQ(storedCount("products"), c.productsLeft);
        EXPECT_EQ(storedCount("lines"), c.linesLeft);
        // The adapter must agree with the file, also after a rollback: a row taken from the buffer
        // but kept in the file would show here.
        EXPECT_EQ(f->products()->nFilterCount(), int(c.productsLeft));
        // Nothing is left pending to be written by a later move.
        f->products()->goTop();
        f->products()->goBottom();
        f->lines()->goTop();
        f->lines()->goBottom();
        EXPECT_EQ(storedCount("products"), c.productsLeft);
        EXPECT_EQ(storedCount("lines"), c.linesLeft);
        f->release();
        // Back to the starting rows for the next case.
        bk::SqliteBackend b(path.toStdString(), {}, false);
        // The trigger has to go first, since it would abort the delete of the "locked" line. It is
        // created again last, once the rows are back.
        b.exec("DROP TRIGGER lines_locked");
        b.exec("DELETE FROM lines");
        // Product 2 is gone after some cases and still there after others; OR IGNORE covers both.
        b.exec("INSERT OR IGNORE INTO products (pk, sku, name, lastsave) VALUES (2, 'B2', 'Bucket', '')");
        b.exec("INSERT INTO lines (pk, productid, note) VALUES (1, 1, 'first'), (2, 1, 'locked'), (3, 2, 'only')");
        b.exec("CREATE TRIGGER lines_locked BEFORE DELETE ON lines WHEN OLD.note = 'locked' "
               "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    }
}

// ---------------------------------------------------------------- grid-cursor mode

TEST_F(MaintForm, GridCursorModeKeepsOnlyTheSelectedRecordInTheMainAdapter)
{
    SampleForm* f = open(new SampleForm(true));
    ASSERT_NE(f->grid(), nullptr);
    // The index counts from 1, so the grid's adapter is element 2 of the array.
    EXPECT_EQ(f->nGridCursorIndex(), 3);
    EXPECT_TRUE(f->aCursorAdapters()[2].toList()[3].toBool());  // a grid adapter is never saved
    EXPECT_EQ(f->grid()->nFilterCount(), 9);
    EXPECT_EQ(f->lblFilterCount->text(), QStringLiteral("9"));
    EXPECT_EQ(f->products()->reccount(), 1);
    EXPECT_EQ(f->products()->getPK(), 1);
    EXPECT_TRUE(f->cmdEdit->isEnabled());

    // A query of other adapters still re-reads the main one by the grid's pk.
    ASSERT_TRUE(f->grid()->seek(bk::Value(int64_t(3)), QStringLiteral("pk")));
    // Only the lines are named, yet the main adapter must follow the grid to pk 3, or the lines
    // and the product would belong to different records.
    f->query(QStringLiteral("lines"));
    EXPECT_EQ(f->products()->getPK(), 3);

    // Moving the grid reads the record it moved to.
    f->grdSelect->selectRow(4);
    EXPECT_EQ(f->grid()->getPK(), 5);
    EXPECT_EQ(f->products()->getPK(), 5);
}

TEST_F(MaintForm, GridCursorModeStepsBackWhenTheRecordWasDeletedElsewhere)
{
    SampleForm* f = open(new SampleForm(true));
    f->grdSelect->selectRow(0);
    {
        // The inner block closes this second connection before the form reads the file again.
        bk::SqliteBackend b(path.toStdString(), {}, false);
        b.exec("DELETE FROM products WHERE pk = 2");
    }
    bar.clear();
    // Row 1 still shows the deleted product 2. Reading it finds nothing, so the grid is queried
    // again, down to 8 rows, and the position goes back to pk 1.
    f->grdSelect->selectRow(1);
    EXPECT_EQ(f->grid()->getPK(), 1);
    EXPECT_EQ(f->grid()->nFilterCount(), 8);
    EXPECT_TRUE(bar.contains(QStringLiteral("Refreshing...")));
    // Painting must be on again after the refresh, or the form would stay frozen on screen.
    EXPECT_TRUE(f->updatesEnabled());
}

TEST_F(MaintForm, GridCursorModeSelectsANewRecordAfterItsSave)
{
    SampleForm* f = open(new SampleForm(true));
    f->add();
    f->products()->replace(QStringLiteral("sku"), bk::Value("K12"));
    f->products()->replace(QStringLiteral("name"), bk::Value("Kettle"));
    ASSERT_TRUE(f->save());
    // The key is given out when the record is written, so the test reads it from the file and then
    // expects both adapters on it.
    const int64_t key = stored("SELECT pk FROM products WHERE sku = 'K12'").toInt();
    EXPECT_EQ(f->grid()->nFilterCount(), 10);
    EXPECT_EQ(f->grid()->getPK(), key);
    EXPECT_EQ(f->products()->getPK(), key);
}

// ---------------------------------------------------------------- pictures

TEST_F(MaintForm, ScreenshotsOfBothPages)
{
    SampleForm* f = open(new SampleForm);
    // These boxes are not bound to a field; the test fills them by hand after edit() so that the
    // picture shows some data.
    auto* sku = new bkTextBox(f->bkPage2);
    sku->setGeometry(8, 48, 160, 24);
    auto* name = new bkTextBox(f->bkPage2);
    name->setGeometry(8, 80, 320, 24);
    f->show(2);
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    // Saving an image does not create folders, so the path has to exist first.
    QDir().mkpath(folder);
    f->refreshGridPage();
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("/maintform-grid.png")));
    f->edit();
    sku->setValue(QString::fromStdString(f->products()->getValue(QStringLiteral("sku")).toString()).trimmed());
    name->setValue(QString::fromStdString(f->products()->getValue(QStringLiteral("name")).toString()).trimmed());
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("/maintform-edit.png")));
    f->cancelEdit();
}

} // namespace
} // namespace maintformtest

#include "bkMaintFormTest.moc"
