/*
 * Carries the v2 object contract over to v3 by rewriting the path and endpoint and by reading
 * records, paging and errors out of the answer's envelope. success judges an answer, getDataObject
 * takes the records out of it, and countComplete tells whether another page follows. A refusal
 * leaves its reason in m_cErrorText; false with an empty text means there was no usable answer or
 * no matching record.
 */
#include "bcBizObjV3.h"

#include "webtext.h"

using namespace bk;
using bk::webapi::asRecord;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// "422: title", followed by the first member message in brackets when the
// answer names one, as the v2 errors read.
QString statusTitle(const RecordPtr& rec, const RecordPtr& errors)
{
    const Value status = rec->get("status");
    const qlonglong n = status.isText() ? q(status.text()).toLongLong() : static_cast<qlonglong>(status.toInt());
    const Value title = rec->get("title");
    QString text = QString::number(n) + QStringLiteral(": ") + (title.isText() ? q(title.text()) : QString());
    if (errors) {
        // Blank and non-text members are passed over, so status 422, title "Invalid" and the
        // messages "" and "Too long" give "422: Invalid (Too long)".
        for (const std::string& name : errors->propertyNames()) {
            const Value message = errors->get(name);
            if (!message.isText() || message.text().empty()) continue;
            text += QStringLiteral(" (") + q(message.text()) + QLatin1Char(')');
            break;
        }
    }
    return text;
}

} // namespace

bcBizObjV3::bcBizObjV3(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcBizObjV3");
    m_lUseDataMap = true;
    m_cPlatform = QStringLiteral("BigCommerce");
}

bool bcBizObjV3::init(const QVariantList& values)
{
    // The v2 start has to run first, because it sets the path that is rewritten here.
    if (!bcBizObj::init(values)) return false;
    QString path = cAPIPath();
    path.replace(QLatin1String("/v2/"), QLatin1String("/v3/"));
    setCAPIPath(path);
    return true;
}

QString bcBizObjV3::cEndPoint() const
{
    const QString ep = bcBizObj::cEndPoint();
    // A prefix already present is not doubled: with the base "catalog", "brands" becomes
    // "catalog/brands", and "catalog/brands" stays as it is.
    if (m_cBaseAPI.isEmpty() || ep.startsWith(m_cBaseAPI)) return ep;
    return m_cBaseAPI + QLatin1Char('/') + ep;
}

Value bcBizObjV3::getDataObject(const Value& answer)
{
    const RecordPtr rec = asRecord(answer);
    return rec && rec->hasProperty("data") ? rec->get("data") : Value();
}

bool bcBizObjV3::countComplete(const Value& answer)
{
    const RecordPtr meta = asRecord(asRecord(answer) ? asRecord(answer)->get("meta") : Value());
    const RecordPtr pages = asRecord(meta ? meta->get("pagination") : Value());
    // A single-record answer has no pages to follow.
    if (!pages) return true;
    return pages->get("current_page").toInt() == pages->get("total_pages").toInt();
}

bool bcBizObjV3::success(const Value& answer)
{
    m_cErrorText.clear();
    if (!answer.isObject() || !answer.object()) return false;
    // A bare array counts as success even when it is empty, and is tested before the record checks
    // that would reject it.
    if (std::dynamic_pointer_cast<Collection>(answer.object())) return true;
    const RecordPtr rec = asRecord(answer);
    if (!rec || rec->empty()) return false;
    if (rec->hasProperty("errors")) {
        const RecordPtr errors = asRecord(rec->get("errors"));
        if (errors) {
            const Value first = errors->get("_0name");
            if (first.isText()) m_cErrorText = q(first.text());
        }
        // Without a name error the refusal still has its reason: an empty
        // text would have the save loop send the refused body again.
        if (m_cErrorText.isEmpty()) m_cErrorText = statusTitle(rec, errors);
        return false;
    }
    if (rec->hasProperty("meta")) {
        const RecordPtr meta = asRecord(rec->get("meta"));
        const RecordPtr pages = asRecord(meta ? meta->get("pagination") : Value());
        // A total of 0 gives false with no error text, so an empty search differs from a refusal.
        return !pages || pages->get("total").toInt() > 0;
    }
    // Both members are required; a record that merely has a status of its own passes as success.
    if (rec->hasProperty("status") && rec->hasProperty("title")) {
        m_cErrorText = statusTitle(rec, nullptr);
        return false;
    }
    return true;
}

// Updates pass false even when lNoBlanks is set; only an add can ask for it.
RecordPtr bcBizObjV3::remapToBC(const RecordPtr& local) { return remapOut(local, m_lAdd && m_lNoBlanks); }

RecordPtr bcBizObjV3::remapToWX(const RecordPtr& remote) { return remapIn(remote); }
