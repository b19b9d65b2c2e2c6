#pragma once

#include "AppServices.h"
#include "bkCommonDialog.h"

#include <QString>

namespace bk::exchange {
// The file the user picks for a sheet, or the empty text: cancelled, or in
// quiet mode, where nobody is there to pick and no dialog is shown.
inline QString askSheetFile(const QString& extensions, const QString& caption)
{
    if (bk::AppServices::current().lQuiet()) return {};
    return bk::ui::getfile2(extensions, caption);
}
} // namespace bk::exchange
