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
#include "registerUiClasses.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace maintformtest;

namespace maintformtest {
namespace {

class MaintForm : public MaintFormTest {};

TEST_F(MaintForm, OpensWithItsAdaptersInTheFormsOwnSessionAndShowsTheRows)
{
    SampleForm* f = open(new SampleForm);
    ASSERT_NE(f->products(), nullptr);
    ASSERT_NE(f->lines(), nullptr);
    const QVariantList rows = f->aCursorAdapters();
    ASSERT_EQ(rows.size(), 2);
    for (const QVariant& r : rows) EXPECT_EQ(r.toList().size(), 5);
    EXPECT_EQ(rows[0].toList()[0].value<QObject*>(), f->products());
    EXPECT_EQ(f->products()->workSession().id(), f->privateSession()->id());
    EXPECT_NE(f->privateSession()->id(), bk::DataSession::current().id());
    EXPECT_EQ(f->products()->nFilterCount(), 9);
    EXPECT_EQ(f->lblFilterCount->text(), QStringLiteral("9"));
    EXPECT_EQ(f->grdSelect->model()->rowCount(), 9);
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_TRUE(f->cmdDelete->isEnabled());
    EXPECT_EQ(f->pgfData->activePage(), 1);
    EXPECT_TRUE(services.traces.contains(QStringLiteral("Begin form instantiation.")));
    EXPECT_EQ(services.traces.indexOf(QStringLiteral("Form instantiation complete.")),
              services.traces.lastIndexOf(QStringLiteral("Form instantiation complete.")));
    // The count's caption ends just before the number.
    EXPECT_LT(f->lblRecordsDisplayed->geometry().right(), f->lblFilterCount->x());
    EXPECT_GT(f->lblRecordsDisplayed->geometry().right(), f->lblFilterCount->x() - 10);
}

TEST_F(MaintForm, GetCursorAdapterByRowOrAliasPrefix)
{
    // Two adapters of one class: the second's alias gets a suffix, and the
    // declared alias still finds the first, by the smaller row.
    SampleForm* f = open(new SampleForm(false, {QStringLiteral("mfProducts"), QStringLiteral("mfLines"), QStringLiteral("mfProductsU")}));
    ASSERT_EQ(f->aCursorAdapters().size(), 3);
    auto* third = f->cursorAdapter(3);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->alias(), f->products()->alias());
    EXPECT_TRUE(third->alias().startsWith(QStringLiteral("products"), Qt::CaseInsensitive));
    struct Case {
        QVariant search;
        QObject* expected;
    };
    for (const Case& c : {Case{QVariant(), f->products()}, Case{QString(), f->products()}, Case{1, f->products()},
                          Case{2, f->lines()}, Case{3, third}, Case{4, nullptr}, Case{QStringLiteral("PROD"), f->products()},
                          Case{QStringLiteral("li"), f->lines()}, Case{QStringLiteral("orders"), nullptr}})
        EXPECT_EQ(f->getCursorAdapter(c.search), c.expected) << c.search.toString().toStdString();
}

TEST_F(MaintForm, AnAdapterThatCannotBeMadeRefusesTheFormWithTheOpenFailureMessage)
{
    bkObjectFactory::registerClass(QStringLiteral("mfBrokenForm"), [](const QVariantList& v) -> QObject* {
        auto* f = new SampleForm(false, {QStringLiteral("mfProducts"), QStringLiteral("mfNoSuchTable"), QStringLiteral("mfLines")});
        if (!f->init(v)) {
            // The later adapters were still made before the refusal.
            EXPECT_TRUE(f->lDataOpenFailed());
            EXPECT_EQ(f->aCursorAdapters().size(), 2);
            f->release();
            return nullptr;
        }
        return f;
    });
    EXPECT_EQ(factory->make(QStringLiteral("mfBrokenForm")), nullptr);
    EXPECT_TRUE(boxHas(QStringLiteral("Products open failed: Could not load data.")));
}

TEST_F(MaintForm, WithoutAnyAdapterQuerySaveAndCancelAnswerFalse)
{
    SampleForm* f = new SampleForm(false, {});
    forms << f;
    f->init();
    EXPECT_FALSE(f->query());
    EXPECT_FALSE(f->save());
    EXPECT_FALSE(f->cancelEdit());
    EXPECT_EQ(f->aCursorAdapters().size(), 1);
    EXPECT_EQ(f->aCursorAdapters()[0].toList()[0], QVariant(false));
}

// ---------------------------------------------------------------- filter

TEST_F(MaintForm, FilterTakesTheTypedTextLiterallyInEveryRegisteredField)
{
    SampleForm* f = open(new SampleForm);
    struct Case {
        const char* value;
        QStringList expected;
    };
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
        EXPECT_EQ(f->cmdEdit->isEnabled(), !c.expected.isEmpty()) << c.value;
    }
}

TEST_F(MaintForm, HookAndExtraConditionJoinTheTextByAnd)
{
    SampleForm* f = open(new SampleForm);
    f->hook = [] { return QStringLiteral("pk <= 4"); };
    // An empty text still leaves the hook's condition.
    f->filterGrid(QString());
    EXPECT_EQ(skus(f->products()), (QStringList{"A1", "B2", "C3", "D4"}));
    f->filterGrid(QStringLiteral("C"), QStringLiteral("pk >= 2"));
    EXPECT_EQ(skus(f->products()), (QStringList{"B2", "C3"}));
    f->hook = nullptr;
    f->filterGrid(QString(), QStringLiteral("pk = 9"));
    EXPECT_EQ(skus(f->products()), (QStringList{"I9"}));
}

