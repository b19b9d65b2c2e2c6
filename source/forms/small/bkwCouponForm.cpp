/*
 * Shows a coupon row on an edit page with two inner pages and lets only its start date be edited.
 * init builds the controls before it runs the base init, and refreshCursors refills them from the
 * current record. The constructor names the sync class and call and switches adding off. The field
 * controls are bound to bkcoupon, and all but txtStartDate are disabled at the end of
 * buildEditPage.
 */
#include "bkwCouponForm.h"

#include "SmallFormParts.h"
#include "bkCheckBox.h"
#include "bkEditBox.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"

#include <QGridLayout>
#include <QLabel>

using namespace bk::forms::small;

namespace {
// Joined with a field name by the helpers, as in bkcoupon.startDate; one constant keeps the
// bindings on one alias.
const QString kAlias = QStringLiteral("bkcoupon");
}

bkwCouponForm::bkwCouponForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Coupons"));
    m_cSyncClass = QStringLiteral("webAppCoupon");
    m_syncCall = bkwSyncCall{QStringLiteral("syncCoupons"), {bkwSyncCall::recordKey}};
    m_lCanAdd = false;
    m_lCanDelete = true;
    // Every Delete asks, the first one too: a store coupon is not to go
    // at a single click.
    m_lDeleteConfirmed = false;
}

bool bkwCouponForm::init(const QVariantList& values)
{
    buildEditPage();
    if (!bkwMaintForm::init(values)) return false;
    resize(640, 520);
    return true;
}

void bkwCouponForm::addCursorAdapters() { addCursorAdapter(QStringLiteral("coupon"), {}, QStringLiteral("name")); }

void bkwCouponForm::buildEditPage()
{
    QGridLayout* grid = editGrid(bkPage2);
    txtCode = boundBox(bkPage2, "txtCode", kAlias, "code");
    addRow(grid, 0, QStringLiteral("Coupon Code"), txtCode);
    txtName = boundBox(bkPage2, "txtName", kAlias, "name");
    addRow(grid, 1, QStringLiteral("Coupon Name"), txtName);
    txtStartDate = boundBox(bkPage2, "txtStartDate", kAlias, "startDate");
    txtStartDate->setToolTip(QStringLiteral("Coupon will be synced on this date"));
    addRow(grid, 2, QStringLiteral("Start Date"), txtStartDate);
    txtExpires = boundBox(bkPage2, "txtExpires", kAlias, "expires");
    addRow(grid, 3, QStringLiteral("End Date"), txtExpires);
    for (bkTextBox* date : {txtStartDate, txtExpires}) date->setMaximumWidth(120);
    chkEnabled = boundCheck(bkPage2, "chkEnabled", QStringLiteral("Enabled"), kAlias, "enabled");
    grid->addWidget(chkEnabled, 4, 1);

    pgfCoupon = new bkPageFrame(bkPage2);
    pgfCoupon->setObjectName(QStringLiteral("pgfCoupon"));
    bkPage* general = pgfCoupon->addPage(QStringLiteral("General"));
    bkPage* status = pgfCoupon->addPage(QStringLiteral("Status"));
    // The frame spans both columns and its row takes the spare height, so the field rows above
    // keep their natural height.
    grid->addWidget(pgfCoupon, 5, 0, 1, 2);
    grid->setRowStretch(5, 1);

    auto* g = new QGridLayout(general);
    g->setColumnStretch(1, 1);
    // The factory can give null for this class; row 0 then stays empty and the rows below keep
    // their numbers.
    cboType = madeControl("bkwCouponDiscountTypeComboBox", general, "cboType", kAlias, "type");
    if (cboType) addRow(g, 0, QStringLiteral("Discount Type"), cboType);
    txtAmount = boundBox(general, "txtAmount", kAlias, "amount");
    addRow(g, 1, QStringLiteral("Discount Amount"), txtAmount);
    txtMinPurchase = boundBox(general, "txtMinPurchase", kAlias, "minPurchase");
    addRow(g, 2, QStringLiteral("Minimum Purchase"), txtMinPurchase);
    txtMaxUses = boundBox(general, "txtMaxUses", kAlias, "maxUses");
    // The two captions are kept so the tooltip shows over the label as well as over the box.
    QLabel* maxUses = addRow(g, 3, QStringLiteral("Maximum Uses"), txtMaxUses);
    txtMaxUsesPerCustomer = boundBox(general, "txtMaxUsesPerCustomer", kAlias, "maxUsesPerCustomer");
    QLabel* perCustomer = addRow(g, 4, QStringLiteral("Max Uses/Customer"), txtMaxUsesPerCustomer);
    // The casts give the braced list one element type; mixed QLabel and bkTextBox pointers would
    // not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(maxUses), static_cast<QWidget*>(txtMaxUses), static_cast<QWidget*>(perCustomer),
                       static_cast<QWidget*>(txtMaxUsesPerCustomer)})
        w->setToolTip(QStringLiteral("0 = Unlimited"));
    // Row 5 holds nothing; its stretch takes the spare height and keeps rows 0 to 4 together at
    // the top.
    g->setRowStretch(5, 1);

    auto* s = new QGridLayout(status);
    s->setColumnStretch(1, 1);
    txtLastSave = boundBox(status, "txtLastSave", kAlias, "lastSave");
    addRow(s, 0, QStringLiteral("Last Saved"), txtLastSave);
    txtLastSync = boundBox(status, "txtLastSync", kAlias, "lastSync");
    addRow(s, 1, QStringLiteral("Last Synced"), txtLastSync);
    edtLastSyncXML = boundMemo(status, "edtLastSyncXML", kAlias, "lastSyncXML");
    // The memo is taller than one line, so its caption is set to the top instead of addRow's
    // vertical centre.
    addRow(s, 2, QStringLiteral("Sync XML"), edtLastSyncXML)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    txtPK = boundBox(status, "txtPK", kAlias, "pk");
    addRow(s, 3, QStringLiteral("Primary Key"), txtPK);
    txtWebPK = boundBox(status, "txtWebPK", kAlias, "webPK");
    addRow(s, 4, QStringLiteral("Web PK"), txtWebPK);
    s->setRowStretch(2, 1);

    // The store owns the coupon: only its start date is the user's.
    disable({txtCode, txtName, txtExpires, chkEnabled, cboType, txtAmount, txtMinPurchase, txtMaxUses,
             txtMaxUsesPerCustomer, txtLastSave, txtLastSync, edtLastSyncXML, txtPK, txtWebPK});
}

// The search goes down from bkPage2, so the controls on both inner pages are covered.
void bkwCouponForm::refreshCursors() { showBound(bkPage2); }
