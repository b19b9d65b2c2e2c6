/*
 * Builds a form with many kinds of control, fills some of them with sample content, shows the form
 * and saves a grab of it as a PNG. A local helper puts the controls into a grid six cells wide and
 * counts the cells used. The data session and its cursor are set up first, because the selection
 * grid refers to them by name. The checks cover only that the picture is written, has the size of
 * the form and that enough cells were filled; how the controls look is left to a person.
 */
#include "UiTestSupport.h"
#include "Cursor.h"
#include "DataSession.h"
#include "bkBrowser.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkContainers.h"
#include "bkCopyButton.h"
#include "bkDisappearingCommandButton.h"
#include "bkEditBox.h"
#include "bkEditorButton.h"
#include "bkGetButton.h"
#include "bkGridCells.h"
#include "bkHTMLEditorButtons.h"
#include "bkHostCallButton.h"
#include "bkLabels.h"
#include "bkListBox.h"
#include "bkListControls.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkRefreshMaintFormButton.h"
#include "bkShape.h"
#include "bkShowHideButton.h"
#include "bkSpellCheckButton.h"
#include "bkSpinner.h"
#include "bkTextBox.h"
#include "bkTextControls.h"
#include "bkWaitMessage.h"
#include "bkWizardButton.h"

#include <QGridLayout>
#include <QImage>
#include <QPixmap>
#include <QTextBrowser>

using namespace bk;

namespace {
// Adds nothing to the shared UI fixture; it gives this test a suite name of its own.
class EveryControl : public uitest::UiTest {};
} // namespace

