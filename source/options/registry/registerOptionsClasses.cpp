/*
 * Registers the options dialog, its pages and its smaller option groups under their class names,
 * so that they can be made from a string. Each entry ties a C++ type to the text by which it is
 * asked for, and nothing is created here.
 */
#include "registerOptionsClasses.h"

#include "bkwOptions.h"
#include "bkwOptionsPages.h"
#include "bkwSmallOptions.h"
#include "bkwSystemOptions.h"
#include "bkwBackOfficeGroups.h"
#include "bkwQuickBooksGroups.h"
#include "registerUiClasses.h"
#include "wxWebOptionGroups.h"
#include "bkwWebOptBigCommerce.h"

namespace bk::options {

// Type and text are written separately and the compiler does not compare them. A misspelt text
// still builds, but the class is then registered under the wrong name.
void registerClasses()
{
    bk::ui::registerKit<bkwOptions>(QStringLiteral("bkwOptions"));
    // These page classes also pass the same text to their base constructor, so a renamed page must
    // be changed there as well as here.
    bk::ui::registerKit<bkwOptionsDataSyncPage>(QStringLiteral("bkwOptionsDataSyncPage"));
    bk::ui::registerKit<bkwOptionsImagePage>(QStringLiteral("bkwOptionsImagePage"));
    bk::ui::registerKit<bkwOptionsDropShipPage>(QStringLiteral("bkwOptionsDropShipPage"));
    bk::ui::registerKit<bkwMerchantFeedOptionsContainer>(QStringLiteral("bkwMerchantFeedOptionsContainer"));
    bk::ui::registerKit<bkwMerchantFeedOptions>(QStringLiteral("bkwMerchantFeedOptions"));
    // From here on come the smaller groups. A new group needs its header included above and a line
    // here before it can be made by name.
    bk::ui::registerKit<bkwBackOfficeSystemOption>(QStringLiteral("bkwBackOfficeSystemOption"));
    bk::ui::registerKit<bkwCompanyNameOption>(QStringLiteral("bkwCompanyNameOption"));
    bk::ui::registerKit<bkwHomeStateOption>(QStringLiteral("bkwHomeStateOption"));
    bk::ui::registerKit<bkwBackOfficeARSOptions>(QStringLiteral("bkwBackOfficeARSOptions"));
    bk::ui::registerKit<bkwBackOfficeAscendOptions>(QStringLiteral("bkwBackOfficeAscendOptions"));
    bk::ui::registerKit<bkwBackOfficeAxisOptions>(QStringLiteral("bkwBackOfficeAxisOptions"));
    bk::ui::registerKit<bkwBackOfficeCelerantOptions>(QStringLiteral("bkwBackOfficeCelerantOptions"));
    bk::ui::registerKit<bkwBackOfficeKeystrokeOptions>(QStringLiteral("bkwBackOfficeKeystrokeOptions"));
    bk::ui::registerKit<bkwBackOfficeQuickBooksOptions>(QStringLiteral("bkwBackOfficeQuickBooksOptions"));
    bk::ui::registerKit<bkwBackOfficeQuickBooksPOSOptions>(QStringLiteral("bkwBackOfficeQuickBooksPOSOptions"));
    bk::ui::registerKit<bkwBackOfficeQBOOptions>(QStringLiteral("bkwBackOfficeQBOOptions"));
    bk::ui::registerKit<wxWebOptB2BWave>(QStringLiteral("wxWebOptB2BWave"));
    bk::ui::registerKit<wxWebOptShopify>(QStringLiteral("wxWebOptShopify"));
    bk::ui::registerKit<bkwWebOptBigCommerce>(QStringLiteral("bkwWebOptBigCommerce"));
}

} // namespace bk::options
