/*
 * Fills the object factory with the editors' controls and dialogs, so that other code can make
 * them from a class name held as text. registerClasses runs one call per class, and each stores a
 * maker under the class's own name; nothing is built at that point. Two helpers share the work:
 * registerControl, defined here, makes the object with new and runs its init, and registerKit
 * comes from the ui registration header. The makers keep no state between calls, and what reaches
 * an object at its birth is the list of values handed to its init.
 */
#include "registerEditorsClasses.h"

#include "bkwCatalogPickers.h"
#include "bkwChoiceComboBoxes.h"
#include "bkwGoogleCategoryPicker.h"
#include "bkwListPicker.h"
#include "bkwCheckListBox.h"
#include "bkwCollection.h"
#include "bkwCtrDateTimePicker.h"
#include "bkwMover.h"
#include "bkwPreviewDialogs.h"
#include "bkwPricePanels.h"
#include "bkwShippingPanels.h"
#include "bkwSmallControls.h"
#include "bkwStockPanels.h"
#include "bkwProductLookupForm.h"
#include "bkwProductPicker.h"
#include "bkwTemplateComboBox.h"
#include "bkwTextTemplateComboBox.h"
#include "bkwValuePickers.h"
#include "bkwWebSyncOptions.h"
#include "bkwQuorvelRefreshStatus.h"
#include "wxCelerantOrderLookup.h"
#include "bkwSplashForm.h"
#include "bkwAboutForm.h"
#include "wxMerchantCenterFeeds.h"
#include "bkwCustomFieldForms.h"
#include "bkwCustomText.h"
#include "registerUiClasses.h"
#include "bkwEditor.h"
#include "bkwHtmlEditControl.h"
#include "bkwProductPages.h"
#include "wxMultiImage.h"
#include "bkwImagePanels.h"
#include "bkwImageDialogs.h"
#include "bkwLinkerForm.h"
#include "bkwMergeCategoryForm.h"
#include "bkwDropShipDialogs.h"
#include "bkwPurgeDialogs.h"