// One of every control on one form, drawn offscreen to a picture in the
// build tree for a look by eye.
TEST_F(EveryControl, FormWithEveryControlIsDrawnToAPicture)
{
    // The session, its scope and the cursor are declared before the form. Locals are destroyed in
    // reverse order, so the form and its controls go first, while the data they refer to still
    // exists.
    DataSession session;
    SessionScope scope(session);
    auto items = Cursor::create("name C(20),qty I,done L", "items");
    items->append({Value("pear"), Value(3), Value(true)});
    items->append({Value("apple"), Value(1), Value(false)});
    // The selection grid is ordered by this tag further down, so it has to exist by then.
    items->addTag("name", "name");
    session.open(items);

    QWidget form;
    form.setWindowTitle(QStringLiteral("Every control"));
    form.setProperty("lCanAdd", true);
    form.setProperty("lCanDelete", true);
    // The layout belongs to the form, and each widget added to it becomes a child of the form. The
    // form therefore deletes the controls, and none created with new is deleted by hand.
    auto* grid = new QGridLayout(&form);
    // Counts grid cells, not controls: one that spans two cells adds two.
    int n = 0;
    // Turns the running count into a position: with n at 7 the control goes to row 1, column 1.
    // Command buttons are initialised here, after they have joined the layout, so init() runs with
    // the form as their parent. For other widgets the cast gives null, and those that need init()
    // get it from the code around the call.
    auto place = [&](QWidget* w, int span = 1) {
        w->setMinimumSize(90, 24);
        grid->addWidget(w, n / 6, n % 6, 1, span);
        n += span;
        if (auto* k = dynamic_cast<bkCommandButton*>(w)) k->init();
    };
    auto* text = new bkTextBox;
    text->setValue(QStringLiteral("text box"));
    place(text);
    auto* edit = new bkEditBox;
    edit->setObjectName(QStringLiteral("edtNotes"));
    edit->setValue(QStringLiteral("edit box"));
    place(edit);
    auto* check = new bkCheckBox;
    check->setText(QStringLiteral("check box"));
    place(check);
    auto* combo = new bkCombobox;
    combo->addItems({QStringLiteral("combo"), QStringLiteral("box")});
    place(combo);
    auto* list = new bkListBox;
    list->addItems({QStringLiteral("list"), QStringLiteral("box")});
    place(list);
    place(new bkSpinner);
    auto* options = new bkOptionGroup;
    options->init();
    place(options);
    auto* optionsH = new bkOptionGroupHorizontal;
    optionsH->init();
    place(optionsH);
    auto* shape = new bkShape;
    shape->setFrameShape(QFrame::Box);
    place(shape);
    auto* label = new bkFieldCaptionLabel;
    label->setText(QStringLiteral("Field caption"));
    place(label);
    auto* mail = new bkEmailAddressLabel;
    mail->setText(QStringLiteral("ann@shop.example"));
    place(mail);
    auto* link = new bkHyperlinkLabel;
    link->setText(QStringLiteral("https://shop.example"));
    place(link);
    auto* turned = new bkVerticalLabel;
    turned->setText(QStringLiteral("turned"));
    place(turned);
    auto* help = new bkHelpButton;
    // Set before init(), so that init() runs with the address in place.
    help->setProperty("cHelpURL", QStringLiteral("https://help.example"));
    help->init();
    place(help);
    auto* spinner = new bkSpinnerImage;
    spinner->init();
    place(spinner);
    place(new bkCursorFieldTextBox);
    auto* display = new bkDisplayTextBox;
    display->setValue(QStringLiteral("display"));
    place(display);
    place(new bkTextBoxEmail);
    auto* commas = new bkCommaDelimitedEditBox;
    commas->setValue(QStringLiteral("a,b,c"));
    place(commas);
    auto* web = new weblinkTextbox;
    web->setValue(QStringLiteral("shop.example"));
    place(web);
    auto* inc = new bkIncSearchCombobox;
    inc->addItems({QStringLiteral("Apple"), QStringLiteral("Banana")});
    place(inc);
    place(new bkComboBoxMapDriveLetter);
    place(new bkFileTypeCombobox);
    place(new bkCheckListBox);
    // The element type is spelled out because the pointers are of different classes and no common
    // type could be deduced. All thirty buttons are created before the first one is placed.
    for (QWidget* b : std::initializer_list<QWidget*>{
             new bkAddButton, new bkEditButton, new bkDeleteButton, new bkSaveButton, new bkCancelButton,
             new bkCloseButton, new bkOKButton, new bkRefreshButton, new bkRefreshMaintFormButton, new bkCopyButton,
             new bkCopyToClipboardButton, new bkDisappearingCommandButton, new bkShowHideButton, new bkGetDirButton,
             new bkGetFileButton, new bkHTMLBoldButton, new bkHTMLItalicButton, new bkHTMLUnderlineButton,
             new bkHTMLBreakButton, new bkHTMLParagraphButton, new bkHTMLBulletButton, new bkHTMLColorButton,
             new bkEditorSortButton, new bkSpellCheckButton, new bkHTMLClearFormatting, new bkHTMLPastePlain,
             new bkWizardBackButton, new bkWizardNextButton, new bkWizardCancelButton, new bkWizardFinishButton})
        place(b);
    place(new bkOKCancelButtons, 2);
    auto* filter = new bkClearableTextbox;
    filter->setTextBoxLabel(QStringLiteral("Find"));
    place(filter, 2);
    auto* self = new bkTextBoxSelfLabeling;
    self->setProperty("cLabelCaption", QStringLiteral("Company"));
    self->init();
    place(self, 2);
    auto* copy = new bkDisplayTextBoxWithCopyButton;
    copy->init();
    place(copy, 2);
    place(new bkGetDir, 2);
    place(new bkGetFile, 2);
    place(new bkGetPictureFile, 2);
    auto* browser = new bkBrowser;
    browser->oBrowser()->setHtml(QStringLiteral("<b>page</b> viewer"));
    place(browser, 2);
    // Column sources are written as cursor alias and field, matching the "items" cursor opened
    // above. Columns are numbered from 1, and column 1 has to be set up before setOrder receives
    // it.
    auto* sel = new bkSelectionGrid;
    sel->setupColumn(1, QStringLiteral("items.name"), QStringLiteral("Name"), 80, QStringLiteral("bkGridTextBox"), {});
    sel->setupColumn(2, QStringLiteral("items.done"), QStringLiteral("Done"), 50, QStringLiteral("bkGridCheckBox"), {});
    sel->setOrder(QStringLiteral("name"), sel->column(1));
    sel->setMinimumHeight(90);
    place(sel, 3);
    auto* frame = new bkPageFrame;
    frame->addPage(QStringLiteral("First"));
    frame->addPage(QStringLiteral("Second"));
    frame->init();
    place(frame, 3);
    // A direct child of the form, not passed to place(), so it takes no grid cell and is not
    // counted in n.
    auto* wait = new bkWaitMessage(&form);
    auto* gridCellE = new bkGridEmailTextBox;
    gridCellE->setValue(QStringLiteral("grid e-mail cell"));
    place(gridCellE);
    place(new bkGridCheckLabel);

    form.resize(1000, 900);
    form.show();
    // The message is started once the form is sized and shown, and before the grab, so that the
    // picture can include it.
    wait->init();
    wait->waitMessage(QStringLiteral("Wait bar message"));
    const QPixmap shot = form.grab();
    // The macro has to expand to a string literal, since the compiler joins it with the file name
    // inside QStringLiteral.
    const QString path = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/every-control.png");
    // ASSERT stops here on a failed save, because reading the file back would then say nothing
    // useful.
    ASSERT_TRUE(shot.save(path));
    const QImage image(path);
    // The file is loaded again, so this checks what was written and not just the grab in memory.
    // The sizes agree at a device pixel ratio of 1; at 2 the picture would have twice the width
    // and height.
    EXPECT_EQ(image.size(), form.size());
    // The placements above bring n to 78, so a few controls can be removed before this lower bound
    // fails.
    EXPECT_GT(n, 60);
}
