#include "registerUiClasses.h"

#include "bkBrowser.h"
#include "bkCheckBox.h"
#include "bkCollection.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkCommonDialog.h"
#include "bkContainer.h"
#include "bkContainerControl.h"
#include "bkContainers.h"
#include "bkCopyButton.h"
#include "bkDisappearingCommandButton.h"
#include "bkEditBox.h"
#include "bkEditorButton.h"
#include "bkErrorViewer.h"
#include "bkExecScriptForm.h"
#include "bkForm.h"
#include "bkFormMgr.h"
#include "bkGetButton.h"
#include "bkGrid.h"
#include "bkGridCells.h"
#include "bkGridPickerDialog.h"
#include "bkHostCallButton.h"
#include "bkHTMLEditorButtons.h"
#include "bkHTMLViewer.h"
#include "bkImageControl.h"
#include "bkInputBoxForm.h"
#include "bkInputComboBoxForm.h"
#include "bkLabel.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkLine.h"
#include "bkListBox.h"
#include "bkListControls.h"
#include "bkLogViewer.h"
#include "bkMaintForm.h"
#include "bkMaintFormTreeview.h"
#include "bkModalDialog.h"
#include "bkMover.h"
#include "bkMoverBound.h"
#include "bkMoverBoundFilterable.h"
#include "bkMoverButtons.h"
#include "bkObjectFactory.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkProgress.h"
#include "bkRecord.h"
#include "bkRefreshMaintFormButton.h"
#include "bkRelation.h"
#include "bkShape.h"
#include "bkShowHideButton.h"
#include "bkSpellCheckButton.h"
#include "bkSpinner.h"
#include "bkTextBox.h"
#include "bkTextControls.h"
#include "bkTimer.h"
#include "bkTreeview.h"
#include "bkTreeviewContainer.h"
#include "bkWaitMessage.h"
#include "bkWizard.h"
#include "bkwModalDialog.h"
#include "bkWizardButton.h"
#include "ctFile.h"
#include "Expr.h"
#include "frmTopLevel.h"
#include "QObjectAdapter.h"

