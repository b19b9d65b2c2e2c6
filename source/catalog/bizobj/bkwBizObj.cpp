/*
 * Decides whether a catalogue record is due for sync and words the reason for the trace. isChanged
 * weighs the save and sync stamps first; unless they say yes, it tries a chain of further triggers
 * and, for lack of stamps, a field comparison with the cursor's row. The record sits in
 * m_oIsChangedRecord during the call so that setCIsChangedText can name it. The resync counter
 * outlives the call and limits periodic resyncs.
 */
#include "bkwBizObj.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Cursor.h"
#include "TextCompare.h"
#include "bkwCursorAdapter.h"

using namespace bk;

namespace {

bool has(const RecordPtr& r, const char* name) { return r && r->hasProperty(name); }

// A missing property or a non-logical value yields the fallback.
bool flag(const RecordPtr& r, const char* name, bool fallback)
{
    if (!has(r, name)) return fallback;
    const Value v = r->get(name);
    return v.isLogical() ? v.logical() : fallback;
}

bool filled(const RecordPtr& r, const char* name) { return has(r, name) && !r->get(name).isEmpty() && !r->get(name).isNull(); }

Date dateOf(const Value& v)
{
    if (v.isDate()) return v.date();
    if (v.isDateTime()) return v.dateTime().date();
    return Date{};
}

} // namespace

bkwBizObj::bkwBizObj(QObject* parent) : bkBizObj(parent) { m_name = QStringLiteral("bkwBizObj"); }

bool bkwBizObj::photoChanged(const RecordPtr&) { return false; }

// Reads m_oIsChangedRecord, so it must run before isChanged resets it. A blank SKU falls through
// to the name, then to the pk, with 0 for a null record. An empty reason means unchanged. SKU A1
// with reason "sale end" gives "bkwBizObj: A1 (SKU) isChanged = .t. due to sale end".
void bkwBizObj::setCIsChangedText(const QString& reason)
{
    const RecordPtr r = m_oIsChangedRecord;
    QString who;
    if (filled(r, "sku") && !rtrim(r->get("sku").toString()).empty())
        who = QString::fromStdString(catalog::alltrim(r->get("sku").toString())) + QStringLiteral(" (SKU) ");
    else if (filled(r, "name") && !rtrim(r->get("name").toString()).empty())
        who = QString::fromStdString(catalog::alltrim(r->get("name").toString())) + QStringLiteral(" (Name) ");
    else
        who = QString::fromStdString(r ? r->get("pk").toString() : std::string("0")) + QStringLiteral(" (PK) ");
    m_cIsChangedText = m_name + QStringLiteral(": ") + who +
                       (reason.isEmpty() ? QStringLiteral("isChanged = .f.")
                                         : QStringLiteral("isChanged = .t. due to ") + reason);
}

bool bkwBizObj::isChanged(const RecordPtr& record, bool)
{
    m_oIsChangedRecord = record;
    // Stays unset when the stamps cannot answer, which differs from a no.
    std::optional<bool> decided;
    QString reason;
    const bool active = flag(record, "active", true);
    const Date today = bkwCursorAdapter::now().date();
    const Value save = has(record, "lastSave") ? record->get("lastSave") : Value();
    const Value sync = has(record, "lastSync") ? record->get("lastSync") : Value();
    const bool stamps = save.isDateTime() && sync.isDateTime();
    if (stamps) {
        if (save.dateTime() > sync.dateTime()) {
            decided = true;
            reason = QStringLiteral("save since sync");
        }
        if (!decided) {
            // Inactive records skip the first sync and the periodic one, but a save later than the
            // sync has already decided yes above.
            if (!active) decided = false;
            else if (sync.dateTime().isEmpty()) {
                decided = true;
                reason = QStringLiteral("first sync");
            } else if (today.days - sync.dateTime().date().days > m_nResyncEveryNDays && m_nResyncCount < m_nResyncMax) {
                // With m_nResyncEveryNDays at 30, a sync 30 days ago does not qualify and one 31
                // days ago does. Each hit uses up one of m_nResyncMax.
                ++m_nResyncCount;
                decided = true;
                reason = QString::number(m_nResyncEveryNDays) + QStringLiteral(" day update");
            } else {
                decided = false;
            }
        }
    }
    // A no from the stamps is provisional: the first trigger that matches here overturns it, for
    // inactive records too.
    if (!decided || !*decided) {
        // Both sale checks need a non-zero price. A sale ending today does not count as ended; one
        // that ended yesterday does.
        const bool salePrice = filled(record, "salePrice") && record->get("salePrice").toDouble() != 0;
        const bool ignoreDates = flag(record, "ignoreSaleDates", false);
        if (catalog::settingFlag("oApp", "lSyncForce")) reason = QStringLiteral("forced sync");
        else if (photoChanged(record)) reason = QStringLiteral("changed photo");
        else if (flag(record, "preorderAutoAvailable", false) && filled(record, "preorderReleaseDate") &&
                 dateOf(record->get("preorderReleaseDate")).days <= today.days)
            reason = QStringLiteral("moved from preorder to available");
        // A sale never sent (no saleSync) is earlier than any start date.
        else if (salePrice && !ignoreDates && filled(record, "saleStartDate") &&
                 (!filled(record, "saleSync") ||
                  dateOf(record->get("saleSync")).days < dateOf(record->get("saleStartDate")).days))
            reason = QStringLiteral("sale start");
        else if (salePrice && !ignoreDates && filled(record, "saleEndDate") &&
                 dateOf(record->get("saleEndDate")).days < today.days)
            reason = QStringLiteral("sale end");
        else if (!stamps) {
            // Compares with the row the cursor stands on, so the caller must have positioned it;
            // at end of file no difference is found.
            CursorPtr c = cursor();
            if (c && !c->eof() && record) {
                for (const std::string& name : record->propertyNames()) {
                    if (iequals(name, "pk") || iequals(name, "posPK")) continue;
                    const int i = c->fieldIndex(name);
                    if (i < 0) continue;
                    const Value mine = c->get(i);
                    Value theirs = record->get(name);
                    // Text is padded to the column width before comparing, so "AB" matches a
                    // five-wide column holding "AB" and three spaces.
                    if (theirs.isText()) theirs = Value(padToWidth(theirs.text(), c->schema()[std::size_t(i)].width));
                    // Numbers compare as doubles, so equal values of different numeric types
                    // match.
                    const bool same = (mine.isNumeric() && theirs.isNumeric()) ? mine.toDouble() == theirs.toDouble()
                                                                               : mine == theirs;
                    if (same) continue;
                    reason = QStringLiteral("change in ") + alias() + QStringLiteral(".") + QString::fromStdString(name);
                    break;
                }
            }
        }
        if (!reason.isEmpty()) decided = true;
    }
    // Undecided counts as unchanged.
    const bool answer = decided.value_or(false);
    if (!answer) reason.clear();
    setCIsChangedText(reason);
    if (AppServices* app = AppServices::installed()) app->trace(m_cIsChangedText, m_name + QStringLiteral(".isChanged"), true, true);
    m_oIsChangedRecord.reset();
    return answer;
}
