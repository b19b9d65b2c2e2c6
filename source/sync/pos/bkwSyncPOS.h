#pragma once

#include "bkwSync.h"

#include <QPointer>

// The back-office engine: the pull (run type empty) reads the back office
// through its readers and writes new and changed rows into the catalogue;
// the order run writes web orders into the back office. In import mode the
// product source is a CSV import object put in place of the product reader.
class bkwSyncPOS : public bkwSync {
    Q_OBJECT
    Q_PROPERTY(QObject* oPOSCategories READ oPOSCategories)
    Q_PROPERTY(QObject* oPOSSubCategories READ oPOSSubCategories)
    Q_PROPERTY(QObject* oPOSOEM READ oPOSOEM)
    Q_PROPERTY(QObject* oPOSCustomers READ oPOSCustomers)
    Q_PROPERTY(QObject* oPOSProducts READ oPOSProducts WRITE setOPOSProducts)
    Q_PROPERTY(bool lImportImages MEMBER m_lImportImages)
    Q_PROPERTY(bool lImportImagesToFamily MEMBER m_lImportImagesToFamily)
    Q_PROPERTY(bool lImportImagesAsSwap MEMBER m_lImportImagesAsSwap)
    Q_PROPERTY(bool lImportIgnoreBlankFields MEMBER m_lImportIgnoreBlankFields)
    Q_PROPERTY(bool lSkipAutoLinkFamilies MEMBER m_lSkipAutoLinkFamilies)

public:
    explicit bkwSyncPOS(QObject* parent = nullptr);
    ~bkwSyncPOS() override;

    // The base start, then the readers the settings call for.
    bool start() override;

    QObject* oPOSCategories() const { return m_oPOSCategories.data(); }
    QObject* oPOSSubCategories() const { return m_oPOSSubCategories.data(); }
    QObject* oPOSOEM() const { return m_oPOSOEM.data(); }
    QObject* oPOSCustomers() const { return m_oPOSCustomers.data(); }
    QObject* oPOSProducts() const { return m_oPOSProducts.data(); }
    void setOPOSProducts(QObject* source);

    // The product pull; false when it stopped on a failure (no product
    // reader, or the back office could not be read).
    bool syncProducts(bool families = false, bool import = false) override;

    // Families are kept inside the product pull; coupons are not pulled.
    bool syncFamilies() override { return true; }
    bool syncFamilyProducts() override { return true; }
    bool syncCoupons() override { return true; }

    // The import row names no SKU, name or UPC though it has such columns.
    static bool isBlankImport(const bk::RecordPtr& record);
    // Import mode: the product source is named like an import object.
    bool isImportMode() const;

private:
    // The reader of a kind by its key; a back office that offers none of
    // that kind gets one info line and no reader.
    QObject* makeReader(const QString& key, const char* kind);

    QPointer<QObject> m_oPOSCategories;
    QPointer<QObject> m_oPOSSubCategories;
    QPointer<QObject> m_oPOSOEM;
    QPointer<QObject> m_oPOSCustomers;
    QPointer<QObject> m_oPOSProducts;
    bool m_lImportImages = true;
    bool m_lImportImagesToFamily = true;
    bool m_lImportImagesAsSwap = false;
    bool m_lImportIgnoreBlankFields = true;
    bool m_lSkipAutoLinkFamilies = false;
};
