#include "qbxmlutil.h"

#include "AppServices.h"
#include "bkErrorMgr.h"
#include "bkException.h"
#include "bkRuntimeError.h"

namespace bk::qbxml {

void trace(const QString& message) { AppServices::current().trace(message, QStringLiteral("QuickBooks")); }

void logError(const QString& message, const QString& procedure, int number)
{
    trace(message);
    bkErrorMgr* em = bkErrorMgr::global();
    if (!em) return;
    // A logged entry is no error being handled: the flag stays as it was.
    const bool handling = em->lProcessingError();
    bkException ex(number, message, procedure, 0);
    em->addLogRecord(&ex);
    em->setProcessingError(handling);
}

void logNonFatal(const std::runtime_error& e, const QString& method)
{
    const auto* numbered = dynamic_cast<const bkRuntimeError*>(&e);
    logError(QString::fromStdString(e.what()), method + QStringLiteral(" (Non-Fatal)"), numbered ? numbered->number() : 0);
}

QString withoutTripleBlanks(QString text) { return text.remove(QStringLiteral("   ")); }

} // namespace bk::qbxml
