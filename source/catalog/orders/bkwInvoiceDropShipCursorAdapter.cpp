/*
 * Keeps the drop-ship orders, selected by supplier feed, by web order, by both or by neither.
 * Besides the usual reading and saving, it stacks supplier answers into one log field and guards
 * the placing of an order with a claim held in the row's status. Claims bypass the cursor: claim
 * and releaseClaim send conditional updates through execWrite and judge success by the number of
 * rows changed, so an open cursor may still show the old status.
 */
#include "bkwInvoiceDropShipCursorAdapter.h"

#include "Cursor.h"
#include "DataSession.h"
#include "ServerBackend.h"
#include "SqliteDatabase.h"
#include "TextCompare.h"

using bk::RecordPtr;
using bk::Value;

bkwInvoiceDropShipCursorAdapter::bkwInvoiceDropShipCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwInvoiceDropShipCursorAdapter");
    m_alias = QStringLiteral("bkinvdropship");
    useTable(QStringLiteral("invoiceDropShip"));
}

bool bkwInvoiceDropShipCursorAdapter::init(const QVariantList& values)
{
    // Once only, whoever asks first: a second run would add every grid
    // column and default again.
    if (m_setUp) return true;
    if (!bkwCursorAdapter::init(values)) return false;
    // Set only after the base has succeeded, so a failed init can be tried again.
    m_setUp = true;
    // The console and the supplier objects lock several orders at once.
    workSession().settings().multiLocks = true;
    return true;
}

void bkwInvoiceDropShipCursorAdapter::setupSelectCmd()
{
    // Each flag that is off adds its condition. Feed 7 and order 42 with both flags off give
    // "where fkFeed = 7 and fkInvoice = 42"; with lAllFeeds on only the order counts, and with
    // both on the whole table is read.
    m_selectCmd = QStringLiteral("select * from invoiceDropShip");
    QStringList where;
    if (!m_lAllFeeds) where << QStringLiteral("fkFeed = %1").arg(m_nFKFeed);
    if (!m_lAllInvoices) where << QStringLiteral("fkInvoice = %1").arg(m_nFKInvoice);
    if (!where.isEmpty()) m_selectCmd += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
}

// Works on a clone, so the caller's record keeps the bare answer. A record without an
// acknowledgment is passed through unchanged. With "A" already logged, saving "B" stores B, a line
// of 30 dashes, then A with its own line of dashes.
RecordPtr bkwInvoiceDropShipCursorAdapter::stackAcknowledgment(const RecordPtr& record, const Value& stored)
{
    if (!record || !record->hasProperty("acknowledgment")) return record;
    RecordPtr copy = record->clone();
    const std::string answer = copy->get("acknowledgment").toString();
    if (bk::rtrim(answer).empty()) {
        // Dropping the property, rather than saving it blank, is what keeps the stored log from
        // being overwritten.
        copy->remove("acknowledgment");
        return copy;
    }
    // A stored value that is not text, such as null, counts as an empty log.
    const std::string log = stored.isText() ? bk::rtrim(stored.text()) : std::string();
    // Every answer, the first one too, ends with its separator line, so the
    // next one stacks on top alike.
    copy->set("acknowledgment", Value(answer + "\r\n" + std::string(30, '-') + "\r\n" + log));
    return copy;
}

RecordPtr bkwInvoiceDropShipCursorAdapter::setRecord(const RecordPtr& record)
{
    return guard("setRecord", [&] {
        const bk::CursorPtr c = cursor();
        // Taken from the current row before the write, so the cursor must already be on the row
        // the record belongs to.
        const Value stored = c && !c->eof() ? c->get("acknowledgment") : Value();
        return bkwCursorAdapter::setRecord(stackAcknowledgment(record, stored));
    });
}

void bkwInvoiceDropShipCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("fkFeed"), QStringLiteral("fkFeed"));
    addTag(QStringLiteral("fkInvoice"), QStringLiteral("fkInvoice"));
    addTag(QStringLiteral("active"), QStringLiteral("active"));
    addTag(QStringLiteral("status"), QStringLiteral("upper(status)"));
}

void bkwInvoiceDropShipCursorAdapter::setFieldDefaults()
{
    bkwCursorAdapter::setFieldDefaults();
    setFieldDefault(QStringLiteral("active"), Value(true));
}

void bkwInvoiceDropShipCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("active"), QStringLiteral("Active"), 15, QStringLiteral("checkBox"));
    addGridColumn(QStringLiteral("completed"), QStringLiteral("Shp"), 24, QStringLiteral("checkBox"));
    addGridColumn(QStringLiteral("feedName"), QStringLiteral("Drop Shipper"), 80, QStringLiteral("textBox"));
    addGridColumn(QStringLiteral("ordered"), QStringLiteral("Order date/time"), 90, QStringLiteral("textBox"));
    addGridColumn(QStringLiteral("poNumber"), QStringLiteral("PO Number"), 90, QStringLiteral("textBox"));
    addGridColumn(QStringLiteral("status"), QStringLiteral("Status"), 86, QStringLiteral("textBox"));
}

// This text is stored in the rows and compared again by claim and releaseClaim. If it changes,
// rows still holding the old text match neither update.
QString bkwInvoiceDropShipCursorAdapter::claimStatus() { return QStringLiteral("Placing order..."); }

int64_t bkwInvoiceDropShipCursorAdapter::execWrite(const std::string& sql, const std::vector<Value>& args)
{
    if (!isServer()) return connection().exec(sql, args);
    // With no server connection the answer is 0 rows, which claim and releaseClaim report as
    // false.
    if (!serverBackend() && !sqlconnect()) return 0;
    bk::SessionScope scope(workSession());
    return serverBackend()->exec(sql, args);
}

bool bkwInvoiceDropShipCursorAdapter::claim(qint64 pk, const bk::DateTime& at, const bk::DateTime& staleBefore)
{
    return guard("claim", [&]() -> bool {
        const std::string claimed = claimStatus().toStdString();
        // Test and change are one statement, so no other workstation can slip in between them.
        // With staleBefore at 10:00, a claim stamped 9:50 is taken over and one stamped 10:05 is
        // not; a claim without an ordered time is not taken over either, since a comparison with
        // null does not hold. The new time in ordered restarts the clock for the next caller.
        return execWrite("UPDATE invoiceDropShip SET status = ?1, ordered = ?2 WHERE pk = ?3 AND "
                         "(COALESCE(RTRIM(status), '') = '' OR (RTRIM(status) = ?4 AND ordered < ?5))",
                         {Value(claimed), Value(at), Value(int64_t(pk)), Value(claimed), Value(staleBefore)}) == 1;
    });
}

bool bkwInvoiceDropShipCursorAdapter::releaseClaim(qint64 pk)
{
    return guard("releaseClaim", [&]() -> bool {
        // The empty status is what claim accepts as free, so the order can be placed again at
        // once. RTRIM lets the comparison hold when the column pads its text with blanks.
        return execWrite("UPDATE invoiceDropShip SET status = ?1, ordered = NULL WHERE pk = ?2 AND RTRIM(status) = ?3",
                         {Value(std::string()), Value(int64_t(pk)), Value(claimStatus().toStdString())}) == 1;
    });
}
