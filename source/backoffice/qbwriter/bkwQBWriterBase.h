#pragma once

#include "bkwInvoiceMulti.h"

#include <QPointer>
#include <QVariant>

#include "Cursor.h"

class bkwCursorAdapter;
class bkwCustomerCursorAdapter;

// What the QuickBooks order writers (desktop and Point of Sale) share: the
// reference number of an order, the rows that hold a request key while their
// order waits in the batch, the catalogue's back-office keys, and the choice
// of the QuickBooks customer an order goes to.
class bkwQBWriterBase : public bkwInvoiceMulti {
    Q_OBJECT

public:
    explicit bkwQBWriterBase(QObject* parent = nullptr);
    ~bkwQBWriterBase() override;

    // The trimmed cSalesOrderPrefix and the order number.
    QString salesOrderNumber(const pugi::xml_node& invoice);
    // The row of the order, its success column holding the key: true, or
    // the order's request key while it waits in the batch.
    void setProcessed(const pugi::xml_node& invoice, const QVariant& key);

    // The customer record an order's customer goes to: the row to modify (0:
    // add a new one) and the name to give it. Only whole values match: an
    // address or a name that merely begins with the one sought belongs to
    // another customer. The e-mail row is taken when its name is the name or
    // the name numbered by this writer (" 2" to " 100"); a name held under
    // another address gets the first free number.
    struct CustomerChoice {
        bk::RecNo row = 0;
        QString name;
    };
    static CustomerChoice chooseCustomer(const bk::Cursor& c, const QString& name, const QString& email,
                                         const char* emailField, const char* ownNameField, const char* nameField);

protected:
    void destroySteps() override;

    // The catalogue tables, queried on first use.
    bkwCursorAdapter* products();
    bkwCustomerCursorAdapter* customers();
    // The back-office key of the catalogue product found with the value (on
    // the tag when given); empty when none.
    QString productKey(const bk::Value& search, const QString& tag = {});
    // The back-office key of the catalogue customer of that number.
    QString customerKey(const QString& number);
    // The state is the store's home state (compared as far as it reaches).
    bool inState(const QString& state) const;
    // A success column still holding a request key.
    static bool waiting(const QVariant& cell) { return cell.typeId() == QMetaType::QString; }
    // The answer of a run with nothing in its batch, which sends nothing:
    // true, unless the customer object recorded an error, which becomes the
    // run's.
    bool emptyBatch(const QString& customerError);
    // Sends the batch through the transaction object (every character
    // beyond ASCII as a numeric character reference); a failure's reason
    // becomes the run's. The answers are left in the object.
    template <typename Layer>
    void submitBatch(Layer& object, const QString& batch)
    {
        object.setCXMLRequest(escapedBatch(batch));
        if (!object.connect() || !object.processRequest()) m_cErrorText = object.cErrorText();
    }
    QString escapedBatch(const QString& batch);

private:
    QPointer<bkwCursorAdapter> m_oProducts;
    QPointer<bkwCustomerCursorAdapter> m_oCustomers;
    bool m_productsQueried = false;
    bool m_customersQueried = false;
};
