#pragma once

#include "bcBizObjV3.h"

// The store's resources that stand alone beside its catalogue: brands,
// customers and their addresses, coupons, gift certificates, redirects, tax
// classes and zones, webhooks, and the subcategory placeholder.

// A brand (version 3). The logo goes to the store as the address at which
// the store fetches the uploaded file.
class bcBrand : public bcBizObjV3 {
    Q_OBJECT

public:
    explicit bcBrand(QObject* parent = nullptr);

    // The map's fields and the logical logoChanged, which carries the
    // catalogue's logo flag to the save.
    QString getFields(const QString& delimiter = QStringLiteral(",")) override;
    bk::RecordPtr remapToBC(const bk::RecordPtr& local) override;
};

// A customer (version 2). An update leaves the store's e-mail address as it is.
class bcCustomer : public bcBizObj {
    Q_OBJECT

public:
    explicit bcCustomer(QObject* parent = nullptr);
    void preSaveHook(const bk::RecordPtr& remote) override;
};

// The addresses of one customer. No caller yet: it answers the contract.
class bcCustomerAddress : public bcBizObj {
    Q_OBJECT
    Q_PROPERTY(qlonglong nWebFKCustomer MEMBER m_nWebFKCustomer)

public:
    explicit bcCustomerAddress(QObject* parent = nullptr);
    void addTags() override;

    qlonglong m_nWebFKCustomer = 0;
};

// A coupon (version 2). Its filters are objects in the store and JSON text in
// the catalogue; its shipping methods a list in the store and a text of names
// joined by "," in the catalogue.
class bcCoupon : public bcBizObj {
    Q_OBJECT

public:
    explicit bcCoupon(QObject* parent = nullptr);
    void addTags() override;
    bool fillHook(const bk::Value& node) override;
    void preSaveHook(const bk::RecordPtr& remote) override;
};

// The store's gift certificates, for the menu's export.
class bcGiftCertificate : public bcBizObj {
    Q_OBJECT

public:
    explicit bcGiftCertificate(QObject* parent = nullptr);
    // The map's fields and pDate, the purchase date under the name the
    // menu's export orders the rows by.
    QString getFields(const QString& delimiter = QStringLiteral(",")) override;
    void addTags() override;
    void postQueryHook(const bk::Value& data) override;
};

// A 301 redirect from a storefront path to a product, a category or an
// address; in the store its target travels inside the object forward.
class bcRedirect : public bcBizObj {
    Q_OBJECT

public:
    explicit bcRedirect(QObject* parent = nullptr);
    void addTags() override;
    bool fillHook(const bk::Value& node) override;
    void preSaveHook(const bk::RecordPtr& remote) override;
};

// No caller yet for these three: they answer the contract.
class bcTaxClass : public bcBizObj {
    Q_OBJECT

public:
    explicit bcTaxClass(QObject* parent = nullptr);
};

class bcTaxZone : public bcBizObj {
    Q_OBJECT

public:
    explicit bcTaxZone(QObject* parent = nullptr);
};

class bcWebhook : public bcBizObjV3 {
    Q_OBJECT

public:
    explicit bcWebhook(QObject* parent = nullptr);
};

// Subcategories are categories of their own in the store: the object exists
// for the factory and does nothing (no path, endpoint, cursor or check of the
// configured web store).
class bcSubcategory : public bcBizObj {
    Q_OBJECT

public:
    explicit bcSubcategory(QObject* parent = nullptr);
    bool init(const QVariantList&) override { return true; }
};
