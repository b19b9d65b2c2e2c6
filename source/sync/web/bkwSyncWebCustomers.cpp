// The push of the catalogue's smaller kinds of record: customers, sales
// reps, product statuses and redirects one way, coupons both ways (the
// store's coupons are read in first, so a change made on the store wins).

#include "bkwSyncWeb.h"

#include "WebPushKit.h"
#include "WebStoreRows.h"
#include "bkBizObj.h"
#include "bkwCursorAdapter.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

using bk::Value;

using namespace bk::sync::web;

namespace {

void trace(const QString& text, const QString& origin) { webTrace(text, origin, false); }

// The name "key" must match the :key placeholder in the where text used with these parameters.
bk::Params keyParams(qlonglong key)
{
    bk::Params p;
    p.set("key", Value(int64_t(key)));
    return p;
}

// One record, whatever its stamps, or every record due (all with force).
void select(bkwCursorAdapter* table, qlonglong key, bool force)
{
    if (key > 0) {
        table->setLUnsyncedOnly(false);
        table->setCWhere(QStringLiteral("pk = :key"), keyParams(key));
    } else {
        table->setCWhere(QString());
        table->setLUnsyncedOnly(!force);
    }
}

// The table objects belong to the session and not to this step, so a condition left behind would
// narrow what the next user of the table sees. Each early return after select() has to come
// through here too.
void leaveSelection(bkwCursorAdapter* table)
{
    table->setCWhere(QString());
    table->setLUnsyncedOnly(false);
}

// Clears rows left from an earlier step. A store object that is not a bkBizObj is left as it is.
void emptyCursor(QObject* store)
{
    if (auto* rows = qobject_cast<bkBizObj*>(store)) rows->createCursor();
}

// The store writes a coupon's expiry as mail-style text ("" for none); the
// catalogue keeps a date.
void takeStoreDate(const bk::RecordPtr& coupon, const char* field)
{
    // Tries mail-style text first, then an ISO date with time, then a bare ISO date; text that
    // fits none of them, "" included, becomes an empty date. The day is the one written in the
    // text: 23:00 at offset -0500 keeps its day, although it is already the next day in UTC. A
    // value that is not text stays unchanged.
    const Value v = coupon->get(field);
    if (!v.isText()) return;
    const QString text = QString::fromStdString(v.text()).trimmed();
    QDateTime when = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!when.isValid()) when = QDateTime::fromString(text, Qt::ISODate);
    const QDate day = when.isValid() ? when.date() : QDate::fromString(text, Qt::ISODate);
    coupon->set(field, Value(day.isValid() ? bk::Date::fromYmd(day.year(), day.month(), day.day()) : bk::Date{}));
}

// The reverse of takeStoreDate: the day is written as midnight UTC, so reading the text back gives
// the same day in whatever time zone the program runs. An empty date becomes "", and a value that
// is not a date is left alone.
void giveStoreDate(const bk::RecordPtr& coupon, const char* field)
{
    const Value v = coupon->get(field);
    if (!v.isDate()) return;
    QString text;
    if (!v.date().isEmpty())
        text = QDateTime(QDate(v.date().year(), v.date().month(), v.date().day()), QTime(0, 0), QTimeZone::utc())
                   .toString(Qt::RFC2822Date);
    coupon->set(field, Value(text.toStdString()));
}

QString nameAndCode(const bk::RecordPtr& coupon)
{
    return trimmedText(coupon->get("name")) + QStringLiteral(" (") + trimmedText(coupon->get("code")) +
           QStringLiteral(")");
}

} // namespace

