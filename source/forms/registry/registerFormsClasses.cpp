#include "registerFormsClasses.h"

#include "bkwOEMForm.h"
#include "bkwCategoryCacheMapForm.h"
#include "bkwInvoiceForm.h"
#include "registerUiClasses.h"

namespace bk::forms {

void registerClasses()
{
    bk::ui::registerKit<bkwOEMForm>(QStringLiteral("bkwOEMForm"));
    bk::ui::registerKit<bkwCategoryCacheMapForm>(QStringLiteral("bkwCategoryCacheMapForm"));
    bk::ui::registerKit<bkwInvoiceForm>(QStringLiteral("bkwInvoiceForm"));
}

} // namespace bk::forms
