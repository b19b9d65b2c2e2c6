#pragma once

#include "Record.h"
#include "bkwSync.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <set>

class bcBizObj;
class bkwCursorAdapter;

// The web engine: pushes the catalogue to the web store and brings the web
// orders in. A run reads each record from a catalogue table object, lets the
// per-record rules add what only the store needs, hands it to the store's
// resource object and stores the outcome back with saveSync.
//
// The store's objects are made by "webApp" keys, which the class factory
// binds to the active store's classes. A store that has no class of a kind
// leaves that member empty; a step that needs it says so in one info line
// and ends, so an unattended run of such a store ends without a fault.
class bkwSyncWeb : public bkwSync {
    Q_OBJECT
    Q_PROPERTY(bool lProductQtyOnly MEMBER m_lProductQtyOnly)
    Q_PROPERTY(bool lFixAttempted MEMBER m_lFixAttempted)
    Q_PROPERTY(qlonglong nFFLFKOptionSet1 MEMBER m_nFFLFKOptionSet1)
    Q_PROPERTY(qlonglong nFFLFKOptionSet2 MEMBER m_nFFLFKOptionSet2)
    Q_PROPERTY(qlonglong nFFLFKOptionSet3 MEMBER m_nFFLFKOptionSet3)
    Q_PROPERTY(qlonglong nFFLFKOption1 MEMBER m_nFFLFKOption1)
    Q_PROPERTY(qlonglong nFFLFKOption2 MEMBER m_nFFLFKOption2)
    Q_PROPERTY(qlonglong nFFLFKOption3 MEMBER m_nFFLFKOption3)
    Q_PROPERTY(qlonglong nFFLFKValue1 MEMBER m_nFFLFKValue1)
    Q_PROPERTY(qlonglong nFFLFKValue2 MEMBER m_nFFLFKValue2)
    Q_PROPERTY(qlonglong nFFLFKValue3 MEMBER m_nFFLFKValue3)
    Q_PROPERTY(QString cGiftCertName MEMBER m_cGiftCertName)
    Q_PROPERTY(QString cStoreCreditName MEMBER m_cStoreCreditName)
    Q_PROPERTY(qlonglong nFKGiftCertSKU MEMBER m_nFKGiftCertSKU)
    Q_PROPERTY(qlonglong nFKStoreCreditSKU MEMBER m_nFKStoreCreditSKU)
    Q_PROPERTY(bool lSpecialSKUsSetup MEMBER m_lSpecialSKUsSetup)
    Q_PROPERTY(int nDropShipOrders MEMBER m_nDropShipOrders)
    Q_PROPERTY(qlonglong nFKInvoiceDropShip MEMBER m_nFKInvoiceDropShip)
    Q_PROPERTY(QVariantList aMarketPlaceFields READ aMarketPlaceFields)

public:
    explicit bkwSyncWeb(QObject* parent = nullptr);
    ~bkwSyncWeb() override;

    // ---- the frame ----
    bool start() override;
    void setSyncSettings() override;
    bool beforeSync(const QString& type = {}) override;
    void afterSync(const QString& type) override;
    QObject* oWebInvoices() const override { return member("owebAppInvoice"); }

    // ---- the push steps ----
    // Products, or families with the flag; a key sends that record whatever
    // its stamps (key 0: every record due). The forms call it by name, so
    // it is the only form the meta-object knows.
    Q_INVOKABLE bool syncProducts(bool families, qlonglong key);
    bool syncProducts(bool families = false, bool import = false) override { return syncProducts(families, qlonglong(0)); }
    bool syncQuantities(bool families) override;
    bool syncFamilies() override;

    // What hangs off a sent record on the store, in the order the push
    // calls them. None reports a failure: a failed request leaves the
    // catalogue row due, and each answers true.
    Q_INVOKABLE virtual bool syncProductPriceLists(const bk::RecordPtr& record);
    Q_INVOKABLE virtual bool syncProductCustomTemplates(const bk::RecordPtr& record);
    Q_INVOKABLE virtual bool syncProductCustomFields(const bk::RecordPtr& record);
    Q_INVOKABLE virtual bool syncProductMetaFields(const bk::RecordPtr& record);
    Q_INVOKABLE virtual bool syncProductFFLRule(const bk::RecordPtr& record);
    // The members of one family in one-pass mode.
    virtual bool syncFamilyMembers(qint64 familyKey);