// Sends the selected customers one by one. A failed customer is logged and turns the answer to
// false, but the rest are still sent. A run with nothing due, or one that was cancelled before a
// failure, answers true.
bool bkwSyncWeb::syncCustomers(qlonglong key)
{
    bkwSync::syncCustomers();
    const char* method = "syncCustomers";
    const QString from = origin(method);
    bkwCursorAdapter* customers = oCustomers();
    QObject* web = oWebCustomers();
    bkRecordInterface* rows = rowsOf(web);
    if (!customers) return false;
    if (!rows) {
        required("oWebCustomers", "customer", method);
        return false;
    }
    select(customers, key, m_lForce);
    customers->query();
    // With nothing to send, the step ends before the sales rep table is made and before the
    // store's rows are cleared.
    if (customers->reccount() == 0) {
        leaveSelection(customers);
        return true;
    }
    auto* reps = qobject_cast<bkwCursorAdapter*>(onFirstUse("salesRep", "oSalesRep"));
    emptyCursor(web);
    emit progressTotal(customers->reccount(), false);
    qint64 done = 0;
    bool outcome = true;
    for (customers->goTop(); !customers->eof() && !m_lCancel; customers->skip()) {
        bk::RecordPtr record = customers->getRecord(false, true);
        const qint64 rep = record->get("fkSalesRep").toInt();
        // The catalogue's key of the sales rep means nothing to the store, so the rep's web key is
        // added to the record. Without a rep, or without the rep table, the customer is sent
        // without this field being set here.
        if (rep > 0 && reps) record->set("webFKSalesRep", reps->getWebPK(rep, true));
        const QString company = trimmedText(record->get("company"));
        const QString email = trimmedText(record->get("email"));
        // The key in the catalogue is taken at its word here; unlike in pushByName, the store is
        // not asked whether it still has the record. The email rule below therefore applies only
        // to customers without a key.
        const bool update = record->get("webPK").toInt() > 0;
        if (!update) {
            // Without an address the store cannot hold the customer: said
            // each time it is due, and never sent.
            if (email.isEmpty()) {
                logInfo(company + QStringLiteral(": Email is blank, sync aborted."), from);
                continue;
            }
            // Either call provides the row that setRecord fills: new_() for an addition,
            // appendBlank() for a customer the store already has.
            rows->new_();
        } else {
            rows->appendBlank();
        }
        rows->setRecord(record);
        if (!storeSave(web)) {
            m_cErrorText = rows->cErrorText();
            logError(QStringLiteral("Name: ") + company + QStringLiteral("/Email:") + email + QStringLiteral(": ") +
                         translateError(m_cErrorText),
                     from);
            outcome = false;
        }
        // Called after a failure too, because saveSync takes the outcome from the store object. A
        // customer passed over for a blank email does not get here and so keeps its stamps.
        customers->saveSync(web);
        emit progressUpdate(++done);
    }
    leaveSelection(customers);
    return outcome;
}

// The shared push of syncSalesReps and syncProdStatuses. Both objects are made on first use from
// the factory keys and kept in the named properties. The parameter storeKey hides the helper
// function of that name, which is why the helper is called with its full namespace.
bool bkwSyncWeb::pushByName(const char* method, const char* tableKey, const char* tableMember, const char* storeKey,
                            const char* storeMember, const char* kind, const char* nameField)
{
    const QString from = origin(method);
    auto* table = qobject_cast<bkwCursorAdapter*>(onFirstUse(tableKey, tableMember));
    QObject* web = onFirstUse(storeKey, storeMember);
    bkRecordInterface* rows = rowsOf(web);
    if (!table) return false;
    // A store without this kind of record is no failure here: the info line is written and the
    // answer is true. Only a missing table answers false.
    if (!rows) {
        required(storeMember, kind, method);
        return true;
    }
    // The key is fixed at 0, so the stamps or the force flag decide what is sent; there is no way
    // to ask for one record.
    select(table, 0, m_lForce);
    table->query();
    if (table->reccount() == 0) {
        leaveSelection(table);
        return true;
    }
    emptyCursor(web);
    emit progressTotal(table->reccount(), false);
    qint64 done = 0;
    bool outcome = true;
    for (table->goTop(); !table->eof() && !m_lCancel; table->skip()) {
        bk::RecordPtr record = table->getRecord(false, true);
        const qint64 webKey = record->get("webPK").toInt();
        const QString name = trimmedText(record->get("name"));
        bool update = true;
        // There are three outcomes. Key 0 with a name the store has under key 14 links the record
        // to 14 and updates it. Key 9 that the store still knows is a plain update. Key 9 that it
        // no longer knows, or key 0 without a match by name, is added.
        if (webKey == 0 && !name.isEmpty() && storeHas(web, Value(name.toStdString()))) {
            // The store has it under that name already: linked, not doubled.
            const Value found(int64_t(bk::sync::web::storeKey(web)));
            // The key goes into the record for this send and into the table row, because the
            // record is a separate copy.
            record->set("webPK", found);
            table->replace(QStringLiteral("webPK"), found);
        } else if (webKey == 0 || !storeHas(web, Value(int64_t(webKey)))) {
            rows->new_();
            update = false;
        }
        if (update) rows->appendBlank();
        rows->setRecord(record);
        if (!storeSave(web)) {
            m_cErrorText = rows->cErrorText();
            logError(QStringLiteral("Name: ") + trimmedText(record->get(nameField)) + QStringLiteral(": ") +
                         translateError(m_cErrorText),
                     from);
            outcome = false;
        }
        table->saveSync(web);
        emit progressUpdate(++done);
    }
    leaveSelection(table);
    return outcome;
}

