#pragma once

#include "bkwMaintForm.h"

class bkCheckBox;
class bkGrid;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// "Drop Ship Order Console": every drop-ship order of the web orders, one
// row per order and supplier, listed by state; Sync moves the current row
// one step through its supplier's order life (placing, acknowledgment,
// shipment or tracking) and stores the step's result on the row. The rows
// are made elsewhere (the order download, the on-demand drop ship): no Add
// and no Delete here.
class bkwDropShipOrderConsoleForm : public bkwMaintForm {
    Q_OBJECT

public:
    explicit bkwDropShipOrderConsoleForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    // The current row's step with its supplier: the result is stored only
    // when the step succeeded.
    Q_INVOKABLE bool sync();
    // The lines of the current row into the Details grid.
    Q_INVOKABLE void refreshDetails();
    Q_INVOKABLE void refreshGridPage() override;

    bkCheckBox* chkActive = nullptr;
    bkCheckBox* chkInactive = nullptr;
    bkCheckBox* chkCompleted = nullptr;
    bkCommandButton* cmdSyncOrder = nullptr;
    QTabWidget* pgfDetail = nullptr;
    QLineEdit* txtOrderNumber = nullptr;
    QLineEdit* txtName = nullptr;
    bkCheckBox* chkRowActive = nullptr;
    QLineEdit* txtStatus = nullptr;
    QLineEdit* txtShipVia = nullptr;
    QLineEdit* txtTracking = nullptr;
    QLineEdit* txtOrdered = nullptr;
    QLineEdit* txtPONumber = nullptr;
    QLineEdit* txtDSOrderNumber = nullptr;
    QPlainTextEdit* edtAcknowledgment = nullptr;
    QPlainTextEdit* edtBillTo = nullptr;
    QLineEdit* txtBillToPhone = nullptr;
    QPlainTextEdit* edtShipTo = nullptr;
    QLineEdit* txtShipToPhone = nullptr;
    bkGrid* grdDetails = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    QString filterGridHook() override;
    void refreshCursors() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildListPage();
    void buildViewPage();
    void placeListControls();
    void showRow();
    void syncFromButton();

    bkCursorAdapter* m_console = nullptr;
    bkCursorAdapter* m_lines = nullptr;
    bkCursorAdapter* m_feeds = nullptr;
    QLabel* m_lblShow = nullptr;
};
