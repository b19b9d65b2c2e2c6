#pragma once

#include "wxCelerantCursorAdapter.h"

#include <QStringList>

#include "Value.h"

#include <vector>

// The Celerant SKUs for the product pull (wxproduct): one row per SKU of the
// inventory store's stock buckets, with its style, size and attribute
// entries, e-commerce texts, lookups and its current web term sale.
//
// One select that SQL Server and PostgreSQL both run reads the raw values;
// the settings that choose values travel as bound parameters. The keys, the
// SKU and UPC choices and the columns' order are made here after the query,
// then the rows are repaired: a missing UPC from an 11-digit SKU, rows
// without UPC dropped (but "fba" SKUs), names in capitals proper-cased.
namespace bk::celerant {

class wxProductCursorAdapter : public wxCelerantCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(bool lAllProducts MEMBER m_lAllProducts)
    Q_PROPERTY(bool lIncludeOldPOSPK MEMBER m_lIncludeOldPOSPK)
    Q_PROPERTY(bool lAllowBlankUPCs MEMBER m_lAllowBlankUPCs)

public:
    explicit wxProductCursorAdapter(QObject* parent = nullptr);
    ~wxProductCursorAdapter() override;

    int query() override;
    // The select of the raw values; placeholders ":termSale", ":store".
    QString rawSelect() const;
    // The columns of the filled cursor, in order.
    QStringList columns() const;

    // A key right-aligned in the width.
    static QString rightAligned(const QString& text, int width = 38);
    // Whether a name is written wholly in capitals (it has a letter and no
    // lower-case one).
    static bool allCapitals(const QString& name);

protected:
    void setupSelectCmd() override;
    void addTags() override;

private:
    // The columns from the raw rows, in order, each row repaired.
    void reshape();
    struct RepairColumns {
        int sku, upc, name, start, end;
        bool properCase;
    };
    // Unless blank UPCs are allowed: an 11-digit SKU gives the missing UPC
    // with its check digit, and a row still without UPC is dropped (false)
    // unless its SKU holds "fba". A name in capitals is proper-cased when
    // the application asks for it; missing sale dates become empty dates.
    bool repairRow(std::vector<bk::Value>& row, const RepairColumns& at) const;

    bool m_lAllProducts = false;
    bool m_lIncludeOldPOSPK = false;
    bool m_lAllowBlankUPCs = false;
};

} // namespace bk::celerant
