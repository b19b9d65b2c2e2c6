#pragma once

#include "wxB2BWaveBizObj.h"

#include <QVariantList>

// The store's products, read 250 to a page. The engine fills the categories
// and gallery images after it has put the object on the row to send, as
// every pointer move empties them.
class wxB2BWaveProduct : public wxB2BWaveBizObj {
    Q_OBJECT
    Q_PROPERTY(QVariantList aCategories MEMBER m_aCategories)
    Q_PROPERTY(QVariantList aGalleryImages MEMBER m_aGalleryImages)
    Q_PROPERTY(QString cURL MEMBER m_cURL)
    Q_PROPERTY(bool lOmitQuantity MEMBER m_lOmitQuantity)
    Q_PROPERTY(bool lSyncQuantityOnly MEMBER m_lSyncQuantityOnly)
    Q_PROPERTY(bool lIncludeSingleQty MEMBER m_lIncludeSingleQty)

public:
    explicit wxB2BWaveProduct(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    // The member map goes to the store under the name it knows, "MAP".
    std::string serializeBody(const bk::Value& envelope) override;

    // Store ids of the product's categories, the first its main one.
    QVariantList m_aCategories{QVariant()};
    // Rows of two: file name, Base64 data.
    QVariantList m_aGalleryImages{QVariant(QVariantList{QString(), QString()})};
    QString m_cURL;
    bool m_lOmitQuantity = false;
    bool m_lSyncQuantityOnly = false;
    bool m_lIncludeSingleQty = false;

protected:
    void setFieldDefaults() override;
    void preSaveHook(const bk::RecordPtr& remote) override;
    void postSaveHook(const bk::RecordPtr& local) override;
    void recordPointerChanged() override;
};
