#include "registerUiClasses.h"

#include "bkCopyButton.h"
#include "bkDisappearingCommandButton.h"
#include "bkEditorButton.h"
#include "bkGetButton.h"
#include "bkHTMLEditorButtons.h"
#include "bkHostCallButton.h"
#include "bkOKCancelButtons.h"
#include "bkRefreshMaintFormButton.h"
#include "bkShowHideButton.h"
#include "bkSpellCheckButton.h"
#include "bkWizardButton.h"
#include "bkFormMgr.h"
#include "bkModalDialog.h"
#include "bkExecScriptForm.h"
#include "bkErrorViewer.h"
#include "bkLogViewer.h"
#include "bkProgress.h"
#include "bkWizard.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkListControls.h"
#include "bkTextControls.h"
#include "bkBrowser.h"
#include "bkContainers.h"
#include "bkGridCells.h"
#include "bkRecord.h"
#include "bkWaitMessage.h"
#include "bkCheckBox.h"
#include "bkCollection.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkContainerControl.h"
#include "bkEditBox.h"
#include "bkGrid.h"
#include "bkListBox.h"
#include "bkOptionGroup.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkShape.h"
#include "bkSpinner.h"
#include "bkTextBox.h"
#include "bkContainer.h"
#include "bkForm.h"
#include "bkImageControl.h"
#include "bkLabel.h"
#include "bkLine.h"
#include "bkObjectFactory.h"
#include "bkRelation.h"
#include "bkTimer.h"
#include "frmTopLevel.h"

namespace bk::ui {

namespace {
template <typename T>
void registerPlain(const QString& className)
{
    bkObjectFactory::registerClass(className, [](const QVariantList&) -> QObject* { return new T(); });
}
} // namespace

void registerClasses()
{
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
    registerKit<bkExecScriptForm>(QStringLiteral("bkExecScriptForm"));
    registerKit<bkLogViewer>(QStringLiteral("bkLogViewer"));
    registerKit<bkErrorViewer>(QStringLiteral("bkErrorViewer"));
    registerKit<bkWizard>(QStringLiteral("bkWizard"));
    registerKit<bkProgress>(QStringLiteral("bkProgress"));
    registerKit<bkFormMgr>(QStringLiteral("bkFormMgr"));
    bkObjectFactory::registerClass(QStringLiteral("bkButtonHideTimer"), [](const QVariantList& values) -> QObject* {
        auto* t = new bkButtonHideTimer();
        t->init(values);
        return t;
    });
}

} // namespace bk::ui
