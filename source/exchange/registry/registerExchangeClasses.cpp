/*
 * Registers the spreadsheet classes and the import, export and landing page dialogs with the
 * object factory, each under a string equal to its class name. Code that asks the factory for one
 * of these names depends on registerClasses() having run first. Most go through registerKit, while
 * two are handed to bkObjectFactory::registerClass directly.
 */
#include "registerExchangeClasses.h"

#include "bkCSVSheet.h"
#include "bkExcelApplication.h"
#include "bkExcelSheet.h"
#include "bkGoogleSheet.h"
#include "bkObjectFactory.h"
#include "bkSpreadsheet.h"
#include "bkWorkbookXlsx.h"
#include "bkwExportCFLink.h"
#include "bkwImportCSVCustomFields.h"
#include "bkwImportCustomFieldsSingleParentPicker.h"
#include "bkwImportProductCustomFields.h"
#include "bkwImportProducts.h"
#include "bkwLandingPageDelete.h"
#include "bkwExportOptions.h"
#include "registerUiClasses.h"

namespace bk::exchange {

// The strings are what callers pass to the factory, and the compiler cannot check them against the
// classes. Renaming a class therefore means changing its string and every place that asks for it.
void registerClasses()
{
    using bk::ui::registerKit;
    registerKit<bkSpreadsheet>(QStringLiteral("bkSpreadsheet"));
    registerKit<bkGoogleSheet>(QStringLiteral("bkGoogleSheet"));
    bkObjectFactory::registerClass<bkWorkbookXlsx>(QStringLiteral("bkWorkbookXlsx"));
    registerKit<bkwExportCFLink>(QStringLiteral("bkwExportCFLink"));
    registerKit<bkwImportCustomFieldsSingleParentPicker>(QStringLiteral("bkwImportCustomFieldsSingleParentPicker"));
    registerKit<bkwImportProductCustomFields>(QStringLiteral("bkwImportProductCustomFields"));
    bkObjectFactory::registerClass<bkwImportCSVCustomFields>(QStringLiteral("bkwImportCSVCustomFields"));
    registerKit<bkCSVSheet>(QStringLiteral("bkCSVSheet"));
    registerKit<bkExcelSheet>(QStringLiteral("bkExcelSheet"));
    registerKit<bkExcelApplication>(QStringLiteral("bkExcelApplication"));
    registerKit<bkwImportProducts>(QStringLiteral("bkwImportProducts"));
    registerKit<bkwLandingPageDelete>(QStringLiteral("bkwLandingPageDelete"));
    registerKit<bkwExportOptions>(QStringLiteral("bkwExportOptions"));
}

} // namespace bk::exchange
