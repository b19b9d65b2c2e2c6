#include "QbDesktopProfile.h"

namespace bk {

namespace {
QbDesktopProfile*& slot()
{
    static QbDesktopProfile* p = nullptr;
    return p;
}
} // namespace

QbDesktopProfile* QbDesktopProfile::installed() { return slot(); }
void QbDesktopProfile::install(QbDesktopProfile* profile) { slot() = profile; }

} // namespace bk
