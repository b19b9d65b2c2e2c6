#pragma once

#include "bkwARSCursorAdapter.h"

// The ARS pull readers of the back-office engine and the lookups of the
// order writer. Keys are the ARS ids as text right-aligned in their widths,
// so that a key and the foreign key pointing to it compare equal.
namespace bk::ars {

// Departments that hold at least one item (through their classes).
class bkwCategoryCursorAdapter : public bkwARSCursorAdapter {
    Q_OBJECT
public:
    explicit bkwCategoryCursorAdapter(QObject* parent = nullptr);

protected:
    QString buildSelect() override;
    void addTags() override;
    // A department or class without web items stays hidden, whatever its own flag.
    void postQueryHook() override;
    QStringList logicalFields() const override { return {QStringLiteral("hideOnStorefront")}; }
};

// Every class, also those without items.
class bkwSubCategoryCursorAdapter : public bkwCategoryCursorAdapter {
    Q_OBJECT
public:
    explicit bkwSubCategoryCursorAdapter(QObject* parent = nullptr);

protected:
    QString buildSelect() override;
};

// Manufacturers with at least one web item.
class bkwOEMCursorAdapter : public bkwARSCursorAdapter {
    Q_OBJECT
public:
    explicit bkwOEMCursorAdapter(QObject* parent = nullptr);

protected:
    QString buildSelect() override;
    void addTags() override;
};

// Vendors whose code begins itemUDFC5 of a web item; the alternative answer
// to the brand key.
class bkwOEMVendorCursorAdapter : public bkwOEMCursorAdapter {
    Q_OBJECT
public:
    explicit bkwOEMVendorCursorAdapter(QObject* parent = nullptr);

protected:
    QString buildSelect() override;
};

// Customers whose user-defined texts hold "web" in any letter case.
class bkwCustomerCursorAdapter : public bkwARSCursorAdapter {
    Q_OBJECT
public:
    explicit bkwCustomerCursorAdapter(QObject* parent = nullptr);

protected:
    QString buildSelect() override;
    void addTags() override;
};

// Clerks with an e-mail address (clrkUDFC1).
class wxSalesRepCursorAdapter : public bkwARSCursorAdapter {
    Q_OBJECT
public:
    explicit wxSalesRepCursorAdapter(QObject* parent = nullptr);

protected:
    QString buildSelect() override;
    void addTags() override;
};

// The scheduled sections of the course item nItemID, today or later.
class bkwCourseCursorAdapter : public bkwARSCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(int nItemID MEMBER m_nItemID)
public:
    explicit bkwCourseCursorAdapter(QObject* parent = nullptr);

protected:
    QString buildSelect() override;
    QStringList logicalFields() const override { return {QStringLiteral("active")}; }
    void addTags() override;

    int m_nItemID = 0;
};

// The order writer's lookups: each reads on first use and holds what it
// read, one tag on the upper-cased code or order number.
class bkwARSLookupCursorAdapter : public bkwARSCursorAdapter {
    Q_OBJECT
public:
    bkwARSLookupCursorAdapter(const char* name, const char* alias, const char* select, const char* tag,
                              QObject* parent = nullptr);

protected:
    QString buildSelect() override;
    void addTags() override;

private:
    QString m_select, m_tag;
};

class bkwItemcodeCursorAdapter : public bkwARSLookupCursorAdapter {
    Q_OBJECT
public:
    explicit bkwItemcodeCursorAdapter(QObject* parent = nullptr);
};

class bkwSaleHdrCursorAdapter : public bkwARSLookupCursorAdapter {
    Q_OBJECT
public:
    explicit bkwSaleHdrCursorAdapter(QObject* parent = nullptr);
};

class bkwSOCtlgCursorAdapter : public bkwARSLookupCursorAdapter {
    Q_OBJECT
public:
    explicit bkwSOCtlgCursorAdapter(QObject* parent = nullptr);
    // Deletes the current row's sales order from ARS, its lines and its sale
    // header with it in one transaction, and reads again; false when nothing
    // was deleted.
    bool delete_() override;
};

class bkwSOtotalCursorAdapter : public bkwARSLookupCursorAdapter {
    Q_OBJECT
public:
    explicit bkwSOtotalCursorAdapter(QObject* parent = nullptr);
};

} // namespace bk::ars
