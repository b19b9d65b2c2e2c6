/*
 * Drives modal pickers, input boxes and an HTML viewer the way a user would, and checks what they
 * show and answer. A modal case queues a step with whenShown and then makes the blocking call; the
 * step runs inside the dialog's wait, checks the controls and clicks OK or Cancel. The assertions
 * after the call read the answer the dialog left behind. The step has to be queued first, since
 * nothing after the blocking call runs until the dialog is closed.
 */
#include "../UiTestSupport.h"

#include "Expr.h"
#include "bkBrowser.h"
#include "bkCombobox.h"
#include "bkGrid.h"
#include "bkGridPickerDialog.h"
#include "bkHTMLViewer.h"
#include "bkInputBoxForm.h"
#include "bkInputComboBoxForm.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkContainers.h"
#include "bkTextBox.h"
#include "bkTimer.h"
#include "procutils.h"
#include "RecordingOpener.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace pickerstest {
namespace {

class Pickers : public uitest::UiTest {
protected:
    // Runs the step once the dialog of the type is shown (the caller is then
    // inside the dialog's modal wait).
    template <typename T>
    static void whenShown(std::function<void(T*)> step)
    {
        // A zero-delay timer fires only once an event loop runs, which here is the loop of the
        // modal wait. The step is captured by value because whenShown has returned by then.
        QTimer::singleShot(0, [step] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                    // One dialog gets the step. Returning at once keeps the loop away from widgets
                    // after the step may have closed the dialog.
                    step(d);
                    return;
                }
            // Reached when no visible dialog of the type exists at that moment. The failure is
            // recorded, but no button is pressed from here.
            ADD_FAILURE() << "no dialog shown";
        });
    }
    bool boxHas(const QString& text) const
    {
        // Matches on a part of the text, so a test can name just the words it cares about.
        for (const QString& b : services.boxes)
            if (b.contains(text)) return true;
        return false;
    }
};

QVariantList rows(std::initializer_list<QVariantList> r)
{
    QVariantList out;
    // Wrapping the row in a QVariant keeps it as one element. Streaming the bare list would append
    // its cells one by one and flatten the table.
    for (const QVariantList& row : r) out << QVariant(row);
    return out;
}

TEST_F(Pickers, PickerCaptionRules)
{
    struct Case {
        const char* given;
        const char* shown;
    };
    // An empty caption gives the default, the single word "category" is completed to "Choose a
    // category", and a caption of several words stands as given.
    for (const Case& c : {Case{"", "Choose a value"}, Case{"category", "Choose a category"}, Case{"Pick the store", "Pick the store"}}) {
        bkGridPickerDialog picker;
        picker.init({QVariantList{QStringLiteral("x")}, QString::fromLatin1(c.given)});
        EXPECT_EQ(picker.windowTitle(), QString::fromLatin1(c.shown));
    }
    bkGridPickerDialog bare;
    // Without any arguments the caption falls back to the same default as an empty one.
    bare.init();
    EXPECT_EQ(bare.windowTitle(), QStringLiteral("Choose a value"));
    EXPECT_EQ(bare.oFilter->tmrFind->interval(), 300);
}

TEST_F(Pickers, OneColumnPickerShowsFiltersAndAnswersThatColumn)
{
    auto* picker = new bkGridPickerDialog;
    picker->init({QVariantList{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}, QStringLiteral("colour")});
    whenShown<bkGridPickerDialog>([](bkGridPickerDialog* d) {
        EXPECT_EQ(d->grdPickList->columnCount(), 1);
        EXPECT_FALSE(d->grdPickList->showGrid());
        EXPECT_EQ(d->grdPickList->model()->rowCount(), 3);
        // "EE" finds only "Green", so the filter ignores case and looks inside the text: "Red" has
        // a single e and "Blue" has no double one. OK then answers the one row left, without a row
        // being selected by the step.
        d->filterGrid(QStringLiteral("EE"));
        EXPECT_EQ(d->grdPickList->model()->rowCount(), 1);
        static_cast<QAbstractButton*>(d->ctrOKCancel->cmdOK)->click();
    });
    picker->show(1);
    // The picker is still alive after show returns, so its answer can be read before the release
    // below.
    EXPECT_FALSE(picker->lCancelled());
    EXPECT_EQ(picker->uSelection(), QVariant(QStringLiteral("Green")));
    picker->setHideOnClose(false);
    picker->release();
}

TEST_F(Pickers, ThreeColumnPickerShowsTwoWithLinesAndAnswersTheThirdInItsType)
{
    auto* picker = new bkGridPickerDialog;
    picker->init({rows({{"A1", "Anvil", 11}, {"B2", "Bucket", 22}, {"C3", "Chisel", 33}}), QStringLiteral("Pick the store")});
    whenShown<bkGridPickerDialog>([](bkGridPickerDialog* d) {
        // The rows have three cells, but the third is the answer and gets no column in the grid.
        EXPECT_EQ(d->grdPickList->columnCount(), 2);
        EXPECT_TRUE(d->grdPickList->showGrid());
        // Rows count from 0, so this selects "Bucket" and the expected answer is 22.
        d->grdPickList->selectRow(1);
        static_cast<QAbstractButton*>(d->ctrOKCancel->cmdOK)->click();
    });
    picker->show(1);
    EXPECT_EQ(picker->uSelection().toInt(), 22);
    // toInt() would accept the text "22" as well, so the type is checked apart from the value.
    EXPECT_NE(picker->uSelection().typeId(), QMetaType::QString);
    picker->setHideOnClose(false);
    picker->release();
}