TEST_F(MaintForm, TheCurrentRecordStaysWhenItPassesElseTheFirstPassingOne)
{
    SampleForm* f = open(new SampleForm);
    ASSERT_TRUE(f->products()->seek(bk::Value(int64_t(3)), QStringLiteral("pk")));
    f->filterGrid(QStringLiteral("C"));  // Chisel, Cost, Bucket (c), O'Brien? no
    EXPECT_EQ(f->products()->getPK(), 3);
    f->filterGrid(QStringLiteral("SAW"));
    EXPECT_EQ(f->products()->getPK(), 5);
    // No re-query: a row added to the file meanwhile is not fetched.
    bk::SqliteBackend b(path.toStdString(), {}, false);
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
    EXPECT_EQ(f->products()->nFilterCount(), 9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->oFind->tmrFind->isActive(); }, 3000));
    EXPECT_EQ(skus(f->products()), (QStringList{"B2"}));
}

TEST_F(MaintForm, AKeptFormReopensOnItsFirstRecordWithAnEmptyFilter)
{
    SampleForm* f = open(new SampleForm);
    f->setHideOnClose(true);
    f->oFind->txtFind->setValue(QStringLiteral("saw"));
    f->filterGrid(QStringLiteral("SAW"));
    EXPECT_FALSE(f->release());
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(f->oFind->txtFind->text().isEmpty());
    // The filter is lifted once the timer has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->products()->nFilterCount() == 9; }, 3000));
    EXPECT_EQ(f->products()->getPK(), 1);
}

TEST_F(MaintForm, CancelRaisesCancellingAndFindReportsAMiss)
{
    SampleForm* f = open(new SampleForm);
    int cancelling = 0;
    QObject::connect(f, &bkMaintForm::cancelling, f, [&] { ++cancelling; });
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
    EXPECT_NE(f->cEditSession(), before);
    EXPECT_EQ(f->pgfData->activePage(), 2);
    EXPECT_EQ(f->refreshCursorsCalls, 1);
    f->products()->replace(QStringLiteral("name"), bk::Value("Pail"));
    services.traces.clear();
    EXPECT_TRUE(f->save());
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 2").toString(), "Pail");
    EXPECT_EQ(f->pgfData->activePage(), 1);
    EXPECT_EQ(f->products()->getPK(), 2);
    EXPECT_TRUE(bar.contains(QStringLiteral("Saving...")));
    EXPECT_TRUE(bar.contains(QStringLiteral("Data saved")));
    const QStringList expected{"Save begins", "Calling validate()", "Posting save message", "Calling pgfData.save()",
                               "Calling products.save()", "Saved products", "Calling lines.save()", "Saved lines",
                               "Refreshing form", "Calling postSave()", "Save complete"};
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
    EXPECT_TRUE(f->addingAtPostSave);
    EXPECT_FALSE(f->lAdding());
    EXPECT_EQ(storedCount("products"), 10);
    EXPECT_EQ(QString::fromStdString(f->products()->getValue(QStringLiteral("sku")).toString()).trimmed(), QStringLiteral("K12"));
}

TEST_F(MaintForm, RefusedValidationWritesNothingAndStaysOnTheEditPage)
{
    SampleForm* f = open(new SampleForm);
    f->validation = [] { return false; };
    f->edit();
    f->products()->replace(QStringLiteral("name"), bk::Value("Never"));
    EXPECT_FALSE(f->save());
    EXPECT_EQ(f->pgfData->activePage(), 2);
    EXPECT_FALSE(bar.contains(QStringLiteral("Saving...")));
    EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 1").toString(), "Anvil");
    EXPECT_EQ(QString::fromStdString(f->products()->getValue(QStringLiteral("name")).toString()).trimmed(), QStringLiteral("Never"));
}

// A panel on the Edit page that writes rows of its own inside the save's
// transaction, then answers as told.
class PricePanel : public bkContainerControl {
    Q_OBJECT
public:
    PricePanel(QWidget* parent, bkCursorAdapter* own, bool refuse) : bkContainerControl(parent), m_own(own), m_refuse(refuse)
    {
        setObjectName(QStringLiteral("pnlPrices"));
        setName(QStringLiteral("pnlPrices"));
    }
    Q_INVOKABLE bool save()
    {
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
    for (const Case& c : {Case{"child", "refuse", false, QStringLiteral("Save failed:\n\nUnable to save lines.")},
                          Case{"panel", "fine", true, QStringLiteral("Save failed:\n\nUnable to save pnlPrices.")}}) {
        services.boxes.clear();
        bar.clear();
        SampleForm* f = open(new SampleForm);
        if (c.panelRefuses) new PricePanel(f->bkPage2, f->lines(), true);
        f->edit();
        f->products()->replace(QStringLiteral("name"), bk::Value("Changed"));
        f->lines()->goTop();
        f->lines()->replace(QStringLiteral("note"), bk::Value(c.note));
        EXPECT_FALSE(f->save()) << c.what;
        EXPECT_EQ(stored("SELECT name FROM products WHERE pk = 1").toString(), "Anvil") << c.what;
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

} // namespace
} // namespace maintformtest

#include "bkMaintFormTest.moc"
