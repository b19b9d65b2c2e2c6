#include "registerFormsClasses.h"

#include "bkwOEMForm.h"
#include "registerUiClasses.h"

namespace bk::forms {

void registerClasses()
{
    bk::ui::registerKit<bkwOEMForm>(QStringLiteral("bkwOEMForm"));
}

} // namespace bk::forms
