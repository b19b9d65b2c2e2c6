#pragma once

#include "bkwCursorAdapter.h"

// One drop-ship purchase order per web order and supplier feed. Lines point
// to it; the supplier order objects place it and stack the supplier's
// answers on its acknowledgment log, newest on top.
class bkwInvoiceDropShipCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(bool lAllFeeds READ lAllFeeds WRITE setLAllFeeds)
    Q_PROPERTY(bool lAllInvoices READ lAllInvoices WRITE setLAllInvoices)
    Q_PROPERTY(qint64 nFKFeed READ nFKFeed WRITE setNFKFeed)
    Q_PROPERTY(qint64 nFKInvoice READ nFKInvoice WRITE setNFKInvoice)

public:
    explicit bkwInvoiceDropShipCursorAdapter(QObject* parent = nullptr);

    // The base's set-up, run once; several rows of the object's data
    // session may then be locked at once.
    bool init(const QVariantList& values = {}) override;

    bool lAllFeeds() const { return m_lAllFeeds; }
    void setLAllFeeds(bool on) { rescope([&] { m_lAllFeeds = on; }); }
    bool lAllInvoices() const { return m_lAllInvoices; }
    void setLAllInvoices(bool on) { rescope([&] { m_lAllInvoices = on; }); }
    qint64 nFKFeed() const { return m_nFKFeed; }
    void setNFKFeed(qint64 key) { rescope([&] { m_nFKFeed = key; }); }
    qint64 nFKInvoice() const { return m_nFKInvoice; }
    void setNFKInvoice(qint64 key) { rescope([&] { m_nFKInvoice = key; }); }

    // The record's acknowledgment goes on top of the stored log.
    bk::RecordPtr setRecord(const bk::RecordPtr& record) override;

    // The record as setRecord copies it: an empty acknowledgment leaves the
    // stored log alone, another one is stacked on top of it.
    static bk::RecordPtr stackAcknowledgment(const bk::RecordPtr& record, const bk::Value& stored);

    // The status a placing holds on its row while it talks to the supplier.
    static QString claimStatus();
    // One conditional write, so that of two workstations placing one order
    // only one wins: the row's status becomes the claim and ordered the time
    // given, while the stored status is empty or a claim stamped before
    // staleBefore (a placing that died). True when this call took the row.
    bool claim(qint64 pk, const bk::DateTime& at, const bk::DateTime& staleBefore);
    // Gives a claim back (status empty, no order time) after a placing that
    // the supplier refused or never answered; a row whose status moved on
    // is left alone.
    bool releaseClaim(qint64 pk);

protected:
    void addTags() override;
    void addGridColumns() override;
    void setFieldDefaults() override;
    void setupSelectCmd() override;

private:
    // A write with bound values through the adapter's back end; the rows changed.
    int64_t execWrite(const std::string& sql, const std::vector<bk::Value>& args);

    template <typename F>
    void rescope(F&& change)
    {
        guard("scope", [&] {
            if (cursor()) cursorClose();
            change();
        });
    }

    bool m_setUp = false;
    bool m_lAllFeeds = false;
    bool m_lAllInvoices = false;
    qint64 m_nFKFeed = 0;
    qint64 m_nFKInvoice = 0;
};
