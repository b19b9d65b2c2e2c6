#pragma once

#include "bkwPanel.h"

class bkCheckBox;
class bkCommandButton;
class bkCursorFieldTextBox;
class bkEditBox;
class bkFieldCaptionLabel;
class bkTextBox;

// The sale dates, enabled while the dates are not ignored; the panel hands
// its state to the two boxes and their labels.
class bkwSaleDates : public bkwPanel {
    Q_OBJECT
public:
    explicit bkwSaleDates(QWidget* parent = nullptr);
    void refresh() override;

    bkTextBox* txtSaleStartDate;
    bkTextBox* txtSaleEndDate;
    bkFieldCaptionLabel* lblSaleStartDate;
    bkFieldCaptionLabel* lblSaleEndDate;
};

// Sale price and dates; exists only while the sale price is shown.
class bkwSalePriceFields : public bkwPanel {
    Q_OBJECT
public:
    explicit bkwSalePriceFields(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    bkCheckBox* chkIgnoreSaleDates;
    bkwSaleDates* ctrSaleDates;
    bkTextBox* txtSalePrice;
    bkFieldCaptionLabel* lblSalePrice;
    bkCheckBox* chkSaleAllowBOChange;
};

// A panel shown only while the page's availability combo holds its choice,
// whose empty texts take their defaults (so they go into the record).
class bkwAvailabilityPanel : public bkwPanel {
    Q_OBJECT
public:
    bool init(const QVariantList& values = {}) override;
    void refresh() override;

protected:
    bkwAvailabilityPanel(QWidget* parent, const char* choice);
    // A text box of at most 100 characters, or its field's width.
    bkCursorFieldTextBox* limitedBox(const char* name, int row, const QString& field, const QString& fallback = {});

private:
    QString m_choice;
};

class bkwPreorder : public bkwAvailabilityPanel {
    Q_OBJECT
public:
    explicit bkwPreorder(QWidget* parent = nullptr);

    bkCursorFieldTextBox* txtPreorderReleaseDate;
    bkFieldCaptionLabel* lblPreorderReleaseDate;
    bkCheckBox* chkPreorderAutoAvailable;
    bkCursorFieldTextBox* txtPreorderMessage;
    bkFieldCaptionLabel* lblPreorderMessage;
};

class bkwHidePrice : public bkwAvailabilityPanel {
    Q_OBJECT
public:
    explicit bkwHidePrice(QWidget* parent = nullptr);

    bkCheckBox* chkHidePrice;
    bkCursorFieldTextBox* txtHidePriceLabel;
    bkFieldCaptionLabel* lblHidePriceLabel;
};

// The read-only sync status of a record: one row per named field, a row
// whose property is empty hidden.
class bkwStatus : public bkwPanel {
    Q_OBJECT
    Q_PROPERTY(QString cPKControlSource MEMBER m_cPKControlSource)
    Q_PROPERTY(QString cPOSPKControlSource MEMBER m_cPOSPKControlSource)
    Q_PROPERTY(QString cWebPKControlSource MEMBER m_cWebPKControlSource)
    Q_PROPERTY(QString cLastSaveControlSource MEMBER m_cLastSaveControlSource)
    Q_PROPERTY(QString cLastSyncControlSource MEMBER m_cLastSyncControlSource)
    Q_PROPERTY(QString cFirstSaveControlSoruce MEMBER m_cFirstSaveControlSoruce)
    Q_PROPERTY(QString cFirstSyncControlSource MEMBER m_cFirstSyncControlSource)
    Q_PROPERTY(QString cLastSyncXMLControlSource MEMBER m_cLastSyncXMLControlSource)
public:
    explicit bkwStatus(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void refresh() override;
    // Binds every row to its property, hiding the empty ones.
    Q_INVOKABLE void bindRows();
    // A button of the host's (last sync, audit log) in the panel's button row.
    void placeButton(QWidget* button);

    bkTextBox *txtPK, *txtPOSPK, *txtWebID, *txtLastSave, *txtLastSync, *txtFirstSave, *txtFirstSync;
    bkEditBox* edtLastSyncXML;
    bkFieldCaptionLabel *lblPK, *lblPOSPK, *lblWebPK, *lblLastSave, *lblLastSync, *lblFirstSave, *lblFirstSync,
        *lblLastSyncXML;

private:
    QString m_cPKControlSource;
    QString m_cPOSPKControlSource;
    QString m_cWebPKControlSource;
    QString m_cLastSaveControlSource;
    QString m_cLastSyncControlSource;
    QString m_cFirstSaveControlSoruce;
    QString m_cFirstSyncControlSource;
    QString m_cLastSyncXMLControlSource;
    QWidget* m_buttons = nullptr;
};

// A text box with a button that fetches a master value while the box is
// empty.
class bkwTextBoxMasterValue : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QString cControlSource MEMBER m_cControlSource)
    Q_PROPERTY(QString cControlSourceMaster MEMBER m_cControlSourceMaster)
public:
    explicit bkwTextBoxMasterValue(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void refresh() override;
    Q_INVOKABLE void getMasterValue();

    bkTextBox* txtMasterValue;
    bkCommandButton* cmdMasterValue;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layoutMembers();
    QString m_cControlSource, m_cControlSourceMaster;
};