bool bkwSyncWeb::syncSalesReps()
{
    bkwSync::syncSalesReps();
    // The last argument names the field shown in error lines; the match on the store uses "name"
    // in any case.
    return pushByName("syncSalesReps", "salesRep", "oSalesRep", "webappSalesRep", "oWebSalesRep", "sales rep", "name");
}

bool bkwSyncWeb::syncProdStatuses()
{
    bkwSync::syncProdStatuses();
    // Error lines show fullName, while the lookup on the store still goes by "name".
    return pushByName("syncProdStatuses", "status", "oStatus", "webappProductStatus", "oWebProdStatus",
                      "product status", "fullName");
}

// Runs in two passes over the same coupon table. The first brings the store's coupons in and notes
// their keys; the second removes coupons that are gone from the store, sets the enabled flag by
// start date and sends what was saved since its last sync. With a key the first pass is left out,
// so nothing is removed either.
bool bkwSyncWeb::syncCoupons(qlonglong key)
{
    bkwSync::syncCoupons();
    const char* method = "syncCoupons";
    const QString from = origin(method);
    bkwCursorAdapter* coupons = oCoupons();
    QObject* web = oWebCoupons();
    // The full bkBizObj is needed here, as the store object is queried and walked like a table;
    // the other steps in this file get by with the record interface.
    auto* rows = qobject_cast<bkBizObj*>(web);
    if (!coupons) return false;
    if (!rows) {
        required("oWebCoupons", "coupon", method);
        return false;
    }
    const QString store = webApp();
    // Every coupon is walked: only those saved since their last sync go.
    coupons->setLUnsyncedOnly(false);
    coupons->setCWhere(key > 0 ? QStringLiteral("pk = :key") : QString(), key > 0 ? keyParams(key) : bk::Params());
    coupons->query();

    bool complete = false;
    QSet<qint64> onStore;
    if (key <= 0) {
        emit progressCaption(QStringLiteral("Syncing coupons from ") + store + QStringLiteral("..."));
        emit progressStatus(QStringLiteral("Retrieving coupons from ") + store + QStringLiteral("..."));
        rows->query();
        // A store without coupons answers its first page empty; a failed
        // page may carry no text at all, so the answer's code decides.
        complete = readAnswered(web);
        emit progressStatus(QString());
        emit progressTotal(rows->reccount(), false);
        qint64 done = 0;
        for (rows->goTop(); !rows->eof() && !m_lCancel; rows->skip()) {
            bk::RecordPtr theirs = rows->getRecord(false, true);
            takeStoreDate(theirs, "expires");
            const qint64 webKey = theirs->get("webPK").toInt();
            // Noted before the comparison, so that coupons without changes also count as present.
            // A key missing from this set would get its coupon removed in the second pass.
            if (webKey > 0) onStore.insert(webKey);
            bool write = false;
            if (webKey > 0 && coupons->seek(Value(int64_t(webKey)), QStringLiteral("webPK"))) {
                // Unchanged coupons are not written: a save would renew their save stamp without
                // need.
                if (coupons->isChanged(theirs)) {
                    trace(QStringLiteral("Updating coupon ") + nameAndCode(theirs), from);
                    coupons->setRecord(theirs);
                    write = true;
                }
            } else {
                trace(QStringLiteral("Adding coupon ") + nameAndCode(theirs), from);
                coupons->insert(theirs);
                write = true;
            }
            if (write && coupons->save()) {
                // Taken from the store: not due to go back.
                coupons->replace(QStringLiteral("lastSync"), coupons->getValue(QStringLiteral("lastSave")));
            }
            emit progressUpdate(++done);
        }
    }

    emit progressReset();
    emit progressCaption(QStringLiteral("Syncing coupons to ") + store + QStringLiteral("..."));
    emit progressTotal(coupons->reccount(), false);
    const bk::Date today = bkwSyncWeb::today();
    qint64 done = 0;
    bool outcome = true;
    // The loop header has no step, so each path through the body must call skip() itself, the
    // removal branch included. A cancel during the first pass leaves onStore incomplete, but the
    // same flag then keeps this loop from starting and removing coupons by that partial list.
    for (coupons->goTop(); !coupons->eof() && !m_lCancel;) {
        bk::RecordPtr coupon = coupons->getRecord(false, true);
        const qint64 webKey = coupon->get("webPK").toInt();
        // A coupon never sent has no store copy to lose.
        if (complete && webKey > 0 && !onStore.contains(webKey)) {
            trace(QStringLiteral("Removing coupon ") + nameAndCode(coupon), from);
            coupons->delete_();
            coupons->save();
            emit progressUpdate(++done);
            coupons->skip();
            continue;
        }
        // A coupon without a start date keeps its enabled flag as it is. Otherwise the start day
        // itself counts as begun: a coupon that starts today is enabled now, and one that starts
        // tomorrow is disabled until then.
        const Value start = coupon->get("startDate");
        if (start.isDate() && !start.date().isEmpty()) {
            const bool begun = start.date().days <= today.days;
            const bool enabled = coupon->get("enabled").toBool();
            if (begun && !enabled) {
                trace(QStringLiteral("Enabling coupon ") + nameAndCode(coupon), from);
                coupons->replace(QStringLiteral("enabled"), Value(true));
                coupons->save();
            } else if (!begun && enabled) {
                trace(QStringLiteral("Disabling coupon ") + nameAndCode(coupon), from);
                coupons->replace(QStringLiteral("enabled"), Value(false));
                coupons->save();
            }
        }
        // Read again because the branches above may have saved the row. That save makes the coupon
        // newer than its last sync, so the changed flag goes to the store in this same pass.
        coupon = coupons->getRecord(false, true);
        if (savedSinceSync(coupon)) {
            const QString name = trimmedText(coupon->get("name"));
            emit progressStatus(QStringLiteral("Syncing ") + name + QStringLiteral("..."));
            // The expiry is turned into text in a clone, so the coupon's own record keeps its
            // date.
            bk::RecordPtr sent = coupon->clone();
            giveStoreDate(sent, "expires");
            rows->insert(sent);
            // insert() alone does not say whether the store knows the coupon; key 0 makes the save
            // an addition, another key an update.
            rows->lAdd_assign(webKey == 0);
            if (storeSave(web)) {
                // Only a successful save is written back in this step, so a failed coupon keeps
                // its stamps and is picked up again next time.
                coupons->saveSync(web);
            } else {
                m_cErrorText = rows->cErrorText();
                logError(name + QStringLiteral(": ") + m_cErrorText, from);
                outcome = false;
            }
            emit progressStatus(QString());
        }
        emit progressUpdate(++done);
        coupons->skip();
    }
    // The unsynced filter was already switched off at the start of this step, so only the
    // condition has to be cleared.
    coupons->setCWhere(QString());
    return outcome;
}

