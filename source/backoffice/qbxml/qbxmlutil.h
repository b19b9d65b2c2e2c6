#pragma once

#include <QString>

#include <stdexcept>

namespace bk::qbxml {

// One line to the application's trace, with the qbXML layer as origin.
void trace(const QString& message);
// An error-log entry for a failure that does not stop the operation: the
// procedure is the method's name followed by " (Non-Fatal)".
void logNonFatal(const std::runtime_error& e, const QString& method);
// An error-log entry with the message; traced when there is no error manager.
void logError(const QString& message, const QString& procedure, int number = 0);
// The processor's texts come padded with runs of three blanks.
QString withoutTripleBlanks(QString text);

} // namespace bk::qbxml
