/*
 * Deletes marked rows in two passes, products and then family members, once a backup has
 * succeeded. Each pass re-queries its table, counts the rows that are due and walks them again,
 * asking the web store to delete a row before the catalogue row goes. A row the store may still
 * hold is logged and stays marked, so a later run meets it again. The count of deleted rows runs
 * on across both passes, and the job answers a completion time only when both tables could be
 * read.
 */
#include "bkwMaintProductPurge.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "StoredRows.h"
#include "MaintKit.h"
#include "QObjectAdapter.h"
#include "bkDataMgr.h"
#include "bkwCursorAdapter.h"

using bk::QObjectAdapter;
using bk::Value;
using bk::maintenance::dateOf;
using bk::maintenance::flag;
using bk::maintenance::keyOf;
using bk::maintenance::jobToday;

namespace {

const QString kOrigin = QStringLiteral("bkwMaintProductPurge");

} // namespace

bkwMaintProductPurge::bkwMaintProductPurge(QObject* parent) : bkwMaint(parent) {}

// Only looks up the two tables; the rows are read when a pass queries them. Refusing when either
// is missing lets the passes use both pointers unchecked.
bool bkwMaintProductPurge::init(const QVariantList& values)
{
    if (!bkwMaint::init(values)) return false;
    m_products = qobject_cast<bkwCursorAdapter*>(getObjectRef(QStringLiteral("product"), QStringLiteral("oProducts")));
    m_members = qobject_cast<bkwCursorAdapter*>(getObjectRef(QStringLiteral("familyProduct"), QStringLiteral("oFamProd")));
    if (m_members) m_members->setProperty("lAllFamilies", true);
    return m_products && m_members;
}

// An empty answer means success, so a failure without an error text has to be given a wording of
// its own, or the purge would go ahead without a copy.
QString bkwMaintProductPurge::backup()
{
    auto* data = qobject_cast<bkDataMgr*>(QObjectAdapter::globalObject("oData"));
    if (!data) return QStringLiteral("there is no database manager to take it.");
    if (data->backup(true, QStringLiteral("PrePurge"))) return {};
    const QString why = data->cErrorText().trimmed();
    return why.isEmpty() ? QStringLiteral("the backup failed.") : why;
}

void bkwMaintProductPurge::stopped(const QString& why, bool fromBatch)
{
    const QString text = QStringLiteral("Purge stopped, nothing was deleted: the database could not be backed up: ") + why;
    logMessage(text);
    bk::AppServices::current().trace(text, kOrigin, true);
    if (!fromBatch) bk::AppServices::current().postMessage(text);
}

// If the products cannot be read, the && skips the members as well. Rows that were kept do not
// count as a failure: the run still answers a time, and only the deleted number shows the
// difference.
QDateTime bkwMaintProductPurge::doMaintenance(bool tlFromBatch)
{
    m_nPurged = 0;
    emit progressStatus(QStringLiteral("Backing up database..."));
    const QString failed = backup();
    emit progressStatus(QString());
    // A delete here cannot be undone: without a copy to go back to, none.
    if (!failed.isEmpty()) {
        emit progressHide();
        stopped(failed, tlFromBatch);
        return {};
    }
    const bool read = pass(m_products, false, tlFromBatch) && pass(m_members, true, tlFromBatch);
    emit progressHide();
    if (!tlFromBatch)
        bk::AppServices::current().postMessage(
            (read ? QStringLiteral("Purge complete. ") : QStringLiteral("Purge stopped, the catalogue could not be read. ")) +
            QString::number(m_nPurged) + QStringLiteral(" products deleted."));
    return read ? now() : QDateTime();
}

// Answers whether the table could be read, not whether anything was deleted.
bool bkwMaintProductPurge::pass(bkwCursorAdapter* table, bool members, bool fromBatch)
{
    if (table->query() < 0) {
        logMessage(members ? QStringLiteral("The family members could not be read: none was purged.")
                           : QStringLiteral("The products could not be read: none was purged."));
        return false;
    }
    emit progressReset();
    // An empty purge date counts as earlier than any day.
    const int days = bk::catalog::setting("oApp", "nAutoPurgeDays", Value(90)).toInt();
    // With 90 days and today as day 20000, the cutoff is day 19910: a row marked on day 19909
    // goes, one marked on day 19910 waits for the next day. The age counts only in the daily
    // chain; a run started by hand takes marked rows of any age.
    const bk::Date cutoff{jobToday().days - days};
    const auto due = [&](const bk::RecordPtr& r) {
        if (flag(r, "active") || !flag(r, "purge") || flag(r, "doNotPurge")) return false;
        return !fromBatch || dateOf(r->get("purgeDate")) < cutoff;
    };
    // Counted with the same test as the deleting loop, which also reports progress for rows it
    // keeps, so the bar reaches its total.
    qint64 total = 0;
    for (table->goTop(); !table->eof(); table->skip())
        if (due(table->getRecord())) ++total;
    emit progressCaption(members ? QStringLiteral("Purging Family Members...") : QStringLiteral("Purging Products..."));
    QObject* web = members ? getObjectRef(QStringLiteral("webAppProductAttr"), QStringLiteral("oWebProductAttr"))
                           : getObjectRef(QStringLiteral("webAppProduct"), QStringLiteral("oWebProduct"));
    emit progressTotal(total);
    for (table->goTop(); !table->eof(); table->skip()) {
        const bk::RecordPtr record = table->getRecord();
        if (!due(record)) continue;
        // The order matters: the catalogue delete is tried only after the store check passed, and
        // a row counts as purged only when both succeeded.
        if (goneFromStore(web, record, members) && table->delete_()) ++m_nPurged;
        emit progressUpdate();
    }
    return true;
}

bool bkwMaintProductPurge::goneFromStore(QObject* web, const bk::RecordPtr& record, bool members)
{
    const int64_t webKey = keyOf(record, members ? "attributeID" : "productNumber");
    // Without a positive web key there is nothing to remove from the store, so the row may go even
    // when no web object could be had.
    if (webKey <= 0) return true;
    auto* object = qobject_cast<bkRecordInterface*>(web);
    const QString sku = record->hasProperty("sku") ? bk::catalog::storedText(record->get("sku")) : QString();
    const auto keep = [&](const QString& why) {
        logMessage(QStringLiteral("Kept ") + sku + QStringLiteral(" (web key ") + QString::number(webKey) +
                   QStringLiteral("), still marked for purge: ") + why);
        return false;
    };
    if (!object) return keep(QStringLiteral("the web store offers no object to delete it with."));
    object->insert(record);
    // A member is deleted under its parent, so the parent's web key is handed over in addition to
    // the row itself.
    if (members) web->setProperty("nWebFKProduct", qlonglong(keyOf(record, "familyProductNumber")));
    // Only a delete the store confirmed, or one it answered with not
    // found; a request that failed otherwise may have left it on sale.
    if (!object->delete_() && !web->property("lDeleteNotFound").toBool())
        return keep(QStringLiteral("the delete failed: ") + web->property("cErrorText").toString());
    // Asked even after a confirmed delete: the store's own lookup decides, not the delete's answer
    // alone.
    if (QObjectAdapter::invoke(web, "isInStore", {Value(webKey)}).toBool())
        return keep(QStringLiteral("the web store still holds it."));
    // The lookup must have said not found, not merely failed.
    const QVariant code = web->property("cResultCode");
    if (code.isValid() && code.toString() != QLatin1String("404"))
        return keep(QStringLiteral("the web store could not be asked whether it still holds it (") + code.toString() +
                    QStringLiteral(")."));
    return true;
}
