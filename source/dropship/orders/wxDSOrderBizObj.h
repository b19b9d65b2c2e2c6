#pragma once

#include "Record.h"
#include "bkSession.h"

#include <QPointer>
#include <QString>

class bkCursorAdapter;
class bkRecordInterface;
class bkwInvoiceCursorAdapter;
class bkwInvoiceDetailCursorAdapter;
class bkwInvoiceDropShipCursorAdapter;

// One drop-ship order of a web order moved one step through its supplier's
// order life per sync: the stored status picks the step, the step reports in
// oResult, and the caller stores oResult on the drop-ship row. The supplier
// classes add their steps, the sending and the reading of answers.
//
// Placing is done once: before anything goes to the supplier the drop-ship
// row is claimed in the catalogue, so two workstations pressing Sync on one
// row cannot both place the order.
class wxDSOrderBizObj : public bkSession {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKFeed MEMBER m_nFKFeed)
    Q_PROPERTY(QString cFeedShortName MEMBER m_cFeedShortName)
    Q_PROPERTY(QString cUsername MEMBER m_cUsername)
    Q_PROPERTY(QString cPassword MEMBER m_cPassword)
    Q_PROPERTY(QObject* oFeedHeader MEMBER m_oFeedHeader)
    Q_PROPERTY(QObject* oFeedDetail MEMBER m_oFeedDetail)
    Q_PROPERTY(QString cErrorText MEMBER m_cErrorText)

public:
    explicit wxDSOrderBizObj(QObject* parent = nullptr);

    // The feed's short name, the header and line objects, the account.
    bool init(const QVariantList& values = {}) override;

    // Runs the step the order's drop-ship status calls for.
    Q_INVOKABLE bool sync(const QString& orderNumber);
    // The step's name for a status; empty when there is nothing to do.
    virtual QString getMethod(const QString& status);
    virtual bool placeOrder(bkwInvoiceCursorAdapter* order);
    virtual bool canDropShip(bkwInvoiceCursorAdapter* order) { return true; }
    virtual void addHeader(bkwInvoiceCursorAdapter* order);
    void addDetails(bkwInvoiceDetailCursorAdapter* lines);
    QString getPONumber(const QString& orderNumber) const;
    // Transmits the header and lines and fills oResult.
    virtual bool sendOrder() { return false; }
    virtual void parseResult(const bk::RecordPtr& outcome, const QString& kind) {}

    // success false, status and acknowledgment empty until a step fills it;
    // one object for every step of this order object.
    bk::RecordPtr oResult();

    bkRecordInterface* header() const;
    bkRecordInterface* detail() const;
    QString cErrorText() const { return m_cErrorText; }

    // The claim a placing holds on the drop-ship row while it talks to the
    // supplier.
    static QString claimStatus();
    static QString otherWorkstationText();

signals:
    void postMessage(const QString& text, bool waitWindow, int type, int timeoutMs, bool onTop);

protected:
    // Runs the named step; false for a name the class has no step for.
    virtual bool runStep(const QString& method, bkwInvoiceCursorAdapter* order);
    void message(const QString& text) { emit postMessage(text, false, 0, 0, false); }
    // The order's drop-ship row of this feed, positioned.
    static bkwInvoiceDropShipCursorAdapter* dropShipRow(bkwInvoiceCursorAdapter* order);
    // "now" of the catalogue's clock, as the report blocks and claims read it.
    static bk::DateTime now();

    qint64 m_nFKFeed = 0;
    QString m_cFeedShortName;
    QString m_cUsername;
    QString m_cPassword;
    QString m_cErrorText;

private:
    void makeRecordObject(const QString& key, const char* property);

    QObject* m_oFeedHeader = nullptr;
    QObject* m_oFeedDetail = nullptr;
    bk::RecordPtr m_oResult;
};
