#pragma once

#include "bkwCursorAdapter.h"

#include <QVariant>

#include <vector>

class bkwFamilyProductCursorAdapter;

// A family: the parent product that the web store shows as one product with
// up to three options; its members are product rows pointing to it. The
// family's prices follow its members (updateFamilyPrice, run before every
// save), a save re-stamps the members that are in step with the web so the
// family and its variants go out together, and a product that joins the
// family hands over what the family lacks, with its category links, images
// and custom fields.
class bkwFamilyCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(int nFKCategory MEMBER m_nFKCategory)
    Q_PROPERTY(bool lUpdatingFamilyPrice READ lUpdatingFamilyPrice)

public:
    explicit bkwFamilyCursorAdapter(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    bool lUpdatingFamilyPrice() const { return m_lUpdatingFamilyPrice; }

    // ---- take-over of a product ----
    // With a selection control the control is told to select each of the
    // product's categories; the product's links then go at this object's
    // next successful save, so a cancelled form keeps them.
    bool addCategoriesFromProduct(qint64 productKey, QObject* selector = nullptr);
    bool addCustomFieldsFromProduct(qint64 productKey);
    bool addImagesFromProduct(const bk::RecordPtr& product);
    bool updateFromProduct(const bk::RecordPtr& product, QObject* selector = nullptr);
    bool updatePriceFromProduct(const bk::RecordPtr& family, const bk::RecordPtr& product);
    Q_INVOKABLE QString getUpdateFields() const;

    // ---- prices and state ----
    // Changes the current row's prices to follow the members; does not save.
    Q_INVOKABLE bool updateFamilyPrice();
    // Deactivates and saves a family none of whose members is active. A
    // member read that fails changes nothing (false, cErrorText).
    Q_INVOKABLE bool deactivateForNoActiveMembers();

    // ---- look-ups ----
    Q_INVOKABLE bool doNotHideZeroQty(qint64 key);
    Q_INVOKABLE qint64 getCollectionProductWebPK(qint64 key = 0);
    int getComboCount(const bk::RecordPtr& record = nullptr);
    bk::Currency getPrice(qint64 key);
    Q_INVOKABLE qint64 getProductNumber(qint64 key);
    // Whether another stored family has the value in the field (case and
    // trailing blanks ignored); an empty SKU never does.
    Q_INVOKABLE bool isDupe(const QString& field, const QString& value, qint64 ignoreKey);
    Q_INVOKABLE bool isInCategory(const QVariant& category, bool withDescendants = false);
    // Over the legacy subcategory links ("subCatLink").
    Q_INVOKABLE bool isInSubcategory(const QVariant& subcategory);
    // Whether a category linked to the family (0: the current row) or one
    // of its ancestors is restricted.
    Q_INVOKABLE bool isRestricted(qint64 key = 0);

    // ---- names and SKUs ----
    Q_INVOKABLE bool updateSKU(const QString& backOfficeName);
    Q_INVOKABLE bool updateBackOfficeName(qint64 key, const QString& backOfficeName);
    Q_INVOKABLE void refreshSKUs();
    Q_INVOKABLE void refreshOEMs();
    Q_INVOKABLE void refreshUPCs();

    // The client's option keys and attributes, then the base's stamps, then the URL.
    void saveSync(QObject* web, bool qtyOnly = false) override;
    // Refused (false, cErrorText) when a table class of the cascade cannot be
    // made, before anything is deleted.
    bool delete_() override;
    // Also drops the product links waiting for this family's save.
    int cancel();

    void AfterInsert(bool ok) override;

    // The family SKU of a key: "FAMILY" and at least four digits.
    static QString familySKU(qint64 key);

protected:
    void addTags() override;
    void addGridColumns() override;
    void addExportExcludeFields() override;
    void setFieldDefaults() override;
    void setupSelectCmd() override;
    bool preQueryHook() override;
    void preSaveHook() override;
    void postSaveHook() override;
    void cascadeSave(int64_t key) override;
    void cascadeDeletes(int64_t key) override;
    void preCursorClose() override;
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;

private:
    // The member view, queried for the family; null when it cannot be made.
    bkwFamilyProductCursorAdapter* members(qint64 family);
    QString dueRule() const;
    // The current row's field as the cursor holds it.
    bk::Value field(const char* name);
    bkCursorAdapter* scopedMember(const QString& key, const QString& property, const char* keyProperty,
                                  qint64 owner, const QString& kind);
    QString customFieldKey() const;

    int m_nFKCategory = 0;
    bool m_lUpdatingFamilyPrice = false;
    // Product links whose categories went to a selection control; deleted
    // when this family's save succeeds.
    qint64 m_pendingFamily = 0;
    std::vector<qint64> m_pendingLinkDeletes;
};
