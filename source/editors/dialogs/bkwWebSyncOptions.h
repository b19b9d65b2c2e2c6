#pragma once

#include "bkwModalDialog.h"

#include <vector>

class bkCheckBox;
class bkCommandButton;
class bkLabelControl;
class bkOptionGroupHorizontal;

// What an interactive web sync sends, asked before each one. Every opening
// starts from the defaults; boxes whose feature the settings switch off are
// hidden with their flag false when the dialog is made, so the flags hold
// also when it is never shown. The scope is the application's force flag,
// which this dialog sets while it lives and clears when it ends.
class bkwWebSyncOptions : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(bool lSyncFamilies MEMBER m_lSyncFamilies)
    Q_PROPERTY(bool lSyncProducts MEMBER m_lSyncProducts)
    Q_PROPERTY(bool lSyncQuantities MEMBER m_lSyncQuantities)
    Q_PROPERTY(bool lSyncProdStatus MEMBER m_lSyncProdStatus)
    Q_PROPERTY(bool lSyncOEM MEMBER m_lSyncOEM)
    Q_PROPERTY(bool lSyncCustomers MEMBER m_lSyncCustomers)
    Q_PROPERTY(bool lSyncSalesReps MEMBER m_lSyncSalesReps)
    Q_PROPERTY(bool lSyncCategories MEMBER m_lSyncCategories)
    Q_PROPERTY(bool lSyncImages MEMBER m_lSyncImages)

public:
    explicit bkwWebSyncOptions(QWidget* parent = nullptr);
    ~bkwWebSyncOptions() override;

    bool init(const QVariantList& values = {}) override;
    // Lays the visible boxes out without gaps and the button pair at the foot.
    Q_INVOKABLE void refresh();
    // Ticks every visible box, or clears them, by the button's caption.
    Q_INVOKABLE void selectAll();
    // The scope as the user chose it: 1 changes only, 2 everything.
    Q_INVOKABLE void scopeChosen(int value);

    static QString everythingQuestion();

    bkLabelControl* lblScope;
    bkOptionGroupHorizontal* opgChanges;
    bkCheckBox* chkSyncFamilies = nullptr;
    bkCheckBox* chkSyncProducts = nullptr;
    bkCheckBox* chkSyncQuantities = nullptr;
    bkCheckBox* chkSyncProdStatus = nullptr;
    bkCheckBox* chkSyncOEMs = nullptr;
    bkCheckBox* chkSyncCustomers = nullptr;
    bkCheckBox* chkSalesReps = nullptr;
    bkCheckBox* chkSyncCategories = nullptr;
    bkCommandButton* cmdSelect;

protected:
    void cleanup() override;
    void showEvent(QShowEvent* e) override;

private:
    struct Box {
        bkCheckBox* box;
        bool* flag;
    };
    bkCheckBox* addBox(const char* name, const QString& caption, bool* flag);
    void hideUnless(bkCheckBox* box, bool featureOn);
    void clearForce();

    bool m_lSyncFamilies = true;
    bool m_lSyncProducts = true;
    bool m_lSyncQuantities = true;
    bool m_lSyncProdStatus = true;
    bool m_lSyncOEM = true;
    bool m_lSyncCustomers = true;
    bool m_lSyncSalesReps = true;
    bool m_lSyncCategories = true;
    bool m_lSyncImages = true;
    std::vector<Box> m_boxes; // in tab order
};
