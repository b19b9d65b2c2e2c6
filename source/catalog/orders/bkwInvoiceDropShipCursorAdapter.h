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

protected:
    void addTags() override;
    void addGridColumns() override;
    void setFieldDefaults() override;
    void setupSelectCmd() override;

private:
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
