/*
 * Refuses every processor call: each method goes straight to refuse(), which throws a
 * QbProcessorError carrying kReason, so a connect stops at its first processor call.
 */
#include "QbPosUnavailableProcessor.h"

#include "QbProcessorError.h"

namespace bk {

namespace {
// Being noreturn lets the QString methods below end without returning a value.
[[noreturn]] void refuse() { throw QbProcessorError(QbProcessorError::kComException, QbPosUnavailableProcessor::kReason); }
} // namespace

void QbPosUnavailableProcessor::openConnection(const QString&, const QString&) { refuse(); }
QString QbPosUnavailableProcessor::beginSession(const QString&) { refuse(); }
QString QbPosUnavailableProcessor::processRequest(const QString&, const QString&) { refuse(); }
void QbPosUnavailableProcessor::endSession(const QString&) { refuse(); }
void QbPosUnavailableProcessor::closeConnection() { refuse(); }
QString QbPosUnavailableProcessor::currentCompanyFileName() { refuse(); }

} // namespace bk
