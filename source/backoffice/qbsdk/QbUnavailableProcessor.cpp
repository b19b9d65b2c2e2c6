/*
 * Refuses each step of a QuickBooks session by throwing the same QbProcessorError through refuse,
 * which never returns; that is why the methods with a QString result need no return statement.
 */
#include "QbUnavailableProcessor.h"

#include "QbProcessorError.h"

namespace bk {

namespace {
[[noreturn]] void refuse() { throw QbProcessorError(QbProcessorError::kComException, QbUnavailableProcessor::kReason); }
} // namespace

void QbUnavailableProcessor::openConnection(const QString&, const QString&) { refuse(); }
QString QbUnavailableProcessor::beginSession(const QString&, const QString&) { refuse(); }
QString QbUnavailableProcessor::processRequest(const QString&, const QString&) { refuse(); }
void QbUnavailableProcessor::endSession(const QString&) { refuse(); }
void QbUnavailableProcessor::closeConnection() { refuse(); }

} // namespace bk
