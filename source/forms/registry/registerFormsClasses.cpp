#include "registerFormsClasses.h"

#include "bkwOEMForm.h"
#include "bkwCategoryCacheMapForm.h"
#include "registerUiClasses.h"
#include "bkwAuditLogViewer.h"
#include "bkwBenchmarkLogViewer.h"
#include "bkwSystemLogViewer.h"

namespace bk::forms {

void registerClasses()
{
    bk::ui::registerKit<bkwOEMForm>(QStringLiteral("bkwOEMForm"));
    bk::ui::registerKit<bkwCategoryCacheMapForm>(QStringLiteral("bkwCategoryCacheMapForm"));
    bk::ui::registerKit<bkwAuditLogViewer>(QStringLiteral("bkwAuditLogViewer"));
    bk::ui::registerKit<bkwBenchmarkLogViewer>(QStringLiteral("bkwBenchmarkLogViewer"));
    bk::ui::registerKit<bkwSystemLogViewer>(QStringLiteral("bkwSystemLogViewer"));
}

} // namespace bk::forms
