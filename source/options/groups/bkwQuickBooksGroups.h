#pragma once

#include "BackOfficeGroupKit.h"
#include "bkwSystemOptions.h"

#include <QDateTime>

#include <functional>

class bkPageFrame;
class bkTextBox;

// The pages the QuickBooks desktop and Point of Sale groups share the
// shape of: the frame is given its number of pages before it is set up, so
// a group that takes fewer never makes the others.
class bkwQuickBooksFamilyOptions : public bkwBackOfficeOptions {
    Q_OBJECT
public:
    using bkwBackOfficeOptions::bkwBackOfficeOptions;

protected:
    void build() override;
    void applyRules() override;
    // The captions of the class's pages and the builder of each.
    virtual QStringList pageCaptions() const = 0;
    virtual void buildPage(int page, QWidget* onto) = 0;
    // How many of them the frame holds; every one unless a group says less.
    virtual int pageCount() const { return int(pageCaptions().size()); }
    // The accounts of the items the program creates in QuickBooks.
    void buildItemPage(QWidget* page);
    // The customer boxes are the web store's customers' stand-ins only
    // while those are not synced one by one.
    void customerRules();

    bkPageFrame* m_frame = nullptr;
};

// QuickBooks desktop: the company file, the qbXML version, the item fields
// read, the sales transactions written and the accounts of new items.
class bkwBackOfficeQuickBooksOptions : public bkwQuickBooksFamilyOptions {
    Q_OBJECT
public:
    explicit bkwBackOfficeQuickBooksOptions(QWidget* parent = nullptr)
        : bkwQuickBooksFamilyOptions(parent, QStringLiteral("bkwBackOfficeQuickBooksOptions"))
    {
    }
    // The company file belongs to this back office alone.
    void clearOptions() override;

protected:
    QStringList pageCaptions() const override;
    void buildPage(int page, QWidget* onto) override;
    void applyRules() override;
};

// QuickBooks Point of Sale: the connection string, the item fields read
// and the sales orders written. Its accounts page is never shown: the
// accounts are edited in the desktop group.
class bkwBackOfficeQuickBooksPOSOptions : public bkwQuickBooksFamilyOptions {
    Q_OBJECT
public:
    explicit bkwBackOfficeQuickBooksPOSOptions(QWidget* parent = nullptr)
        : bkwQuickBooksFamilyOptions(parent, QStringLiteral("bkwBackOfficeQuickBooksPOSOptions"))
    {
    }
    // The "..." button: the set string, else one built from this computer
    // and the company data the Point of Sale has open.
    Q_INVOKABLE void getConnectionString();

protected:
    QStringList pageCaptions() const override;
    void buildPage(int page, QWidget* onto) override;
    int pageCount() const override { return 2; }
    void applyRules() override;

private:
    bkTextBox* m_connection = nullptr;
};

// QuickBooks Online: the connection to one company, the item fields read
// and the customer the web orders are booked under.
class bkwBackOfficeQBOOptions : public bkwBackOfficeOptions {
    Q_OBJECT
public:
    explicit bkwBackOfficeQBOOptions(QWidget* parent = nullptr)
        : bkwBackOfficeOptions(parent, QStringLiteral("bkwBackOfficeQBOOptions"))
    {
    }
    using Clock = std::function<QDateTime()>;
    // The time the refresh token's expiry is compared with; empty puts the
    // system clock back.
    static void setClock(Clock clock);
    static QString connectCaption() { return QStringLiteral("Connect to QuickBooks Online"); }
    static QString updateCaption() { return QStringLiteral("Update connection to QuickBooks Online"); }

    // The browser sign-in, its outcome shown and the connection page
    // refreshed.
    Q_INVOKABLE void connectToQBO();
    // Fills "QBO customer" with a display name picked from the company's
    // customers.
    Q_INVOKABLE void pickCustomer();

protected:
    void build() override;
    void applyRules() override;

private:
    bkPageFrame* m_frame = nullptr;
    bkTextBox* m_customer = nullptr;
};