    // ---- per-record rules ----
    bool prodPopulateCategoryArray(const bk::RecordPtr& record, bool families);
    bool prodGetOEM(const bk::RecordPtr& record);
    void prodGetStatus(const bk::RecordPtr& record);
    bool applySalePrice(const bk::RecordPtr& record, bkwCursorAdapter* table);
    void applySalePriceMessage(const bk::RecordPtr& record);
    void prodSetupFFLFeatures(const bk::RecordPtr& record, bkwCursorAdapter* table);
    void prodUpdateAvailabilityDesc(const bk::RecordPtr& record);
    void prodTaxCode(const bk::RecordPtr& record);
    QString prodGetRelated(const bk::RecordPtr& record, bool families);
    // Without a key every drop-ship product.
    void refreshDropShipQuantities(qint64 productKey = 0);
    void create301Redirect(const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord);
    bool fixError(bkwCursorAdapter* table);
    bool isImplicitCustomField(const bk::RecordPtr& customField);
    void prodPreSaveHook(const bk::RecordPtr& record);
    void prodCustFieldPreSaveHook(const bk::RecordPtr& record);
    void famProdPreSaveHook(const bk::RecordPtr& record);
    void afterSyncProduct(const bk::RecordPtr& record);

    // The record field and the metafield key, in the order they are sent.
    QVariantList aMarketPlaceFields() const;

    QObject* oHTTP() const { return member("oHTTP"); }
    QObject* oTextTemplates() const { return member("oTextTemplates"); }
    QObject* oWebCategories() const { return member("oWebCategories"); }
    QObject* oWebFamilies() const { return member("oWebFamilies"); }
    QObject* oWebFamilyProducts() const { return member("oWebFamilyProducts"); }
    QObject* oWebOEM() const { return member("oWebOEM"); }
    QObject* oWebCustomers() const { return member("oWebCustomers"); }
    QObject* oWebProducts() const { return member("oWebProducts"); }
    QObject* oImageSync() const { return member("oImageSync"); }
    QObject* oWebCoupons() const { return member("oWebCoupons"); }
    QObject* oWebProductCustomFields() const { return member("oWebProductCustomFields"); }
    QObject* oWebProductReviews() const { return member("oWebProductReviews"); }
    QObject* oWebRedirect() const { return member("oWebRedirect"); }

    // The disabled store's pause; tests record it instead of waiting.
    void setPause(std::function<void(int seconds)> pause) { m_pause = std::move(pause); }

    // ---- the extras of a sent product ----
    Q_INVOKABLE void syncImplicitCustomFields(const bk::RecordPtr& record);
    Q_INVOKABLE void syncCollectionMetaFields(const bk::RecordPtr& record);
    // A product or, with the flag, a family member on its variant.
    Q_INVOKABLE void syncMarketplaceMetaFields(const bk::RecordPtr& record, bool variant = false);

