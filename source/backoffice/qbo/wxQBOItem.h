#pragma once

#include "wxQBOBizObj.h"

// The product reader of QuickBooks Online: the items whose SKU field (the
// application's cPOSsku, "Name" or "SKU") begins with "^", the mark of an
// item that is sold on the web, read with the mark taken off.
class wxQBOItem : public wxQBOBizObj {
    Q_OBJECT
public:
    explicit wxQBOItem(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE int query() override { return wxQBOBizObj::query(); }
    bool fillHook(const bk::Value& node) override;

protected:
    void addTags() override;
};
