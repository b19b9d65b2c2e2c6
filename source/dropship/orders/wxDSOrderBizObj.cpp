/*
 * Places a web order with its drop-ship supplier, from the stored status to a result record. init
 * resolves the feed's short name, which selects the record objects and the account; sync then
 * finds the order, positions its drop-ship row and lets getMethod choose the step. placeOrder
 * claims that row, copies the order into the header and line objects and calls sendOrder, which a
 * supplier class overrides. The steps share one oResult, and its success value is what sync and
 * placeOrder return.
 */
#include "wxDSOrderBizObj.h"

#include "CacheLists.h"
#include "CatalogSettings.h"
#include "RecordInterface.h"
#include "TextCompare.h"
#include "bkBizObj.h"
#include "bkObjectFactory.h"
#include "bkwCursorAdapter.h"
#include "bkwFeedCursorAdapter.h"
#include "bkwInvoiceCursorAdapter.h"
#include "bkwInvoiceDetailCursorAdapter.h"
#include "bkwInvoiceDropShipCursorAdapter.h"

using bk::RecordPtr;
using bk::Value;

namespace {

// A placing that has held its claim this long has died with its workstation.
constexpr int64_t kClaimLifetimeSecs = 15 * 60;

} // namespace

wxDSOrderBizObj::wxDSOrderBizObj(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("wxDSOrderBizObj");
}

QString wxDSOrderBizObj::claimStatus() { return bkwInvoiceDropShipCursorAdapter::claimStatus(); }

QString wxDSOrderBizObj::otherWorkstationText()
{
    return QStringLiteral("This order is being placed on another workstation.");
}

bk::DateTime wxDSOrderBizObj::now() { return bkwCursorAdapter::now(); }

bool wxDSOrderBizObj::init(const QVariantList& values)
{
    if (!bkSession::init(values)) return false;
    guard("init", [&] {
        // The short name has to be known first, because every key below is built from it. With
        // "PD" the objects are dsOrderHeaderPD and dsOrderDetailPD, and the settings are
        // cFeedPDUsername and cFeedPDPassword.
        if (auto* feeds = qobject_cast<bkwFeedCursorAdapter*>(getObjectRef(QStringLiteral("cacheFeed"), QStringLiteral("oCacheFeed")))) {
            feeds->query();
            m_cFeedShortName = feeds->getShortName(m_nFKFeed);
        }
        makeRecordObject(QStringLiteral("dsOrderHeader") + m_cFeedShortName, "oFeedHeader");
        makeRecordObject(QStringLiteral("dsOrderDetail") + m_cFeedShortName, "oFeedDetail");
        const QString feed = QStringLiteral("cFeed") + m_cFeedShortName;
        m_cUsername = bk::catalog::settingText("oRemoteConfig", (feed + QStringLiteral("Username")).toStdString());
        m_cPassword = bk::catalog::settingText("oRemoteConfig", (feed + QStringLiteral("Password")).toStdString());
    });
    return true;
}

void wxDSOrderBizObj::makeRecordObject(const QString& key, const char* property)
{
    // The base has no feed and so no record objects of its own.
    if (m_cFeedShortName.isEmpty()) return;
    // The record objects make their cursor as they are made and start empty.
    auto* o = qobject_cast<bkBizObj*>(getObjectRef(key, QString::fromLatin1(property)));
    // A cursor that is already open is left as it is, so rows it holds are not thrown away.
    if (o && !o->isOpen()) o->createCursor();
}

// Null when init made no object or the object is no record interface; addHeader and addDetails
// then do nothing.
bkRecordInterface* wxDSOrderBizObj::header() const { return qobject_cast<bkRecordInterface*>(m_oFeedHeader); }
bkRecordInterface* wxDSOrderBizObj::detail() const { return qobject_cast<bkRecordInterface*>(m_oFeedDetail); }

RecordPtr wxDSOrderBizObj::oResult()
{
    // Filled with defaults only once. Later calls return the same record, including what an
    // earlier step wrote to it.
    if (!m_oResult) {
        m_oResult = bk::Record::make();
        m_oResult->set("success", Value(false));
        m_oResult->set("status", Value(std::string()));
        m_oResult->set("acknowledgment", Value(std::string()));
    }
    return m_oResult;
}

bkwInvoiceDropShipCursorAdapter* wxDSOrderBizObj::dropShipRow(bkwInvoiceCursorAdapter* order)
{
    return order ? order->oInvoiceDropShip() : nullptr;
}

