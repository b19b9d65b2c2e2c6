#include "registerExchangeClasses.h"

#include "bkGoogleSheet.h"
#include "bkSpreadsheet.h"
#include "registerUiClasses.h"

namespace bk::exchange {

void registerClasses()
{
    using bk::ui::registerKit;
    registerKit<bkSpreadsheet>(QStringLiteral("bkSpreadsheet"));
    registerKit<bkGoogleSheet>(QStringLiteral("bkGoogleSheet"));
}

} // namespace bk::exchange
