/*
 * Checks a control that moves rows between an offered list and a chosen one, first alone on
 * in-memory arrays, then bound to a link table on the sample maintenance form. Alone, the arrays
 * hold the truth and the list boxes show them. Bound, the first refresh of each edit session loads
 * the offered rows and chooses those that have a link; the form's save then deletes links no
 * longer chosen and adds the new ones inside its transaction. The bound tests call openForm()
 * first, because it creates the mover that the helpers use.
 */
#include "../maint/MaintFormTestSupport.h"

#include "bkContainers.h"
#include "bkLabelControl.h"
#include "bkListBox.h"
#include "bkMover.h"
#include "bkMoverBound.h"
#include "bkMoverBoundFilterable.h"
#include "bkMoverButtons.h"
#include "bkPage.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace movertest {
namespace {

using maintformtest::MaintFormTest;
using maintformtest::SampleForm;

// Each row has two columns, the text shown and a lower-case key: "First" becomes {"First",
// "first"}.
QVariantList rows(std::initializer_list<const char*> texts)
{
    QVariantList out;
    for (const char* t : texts) out << QVariant(QVariantList{QString::fromLatin1(t), QString::fromLatin1(t).toLower()});
    return out;
}

// Columns count from 1, so this takes the shown text and leaves out the key.
QStringList texts(const QVariantList& array)
{
    QStringList out;
    for (const QVariant& r : array) out << bkMover::column(r, 1).toString();
    return out;
}

// Reads what the list box displays, to compare it with the array behind it.
QStringList shown(const bkListBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

class Mover : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        mover = std::make_unique<bkMover>();
        // The rows are given before init(), which then fills the lists from them.
        mover->setASelections(rows({"First", "Second", "Third"}));
        mover->init();
    }
    std::unique_ptr<bkMover> mover;
};

// Moving Second and then all the rest gives Second, First, Third. Moving everything back keeps
// that order; the original one is not restored.
TEST_F(Mover, RowsAreAppendedInTheOrderMovedAndNeverSorted)
{
    mover->lstSelections->setCurrentRow(1);
    mover->moveRight();
    EXPECT_EQ(texts(mover->aSelected()), QStringList{"Second"});
    mover->moveRightAll();
    EXPECT_EQ(texts(mover->aSelected()), (QStringList{"Second", "First", "Third"}));
    EXPECT_TRUE(bkMover::isPlaceholder(mover->aSelections()));
    mover->moveLeftAll();
    EXPECT_EQ(texts(mover->aSelections()), (QStringList{"Second", "First", "Third"}));
    EXPECT_EQ(shown(mover->lstSelections), (QStringList{"Second", "First", "Third"}));
    // The key travels with its row.
    EXPECT_EQ(bkMover::column(mover->aSelections()[0], 2).toString(), QStringLiteral("second"));
}

TEST_F(Mover, TheLastRowOutLeavesThePlaceholderAndDisablesItsButtons)
{
    mover->setASelections(rows({"Only"}));
    // Replacing the array does not touch the controls by itself here; the refresh brings the lists
    // and buttons in line with it.
    mover->refresh();
    EXPECT_TRUE(mover->cmdMoveRight->isEnabled());
    EXPECT_FALSE(mover->cmdMoveLeft->isEnabled());
    EXPECT_FALSE(mover->cmdMoveLeftAll->isEnabled());
    mover->lstSelections->setCurrentRow(0);
    mover->cmdMoveRight->click();
    const QVariantList left = mover->aSelections();
    // An emptied array still has one row with a blank text, so its size is 1 and not 0. Code that
    // counts rows has to ask isPlaceholder() first.
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(bkMover::column(left[0], 1), QVariant(QString()));
    EXPECT_EQ(shown(mover->lstSelections), QStringList{QString()});
    EXPECT_FALSE(mover->cmdMoveRight->isEnabled());
    EXPECT_FALSE(mover->cmdMoveRightAll->isEnabled());
    EXPECT_TRUE(mover->cmdMoveLeft->isEnabled());
    EXPECT_TRUE(mover->cmdMoveLeftAll->isEnabled());
    // Enabled without a current row: the move then moves nothing.
    mover->lstSelected->setCurrentRow(-1);
    mover->cmdMoveLeft->click();
    EXPECT_EQ(texts(mover->aSelected()), QStringList{"Only"});
}

