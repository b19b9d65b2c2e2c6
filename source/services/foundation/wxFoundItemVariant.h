#pragma once

#include "wxFoundBizObj.h"

// The variants of one item, under "items/{id}/variants": the item's id is
// cItemID, which the caller sets; without it nothing is asked or sent. The
// platform keeps a variant's state as the status "active" or "inactive";
// the outgoing sku_status (a logical written as text) decides it.
class wxFoundItemVariant : public wxFoundBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cItemID MEMBER m_cItemID)

public:
    explicit wxFoundItemVariant(QObject* parent = nullptr);

    // The endpoint with the item's id in place of "{id}".
    QString cEndPoint() const override;
    // Takes the place of the handle rule: sku_status decides the status.
    void preSaveHook(const bk::RecordPtr& remote) override;

    QString m_cItemID;

protected:
    bool canRequest() override;
    bool fillHook(const bk::Value& node) override;
};
