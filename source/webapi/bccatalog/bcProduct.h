#pragma once

#include "bcBizObj.h"

#include <QVariantList>

// A product of the store (v2). Turns a catalogue product into the body the
// store expects: the tax rule, quantity-only and price-only bodies, the
// category list, the option set, the quantity left out of updates, the
// tracking mode and SKU of the catalogue row, and the shipping metadata; and
// a store record back into a row (categories as text, metadata members).
class bcProduct : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(QVariantList aCategories MEMBER m_aCategories)
    Q_PROPERTY(QString cURL MEMBER m_cURL)
    Q_PROPERTY(bool lSyncPriceOnly MEMBER m_lSyncPriceOnly)
    Q_PROPERTY(bool lIncludeSingleQty MEMBER m_lIncludeSingleQty)
    Q_PROPERTY(bk::RecordPtr oLocalRecord MEMBER m_oLocalRecord)

public:
    explicit bcProduct(QObject* parent = nullptr);

    // The base's, and a catalogue row (one that carries doNotHideZeroQty)
    // also replaces oLocalRecord.
    bk::RecordPtr setRecord(const bk::RecordPtr& record) override;
    // The fields of the catalogue row that outlive the save (the family's
    // options, the tracking and SKU flags).
    Q_INVOKABLE bk::RecordPtr makeLocalRecord(const bk::RecordPtr& record);
    // cURL from the record's url, else its custom_url, else "".
    Q_INVOKABLE void getURL(const bk::RecordPtr& record);
    // False and nothing added for an empty value.
    Q_INVOKABLE bool addMetaData(const bk::Value& list, const QString& nameSpace, const QString& value);

    bk::RecordPtr remapToBC(const bk::RecordPtr& local) override;
    void preSaveHook(const bk::RecordPtr& remote) override;
    void postSaveHook(const bk::RecordPtr& local) override;
    bool fillHook(const bk::Value& node) override;
    void isInStoreHook(const bk::Value& found) override;
    void setFieldDefaults() override;
    void addTags() override;

    QVariantList m_aCategories{QVariant()};
    QString m_cURL;
    bool m_lSyncPriceOnly = false;
    bool m_lIncludeSingleQty = false;
    bk::RecordPtr m_oLocalRecord;

protected:
    void recordPointerChanged() override;
};
