#pragma once

#include "bkwARSCursorAdapter.h"

// The ARS web items for the product pull (posproduct): the select over ITEM
// with its class and department, the item it draws its stock on, its serial
// group and the committed units of the items linked to its base item, with
// the price, name, SKU, keyword, option and nomination fields chosen by the
// settings. After the query the kits get the quantity their components
// allow.
//
// A plug-in may give the select text of its own (answering the hook
// "bkwProductCursorAdapter.setupSelectCmd" with it); the placeholders are
// replaced in it as in the built-in one.
namespace bk::ars {

class bkwProductCursorAdapter : public bkwARSCursorAdapter {
    Q_OBJECT

public:
    explicit bkwProductCursorAdapter(QObject* parent = nullptr);
    ~bkwProductCursorAdapter() override;

    // The quantity read where a zero link ratio left no number.
    static constexpr int kNoQuantity = -999999;
    // The built-in select, with its placeholders.
    static QString selectTemplate();

    int query() override;
    // The select the next query would run, normalised; empty when a
    // setting fails it (cErrorText says why).
    QString selectText();

protected:
    QString buildSelect() override;
    void addTags() override;
    void postQueryHook() override;
    void getRecordHook(const bk::RecordPtr& record) override;
    QStringList logicalFields() const override
    {
        return {QStringLiteral("taxable"), QStringLiteral("isFFLShipOnly")};
    }
};

} // namespace bk::ars
