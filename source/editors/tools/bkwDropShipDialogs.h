#pragma once

#include "bkModalDialog.h"
#include "bkwModalDialog.h"

#include <QPointer>
#include <QVariantList>

#include <vector>

class bkCombobox;
class bkCursorAdapter;
class bkLabelControl;
class bkTextBox;
class bkTreeviewContainer;

// Turns the lines of one web order that belong to one brand into a
// drop-ship purchase order for the supplier feed that serves the brand. OK
// waits for a brand; only lines not yet in a drop-ship order join the new
// one, so no line reaches a supplier twice.
class bkwDropShipOnDemand : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* oInvoice READ oInvoice WRITE setOInvoice)
    Q_PROPERTY(QVariantList aDropShippers READ aDropShippers)
    Q_PROPERTY(qint64 nFkOEM READ nFkOEM WRITE setNFkOEM)

public:
    explicit bkwDropShipOnDemand(QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    // createDropShip, then the dialog is done.
    Q_INVOKABLE void ok() override;
    // The new drop-ship order's pk; 0 when none was written.
    Q_INVOKABLE qint64 createDropShip();

    QObject* oInvoice() const { return m_oInvoice; }
    // A non-null order fills the brand list from its on-demand brands.
    void setOInvoice(QObject* invoice);
    QVariantList aDropShippers() const { return m_aDropShippers; }
    qint64 nFkOEM() const;
    void setNFkOEM(qint64 brand);

    // Cut to the 20 characters the drop-ship order keeps.
    static QString purchaseOrderNumber(const QString& prefix, const QString& orderNumber, const QString& shortName);

    bkLabelControl* lblBrand;
    bkCombobox* cboBrand;
    bkLabelControl* lblInvoice;
    bkTextBox* txtInvoiceNumber;

private:
    QObject* member(QPointer<QObject>& slot, const char* key);
    void refreshOK();

    QPointer<QObject> m_oInvoice;
    QVariantList m_aDropShippers;
    QPointer<QObject> m_oOEM;
    QPointer<QObject> m_oCacheFeed;
};

// The category tree of one supplier feed; the caller reads nCatPK, the pk
// of the category chosen, or 0 for Cancel and for the root.
class bkwCacheCategorySelection : public bkModalDialog {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKFeed READ nFKFeed)
    Q_PROPERTY(qint64 nCatPK READ nCatPK)
    Q_PROPERTY(bool lDataOpenFailed READ lDataOpenFailed)

public:
    explicit bkwCacheCategorySelection(QWidget* parent = nullptr);
    ~bkwCacheCategorySelection() override;

    // values[0]: the feed's pk.
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void ok() override;
    Q_INVOKABLE void cancel() override;
    void releaseObject() override;

    // The class of the key (through the class lookup) made in the dialog's
    // session; null, with lDataOpenFailed, when it cannot be made.
    bkCursorAdapter* addCursorAdapter(const QString& key, const QString& classLib = {}, const QString& order = {},
                                      bool descending = false, bool noQuery = false);
    // Empty: row 1; a number: that row; a text: the adapter of that alias.
    Q_INVOKABLE QObject* getCursorAdapter(const QVariant& search = {}) const;

    qint64 nFKFeed() const { return m_nFKFeed; }
    qint64 nCatPK() const { return m_nCatPK; }
    bool lDataOpenFailed() const { return m_lDataOpenFailed; }

    bkTreeviewContainer* ctrTree;

protected:
    virtual void addCursorAdapters();
    void releaseMembers() override;

private:
    void buildTree(bkCursorAdapter* categories);


private:
    struct Row {
        QPointer<bkCursorAdapter> adapter;
        QString order;
        bool descending = false;
        bool noQuery = false;
    };
    std::vector<Row> m_rows;
    qint64 m_nFKFeed = 0;
    qint64 m_nCatPK = 0;
    bool m_lDataOpenFailed = false;
};
