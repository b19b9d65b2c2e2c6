#pragma once

#include "bkwSync.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class bkRecordInterface;
class bkwPhotoCursorAdapter;
class bkwProductCursorAdapter;

namespace bk {
class Cursor;
}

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
    Q_PROPERTY(bool lPushImportToPOS MEMBER m_lPushImportToPOS)
    Q_PROPERTY(QObject* oPOSPush MEMBER m_oPOSPush)

public:
    explicit bkwSyncPOS(QObject* parent = nullptr);
    ~bkwSyncPOS() override;

    // The base start, then the readers the settings call for, the photo
    // table, the family prompt counter and, with drop ship, the supplier
    // cache objects.
    bool start() override;
    // The readers go with the engine.
    void cleanup() override;

    QObject* oPOSCategories() const { return m_oPOSCategories.data(); }
    QObject* oPOSSubCategories() const { return m_oPOSSubCategories.data(); }
    QObject* oPOSOEM() const { return m_oPOSOEM.data(); }
    QObject* oPOSCustomers() const { return m_oPOSCustomers.data(); }
    QObject* oPOSProducts() const { return m_oPOSProducts.data(); }
    QObject* oPOSSalesReps() const { return m_oPOSSalesReps.data(); }
    void setOPOSProducts(QObject* source);

    // The product pull; false when it stopped on a failure (no product
    // reader, or the back office could not be read).
    bool syncProducts(bool families = false, bool import = false) override;

    // The lists products refer to, each by its reader, in the run's order;
    // false after a failed reader query.
    bool syncCategories() override;
    bool syncSubCategories() override;
    bool syncSalesReps() override;
    bool syncCustomers() override;
    bool syncOEM() override;
    // Deactivates the catalogue customers the reader no longer selects;
    // customers without a back-office key are never touched.
    void deactivateCustomers();
    // Plug-in point after a subcategory row is read.
    void subCatPostGetRecordHook(const bk::RecordPtr& record);
    // The product's prices of the lists Price1 to Price5 (the record has pk);
    // true when a list or a price row was made or a price changed.
    bool syncProdPriceLists(const bk::RecordPtr& record);

    // One course of the back office as a family whose members are its
    // scheduled sections.
    void syncCourse(const bk::RecordPtr& record);
    // The course's section products; the family record with its values and
    // section count, or null when the sections could not be read (then the
    // members stay as they were).
    bk::RecordPtr syncCourseSections(const bk::RecordPtr& family);
    // The course reader, made on first use while the back office is ARS.
    QObject* getPOSCourses();

    // Legacy subcategories: the key of a path of names joined by colons
    // (top category first), made along the path with the import flag; 0
    // when there is none.
    Q_INVOKABLE qint64 getSubCategoryPK(const QString& path, bool import);
    // Links the product to the legacy subcategory unless it already is.
    Q_INVOKABLE bool linkSubcategory(qint64 product, qint64 subcategory, const QString& categoryName);

    // Families are kept inside the product pull; coupons are not pulled.
    bool syncFamilies() override { return true; }
    bool syncFamilyProducts() override { return true; }
    bool syncCoupons() override { return true; }

    // The import row names no SKU, name or UPC though it has such columns.
    static bool isBlankImport(const bk::RecordPtr& record);
    // Import mode: the product source is named like an import object.
    bool isImportMode() const;

    // Plug-in points of the product pull; without a script they change
    // nothing and the post-save hook answers false.
    void prodPostGetRecordHook(const bk::RecordPtr& record, bool import);
    void prodPreSaveHook(const bk::RecordPtr& record);
    bool prodPostSaveHook(const bk::RecordPtr& record, const bk::RecordPtr& product);

    // Drops from the back-office record what must not overwrite the known
    // product or family (catalogue: its current row, may be null).
    void removeFieldsForResync(const bk::RecordPtr& record, bool family, const bk::RecordPtr& catalogue);
    // Deactivates the catalogue products the reader no longer delivers.
    void deactivateProducts(bkRecordInterface* reader, bkwProductCursorAdapter* products);
    // Purges and deactivates the product at the table's pointer.
    void deactivateProduct(bkwProductCursorAdapter* products);
    // The record's brand by name, created when the catalogue lacks it.
    void linkOEMByName(const bk::RecordPtr& record);

    // Members held under oPhoto, oFamPrompt, oCacheProduct, oCacheLink and
    // oCatCacheMap. The photo table is made on first use, but nothing new
    // while the engine is being destroyed.
    QObject* getPhoto();
    QObject* member(const char* property) const;

    // The one-second pause after the product loop, the application's pause
    // until another is put in place; tests put their own.
    void setPause(std::function<void(int)> pause) { m_pause = std::move(pause); }

protected:
    // The steps the course pull, price lists, families, supplier content,
    // image import and the push of imported products fill; here they do
    // nothing and change nothing.
    virtual void linkCollections(const bk::RecordPtr& record);
    virtual void enhanceFromSupplierCache(const bk::RecordPtr& record);
    virtual void writeSupplierLink(qint64 productKey);
    virtual void addSupplierCacheImage(const bk::RecordPtr& record);
    virtual bool importImages(const bk::RecordPtr& record, bool added);
    virtual void autoLinkFamilies();
    virtual void maintainFamilyOptionValues();
    virtual void maintainFamilyPrices();
    // The back office's key of the imported product; empty when the push failed.
    virtual QString pushImportedProduct(const bk::RecordPtr& record);

