#pragma once

#include "bkwCursorAdapter.h"

#include <QEvent>
#include <QPointer>

#include <optional>

class bkwCatLinkCursorAdapter;

// The product table: stand-alone products, family members and collection
// rows in one place. Its quantity moves only through saveQty; a record
// written with setRecord never carries one in. By default the cursor holds
// the rows sent to the web store as products (no family members unless
// they also sync on their own).
class bkwProductCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(bool lAllProducts READ lAllProducts WRITE setLAllProducts)
    Q_PROPERTY(qint64 nFKCategory MEMBER m_nFKCategory)
    // Shadows the base's so that the server form of the due rule is fixed
    // when the flag is set, as the native one is fixed when the query runs.
    Q_PROPERTY(bool lUnsyncedOnly READ lUnsyncedOnly WRITE setLUnsyncedOnly)

public:
    explicit bkwProductCursorAdapter(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;

    bool lAllProducts() const { return m_lAllProducts; }
    void setLAllProducts(bool on);
    void setLUnsyncedOnly(bool on);

    bk::RecordPtr setRecord(const bk::RecordPtr& record) override;
    // False, with cErrorText, when a table class of the rows that go with
    // the product cannot be made: then nothing is removed.
    bool delete_() override;

    // ---- quantities and stock (record: a name object of a product row;
    // null: the current row) ----
    bool saveQty(const bk::RecordPtr& record, bool force = false);
    double getQtyAvailableToSell(const bk::RecordPtr& record = {});
    bool isInStock(const bk::RecordPtr& record = {});
    bool familyDoNotHideZeroQty(const bk::RecordPtr& record = {});
    QString getGoogleInStockString(const bk::RecordPtr& record = {});

    // ---- sale dates (a record, a pk of the open cursor, or null) ----
    bool isOnSale(const bk::Value& product = {});
    bool isSaleEnded(const bk::Value& product = {});

    // The base's bookkeeping, then the store's page path. Invokable so that
    // the sync engine, which calls it by name, reaches this one.
    Q_INVOKABLE void saveSync(QObject* web, bool qtyOnly = false);

    // ---- SKUs and duplicates ----
    Q_INVOKABLE QString getUniqueSKU(const QString& sku);
    Q_INVOKABLE QString stripUniqueSKU();
    Q_INVOKABLE QString getSKU(qint64 pk);
    bool isDupe(const QString& field, const bk::Value& value, qint64 ignorePK = 0);

    bool validatePerUnit(QString& perUnit);
    Q_INVOKABLE void refreshOEMs();

    // ---- look-ups ----
    Q_INVOKABLE qint64 getPKByLookup();
    Q_INVOKABLE qint64 getPKBySKU(const QString& sku);
    Q_INVOKABLE qint64 getPKByWebPK(qint64 webKey);
    Q_INVOKABLE int queryByName(const QString& name);
    Q_INVOKABLE int queryBySKU(const QString& sku);
    Q_INVOKABLE int queryByUPC(const QString& upc);
    // The rows queryBySKU would find, counted in the table; the cursor stays
    // as it is.
    int countBySKU(const QString& sku);
    Q_INVOKABLE int countByName(const QString& name);
    Q_INVOKABLE int countByBackOfficeName(const QString& name);
    bool isEligibleForFamily(const bk::RecordPtr& record = {});
    bool isQBGroup(const bk::Value& key, const QString& field = QStringLiteral("pk"));
    Q_INVOKABLE bool hasFacetValue(const QString& facetName, const QString& facetValue);

    // ---- categories ----
    Q_INVOKABLE bool isInCategory(const QVariant& category, bool withDescendants = false);
    Q_INVOKABLE bool isInSubcategory(const QVariant& subcategory);
    Q_INVOKABLE bool isRestricted(qint64 pk = 0);
    Q_INVOKABLE void addCategoriesFromProduct(qint64 productPK, QObject* categoryMover);

    // ---- family values ----
    bk::Value getFamilyValue(const QString& field);
    Q_INVOKABLE double getFamilyPrice(qint64 familyPK, const QString& aggregate = QStringLiteral("MIN"));

    void setShippingMetricsFromCategory(const bk::RecordPtr& record = {});

    // With a field list or a filter: one row per linked category (a member's
    // through its family), with the computed names categoryname and oem.
    // A name that is neither a product field nor computed, or a filter that
    // does not compile or apply, answers "" with cErrorText.
    QString getExportCursor() override;

    // ---- collections (bkwProductCollections.cpp; key 0: the current row).
    // Each answer comes from one read of the stored tables. ----
    // The name of the global collection at the top of the row's collection.
    QString getCollectionName(qint64 pk = 0);
    // 0: none, -1: several rows of that role carry the collection name.
    qint64 getCollectionPK(const QString& name, qint64 role);
    // Catalogue keys (products and families mixed) or web keys; each once,
    // ascending, only above 0.
    QString getCollectionMemberKeyList(qint64 pk = 0, bool localKeys = true);
    // priceField empty: basePrice, anything else: salePrice.
    bk::Currency getCollectionPrice(qint64 pk = 0, const QString& priceField = {});
    qint64 getCollectionProductWebPK(qint64 pk = 0);
    // (trimmed name, pk) by name; one row ("", 0) when there is none.
    void getGlobalCollectionArray(QVariantList& out);
    void getPreferredCollectionArray(QVariantList& out);
    // The same rows for callers that reach the table by name: role 1 the
    // global collections, any other the preferred ones.
    Q_INVOKABLE QVariantList collectionRows(int role)
    {
        QVariantList out;
        if (role == 1) getGlobalCollectionArray(out);
        else getPreferredCollectionArray(out);
        return out;
    }

protected:
    void setupSelectCmd() override;
    bool preQueryHook() override;
    void addTags() override;
    void setFieldDefaults() override;
    void addExportExcludeFields() override;
    void addGridColumns() override;
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    void preSaveHook() override;
    void postSaveHook() override;
    void cascadeSave(int64_t key) override;
    void cascadeDeletes(int64_t key) override;

private:
    // A logical literal in the back end's form.
    QString logical(bool value);
    // The due rule in the form of the back end.
    QString dueCondition();
    // The row a record argument names: the record itself, else the current row.
    bk::RecordPtr rowOr(const bk::RecordPtr& record);
    // The same for the stock rules: of the current row only the fields they read.
    bk::RecordPtr stockRowOr(const bk::RecordPtr& record);
    bk::RecordPtr productArg(const bk::Value& product);
    int queryByField(const char* field, const QString& value);
    // The condition of a look-up by a field's whole value; false, and no
    // condition, for a blank value, which finds nothing.
    bool setWhereBy(const char* field, const QString& value);
    // A fresh object of a factory key in this object's data session; null
    // when the key names no class.
    QObject* makeMember(const QString& key);
    bkwCatLinkCursorAdapter* linksOf(const QString& property, const QString& kind, qint64 key);
    // The factory keys of the rows deleted with a product, in their order,
    // each with its parent-key property.
    std::vector<std::pair<QString, const char*>> dependentSteps() const;
    bool deleteDependents(const QString& key, const char* parentKeyProperty, int64_t pk);
    // The count of a member table's rows of the product, read again only
    // when a row of that table may have changed since it was read for the
    // same product (a new product is saved several times in a row, with
    // nothing written between); -1 when the query fails.
    struct CountRead {
        int64_t pk = 0;
        uint64_t version = 0; // 0: not known, read again
        int count = -1;
    };
    int countOf(bkCursorAdapter& table, CountRead& last, int64_t pk);
    // The count last read for the key while its table is as it was then;
    // -1 when it must be read. version is the table's version now.
    int knownCount(bkCursorAdapter& table, const CountRead& last, int64_t pk, uint64_t& version);
    // The count for a key the save has just given a new row: 0 when the
    // member table holds no row under so high a key (a new key has none
    // unless rows were left under it), read once while that table is
    // unchanged instead of a count for every new row; -1 when it must be
    // counted. The table is scoped to the key as for the count.
    int countOfNewKey(bkCursorAdapter& table, CountRead& last, KeyCeiling& ceiling, const char* keyColumn, int64_t pk);
    // The photo and category counts of the current row from its child
    // tables. With keepKnown a count still standing is not asked for again;
    // newKey: the row was just inserted under pk.
    void refreshCounts(bk::Cursor& c, int64_t pk, bool keepKnown = false, bool newKey = false);
    // The member getObjectRef answers for key, kept between saves: a member
    // lives in a dynamic property, and any change of one drops what is kept
    // (event), as does the member's end. Asked again while the last member
    // made was new, so that lIsNewObjRef reads as getObjectRef leaves it.
    QObject* countMember(QPointer<QObject>& kept, const QString& key);
    bool event(QEvent* e) override;
    QPointer<QObject> m_photoMember;
    QPointer<QObject> m_linkMember;
    CountRead m_photoCount;
    CountRead m_linkCount;
    KeyCeiling m_photoCeiling;
    KeyCeiling m_linkCeiling;
    // The key whose counts the running save's pre-save step read (0: none).
    int64_t m_countedForSave = 0;
    // The running save writes a new row.
    bool m_savingNewRow = false;

    bool m_lAllProducts = false;
    qint64 m_nFKCategory = 0;
    QPointer<bkwProductCursorAdapter> m_oAllProd;
    QPointer<bkwCatLinkCursorAdapter> m_oIsInCategory;
};
