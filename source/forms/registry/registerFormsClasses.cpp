/*
 * Pairs each form and log viewer type with a string of the same spelling, one registerKit call to
 * a type, and so ties a name looked up at run time to a class known at compile time. The template
 * argument picks the type and the string is the name it is registered under. The form headers are
 * included because each class is named here as a template argument. The function takes no
 * argument, returns nothing and holds no state, so a caller gets no word from it on how a
 * registration went.
 */
#include "registerFormsClasses.h"

#include "bkwOEMForm.h"
#include "bkwCategoryCacheMapForm.h"
#include "bkwCFNameForm.h"
#include "bkwCFTextForm.h"
#include "bkwGroupForm.h"
#include "bkwRedirectForm.h"
#include "bkwStatuses.h"
#include "bkwCouponForm.h"
#include "bkwCustomerForm.h"
#include "bkwDropShipOrderConsoleForm.h"
#include "bkwInvoiceForm.h"
#include "registerUiClasses.h"
#include "bkwCategory2TVForm.h"
#include "bkwCollectionForm.h"
#include "bkwCollectionTypeForm.h"
#include "bkwProductForm.h"
#include "bkwTextTemplateForm.h"
#include "bkwLandingPageForm.h"
#include "bkwAuditLogViewer.h"
#include "bkwBenchmarkLogViewer.h"
#include "bkwSystemLogViewer.h"
#include "bkwFamilyForm.h"
#include "bkwFamilyMemberForm.h"

namespace bk::forms {

void registerClasses()
{
    // The compiler does not compare the string with the type: a misspelt name still builds, and
    // the class then stands under the wrong name. A class renamed in code needs its string changed
    // as well.
    bk::ui::registerKit<bkwOEMForm>(QStringLiteral("bkwOEMForm"));
    bk::ui::registerKit<bkwCategoryCacheMapForm>(QStringLiteral("bkwCategoryCacheMapForm"));
    bk::ui::registerKit<bkwCFNameForm>(QStringLiteral("bkwCFNameForm"));
    bk::ui::registerKit<bkwCFTextForm>(QStringLiteral("bkwCFTextForm"));
    bk::ui::registerKit<bkwGroupForm>(QStringLiteral("bkwGroupForm"));
    bk::ui::registerKit<bkwRedirectForm>(QStringLiteral("bkwRedirectForm"));
    bk::ui::registerKit<bkwStatuses>(QStringLiteral("bkwStatuses"));
    bk::ui::registerKit<bkwCouponForm>(QStringLiteral("bkwCouponForm"));
    bk::ui::registerKit<bkwCustomerForm>(QStringLiteral("bkwCustomerForm"));
    bk::ui::registerKit<bkwDropShipOrderConsoleForm>(QStringLiteral("bkwDropShipOrderConsoleForm"));
    bk::ui::registerKit<bkwCategory2TVForm>(QStringLiteral("bkwCategory2TVForm"));
    bk::ui::registerKit<bkwCollectionForm>(QStringLiteral("bkwCollectionForm"));
    bk::ui::registerKit<bkwCollectionTypeForm>(QStringLiteral("bkwCollectionTypeForm"));
    bk::ui::registerKit<bkwInvoiceForm>(QStringLiteral("bkwInvoiceForm"));
    bk::ui::registerKit<bkwProductForm>(QStringLiteral("bkwProductForm"));
    bk::ui::registerKit<bkwTextTemplateForm>(QStringLiteral("bkwTextTemplateForm"));
    bk::ui::registerKit<bkwLandingPageForm>(QStringLiteral("bkwLandingPageForm"));
    bk::ui::registerKit<bkwAuditLogViewer>(QStringLiteral("bkwAuditLogViewer"));
    bk::ui::registerKit<bkwBenchmarkLogViewer>(QStringLiteral("bkwBenchmarkLogViewer"));
    bk::ui::registerKit<bkwSystemLogViewer>(QStringLiteral("bkwSystemLogViewer"));
    bk::ui::registerKit<bkwFamilyForm>(QStringLiteral("bkwFamilyForm"));
    bk::ui::registerKit<bkwFamilyMemberForm>(QStringLiteral("bkwFamilyMemberForm"));
}

} // namespace bk::forms