private:
    // The reader of a kind by its key; a back office that offers none of
    // that kind gets one info line and no reader.
    QObject* makeReader(const QString& key, const char* kind);
    // A member by factory key; null, quietly, when the build has no class for it.
    QObject* makeMember(const QString& key, const QString& property);
    void releaseReaders();

    // What a row's walk needs besides the record.
    struct RowContext;
    enum class RowEnd { Added, Updated, Unchanged, Skipped };
    void syncProductRow(RowContext& context, const bk::RecordPtr& record);
    RowEnd addProduct(RowContext& context, const bk::RecordPtr& record);
    RowEnd updateProduct(RowContext& context, const bk::RecordPtr& record);
    bk::Value runHook(const char* method, const QVariantList& values);
    // The identity of a plug-in point, made once for the engine: a pull asks
    // for those of its rows on every row. The method is a name literal. A
    // copy, not a reference: a plug-in running may add another point.
    QString hookOrigin(const char* method);
    std::vector<std::pair<const char*, QString>> m_hookOrigins;
    // One list pull as its table of rules says.
    struct ListPull;
    bool pullList(const ListPull& pull);
    void traceRow(const QString& message) const;
    // The reader's rows through syncProductRow, written in batches (see
    // bkwSyncPOSBatches.cpp); done counts the rows for the progress.
    void pullRows(RowContext& context, bkRecordInterface* reader, bkwProductCursorAdapter* products, qint64& done);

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
    bool m_lPushImportToPOS = false;
    QObject* m_oPOSPush = nullptr;
    std::function<void(int)> m_pause;
    QPointer<QObject> m_oPOSSalesReps;

public:
    // ---- families (after the product loop) and the collections of an import ----
    // Links eligible products to the family of their back-office name.
    void linkFamilies(bkwProductCursorAdapter* products);
    // The family key for the product record; 0 when the user or the
    // settings decline.
    qint64 linkFamily(const bk::RecordPtr& record);
    // One option's value list ("1" to "3") in line with the loaded members;
    // true when it changed.
    bool updateOption(const QString& option, const bk::RecordPtr& family);
    // Unlinks the purged ones of the loaded members.
    void removePurgeProductsFromFamily();
    // Adds the loaded members' SKUs to the family's keywords; true when any was added.
    bool addSKUsToFamilyKeywords(const bk::RecordPtr& family);
    // Prices and activity of every family (or of the one key) from its members.
    void maintainFamilyPrices(qint64 familyKey);
    void importCollection(const bk::RecordPtr& record);
    void linkCollection(const bk::RecordPtr& record);
    void setCollectionType(const bk::RecordPtr& record);

    // ---- supplier content and images ----
    void dropShipPriorityArray();
    QList<int> aEnhanceFeeds() const { return m_aEnhanceFeeds; }
    // Enhances a record about to be added from the supplier cache; false
    // when that does not apply.
    bool dropShipEnhance(const bk::RecordPtr& record);
    void dropShipAddImages(const bk::RecordPtr& product);
    // The images an import row names, for the product at the table's pointer.
    bool importProductImages(const bk::RecordPtr& record);
    QString fixImageURL(const QString& address) const;
    Q_PROPERTY(QString cShareHost MEMBER m_cShareHost)
    Q_PROPERTY(QString cDirectHost MEMBER m_cDirectHost)
    Q_PROPERTY(bool lGetImageFromCache MEMBER m_lGetImageFromCache)
    Q_PROPERTY(qint64 nFKCategoryFromCacheMap MEMBER m_nFKCategoryFromCacheMap)

    // ---- the push of imported products ----
    // Makes the push object of the back office; false, with its reason in
    // cErrorText, when it cannot be used.
    Q_INVOKABLE bool setPOSPush();

private:
    // The family that holds the key, or the one of the back-office name; 0.
    bk::RecNo familyRow(qint64 key, const std::string& backOfficeName);
    // The loaded members' rows (oFamilyProducts) of the family.
    void loadMembers(qint64 familyKey);
    // One image file into the target's images and, as asked, the swap image.
    bool storeImportImage(const QString& file, bool toRows, bool asSwap);
    // The photo rows read for a new product, so that the images of the same
    // row read them again only when the photo or product table may have
    // changed since.
    struct PhotoRead {
        std::weak_ptr<bk::Cursor> rows;
        qint64 key = 0;
        uint64_t photos = 0;
        uint64_t products = 0;
    };
    void notePhotoRead(bkwPhotoCursorAdapter* photo, qint64 key);
    bool photoRowsRead(bkwPhotoCursorAdapter* photo, qint64 key);
    PhotoRead m_photoRead;
    QStringList m_declinedFamilies;
    QList<int> m_aEnhanceFeeds;
    bool m_lEnhanceFeedsMade = false;
    bool m_lGetImageFromCache = false;
    qint64 m_nFKCategoryFromCacheMap = 0;
    qint64 m_nCacheProductKey = 0;
    bool m_lLinkCacheProduct = false;
    QString m_cShareHost = QStringLiteral("www.dropbox.com");
    QString m_cDirectHost = QStringLiteral("dl.dropboxusercontent.com");

public:
    // ---- the orders to the back office ----
    // Writes the unsynced web orders, part by part, through the back office's
    // order writer and marks each order from the writer's rows; false only
    // when no writer could be made.
    bool syncInvoices() override;
};