TEST_F(Pickers, PickerFilterTakesQuotesAndBracketsLiterallyAndCancelAnswersNull)
{
    auto* picker = new bkGridPickerDialog;
    const QVariantList items{QStringLiteral("Say \"hi\""), QStringLiteral("O'Brien"), QStringLiteral("a]b"),
                             QStringLiteral("x .OR. y"), QStringLiteral("plain")};
    // The list is wrapped so that init gets one argument holding five items. Passed bare, it would
    // count as five arguments.
    picker->init(QVariantList{QVariant(items)});
    whenShown<bkGridPickerDialog>([](bkGridPickerDialog* d) {
        struct Case {
            const char* value;
            int rows;
        };
        // Each value is a character or operator that could break a filter built as an expression.
        // "' .OR. '" finds nothing because no item contains that text, while ".OR." finds "x .OR.
        // y". The empty value last brings all five rows back, so a filter replaces the one before
        // it.
        for (const Case& c : {Case{"\"", 1}, Case{"'", 1}, Case{"]", 1}, Case{"[", 0}, Case{".OR.", 1},
                              Case{"' .OR. '", 0}, Case{"", 5}}) {
            d->filterGrid(QString::fromLatin1(c.value));
            EXPECT_EQ(d->grdPickList->model()->rowCount(), c.rows) << c.value;
        }
        static_cast<QAbstractButton*>(d->ctrOKCancel->cmdCancel)->click();
    });
    picker->show(1);
    EXPECT_TRUE(picker->lCancelled());
    // A cancelled picker answers an invalid QVariant, which differs from an empty string.
    EXPECT_FALSE(picker->uSelection().isValid());
    picker->setHideOnClose(false);
    picker->release();
}

// ---------------------------------------------------------------- input boxes