// Sends the selected redirects and logs a failure under the source path. One failure makes the
// answer false without stopping the others.
bool bkwSyncWeb::syncRedirects(qlonglong key)
{
    bkwSync::syncRedirects();
    const char* method = "syncRedirects";
    const QString from = origin(method);
    bkwCursorAdapter* redirects = oRedirects();
    QObject* web = oWebRedirect();
    bkRecordInterface* rows = rowsOf(web);
    if (!redirects) return false;
    if (!rows) {
        required("oWebRedirect", "redirect", method);
        return false;
    }
    select(redirects, key, m_lForce);
    redirects->query();
    emit progressTotal(redirects->reccount(), false);
    qint64 done = 0;
    bool outcome = true;
    for (redirects->goTop(); !redirects->eof() && !m_lCancel; redirects->skip()) {
        bk::RecordPtr record = redirects->getRecord(false, true);
        const QString path = trimmedText(record->get("sourcePath"));
        emit progressStatus(QStringLiteral("Syncing ") + path + QStringLiteral("..."));
        const qint64 webKey = record->get("webPK").toInt();
        // A key the store no longer knows is treated like no key: the redirect is added again
        // instead of updating a record that is gone.
        if (webKey != 0 && storeHas(web, Value(int64_t(webKey)))) {
            rows->insert(record);
            // Marks the inserted row as an existing redirect, so that the save updates it.
            rows->lAdd_assign(false);
        } else {
            rows->new_();
            rows->setRecord(record);
        }
        if (!storeSave(web)) {
            m_cErrorText = rows->cErrorText();
            logError(path + QStringLiteral(": ") + m_cErrorText, from);
            outcome = false;
        }
        redirects->saveSync(web);
        emit progressUpdate(++done);
    }
    emit progressStatus(QString());
    leaveSelection(redirects);
    return outcome;
}
