/*
 * Helpers for the qbXML code: tracing and logging, request ids, document text, custom fields, list
 * lookup and the verdict on a write. Both logging functions end in logError, which traces before
 * it turns to the global error manager. The two custom field writers share customValue and differ
 * only in whether the value goes through the business object or straight into its cursor. A null
 * value from it means nothing is written.
 */
#include "qbxmlutil.h"

#include "AppServices.h"
#include "bkBizObj.h"
#include "bkErrorMgr.h"
#include "bkException.h"
#include "bkRuntimeError.h"

#include <algorithm>
#include <chrono>
#include <sstream>

namespace bk::qbxml {

void trace(const QString& message) { AppServices::current().trace(message, QStringLiteral("QuickBooks")); }

void logError(const QString& message, const QString& procedure, int number)
{
    trace(message);
    bkErrorMgr* em = bkErrorMgr::global();
    // Without an error manager the trace line above is the only record.
    if (!em) return;
    // A logged entry is no error being handled: the flag stays as it was.
    const bool handling = em->lProcessingError();
    bkException ex(number, message, procedure, 0);
    em->addLogRecord(&ex);
    em->setProcessingError(handling);
}

void logNonFatal(const std::runtime_error& e, const QString& method)
{
    // Only a bkRuntimeError carries a number; other runtime errors are logged with 0.
    const auto* numbered = dynamic_cast<const bkRuntimeError*>(&e);
    logError(QString::fromStdString(e.what()), method + QStringLiteral(" (Non-Fatal)"), numbered ? numbered->number() : 0);
}

// Blanks go in whole groups of three, so a run of five leaves two.
QString withoutTripleBlanks(QString text) { return text.remove(QStringLiteral("   ")); }

QString newRequestID()
{
    // Nine base-36 digits of the clock in milliseconds, advanced past the
    // last one so that two requests in one millisecond differ too.
    static int64_t last = 0;
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // With last at 1000 and the clock still at 1000 this gives 1001; a clock set back also keeps
    // counting upward.
    last = std::max(now, last + 1);
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id(9, '0');
    int64_t v = last;
    // Filled from the right, so leading places keep their '0' and the length stays at nine digits.
    for (int i = 8; i >= 0; --i) {
        id[std::size_t(i)] = digits[v % 36];
        v /= 36;
    }
    return QStringLiteral("_") + QString::fromStdString(id);
}

QString documentText(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    QString text = QString::fromStdString(out.str());
    // Existing CRLF pairs are reduced first; otherwise the next step would turn each into CR CR
    // LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

namespace {
// The custom field's value as its column takes it; null when the row or the
// column is not there or the text gives no value.
Value customValue(bkBizObj& object, const pugi::xml_node& dataExtRet, const CursorPtr& c, QString& name)
{
    name = QString::fromUtf8(dataExtRet.child("DataExtName").text().get()).trimmed();
    if (name.isEmpty() || !c || c->eof()) return Value();
    const int fi = c->fieldIndex(name.toStdString());
    if (fi < 0) return Value();
    // The column's type letter, not the answer, decides how the text is converted.
    return object.castXML(dataExtRet.child("DataExtValue").text().get(), c->schema()[std::size_t(fi)].typeLetter());
}
} // namespace

void fillCustomField(bkBizObj& object, const pugi::xml_node& dataExtRet)
{
    QString name;
    const Value v = customValue(object, dataExtRet, object.cursor(), name);
    if (!v.isNull()) object.replace(name, v);
}

void writeCustomField(bkBizObj& object, const pugi::xml_node& dataExtRet)
{
    QString name;
    const CursorPtr c = object.cursor();
    const Value v = customValue(object, dataExtRet, c, name);
    if (!v.isNull()) c->replace(name.toStdString(), v);
}

QString listIDOnSearchTag(bkBizObj& object, const QString& key)
{
    std::string sought = key.toStdString();
    while (!sought.empty() && (sought.back() == ' ' || sought.back() == '\t')) sought.pop_back();
    CursorPtr c = object.cursor();
    if (sought.empty() || !c || !c->isTag("idSearch")) return {};
    const bool found = c->seek(Value(sought), "idSearch", 1);
    if (found) object.getRecord();
    // Runs after a miss too, since the seek may have moved the cursor.
    object.checkRecordPointer();
    if (!found) return {};
    const Value id = c->get("ListID");
    if (!id.isText()) return {};
    std::string text = id.text();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return QString::fromStdString(text);
}

bool answerWritten(const pugi::xml_node& rs, const char* retName)
{
    if (QString::fromUtf8(rs.attribute("statusMessage").value()).startsWith(QLatin1String("Status OK"))) return true;
    // A warning counts as written only when the answer also holds the returned record element.
    return QString::fromUtf8(rs.attribute("statusSeverity").value()) == QLatin1String("Warn") && rs.child(retName);
}

} // namespace bk::qbxml