TEST_F(Pickers, InputBoxCancelEmptiesTheAnswerAndOkKeepsAnEmptyOne)
{
    struct Case {
        const char* typed;
        bool cancel;
        const char* input;
        bool cancelled;
    };
    // The first two cases both answer an empty text: one because Cancel drops "typed", the other
    // because OK keeps an empty entry. Only lCancelled tells them apart.
    for (const Case& c : {Case{"typed", true, "", true}, Case{"", false, "", false}, Case{"typed", false, "typed", false}}) {
        auto* box = new bkInputBoxForm;
        box->init();
        EXPECT_EQ(box->lblPrompt->text(), QStringLiteral("Prompt"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Dialog"));
        // The case is captured by reference, which holds because the step runs inside show(1),
        // before this iteration ends.
        whenShown<bkInputBoxForm>([&c](bkInputBoxForm* d) {
            d->txtInput->setValue(QString::fromLatin1(c.typed));
            (c.cancel ? static_cast<QAbstractButton*>(d->ctrOKCancel->cmdCancel) : d->ctrOKCancel->cmdOK)->click();
        });
        box->show(1);
        EXPECT_EQ(box->cInput(), QString::fromLatin1(c.input)) << c.typed << c.cancel;
        EXPECT_EQ(box->lCancelled(), c.cancelled);
        box->setHideOnClose(false);
        box->release();
    }
}

TEST_F(Pickers, Inputbox2AnswersTheDefaultWithoutTrailingBlanksAndRefusesAnEmptyPrompt)
{
    // The step types nothing, so OK returns the default text, less its three trailing blanks.
    whenShown<bkInputBoxForm>([](bkInputBoxForm* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Store"));
        EXPECT_EQ(d->lblPrompt->text(), QStringLiteral("Name?"));
        static_cast<QAbstractButton*>(d->ctrOKCancel->cmdOK)->click();
    });
    EXPECT_EQ(bk::ui::inputbox2(QStringLiteral("Name?"), QStringLiteral("Store"), QStringLiteral("Main St   ")),
              QStringLiteral("Main St"));

    // No step is queued here: an empty prompt is refused with a message box before any input form
    // would need closing.
    EXPECT_EQ(bk::ui::inputbox2(QString()), QString());
    EXPECT_TRUE(boxHas(QStringLiteral("InputBox requires a prompt.")));

    // Scripts reach it by name.
    whenShown<bkInputBoxForm>([](bkInputBoxForm* d) {
        d->txtInput->setValue(QStringLiteral("typed"));
        static_cast<QAbstractButton*>(d->ctrOKCancel->cmdOK)->click();
    });
    // The expression passes only the prompt; the title and the default are left out.
    auto e = bk::Expr::compile("inputbox2('Name?')");
    EXPECT_EQ(e->eval({}).toString(), "typed");
}

TEST_F(Pickers, InputComboboxSplitsTheTextPreselectsTheFirstAndRefusesOtherValues)
{
    whenShown<bkInputComboBoxForm>([](bkInputComboBoxForm* d) {
        QStringList offered;
        for (int i = 0; i < d->cboSelection->count(); ++i) offered << d->cboSelection->itemText(i);
        // The text is split at the commas and each piece loses the blanks around it, so "red " and
        // " green" arrive as "red" and "green".
        EXPECT_EQ(offered, (QStringList{"red", "green", "blue"}));
        EXPECT_EQ(d->cSelection(), QStringLiteral("red"));
        EXPECT_EQ(d->cboSelection->currentText(), QStringLiteral("red"));
        static_cast<QAbstractButton*>(d->ctrOKCancel->cmdOK)->click();
    });
    EXPECT_EQ(bk::ui::inputcombobox(QStringLiteral("red , green,blue")), QStringLiteral("red"));

    whenShown<bkInputComboBoxForm>([](bkInputComboBoxForm* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Size"));
        d->cboSelection->setCurrentIndex(1);
        static_cast<QAbstractButton*>(d->ctrOKCancel->cmdOK)->click();
    });
    // With rows of two cells the first cell is both offered and answered: index 1 gives "M", not
    // 2.
    EXPECT_EQ(bk::ui::inputcombobox(rows({{"S", 1}, {"M", 2}}), QStringLiteral("Size")), QStringLiteral("M"));

    whenShown<bkInputComboBoxForm>([](bkInputComboBoxForm* d) { static_cast<QAbstractButton*>(d->ctrOKCancel->cmdCancel)->click(); });
    // Cancel answers an empty text even though the first value was preselected.
    EXPECT_EQ(bk::ui::inputcombobox(QStringLiteral("a,b")), QString());

    // A number is no list: nothing is shown.
    EXPECT_EQ(bk::ui::inputcombobox(42), QString());
    // The call has already returned without a step to close anything; this makes sure that no form
    // was left open either.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<bkInputComboBoxForm*>(w) && w->isVisible());
}

// ---------------------------------------------------------------- HTML viewer

TEST_F(Pickers, HtmlViewerShowsFilesAndHtmlAndHandsWebAddressesToTheBrowser)
{
    QObject* made = factory->make(QStringLiteral("htmlViewer"));
    auto* viewer = qobject_cast<bkHTMLViewer*>(made);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("HTML Viewer"));

    const QString file = tmp.qpath() + QStringLiteral("/preview.html");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><p>Merged preview</p></body></html>");
    f.close();
    // The same setter takes a file path, markup or a web address, and the three parts of this test
    // go through them in that order.
    viewer->setCURL(file);
    EXPECT_EQ(viewer->cURL(), file);
    EXPECT_TRUE(viewer->oBrowser->oBrowser()->toPlainText().contains(QStringLiteral("Merged preview")));

    viewer->setCURL(QStringLiteral("<p>Signed in</p>"));
    EXPECT_TRUE(viewer->oBrowser->oBrowser()->toPlainText().contains(QStringLiteral("Signed in")));

    {
        // The recorder lives only for this block, so it covers the web address and nothing else.
        bk::test::RecordingOpener opener(tmp.qpath());
        viewer->setCURL(QStringLiteral("https://store.example/signin"));
        EXPECT_EQ(opener.opened(1), QStringList{QStringLiteral("https://store.example/signin")});
    }
    viewer->release();
}

TEST_F(Pickers, HtmlViewerHidesItsBarOnceAndStaysCentredWhenResized)
{
    bkHTMLViewer viewer;
    viewer.init();
    viewer.move(100, 100);
    const int h = viewer.height();
    const int browser = viewer.oBrowser->height();
    viewer.setLHideOKCancel(true);
    // The second call must change nothing: subtracting the bar again would leave the window two
    // bar heights shorter.
    viewer.setLHideOKCancel(true);
    EXPECT_EQ(viewer.height(), h - bkHTMLViewer::kBarHeight);
    // The window gives up the bar's height; the browser does not grow into the space.
    EXPECT_EQ(viewer.oBrowser->height(), browser);
    // isHidden reads the control's own flag. The viewer is never shown here, so isVisible would be
    // false for the control in both states.
    EXPECT_TRUE(viewer.ctrOKCancel->isHidden());
    viewer.setLHideOKCancel(false);
    EXPECT_EQ(viewer.height(), h);
    EXPECT_FALSE(viewer.ctrOKCancel->isHidden());

    const QPoint centre = viewer.geometry().center();
    viewer.setWidth(600);
    viewer.setHeight(800);
    // The centre is held in whole pixels, so two resizes may shift it slightly. The sum of both
    // axes may be off by 2 at most.
    EXPECT_LE((viewer.geometry().center() - centre).manhattanLength(), 2);
    EXPECT_EQ(viewer.width(), 600);
    EXPECT_EQ(viewer.height(), 800);
}

} // namespace
} // namespace pickerstest
