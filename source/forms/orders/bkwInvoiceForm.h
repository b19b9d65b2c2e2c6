#pragma once

#include "bkwMaintForm.h"

#include <QItemSelectionModel>
#include <QPointer>

class bkCheckBox;
class bkCommandButton;
class bkEditBox;
class bkLabelControl;
class bkPage;
class bkPageFrame;
class bkSelectionGrid;
class bkTextBox;
class bkwInvoiceCursorAdapter;
class bkwInvoiceDetailCursorAdapter;
class bkwInvoiceDropShipCursorAdapter;

// The web orders the web engine downloaded, with their lines and drop-ship
// purchase orders. Staff read what the back-office writer did with an order,
// mark it synced or unsynced by hand so the next orders step skips or resends
// it, clear its error, and hand one brand's lines to that brand's drop-ship
// supplier. Orders are deleted here only: the store keeps its own.
class bkwInvoiceForm : public bkwMaintForm {
    Q_OBJECT
public:
    explicit bkwInvoiceForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    Q_INVOKABLE void refreshGridPage() override;
    Q_INVOKABLE void refreshDetailCursor();
    Q_INVOKABLE void refreshDropShipCursor();
    // The on-demand drop-ship dialog over the current order, then the order's
    // derived values again.
    Q_INVOKABLE void onDemandDropShip();
    // The synced flag of the current order flipped as the caption says, and
    // saved at once.
    Q_INVOKABLE void toggleSynced();
    // A new message to the current order's address in the desktop's mail
    // program.
    Q_INVOKABLE void email();
    // The error flag and the notes cleared; both wait for Save.
    Q_INVOKABLE void clearErrors();

    bkwInvoiceCursorAdapter* orders() const;
    bkwInvoiceDetailCursorAdapter* lines() const;
    bkwInvoiceDropShipCursorAdapter* dropShips() const;

    // Grid page.
    bkLabelControl* lblShow = nullptr;
    bkCheckBox* chkShowSynced = nullptr;
    bkCheckBox* chkShowUnsynced = nullptr;
    bkCommandButton* cmdEmail = nullptr;
    bkCommandButton* cmdDropShip = nullptr;

    // Edit page.
    bkTextBox* txtInvoiceNumber = nullptr;
    bkTextBox* txtStatus = nullptr;
    bkTextBox* txtFirstName = nullptr;
    bkTextBox* txtLastName = nullptr;
    bkLabelControl* lblEmail = nullptr;
    bkTextBox* txtSubTotal = nullptr;
    bkTextBox* txtShipping = nullptr;
    bkTextBox* txtTax = nullptr;
    bkTextBox* txtTotal = nullptr;
    bkCheckBox* chkSynced = nullptr;
    // Only for Axis.
    bkLabelControl* lblSuffix = nullptr;
    bkTextBox* txtSuffix = nullptr;
    bkPageFrame* pgfNotes = nullptr;
    bkEditBox* edtNotes = nullptr;
    bkEditBox* edtStatus = nullptr;
    bkCommandButton* cmdClearErrors = nullptr;
    bkPageFrame* pgfInvoice = nullptr;
    bkPage* pgDropShipments = nullptr;
    bkSelectionGrid* grdDetails = nullptr;
    bkSelectionGrid* grdDropShips = nullptr;
    bkEditBox* edtAcknowledgment = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    QString filterGridHook() override;
    void refreshCursors() override;

private:
    void buildGridPage();
    void buildEditPage();
    void buildNotesPanel();
    void buildAddressPage(bkPage* page, const char* prefix, bool withTaxZone);
    void placeGridButtons();
    void showBoundFields(QWidget* within);
    // The "Drop Shipments" page as the remote configuration and the order
    // have it now.
    void refreshDropShipPage();
    bool dropShipOn() const;
    bool anyOrder() const;
    // The current order's address, trimmed; empty without an order.
    QString currentEmail() const;
    // The current order's pk; 0 without one.
    qint64 currentOrderKey() const;
    // The table read again and shown in the grid with its own columns.
    void showRows(bkCursorAdapter* table, bkSelectionGrid* grid);

    void resizeEvent(QResizeEvent* e) override;

    QPointer<QItemSelectionModel> m_dropShipRows;
};
