#pragma once

#include "wxB2BWaveBizObj.h"

// The store's customers, wrapped in a customer member both ways in; found by
// id or by e-mail.
class wxB2BWaveCustomer : public wxB2BWaveBizObj {
    Q_OBJECT

public:
    explicit wxB2BWaveCustomer(QObject* parent = nullptr);

    // A text with an at sign and a full stop is an e-mail address to search.
    bool isInStore(const bk::Value& search) override;
    bool isEmailInStore(const QString& email);
    // The store's price lists (held in oWebPriceList), read once when first asked for.
    wxB2BWaveBizObj* getPriceList();

protected:
    void addTags() override;
    void setFieldDefaults() override;
    void preSaveHook(const bk::RecordPtr& remote) override;
    void unwrap(const bk::RecordPtr& record) override { liftMember(record, "customer", false); }

private:
    wxB2BWaveBizObj* m_priceList = nullptr;
};
