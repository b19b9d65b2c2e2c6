#include "registerFormsClasses.h"

#include "bkwOEMForm.h"
#include "bkwCategoryCacheMapForm.h"
#include "registerUiClasses.h"
#include "bkwTextTemplateForm.h"
#include "bkwLandingPageForm.h"

namespace bk::forms {

void registerClasses()
{
    bk::ui::registerKit<bkwOEMForm>(QStringLiteral("bkwOEMForm"));
    bk::ui::registerKit<bkwCategoryCacheMapForm>(QStringLiteral("bkwCategoryCacheMapForm"));
    bk::ui::registerKit<bkwTextTemplateForm>(QStringLiteral("bkwTextTemplateForm"));
    bk::ui::registerKit<bkwLandingPageForm>(QStringLiteral("bkwLandingPageForm"));
}

} // namespace bk::forms