namespace bk::ui {

namespace {
template <typename T>
void registerPlain(const QString& className)
{
    bkObjectFactory::registerClass(className, [](const QVariantList&) -> QObject* { return new T(); });
}
// The dialog functions that scripts and plug-ins call by name.
void registerScriptFunctions()
{
    const auto text = [](const std::vector<Value>& a, std::size_t i) {
        return i < a.size() && a[i].isText() ? QString::fromStdString(a[i].text()) : QString();
    };
    Functions::add({"inputbox2", 1, 3, [text](const std::vector<Value>& a) {
                        return Value(inputbox2(text(a, 0), text(a, 1), text(a, 2)).toStdString());
                    }});
    Functions::add({"inputcombobox", 1, 2, [text](const std::vector<Value>& a) {
                        return Value(inputcombobox(QObjectAdapter::toVariant(a[0]), text(a, 1)).toStdString());
                    }});
    Functions::add({"getfilemulti", 1, 2, [text](const std::vector<Value>& a) {
                        return Value(getfilemulti(text(a, 0), text(a, 1)).toStdString());
                    }});
}
} // namespace

void registerClasses()
{
    registerScriptFunctions();
    registerKit<bkMaintForm>(QStringLiteral("bkMaintForm"));
    registerKit<bkGridPickerDialog>(QStringLiteral("bkGridPickerDialog"));
    registerKit<bkInputBoxForm>(QStringLiteral("bkInputBoxForm"));
    registerKit<bkInputComboBoxForm>(QStringLiteral("bkInputComboBoxForm"));
    registerKit<bkHTMLViewer>(QStringLiteral("bkHTMLViewer"));
    registerKit<bkHTMLViewer>(QStringLiteral("htmlViewer"));
    registerKit<bkCommonDialog>(QStringLiteral("bkCommonDialog"));
    registerKit<bkCommonDialog>(QStringLiteral("commonDialog"));
    registerKit<ctFile>(QStringLiteral("ctFile"));
    registerKit<bkContainer>(QStringLiteral("bkContainer"));
    registerKit<bkLabel>(QStringLiteral("bkLabel"));
    registerKit<bkLine>(QStringLiteral("bkLine"));
    registerKit<bkRelation>(QStringLiteral("bkRelation"));
    registerKit<bkTimer>(QStringLiteral("bkTimer"));
    registerKit<bkForm>(QStringLiteral("bkForm"));
    registerKit<frmTopLevel>(QStringLiteral("frmTopLevel"));
    registerPlain<bkCollection>(QStringLiteral("bkCollection"));
    registerKit<bkImageControl>(QStringLiteral("bkImageControl"));
    registerKit<bkCheckBox>(QStringLiteral("bkCheckBox"));
    registerKit<bkCombobox>(QStringLiteral("bkCombobox"));
    registerKit<bkCommandButton>(QStringLiteral("bkCommandButton"));
    registerKit<bkContainerControl>(QStringLiteral("bkContainerControl"));
    registerKit<bkEditBox>(QStringLiteral("bkEditBox"));
    registerKit<bkGrid>(QStringLiteral("bkGrid"));
    registerKit<bkListBox>(QStringLiteral("bkListBox"));
    registerKit<bkOptionGroup>(QStringLiteral("bkOptionGroup"));
    registerKit<bkOptionGroupHorizontal>(QStringLiteral("bkOptionGroupHorizontal"));
    registerKit<bkPage>(QStringLiteral("bkPage"));
    registerKit<bkPageFrame>(QStringLiteral("bkPageFrame"));
    registerKit<bkShape>(QStringLiteral("bkShape"));
    registerKit<bkSpinner>(QStringLiteral("bkSpinner"));
    registerKit<bkTextBox>(QStringLiteral("bkTextBox"));
    registerKit<bkAddButton>(QStringLiteral("bkAddButton"));
    registerKit<bkEditButton>(QStringLiteral("bkEditButton"));
    registerKit<bkDeleteButton>(QStringLiteral("bkDeleteButton"));
    registerKit<bkSaveButton>(QStringLiteral("bkSaveButton"));
    registerKit<bkCancelButton>(QStringLiteral("bkCancelButton"));
    registerKit<bkCloseButton>(QStringLiteral("bkCloseButton"));
    registerKit<bkOKButton>(QStringLiteral("bkOKButton"));
    registerKit<bkRefreshButton>(QStringLiteral("bkRefreshButton"));
    registerKit<bkRefreshMaintFormButton>(QStringLiteral("bkRefreshMaintFormButton"));
    registerKit<bkOKCancelButtons>(QStringLiteral("bkOKCancelButtons"));
    registerKit<bkCopyButton>(QStringLiteral("bkCopyButton"));
    registerKit<bkCopyToClipboardButton>(QStringLiteral("bkCopyToClipboardButton"));
    registerKit<bkDisappearingCommandButton>(QStringLiteral("bkDisappearingCommandButton"));
    registerKit<bkShowHideButton>(QStringLiteral("bkShowHideButton"));
    registerKit<bkGetButton>(QStringLiteral("bkGetButton"));
    registerKit<bkGetDirButton>(QStringLiteral("bkGetDirButton"));
    registerKit<bkGetFileButton>(QStringLiteral("bkGetFileButton"));
    registerKit<bkEditorButton>(QStringLiteral("bkEditorButton"));
    registerKit<bkHTMLBoldButton>(QStringLiteral("bkHTMLBoldButton"));
    registerKit<bkHTMLItalicButton>(QStringLiteral("bkHTMLItalicButton"));
    registerKit<bkHTMLUnderlineButton>(QStringLiteral("bkHTMLUnderlineButton"));
    registerKit<bkHTMLBreakButton>(QStringLiteral("bkHTMLBreakButton"));
    registerKit<bkHTMLParagraphButton>(QStringLiteral("bkHTMLParagraphButton"));
    registerKit<bkHTMLBulletButton>(QStringLiteral("bkHTMLBulletButton"));
    registerKit<bkHTMLColorButton>(QStringLiteral("bkHTMLColorButton"));
    registerKit<bkEditorSortButton>(QStringLiteral("bkEditorSortButton"));
    registerKit<bkSpellCheckButton>(QStringLiteral("bkSpellCheckButton"));
    registerKit<bkHTMLClearFormatting>(QStringLiteral("bkHTMLClearFormatting"));
    registerKit<bkHTMLPastePlain>(QStringLiteral("bkHTMLPastePlain"));
    registerKit<bkWizardBackButton>(QStringLiteral("bkWizardBackButton"));
    registerKit<bkWizardNextButton>(QStringLiteral("bkWizardNextButton"));
    registerKit<bkWizardCancelButton>(QStringLiteral("bkWizardCancelButton"));
    registerKit<bkWizardFinishButton>(QStringLiteral("bkWizardFinishButton"));
    registerKit<bkLabelControl>(QStringLiteral("bkLabelControl"));
    registerKit<bkCursorFieldTextBox>(QStringLiteral("bkCursorFieldTextBox"));
    registerKit<bkDisplayTextBox>(QStringLiteral("bkDisplayTextBox"));
    registerKit<bkTextBoxEmail>(QStringLiteral("bkTextBoxEmail"));
    registerKit<bkCommaDelimitedEditBox>(QStringLiteral("bkCommaDelimitedEditBox"));
    registerKit<weblinkTextbox>(QStringLiteral("weblinkTextbox"));
    registerKit<bkIncSearchCombobox>(QStringLiteral("bkIncSearchCombobox"));
    registerKit<bkComboBoxMapDriveLetter>(QStringLiteral("bkComboBoxMapDriveLetter"));
    registerKit<bkFileTypeCombobox>(QStringLiteral("bkFileTypeCombobox"));
    registerKit<bkCheckListBox>(QStringLiteral("bkCheckListBox"));
    registerKit<bkFieldCaptionLabel>(QStringLiteral("bkFieldCaptionLabel"));
    registerKit<bkEmailAddressLabel>(QStringLiteral("bkEmailAddressLabel"));
    registerKit<bkHyperlinkLabel>(QStringLiteral("bkHyperlinkLabel"));
    registerKit<bkVerticalLabel>(QStringLiteral("bkVerticalLabel"));
    registerKit<bkHelpButton>(QStringLiteral("bkHelpButton"));
    registerKit<bkSpinnerImage>(QStringLiteral("bkSpinnerImage"));
    registerKit<bkClearableTextbox>(QStringLiteral("bkClearableTextbox"));
    registerKit<bkTextBoxSelfLabeling>(QStringLiteral("bkTextBoxSelfLabeling"));
    registerKit<bkDisplayTextBoxWithCopyButton>(QStringLiteral("bkDisplayTextBoxWithCopyButton"));
    registerKit<bkGetDir>(QStringLiteral("bkGetDir"));
    registerKit<bkGetFile>(QStringLiteral("bkGetFile"));
    registerKit<bkGetPictureFile>(QStringLiteral("bkGetPictureFile"));
    registerKit<bkBrowser>(QStringLiteral("bkBrowser"));
    registerKit<bkSelectionGrid>(QStringLiteral("bkSelectionGrid"));
    registerKit<bkGridTextBox>(QStringLiteral("bkGridTextBox"));
    registerKit<bkGridCheckBox>(QStringLiteral("bkGridCheckBox"));
    registerKit<bkGridEmailTextBox>(QStringLiteral("bkGridEmailTextBox"));
    registerKit<bkGridCheckLabel>(QStringLiteral("bkGridCheckLabel"));
    registerKit<bkWaitMessage>(QStringLiteral("bkWaitMessage"));
    registerKit<bkRecord>(QStringLiteral("bkRecord"));
    registerKit<bkModalDialog>(QStringLiteral("bkModalDialog"));
    registerKit<bkwModalDialog>(QStringLiteral("bkwModalDialog"));
    registerKit<bkExecScriptForm>(QStringLiteral("bkExecScriptForm"));
    registerKit<bkLogViewer>(QStringLiteral("bkLogViewer"));
    registerKit<bkErrorViewer>(QStringLiteral("bkErrorViewer"));
    registerKit<bkWizard>(QStringLiteral("bkWizard"));
    registerKit<bkProgress>(QStringLiteral("bkProgress"));
    registerKit<bkFormMgr>(QStringLiteral("bkFormMgr"));
    registerKit<bkTreeview>(QStringLiteral("bkTreeview"));
    registerKit<bkTreeviewContainer>(QStringLiteral("bkTreeviewContainer"));
    registerKit<bkMaintFormTreeview>(QStringLiteral("bkMaintFormTreeview"));
    registerKit<bkMover>(QStringLiteral("bkMover"));
    registerKit<bkMoverBound>(QStringLiteral("bkMoverBound"));
    registerKit<bkMoverBoundFilterable>(QStringLiteral("bkMoverBoundFilterable"));
    registerKit<bkMoverButton>(QStringLiteral("bkMoverButton"));
    registerKit<bkMoverMoveRightButton>(QStringLiteral("bkMoverMoveRightButton"));
    registerKit<bkMoverMoveRightAllButton>(QStringLiteral("bkMoverMoveRightAllButton"));
    registerKit<bkMoverMoveLeftButton>(QStringLiteral("bkMoverMoveLeftButton"));
    registerKit<bkMoverMoveLeftAllButton>(QStringLiteral("bkMoverMoveLeftAllButton"));
    bkObjectFactory::registerClass(QStringLiteral("bkButtonHideTimer"), [](const QVariantList& values) -> QObject* {
        auto* t = new bkButtonHideTimer();
        t->init(values);
        return t;
    });
}

} // namespace bk::ui
