#pragma once

#include "bkwCursorAdapter.h"

#include <string>
#include <string_view>

// Customers pulled from the back office, kept in the customers form, pushed
// to the web store and looked up by the web-order document and the order
// writers. The card number is masked as it enters the row, so no full number
// reaches the cursor, the table, the audit lines or a trace.
class bkwCustomerCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwCustomerCursorAdapter(QObject* parent = nullptr);

    // The base's creation, then the unsynced rule: the base's rule and a web
    // key or an e-mail address.
    bool init(const QVariantList& values = {}) override;

    // The back office's key of the customer with that number (upper-cased and
    // trimmed); with an empty number the current row's. "" when not found.
    bk::Value getPOSPK(const QString& customerNumber = {});

    bool replace(const QString& field, const bk::Value& value) override;
    bk::RecordPtr setRecord(const bk::RecordPtr& record) override;
    bk::RecordPtr insert(const bk::RecordPtr& record) override;
    // A pulled record compares with its card number masked as stored.
    bool isChanged(const bk::RecordPtr& record) override;

    // Every character but the last four becomes the mask; four or fewer stay.
    static std::string maskCardNumber(std::string_view number);

protected:
    void addTags() override;
    void addGridColumns() override;
    void setFieldDefaults() override;

private:
    static bk::RecordPtr masked(const bk::RecordPtr& record);
};
