#include "registerFormsClasses.h"

#include "bkwOEMForm.h"
#include "bkwCategoryCacheMapForm.h"
#include "bkwDropShipOrderConsoleForm.h"
#include "registerUiClasses.h"

namespace bk::forms {

void registerClasses()
{
    bk::ui::registerKit<bkwOEMForm>(QStringLiteral("bkwOEMForm"));
    bk::ui::registerKit<bkwCategoryCacheMapForm>(QStringLiteral("bkwCategoryCacheMapForm"));
    bk::ui::registerKit<bkwDropShipOrderConsoleForm>(QStringLiteral("bkwDropShipOrderConsoleForm"));
}

} // namespace bk::forms