    // ---- the smaller kinds of record ----
    // A key sends that one record (0: every one due).
    Q_INVOKABLE bool syncCustomers(qlonglong key);
    bool syncCustomers() override { return syncCustomers(qlonglong(0)); }
    Q_INVOKABLE bool syncSalesReps() override;
    Q_INVOKABLE bool syncProdStatuses() override;
    Q_INVOKABLE bool syncCoupons(qlonglong key);
    bool syncCoupons() override { return syncCoupons(qlonglong(0)); }
    Q_INVOKABLE bool syncRedirects(qlonglong key);
    bool syncRedirects() override { return syncRedirects(qlonglong(0)); }
    // ---- categories, brands and family members ----
    // A key sends that record whatever its stamps; the forms call them by name.
    bool syncCategories() override { return syncCategories(qlonglong(0)); }
    Q_INVOKABLE bool syncCategories(qlonglong key);
    Q_INVOKABLE void syncCategoryMarketplaceMetaFields(const bk::RecordPtr& category);
    bool syncOEM() override { return syncOEM(qlonglong(0)); }
    Q_INVOKABLE bool syncOEM(qlonglong key);
    // With a family key: that family's members, answering the last send's
    // outcome (false when none was sent); without one true.
    bool syncFamilyProducts() override { return syncFamilyProducts(qlonglong(0)); }
    Q_INVOKABLE bool syncFamilyProducts(qlonglong familyKey);
    Q_INVOKABLE void unlinkFamilyMember(QObject* members, const bk::RecordPtr& member, QObject* variants);

protected:
    bool m_lProductQtyOnly = false;
    bool m_lFixAttempted = false;
    qlonglong m_nFFLFKOptionSet1 = 0, m_nFFLFKOptionSet2 = 0, m_nFFLFKOptionSet3 = 0;
    qlonglong m_nFFLFKOption1 = 0, m_nFFLFKOption2 = 0, m_nFFLFKOption3 = 0;
    qlonglong m_nFFLFKValue1 = 0, m_nFFLFKValue2 = 0, m_nFFLFKValue3 = 0;
    QString m_cGiftCertName;
    QString m_cStoreCreditName;
    qlonglong m_nFKGiftCertSKU = 0;
    qlonglong m_nFKStoreCreditSKU = 0;
    bool m_lSpecialSKUsSetup = false;
    int m_nDropShipOrders = 0;
    qlonglong m_nFKInvoiceDropShip = 0;

    // For a step that cannot go on without the member: one info line that
    // names the kind of store object the store lacks, or whose class the
    // push cannot send; answers the member.
    QObject* required(const char* member, const char* kind, const char* method);
    // "ProductNumber: ...", "SKU: ...", "Name: ..." and the quantity line
    // (or the given line in its place) and the warning, joined by CRLF.
    QString recordWarning(const bk::RecordPtr& record, const QString& warning, const QString* fourth = nullptr) const;
    // The error lines of a failed send: the quantity line is empty without one.
    QString sendError(const bk::RecordPtr& record, const QString& error);
    // Today by the catalogue's clock, which tests set.
    static bk::Date today();

private:
    // The members made by key live in dynamic properties of their names,
    // as every member object of the session does.
    QObject* member(const char* name) const;
    // The object of a factory key in the engine's session, held in the
    // property; null when the key yields none (the store has no such resource).
    QObject* makeMember(const QString& key, const char* property);
    // The member held in the property, made by the key on first use.
    QObject* onFirstUse(const char* key, const char* property);
    // isImplicitCustomField of a field as the store holds it, unpadded.
    bool isImplicitOnStore(const bk::RecordPtr& storeField);
    // Sales reps and product statuses: by web key, else adopted by name,
    // else added; the error line names the record by its field.
    bool pushByName(const char* method, const char* tableKey, const char* tableMember, const char* storeKey,
                    const char* storeMember, const char* kind, const char* nameField);
    // One image sync of the record: cAltText and oProductRecord set, the
    // failure logged; the image error when it failed, else nothing.
    std::optional<QString> syncImages(const bk::RecordPtr& record, bool withObject);
    // Why the one product or family a form asked for was not sent, when no
    // step said so: the run was cancelled, the store gave no reason (read),
    // or the record was not among those the push selects.
    QString unsentReason(bool families, bool read) const;
    // Why no member of the one family a form asked for was sent.
    QString unsentMembersReason(const QString& skipped) const;

    std::function<void(int)> m_pause;

public:
    // ---- the order step ----
    bool syncInvoices() override;
    // The gift-certificate, store-credit and tax lines of a new order.
    void addSpecialSKUs(const bk::RecordPtr& order);
    // An empty ship-to address from the bill-to one, when the back office needs one.
    void checkOrderShipTo(const bk::RecordPtr& order);
    // Counts a drop-ship order the first time its key is assigned.
    void setNFKInvoiceDropShip(qlonglong key);

private:
    std::set<qlonglong> m_dropShipKeys;
};
