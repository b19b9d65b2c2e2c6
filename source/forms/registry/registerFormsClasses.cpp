#include "registerFormsClasses.h"

#include "bkwOEMForm.h"
#include "bkwCategoryCacheMapForm.h"
#include "registerUiClasses.h"
#include "bkwCategory2TVForm.h"
#include "bkwCollectionForm.h"
#include "bkwCollectionTypeForm.h"

namespace bk::forms {

void registerClasses()
{
    bk::ui::registerKit<bkwOEMForm>(QStringLiteral("bkwOEMForm"));
    bk::ui::registerKit<bkwCategoryCacheMapForm>(QStringLiteral("bkwCategoryCacheMapForm"));
    bk::ui::registerKit<bkwCategory2TVForm>(QStringLiteral("bkwCategory2TVForm"));
    bk::ui::registerKit<bkwCollectionForm>(QStringLiteral("bkwCollectionForm"));
    bk::ui::registerKit<bkwCollectionTypeForm>(QStringLiteral("bkwCollectionTypeForm"));
}

} // namespace bk::forms
