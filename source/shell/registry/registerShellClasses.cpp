#include "registerShellClasses.h"

#include "automation.h"
#include "bkApplicationForm.h"
#include "bkwCaptionMgr.h"
#include "bkObjectFactory.h"
#include "bkWexmora.h"
#include "bkWexmoraForm.h"
#include "registerUiClasses.h"
#include "wxOptionsWexmora.h"

namespace bk::shell {

void registerClasses()
{
    ui::registerKit<bkWexmora>(QStringLiteral("bkWexmora"));
    ui::registerKit<bkApplicationForm>(QStringLiteral("bkApplicationForm"));
    ui::registerKit<bkWexmoraForm>(QStringLiteral("bkWexmoraForm"));
    ui::registerKit<wxOptionsWexmora>(QStringLiteral("wxOptionsWexmora"));
    ui::registerKit<automation>(QStringLiteral("automation"));
    ui::registerKit<bkwCaptionMgr>(QStringLiteral("bkwCaptionMgr"));
}

} // namespace bk::shell