namespace bk::editors {

namespace {

// A control that declines to exist is deleted again.
template <typename T>
void registerControl(const QString& className)
{
    // The lambda captures nothing; the class to build is fixed by the template argument. T
    // therefore has to be a QObject that can be constructed without arguments and has an init that
    // takes the value list and tells success by its result.
    bkObjectFactory::registerClass(className, [](const QVariantList& values) -> QObject* {
        // No parent is passed, so until the object is handed over this pointer is the one thing
        // that holds it.
        auto* o = new T();
        // init runs after the constructor has finished, so the overrides of T are in force here,
        // which they would not be if a base constructor called init. An init that needs arguments
        // reads them from values; an empty list is passed on like any other.
        if (!o->init(values)) {
            // The object has no parent that would delete it later, so it has to go here before the
            // pointer is lost. For example, when the maker stored for bkwMover runs and init
            // returns false, the new bkwMover is destroyed and the maker returns null, so a caller
            // has to expect null as well as an object.
            delete o;
            return nullptr;
        }
        // From here on the object belongs to whoever asked for it.
        return o;
    });
}

} // namespace

// The compiler checks the template argument of each call but not the text beside it. When a class
// is renamed, the text has to change with it, and so does any place that asks for the class by its
// old name. A new control or dialog needs its header included above and one line here.
void registerClasses()
{
    using bk::ui::registerKit;
    // Classes whose names differ by a suffix are separate entries: bkwProductPicker and
    // bkwProductPicker2 are two types with two makers, and neither stands in for the other.
    registerKit<bkwProductPicker>(QStringLiteral("bkwProductPicker"));
    registerKit<bkwProductPicker2>(QStringLiteral("bkwProductPicker2"));
    registerKit<bkwCategoryPicker>(QStringLiteral("bkwCategoryPicker"));
    registerKit<bkwOEMPicker>(QStringLiteral("bkwOEMPicker"));
    registerKit<bkwSubCategoryPicker>(QStringLiteral("bkwSubCategoryPicker"));
    registerKit<bkwTextTemplatePicker>(QStringLiteral("bkwTextTemplatePicker"));
    registerKit<bkwFacetPicker>(QStringLiteral("bkwFacetPicker"));
    registerKit<bkwFamilyOptionPicker>(QStringLiteral("bkwFamilyOptionPicker"));
    registerKit<bkwOrderStatusPicker>(QStringLiteral("bkwOrderStatusPicker"));
    registerKit<bkwListPicker>(QStringLiteral("bkwListPicker"));
    registerKit<bkwSessionIDPicker>(QStringLiteral("bkwSessionIDPicker"));
    registerKit<bkwProductLookupForm>(QStringLiteral("bkwProductLookupForm"));
    registerKit<bkwGoogleCategoryPicker>(QStringLiteral("bkwGoogleCategoryPicker"));
    registerKit<bkwWebSyncOptions>(QStringLiteral("bkwWebSyncOptions"));
    registerKit<bkwQuorvelRefreshStatus>(QStringLiteral("bkwQuorvelRefreshStatus"));
    registerKit<bkwImagePreview>(QStringLiteral("bkwImagePreview"));
    registerKit<bkwEmbedYouTube>(QStringLiteral("bkwEmbedYouTube"));
    registerKit<bkwSplashForm>(QStringLiteral("bkwSplashForm"));
    registerKit<bkwAboutForm>(QStringLiteral("bkwAboutForm"));
    registerKit<wxMerchantCenterFeeds>(QStringLiteral("wxMerchantCenterFeeds"));
    // From here on most entries are controls that go through the local template, so a false from
    // their init reaches the caller as null.
    registerControl<bkwTemplateComboBox>(QStringLiteral("bkwTemplateComboBox"));
    registerControl<bkwAvailabilityDescriptionComboBox>(QStringLiteral("bkwAvailabilityDescriptionComboBox"));
    registerControl<bkwCategoryTemplateComboBox>(QStringLiteral("bkwCategoryTemplateComboBox"));
    registerControl<bkwProductTemplateComboBox>(QStringLiteral("bkwProductTemplateComboBox"));
    registerControl<bkwTextTemplateComboBox>(QStringLiteral("bkwTextTemplateComboBox"));
    registerControl<cboGoogleAttribute>(QStringLiteral("cboGoogleAttribute"));
    registerControl<bkwGoogleAgeGroupComboBox>(QStringLiteral("bkwGoogleAgeGroupComboBox"));
    registerControl<bkwGoogleGenderComboBox>(QStringLiteral("bkwGoogleGenderComboBox"));
    registerControl<bkwAvailabilityComboBox>(QStringLiteral("bkwAvailabilityComboBox"));
    registerControl<bkwAttributeDisplayTypeComboBox>(QStringLiteral("bkwAttributeDisplayTypeComboBox"));
    registerControl<bkwCouponDiscountTypeComboBox>(QStringLiteral("bkwCouponDiscountTypeComboBox"));
    registerControl<bkwFFLFeeComboBox>(QStringLiteral("bkwFFLFeeComboBox"));
    registerControl<bkwSalePriceFields>(QStringLiteral("bkwSalePriceFields"));
    registerControl<bkwPreorder>(QStringLiteral("bkwPreorder"));
    registerControl<bkwHidePrice>(QStringLiteral("bkwHidePrice"));
    registerControl<bkwStatus>(QStringLiteral("bkwStatus"));
    registerControl<bkwTextBoxMasterValue>(QStringLiteral("bkwTextBoxMasterValue"));
    registerControl<cmdAuditLog>(QStringLiteral("cmdAuditLog"));
    registerControl<bkwLastSyncButton>(QStringLiteral("bkwLastSyncButton"));
    registerControl<bkwViewOnlineButton>(QStringLiteral("bkwViewOnlineButton"));
    registerControl<bkwImageTextBox>(QStringLiteral("bkwImageTextBox"));
    registerControl<bkwLinkTextBox>(QStringLiteral("bkwLinkTextBox"));
    registerControl<bkwLblPlusSign>(QStringLiteral("bkwLblPlusSign"));
    registerControl<bkwMoverBound>(QStringLiteral("bkwMoverBound"));
    registerControl<ctrShippingMetrics>(QStringLiteral("ctrShippingMetrics"));
    registerControl<ctrStatusFields>(QStringLiteral("ctrStatusFields"));
    registerControl<ctrStatusSelection>(QStringLiteral("ctrStatusSelection"));
    registerControl<bkwMarketplace>(QStringLiteral("bkwMarketplace"));
    registerControl<bkwMover>(QStringLiteral("bkwMover"));
    registerControl<bkwShipperHQ>(QStringLiteral("bkwShipperHQ"));
    registerControl<bkwThreshold>(QStringLiteral("bkwThreshold"));
    registerControl<bkwCollection>(QStringLiteral("bkwCollection"));
    registerControl<bkwCtrDateTimePicker>(QStringLiteral("bkwCtrDateTimePicker"));
    registerControl<bkwCheckListBox>(QStringLiteral("bkwCheckListBox"));
    // The two custom field forms are registered as kits, although controls stand before and after
    // them. The helper goes by the class and not by the place in the list, so check it when moving
    // or copying a line.
    registerKit<bkwCustomFieldForm>(QStringLiteral("bkwCustomFieldForm"));
    registerKit<bkwNewCustomFieldForm>(QStringLiteral("bkwNewCustomFieldForm"));
    registerControl<bkwBCCustomText>(QStringLiteral("bkwBCCustomText"));
    registerControl<bkwNewCustomText>(QStringLiteral("bkwNewCustomText"));
    registerControl<bkwHtmlEditControl>(QStringLiteral("bkwHtmlEditControl"));
    registerControl<bkwEditorXStandard>(QStringLiteral("bkwEditorXStandard"));
    registerControl<bkwEditorNbit>(QStringLiteral("bkwEditorNbit"));
    registerControl<ctrInsertFromTemplate>(QStringLiteral("ctrInsertFromTemplate"));
    registerControl<cmdPreviewTemplateMerge>(QStringLiteral("cmdPreviewTemplateMerge"));
    registerControl<cmdInsertYouTube>(QStringLiteral("cmdInsertYouTube"));
    registerControl<ctrDescriptionPage>(QStringLiteral("ctrDescriptionPage"));
    registerControl<ctrGoogle>(QStringLiteral("ctrGoogle"));
    registerControl<ctrSetupPage>(QStringLiteral("ctrSetupPage"));
    registerKit<wxCelerantOrderLookup>(QStringLiteral("wxCelerantOrderLookup"));
    registerControl<wxMultiImage>(QStringLiteral("wxMultiImage"));
    registerControl<bkwGetPictureFile>(QStringLiteral("bkwGetPictureFile"));
    registerControl<bkwLegacyImageFields>(QStringLiteral("bkwLegacyImageFields"));
    registerControl<bkwAltImage>(QStringLiteral("bkwAltImage"));
    registerControl<bkwMultiImage>(QStringLiteral("bkwMultiImage"));
    registerKit<bkwImageForm>(QStringLiteral("bkwImageForm"));
    registerKit<bkwModalImageSelection>(QStringLiteral("bkwModalImageSelection"));
    // The category and the product linker are registered, but not bkwLinkerForm, the base they
    // share. That base relies on its derived classes to name the two record sources, and its init
    // fails without them.
    registerKit<bkwCategoryLinkerForm>(QStringLiteral("bkwCategoryLinkerForm"));
    registerKit<bkwProductLinkerForm>(QStringLiteral("bkwProductLinkerForm"));
    registerKit<bkwMergeCategoryForm>(QStringLiteral("bkwMergeCategoryForm"));
    registerKit<bkwDropShipOnDemand>(QStringLiteral("bkwDropShipOnDemand"));
    registerKit<bkwCacheCategorySelection>(QStringLiteral("bkwCacheCategorySelection"));
    registerKit<bkwPurgeOptions>(QStringLiteral("bkwPurgeOptions"));
    registerKit<bkwPurgeProducts>(QStringLiteral("bkwPurgeProducts"));
}

} // namespace bk::editors
