/*
 * Starts the service's import job and reports its state, each with one GET whose raw answer stays
 * in cResponse. Both calls clear the response and error first, save the masked address and the
 * answer, then read count together with rows. run() needs a count of exactly 1, while getStatus()
 * words the outcome as a sentence, returned and kept in cStatus.
 */
#include "quorvelUserJob.h"

#include "bkHTTP.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

namespace {

// The count may come as a number or as text: " 1 " gives 1. Text that is no number gives 0, as
// does a missing count.
int countOf(const RecordPtr& answer)
{
    const Value c = answer->get("count");
    if (c.isText()) return QString::fromStdString(c.text()).trimmed().toInt();
    return c.isNumeric() ? int(c.toInt()) : 0;
}

// Collections count from 1. A missing or empty list gives null, so callers must test the result.
RecordPtr firstOf(const RecordPtr& answer, const char* member)
{
    const CollectionPtr list = asCollection(answer->get(member));
    return list && list->count() > 0 ? asRecord(list->item(1)) : nullptr;
}

} // namespace

quorvelUserJob::quorvelUserJob(QObject* parent) : quorvelBizObj(parent)
{
    m_name = QStringLiteral("quorvelUserJob");
    m_cResource = QStringLiteral("UserJobs");
    m_cEndPoint = QStringLiteral("UserJobs.php");
}

RecordPtr quorvelUserJob::answerObject(const std::string& text)
{
    // The test on the first character keeps an empty answer or an HTML page away from the parser;
    // leading white space fails it too.
    if (!QString::fromStdString(text).startsWith(QLatin1Char('{'))) return nullptr;
    // Not the base's deserialize, which can answer an object's rows alone and so lose count and
    // errors.
    return asRecord(deserializeJSON(text));
}

// A job_status of PENDING reads "Job pending."; an answer without a row gives empty text.
QString quorvelUserJob::jobText(const RecordPtr& answer)
{
    const RecordPtr job = firstOf(answer, "rows");
    if (!job) return {};
    const Value status = job->get("job_status");
    return QStringLiteral("Job ") + QString::fromStdString(status.isText() ? status.text() : status.toString()).toLower() +
           QLatin1Char('.');
}

bool quorvelUserJob::run()
{
    return guard("run", [&] {
        m_cResponse.clear();
        m_cErrorText.clear();
        if (refuseWithoutAddress()) return false;
        // The quotes are encoded: a bare one is no character of an address.
        const QString url = m_cAPIPath + cEndPoint() + getParms() + QStringLiteral("&method=RUN") +
                            QStringLiteral("&filter=_name:%22Main+Import%22");
        // The password is masked only in the copy kept and saved; the request needs the real
        // address.
        m_cRequestURL = maskPass(url);
        saveJSON(m_cRequestURL, logName(QStringLiteral("RunURL.txt")));
        const std::string response = get(url, false);
        m_cResponse = QString::fromStdString(response);
        saveJSON(m_cResponse, logName(QStringLiteral("RunResponse.json")));
        const RecordPtr answer = answerObject(response);
        if (!answer) return false;
        // A count of 1 is success even when the job's row is missing; the status is then "Job .".
        if (countOf(answer) == 1) {
            const QString job = jobText(answer);
            m_cStatus = job.isEmpty() ? QStringLiteral("Job .") : job;
            return true;
        }
        m_cStatus = QStringLiteral("Error.");
        if (const RecordPtr error = firstOf(answer, "errors")) {
            const Value message = error->get("message");
            m_cErrorText = QString::fromStdString(message.isText() ? message.text() : message.toString());
        }
        return false;
    });
}

QString quorvelUserJob::getStatus()
{
    return guardOr("getStatus", QStringLiteral("Status unknown."), [&] {
        m_cResponse.clear();
        m_cErrorText.clear();
        QString answerText = QStringLiteral("Status unknown.");
        if (refuseWithoutAddress()) {
            // Set on this early exit too, so that cStatus agrees with the returned text;
            // cErrorText holds the reason.
            m_cStatus = answerText;
            return answerText;
        }
        const QString url = m_cAPIPath + cEndPoint() + getParms();
        m_cRequestURL = maskPass(url);
        saveJSON(m_cRequestURL, logName(QStringLiteral("StatusURL.txt")));
        const std::string response = get(url, false);
        m_cResponse = QString::fromStdString(response);
        saveJSON(m_cResponse, logName(QStringLiteral("StatusResponse.json")));
        if (const RecordPtr answer = answerObject(response)) {
            // A count other than 0 without a readable row leaves "Status unknown." standing.
            if (countOf(answer) == 0) answerText = QStringLiteral("No jobs pending.");
            else if (const QString job = jobText(answer); !job.isEmpty()) answerText = job;
        } else {
            // Why the status is unknown: the client's error, or what came instead.
            bkHTTP* http = getHTTP();
            m_cErrorText = http && !http->cErrorMsg.empty() ? QString::fromStdString(http->cErrorMsg)
                           : response.empty()              ? QStringLiteral("The service sent no answer.")
                                                           : QStringLiteral("The service's answer is not a status.");
        }
        m_cStatus = answerText;
        return answerText;
    });
}