// Every early exit returns the success value as it stands, which is false on a fresh object.
bool wxDSOrderBizObj::sync(const QString& orderNumber)
{
    return guardOr("sync", false, [&]() -> bool {
        auto* order = qobject_cast<bkwInvoiceCursorAdapter*>(getObjectRef(QStringLiteral("invoice"), QStringLiteral("oInvoice")));
        if (!order) return oResult()->get("success").toBool();
        bool numeric = false;
        // Blanks around the number are accepted, letters are not: " 1042 " is looked up, "W1042"
        // ends here without a query.
        const qint64 number = orderNumber.trimmed().toLongLong(&numeric);
        if (!numeric) return oResult()->get("success").toBool();
        bk::Params p;
        p.set("number", Value(int64_t(number)));
        order->setCWhere(QStringLiteral("invoiceNumber = :number"), p);
        // Anything but exactly one matching order stops the sync.
        if (order->query() != 1) return oResult()->get("success").toBool();
        order->goTop();
        bkwInvoiceDropShipCursorAdapter* ds = dropShipRow(order);
        // locate also leaves the cursor on this feed's row. The status read below and the key that
        // placeOrder claims both come from that position, so nothing may move it in between.
        if (!ds || !ds->locate(QStringLiteral("fkFeed = %1").arg(m_nFKFeed))) {
            message(QStringLiteral("No action required"));
            return oResult()->get("success").toBool();
        }
        const QString method = getMethod(bk::dropship::valueText(ds->getValue(QStringLiteral("status"))));
        if (method.isEmpty()) message(QStringLiteral("No action required"));
        else runStep(method, order);
        return oResult()->get("success").toBool();
    });
}

QString wxDSOrderBizObj::getMethod(const QString& status)
{
    // A row held by a placing goes to placeOrder too: its claim decides
    // whether the placing is another workstation's or one that died.
    const bool claimed = status.trimmed().toLower().startsWith(claimStatus().toLower());
    // A blank status or one that begins with the claim text, in any letter case, gives
    // "placeOrder". Any other status gives an empty name, which sync reports as no action.
    return status.trimmed().isEmpty() || claimed ? QStringLiteral("placeOrder") : QString();
}

bool wxDSOrderBizObj::runStep(const QString& method, bkwInvoiceCursorAdapter* order)
{
    if (method.compare(QLatin1String("placeOrder"), Qt::CaseInsensitive) == 0) return placeOrder(order);
    return false;
}

// The order of the steps matters: the check comes before the claim, so a refused order never holds
// one, and the claim comes before anything is sent. The drop-ship row must already be positioned,
// as sync does.
bool wxDSOrderBizObj::placeOrder(bkwInvoiceCursorAdapter* order)
{
    if (!canDropShip(order)) {
        message(m_cErrorText);
        return false;
    }
    bkwInvoiceDropShipCursorAdapter* ds = dropShipRow(order);
    bkwInvoiceDetailCursorAdapter* lines = order->oDetails();
    if (!ds || !lines) return false;
    const qint64 pk = ds->getPK();
    const bk::DateTime at = now();
    // The third value is the moment 900 seconds before now: at second 10000 it is 9000 + 100 =
    // 9100. It marks the age from which a claim counts as left behind by a dead workstation.
    if (!ds->claim(pk, at, bk::DateTime{at.secs - kClaimLifetimeSecs})) {
        message(otherWorkstationText());
        return false;
    }
    bool sent = false;
    try {
        // Limits the lines to those of this drop-ship row, so addDetails does not copy lines that
        // go to another supplier. canDropShip has run before this and sees the lines unfiltered.
        lines->setFilter(QStringLiteral("fkInvoiceDropShip = %1").arg(pk));
        addHeader(order);
        addDetails(lines);
        lines->setFilter(QString());
        sent = sendOrder();
    } catch (...) {
        // The filter and the claim are both undone before the exception goes on. Otherwise the
        // order would keep showing part of its lines, and the row would stay claimed until the
        // claim grew old.
        lines->setFilter(QString());
        ds->releaseClaim(pk);
        throw;
    }
    // Refused or unanswered: the next Sync may place the order again.
    if (!sent) ds->releaseClaim(pk);
    // After a successful sending the claim is kept, so the row is not open to a second placing
    // before the caller has stored the new status.
    return oResult()->get("success").toBool();
}

void wxDSOrderBizObj::addHeader(bkwInvoiceCursorAdapter* order)
{
    bkRecordInterface* h = header();
    if (!h || !order) return;
    h->appendBlank();
    // The order's values win where both rows have a field of the same name.
    if (bkwInvoiceDropShipCursorAdapter* ds = dropShipRow(order)) h->setRecord(ds->getRecord());
    h->setRecord(order->getRecord());
    // Set after both copies, because setRecord could otherwise overwrite it with a poNumber from
    // one of the rows.
    h->replace(QStringLiteral("poNumber"),
                      Value(getPONumber(bk::dropship::valueText(order->getValue(QStringLiteral("invoiceNumber")))).toStdString()));
}

void wxDSOrderBizObj::addDetails(bkwInvoiceDetailCursorAdapter* lines)
{
    bkRecordInterface* d = detail();
    if (!d || !lines) return;
    // Walks the lines the current filter lets through and gives each one a new row of its own in
    // the detail object.
    for (lines->goTop(); !lines->eof(); lines->skip()) {
        d->appendBlank();
        d->setRecord(lines->getRecord());
    }
}

QString wxDSOrderBizObj::getPONumber(const QString& orderNumber) const
{
    // With the default prefix "W", order number " 1042 " and short name "PD" this gives
    // "W1042-DS-PD".
    return bk::catalog::settingText("oApp", "cSalesOrderPrefix", QStringLiteral("W")).trimmed() + orderNumber.trimmed() +
           QStringLiteral("-DS-") + m_cFeedShortName;
}