struct DirectionCase {
    const char* direction;
    int index;
    bool moved;
};
// Indexes count from 1. With two rows offered and one chosen, 9 is past the end and 0 is before
// the start, so neither moves anything.
const DirectionCase kDirectionCases[] = {
    {"R", 1, true}, {"r", 1, true}, {"L", 1, true}, {"l", 1, true}, {"X", 1, false},
    {"", 1, false}, {"LR", 1, false}, {"R", 9, false}, {"R", 0, false},
};

TEST_F(Mover, ArrayMoveTakesLOrRInAnyCaseAndNothingElse)
{
    for (const DirectionCase& c : kDirectionCases) {
        SCOPED_TRACE(std::string(c.direction) + " " + std::to_string(c.index));
        bkMover m;
        m.setASelections(rows({"A", "B"}));
        m.setASelected(rows({"C"}));
        const QVariantList before = m.aSelections(), beforeSelected = m.aSelected();
        EXPECT_EQ(m.arrayMove(QString::fromLatin1(c.direction), c.index), c.moved);
        if (!c.moved) {
            EXPECT_EQ(m.aSelections(), before);
            EXPECT_EQ(m.aSelected(), beforeSelected);
        } else {
            // The placeholder counts as no row, so the total must stay 3. Moving "R" 1 leaves B
            // and gives C, A, which is 1 + 2; moving "L" 1 gives A, B, C and a placeholder, which
            // is 3 + 0.
            const auto real = [](const QVariantList& a) { return bkMover::isPlaceholder(a) ? 0 : int(a.size()); };
            EXPECT_EQ(real(m.aSelections()) + real(m.aSelected()), 3);
        }
    }
    // A one-column array moves its one column.
    bkMover m;
    // The element is a plain value and not a list of columns; column 1 then stands for the value
    // itself.
    m.setASelections({QVariant(QStringLiteral("Solo"))});
    EXPECT_TRUE(m.arrayMove(QStringLiteral("R"), 1));
    EXPECT_EQ(texts(m.aSelected()), QStringList{"Solo"});
}

