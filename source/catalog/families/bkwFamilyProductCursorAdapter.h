#pragma once

#include "bkwCursorAdapter.h"

#include <QVariant>

// The members of families: product rows whose fkFamily names their family,
// with the columns members need. A member's web key is its variant's key
// (attributeID); a save re-stamps its family when that is in step with the
// web, so the family and its variants go out together.
//
// The view holds the members of one family (nFamilyPK), or with
// lAllFamilies the members of every family and the former members that
// still hold a variant key, so that the push can remove their variants.
class bkwFamilyProductCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(bool lAllFamilies READ lAllFamilies WRITE setLAllFamilies)
    Q_PROPERTY(qint64 nFamilyPK READ nFamilyPK WRITE setNFamilyPK)
    Q_PROPERTY(double nFamilyPriceMin READ nFamilyPriceMinD)
    Q_PROPERTY(double nFamilyPriceMax READ nFamilyPriceMaxD)
    Q_PROPERTY(double nFamilyRetailPriceMin READ nFamilyRetailPriceMinD)
    Q_PROPERTY(double nFamilyRetailPriceMax READ nFamilyRetailPriceMaxD)

public:
    explicit bkwFamilyProductCursorAdapter(QObject* parent = nullptr);

    bool lAllFamilies() const { return m_lAllFamilies; }
    void setLAllFamilies(bool on) { m_lAllFamilies = on; }
    qint64 nFamilyPK() const { return m_nFamilyPK; }
    void setNFamilyPK(qint64 key) { m_nFamilyPK = key; }

    // ---- price aggregates over the active members that are not purged ----
    // "price" (or empty) stands for each member's current price; any other
    // name for that stored field. Sets the min and max; answers the min
    // under "LOWEST", the max under "HIGHEST", else 0.
    bk::Currency getFamilyPrice(const QString& field = QStringLiteral("price"));
    bk::Currency getFamilyRetailPrice();
    bk::Currency nFamilyPriceMin() const { return m_priceMin; }
    bk::Currency nFamilyPriceMax() const { return m_priceMax; }
    bk::Currency nFamilyRetailPriceMin() const { return m_retailMin; }
    bk::Currency nFamilyRetailPriceMax() const { return m_retailMax; }

    // The members' keywords merged, upper-cased, each word once.
    Q_INVOKABLE QString getKeywords(qint64 familyKey, const QString& start = {});
    // Of the current row: the quantity less the reserve, never below 0.
    Q_INVOKABLE qint64 getQtyAvailableToSell();
    // The same rule as an expression over the product table's columns, for
    // a native query.
    static QString qtyAvailableToSellExpression();
    // The record's, the row's with that key, or (null) the current row's.
    bool isOnSale(const bk::RecordPtr& record);
    Q_INVOKABLE bool isOnSale(qint64 key = 0);
    // Stamps lastQtySave of the current row; does not save.
    Q_INVOKABLE void saveQty();
    // Fills the member's empty weight and dimensions from the defaults of
    // its family's categories or their ancestors.
    void setShippingMetricsFromCategory(const bk::RecordPtr& member);
    // Every row showing that swap image takes the name the store gave it.
    Q_INVOKABLE void updateAllSwapImageName(const QString& source, const QString& name);
    // Every row with that option value takes the swap image, to be sent again.
    Q_INVOKABLE void updateAllSwapImageSource(int option, const QString& value, const QString& source);

    void updateWebKey(QObject* web, bool qtyOnly = false) override;

protected:
    void addTags() override;
    void addGridColumns() override;
    void setFieldDefaults() override;
    void setupSelectCmd() override;
    void preSaveHook() override;
    void cascadeSave(int64_t key) override;

private:
    double nFamilyPriceMinD() const { return m_priceMin.toDouble(); }
    double nFamilyPriceMaxD() const { return m_priceMax.toDouble(); }
    double nFamilyRetailPriceMinD() const { return m_retailMin.toDouble(); }
    double nFamilyRetailPriceMaxD() const { return m_retailMax.toDouble(); }
    bk::Currency aggregate(const QString& field, bk::Currency& low, bk::Currency& high);
    bool onSale(const bk::Value& ignoreDates, const bk::Value& salePrice, const bk::Value& start,
                const bk::Value& end) const;
    // Runs the change on every visible row (cursor, record number).
    template <typename F>
    void eachRow(F&& change);

    bool m_lAllFamilies = false;
    qint64 m_nFamilyPK = 0;
    bk::Currency m_priceMin, m_priceMax, m_retailMin, m_retailMax;
};
