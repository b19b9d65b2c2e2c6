#pragma once

#include <QString>

#include <pugixml.hpp>

#include <stdexcept>

class bkBizObj;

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

// A request identifier of ten characters, "_" and nine letters and digits
// of the clock, never the same twice in the process (the desktop and the
// Point of Sale layers draw from the one sequence).
QString newRequestID();
// The document's text as it is sent: tab indents, CR LF line ends, no
// declaration of its own (the envelope carries it).
QString documentText(const pugi::xml_document& document);
// The row of a returned record's custom field: the value of DataExtValue in
// the current row's column named by DataExtName, when the cursor has one.
void fillCustomField(bkBizObj& object, const pugi::xml_node& dataExtRet);
// The same value written into the cursor's current row alone, for a page of
// rows that is counted once it is read.
void writeCustomField(bkBizObj& object, const pugi::xml_node& dataExtRet);
// The ListID of the row that the tag idSearch finds for the key (trailing
// blanks are no part of a key), the pointer left on it; empty when none.
QString listIDOnSearchTag(bkBizObj& object, const QString& key);
// Whether QuickBooks wrote what the answer element (a "...Rs") stands for:
// its status is OK, or a warning that carries its record all the same.
bool answerWritten(const pugi::xml_node& rs, const char* retName);

} // namespace bk::qbxml