TEST_F(Mover, DoubleClickAndSpaceMoveTheCurrentRow)
{
    mover->show();
    mover->lstSelections->setCurrentRow(2);
    QTest::keyClick(mover->lstSelections, Qt::Key_Space);
    EXPECT_EQ(texts(mover->aSelected()), QStringList{"Third"});
    mover->lstSelected->setCurrentRow(0);
    QListWidgetItem* item = mover->lstSelected->item(0);
    const QPoint at = mover->lstSelected->visualItemRect(item).center();
    // A real double click begins with a single click, so both are sent at the centre of the row.
    QTest::mouseClick(mover->lstSelected->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(mover->lstSelected->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(bkMover::isPlaceholder(mover->aSelected()));
    // Third was the last row before, and being appended on its return it ends up there again.
    EXPECT_EQ(texts(mover->aSelections()), (QStringList{"First", "Second", "Third"}));
    EXPECT_TRUE(mover->lGotFocus());
}

TEST_F(Mover, ButtonsCentreInTheirContainerAndListsTakeTheirShare)
{
    // The share is cut to whole pixels, so the test has to cut it in the same way.
    EXPECT_EQ(mover->lstSelections->width(), int(mover->width() * 0.43));
    EXPECT_EQ(mover->lstSelections->height(), mover->height() - 18);
    EXPECT_EQ(mover->lstSelected->geometry().right(), mover->width() - 1);
    EXPECT_EQ(mover->cmdMoveRight->x(), (mover->width() - mover->cmdMoveRight->width()) / 2);
    // Setting up the control does not count as the user's work; the click below does. The bound
    // mover relies on this flag when it saves.
    EXPECT_FALSE(mover->lGotFocus());
    QTest::mouseClick(mover->cmdMoveRightAll, Qt::LeftButton);
    EXPECT_TRUE(mover->lGotFocus());
    EXPECT_EQ(texts(mover->aSelected()), (QStringList{"First", "Second", "Third"}));
}

TEST_F(Mover, Screenshot)
{
    mover->resize(420, 180);
    mover->lstSelections->setCurrentRow(1);
    mover->moveRight();
    mover->show();
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(mover->grab().save(folder + QStringLiteral("/mover.png")));
}

// ---------------------------------------------------------------- bound to the form's link table

// The lines of the sample catalogue as a link table: one row per chosen note.
class LinkTable : public maintformtest::MfTable {
public:
    LinkTable() : MfTable(QStringLiteral("lines"), QStringLiteral("PK I, PRODUCTID I, NOTE C(30)"), false) {}

protected:
    // The mover looks up links by key through the tag named in cFKTag, so the note column needs
    // one in addition to the base class's tags.
    void addTags() override
    {
        MfTable::addTags();
        addTag(QStringLiteral("note"), QStringLiteral("note"));
    }
};

// Offers five fixed notes and records the calls of its hooks, so that the tests can see which
// links were added or deleted and how often the rows were loaded.
class NoteMover : public bkMoverBound {
public:
    using bkMoverBound::bkMoverBound;
    int loads = 0;
    QStringList deleting;
    QList<int> savingRows;

protected:
    void refreshSelectionsArray() override
    {
        ++loads;
        setASelections(rows({"First", "Locked", "Only", "Refuse", "Spare"}));
    }
    // The new link needs its product as well as its note; product 1 is filled in here before the
    // record is written.
    void preSaveHook(bkRecordInterface* cursor, int row) override
    {
        savingRows << row;
        cursor->replace(QStringLiteral("productid"), bk::Value(int64_t(1)));
    }
    // The note is read while the record is still there, since it cannot be read after the delete.
    void preDeleteHook(bkRecordInterface* cursor) override
    {
        deleting << QString::fromStdString(cursor->getValue(QStringLiteral("note")).toString()).trimmed();
    }
};

class BoundMover : public MaintFormTest {
protected:
    void SetUp() override
    {
        MaintFormTest::SetUp();
        bkObjectFactory::registerClass(QStringLiteral("mvLines"), [](const QVariantList& v) -> QObject* {
            auto* t = new LinkTable();
            // A table object whose init fails is deleted here and null is returned, so the caller
            // gets no half-made object.
            if (!t->init(v)) {
                delete t;
                return nullptr;
            }
            return t;
        });
    }
    SampleForm* openForm()
    {
        SampleForm* f = open(new SampleForm(false, {QStringLiteral("mfProducts"), QStringLiteral("mvLines")}));
        m = new NoteMover(f->bkPage2);
        m->setObjectName(QStringLiteral("moverNotes"));
        m->setName(QStringLiteral("moverNotes"));
        // Alias, key field and tag tell the mover where its links are, so they are set before
        // init().
        m->setProperty("cBoundAlias", QStringLiteral("lines"));
        m->setProperty("cFK", QStringLiteral("note"));
        m->setProperty("cFKTag", QStringLiteral("note"));
        m->init();
        return f;
    }
    QStringList storedNotes()
    {
        // Reads over a connection of its own, so it sees what was committed and not what the
        // form's adapters hold.
        auto db = bk::SqliteDatabase::open(path.toStdString(), 0, {}, false);
        auto c = db->select("SELECT note FROM lines ORDER BY pk");
        QStringList out;
        // Record numbers count from 1, columns from 0.
        for (bk::RecNo r = 1; r <= bk::RecNo(c->reccount()); ++r) out << QString::fromStdString(c->value(r, 0).toString()).trimmed();
        return out;
    }
    void moveLeft(const QString& text)
    {
        const QStringList now = texts(m->aSelected());
        // ASSERT leaves only this helper, not the calling test, and it needs a function that
        // returns void.
        ASSERT_TRUE(now.contains(text));
        m->lstSelected->setCurrentRow(int(now.indexOf(text)));
        m->moveLeft();
    }
    void moveRight(const QString& text)
    {
        const QStringList now = texts(m->aSelections());
        ASSERT_TRUE(now.contains(text));
        m->lstSelections->setCurrentRow(int(now.indexOf(text)));
        m->moveRight();
    }

    // Set by openForm() and owned by the form's edit page, so it is valid only as long as the
    // form.
    NoteMover* m = nullptr;
};

TEST_F(BoundMover, LoadsOncePerEditSessionThroughSelectByFK)
{
    SampleForm* f = openForm();
    // Before any edit the session is the one the mover knows: nothing loads.
    m->refresh();
    EXPECT_EQ(m->loads, 0);
    f->edit();
    EXPECT_EQ(m->loads, 1);
    // Three of the five offered notes have a link and are moved across; the match is made on the
    // lower-case key, not on the shown text.
    EXPECT_EQ(texts(m->aSelected()), (QStringList{"First", "Locked", "Only"}));
    EXPECT_EQ(texts(m->aSelections()), (QStringList{"Refuse", "Spare"}));
    // The mover remembers the session it loaded for. A refresh with the same id keeps the rows as
    // they are, and a different id loads them again.
    EXPECT_EQ(m->property("cEditSession").toString(), f->cEditSession());
    EXPECT_TRUE(m->lGotFocus());
    // A refresh inside the session keeps the user's moves.
    moveRight(QStringLiteral("Spare"));
    m->refresh();
    EXPECT_EQ(m->loads, 1);
    EXPECT_TRUE(texts(m->aSelected()).contains(QStringLiteral("Spare")));
    // A new edit loads again.
    f->cancelEdit();
    f->edit();
    EXPECT_EQ(m->loads, 2);
    EXPECT_FALSE(texts(m->aSelected()).contains(QStringLiteral("Spare")));
}

// Loading moves rows and so sets the flag that the user's moves set. The save therefore runs, but
// it compares the chosen rows with the links, finds no difference and calls neither hook.
TEST_F(BoundMover, TheFirstRefreshCountsAsWorkYetItsSaveWritesNothing)
{
    SampleForm* f = openForm();
    f->edit();
    ASSERT_TRUE(m->lGotFocus());
    EXPECT_TRUE(f->save());
    EXPECT_FALSE(m->lGotFocus());
    EXPECT_TRUE(m->deleting.isEmpty());
    EXPECT_TRUE(m->savingRows.isEmpty());
    EXPECT_EQ(storedNotes(), (QStringList{"first", "locked", "only"}));
}

TEST_F(BoundMover, AnUntouchedMoverWritesNothing)
{
    SampleForm* f = openForm();
    // Never loaded, never touched: its empty Selected list deletes nothing.
    ASSERT_FALSE(m->lGotFocus());
    // Without the flag the save must stop at once. Taken literally, an empty chosen list would
    // mean deleting all three links.
    EXPECT_TRUE(m->save());
    EXPECT_EQ(storedNotes(), (QStringList{"first", "locked", "only"}));
    (void)f;
}

TEST_F(BoundMover, SavesDeleteTheUnchosenAndAddTheNewlyChosen)
{
    SampleForm* f = openForm();
    f->edit();
    moveLeft(QStringLiteral("First"));
    moveRight(QStringLiteral("Spare"));
    // Chosen twice by another object: moved once.
    m->selectByFK(QStringLiteral("only"));
    // The result is 0 because "only" is among the chosen rows and no longer among the offered
    // ones; choosing it again has nothing to move.
    EXPECT_EQ(m->getRow(QStringLiteral("only")), 0);
    EXPECT_EQ(texts(m->aSelections()), (QStringList{"Refuse", "First"}));
    // The offered rows were Refuse and Spare. First was appended and Spare left, so First is now
    // row 2.
    EXPECT_EQ(m->getRow(QStringLiteral("first")), 2);
    ASSERT_TRUE(f->save());
    EXPECT_EQ(m->deleting, QStringList{"first"});
    // The chosen rows are Locked, Only and Spare. The first two have links already, so the hook
    // runs once, with row number 3.
    EXPECT_EQ(m->savingRows, QList<int>{3});
    EXPECT_EQ(storedNotes(), (QStringList{"locked", "only", "spare"}));
    EXPECT_EQ(stored("SELECT productid FROM lines WHERE note = 'spare'").toInt(), 1);
}

TEST_F(BoundMover, ALinkNotOfferedIsNotShownAndGoesAtTheNextSave)
{
    {
        // The block closes this connection before the form opens and reads the link.
        auto db = bk::SqliteDatabase::open(path.toStdString(), 0, {}, false);
        db->exec("INSERT INTO lines (productid, note) VALUES (3, 'ghost')");
    }
    SampleForm* f = openForm();
    f->edit();
    EXPECT_EQ(texts(m->aSelected()), (QStringList{"First", "Locked", "Only"}));
    ASSERT_TRUE(f->save());
    // "ghost" matches no offered note, so it never became a chosen row, and the save removes every
    // link that is not chosen.
    EXPECT_EQ(m->deleting, QStringList{"ghost"});
    EXPECT_EQ(storedNotes(), (QStringList{"first", "locked", "only"}));
}

TEST_F(BoundMover, AFailingLinkWriteFailsTheFormsSaveAndKeepsNothing)
{
    SampleForm* f = openForm();
    // The delete of "first" goes, then the database refuses to delete "locked".
    f->edit();
    moveLeft(QStringLiteral("First"));
    moveLeft(QStringLiteral("Locked"));
    // The mover's deletes run in the form's transaction, so the delete of "first" is undone
    // together with the refused one.
    EXPECT_FALSE(f->save());
    EXPECT_TRUE(boxHas(QStringLiteral("Unable to save moverNotes.")));
    EXPECT_EQ(storedNotes(), (QStringList{"first", "locked", "only"}));
    f->cancelEdit();

    // An added link that the database refuses.
    services.boxes.clear();
    f->edit();
    moveRight(QStringLiteral("Spare"));
    moveRight(QStringLiteral("Refuse"));
    // Spare is acceptable and comes first, but the refusal of the next link must take it back as
    // well.
    EXPECT_FALSE(f->save());
    EXPECT_TRUE(boxHas(QStringLiteral("Unable to save moverNotes.")));
    EXPECT_EQ(storedNotes(), (QStringList{"first", "locked", "only"}));
}

TEST_F(BoundMover, TheCatalogueChoosesAKeyByName)
{
    SampleForm* f = openForm();
    f->edit();
    // What the catalogue's tables call, with a number or a text.
    bk::QObjectAdapter::invoke(m, "selectByFK", {bk::Value("spare")});
    EXPECT_TRUE(texts(m->aSelected()).contains(QStringLiteral("Spare")));
    auto* numbers = new bkMoverBound(f->bkPage2);
    // The keys are numbers here. The 64-bit 7 passed below must match the plain int 7 stored in
    // the row.
    numbers->setASelections({QVariant(QVariantList{QStringLiteral("Twelve"), 12}), QVariant(QVariantList{QStringLiteral("Seven"), 7})});
    bk::QObjectAdapter::invoke(numbers, "selectByFK", {bk::Value(int64_t(7))});
    EXPECT_EQ(texts(numbers->aSelected()), QStringList{"Seven"});
    EXPECT_TRUE(numbers->lGotFocus());
}

TEST_F(BoundMover, TheFilterableMoverHasItsBoxAboveTheLists)
{
    bkMoverBoundFilterable fm;
    fm.init();
    EXPECT_EQ(fm.lblFilter->text(), QStringLiteral("Filter:"));
    // The positions must increase downwards: the filter box, then the caption, then the list,
    // without overlapping.
    EXPECT_GT(fm.lblAvailable->y(), fm.oFilter->geometry().bottom());
    EXPECT_GT(fm.lstSelections->y(), fm.lblAvailable->y());
}

} // namespace
} // namespace movertest
