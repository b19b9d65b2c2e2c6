/*
 * Builds the sale price, pre-order, hide-price and status panels, and a text box that can fetch a
 * master value. Constructors create the named members. After that, init either reports whether a
 * panel applies to the current settings or binds fields named by the host's properties, so those
 * properties must be set before it runs. Refreshing carries values from the record to the boxes.
 * Two paths also write to the record: an availability panel fills blank texts with defaults during
 * its refresh, and the master value button stores what it fetched.
 */
#include "bkwPricePanels.h"

#include "DataSession.h"
#include "EditorKit.h"
#include "Expr.h"
#include "FieldBinding.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkEditBox.h"
#include "bkLabels.h"
#include "bkTextControls.h"

#include <QEvent>
#include <QHBoxLayout>

using bk::editors::fieldValue;
using bk::editors::showField;
using bk::editors::writeField;

// ---- sale price ----

bkwSaleDates::bkwSaleDates(QWidget* parent) : bkwPanel(parent)
{
    m_lAutoEnableMembers = true;
    layout()->setContentsMargins(0, 0, 0, 0);
    lblSaleStartDate = caption("lblSaleStartDate", QStringLiteral("Sale Start Date"), 0);
    txtSaleStartDate = place<bkTextBox>("txtSaleStartDate", 0, 1, QStringLiteral("saleStartDate"));
    lblSaleEndDate = caption("lblSaleEndDate", QStringLiteral("Sale End Date"), 1);
    txtSaleEndDate = place<bkTextBox>("txtSaleEndDate", 1, 1, QStringLiteral("saleEndDate"));
}

// The enabled state comes from a check box that lives outside this panel: it is looked up by name
// under the parent widget, where bkwSalePriceFields puts it. With no parent, or no such box, the
// state stays as it was and the dates are still shown.
void bkwSaleDates::refresh()
{
    guard("refresh", [this] {
        if (auto* ignore = parentWidget() ? parentWidget()->findChild<QCheckBox*>(QStringLiteral("chkIgnoreSaleDates")) : nullptr)
            setEnabled(!ignore->isChecked());
        refreshMembersOf(this);
        showFields(this);
    });
}

bkwSalePriceFields::bkwSalePriceFields(QWidget* parent) : bkwPanel(parent)
{
    chkIgnoreSaleDates = place<bkCheckBox>("chkIgnoreSaleDates", 0, 0, QStringLiteral("ignoreSaleDates"));
    chkIgnoreSaleDates->setText(QStringLiteral("Ignore Sale Dates"));
    // Puts the box across both columns of its row (row span 1, column span 2), so its long text
    // does not widen the caption column.
    static_cast<QGridLayout*>(layout())->addWidget(chkIgnoreSaleDates, 0, 0, 1, 2);
    ctrSaleDates = place<bkwSaleDates>("ctrSaleDates", 1, 0);
    static_cast<QGridLayout*>(layout())->addWidget(ctrSaleDates, 1, 0, 1, 2);
    lblSalePrice = caption("lblSalePrice", QStringLiteral("Sale Price"), 2);
    txtSalePrice = place<bkTextBox>("txtSalePrice", 2, 1, QStringLiteral("salePrice"));
    chkSaleAllowBOChange = place<bkCheckBox>("chkSaleAllowBOChange", 3, 0, QStringLiteral("saleAllowBOChange"));
    chkSaleAllowBOChange->setText(QStringLiteral("Allow back office to update sale info"));
    static_cast<QGridLayout*>(layout())->addWidget(chkSaleAllowBOChange, 3, 0, 1, 2);
    // The dates follow the box at once, not at the next refresh of the page.
    connect(chkIgnoreSaleDates, &QCheckBox::clicked, ctrSaleDates, [this] { ctrSaleDates->refresh(); });
    rebind(m_alias);
}

bool bkwSalePriceFields::init(const QVariantList&)
{
    // The setting itself is the answer, so init reports false when lShowSalePrice is off.
    return bk::editors::settingFlag("oApp", "lShowSalePrice", true);
}

// ---- pre-order and hide price ----

bkwAvailabilityPanel::bkwAvailabilityPanel(QWidget* parent, const char* choice)
    : bkwPanel(parent), m_choice(QString::fromLatin1(choice))
{
}

bool bkwAvailabilityPanel::init(const QVariantList&)
{
    return bk::editors::webStoreIsBigCommerce();
}

// The default text travels on the box as the dynamic property _wxDefault, which refresh reads
// back. A box made without a fallback lacks the property, reads as an empty string there and is
// never filled.
bkCursorFieldTextBox* bkwAvailabilityPanel::limitedBox(const char* name, int row, const QString& field,
                                                       const QString& fallback)
{
    auto* box = place<bkCursorFieldTextBox>(name, row, 1, field);
    box->setMaxLength(100);
    if (!fallback.isEmpty()) box->setProperty("_wxDefault", fallback);
    return box;
}

// Defaults are written first and the fields shown afterwards, so a new default appears in the same
// pass. Visibility is settled last, by comparing the combo's value with m_choice without regard to
// case or outer spaces: "Preorder " shows the panel made for "preorder".
void bkwAvailabilityPanel::refresh()
{
    guard("refresh", [this] {
        for (auto* box : findChildren<bkCursorFieldTextBox*>()) {
            const bk::Value v = fieldValue(box);
            // A text field's own width wins over the standing limit.
            if (v.isText()) box->setMaxLength(int(v.text().size()));
            // Only a text value that is blank after trimming is replaced. A hidePriceLabel of
            // three spaces becomes "Call for pricing" in the record, while a value that is not
            // text is left alone.
            const QString fallback = box->property("_wxDefault").toString();
            if (!fallback.isEmpty() && v.isText() && QString::fromStdString(v.text()).trimmed().isEmpty())
                writeField(box, fallback);
        }
        refreshMembersOf(this);
        showFields(this);
        // The page's availability combo decides; a page without one leaves
        // the panel as it is.
        if (QObject* combo = bk::ui::findOnForm(this, QStringLiteral("cboAvailability")))
            setVisible(bk::QObjectAdapter::readProperty(combo, "value").toString().trimmed().compare(m_choice, Qt::CaseInsensitive) == 0);
    });
}

bkwPreorder::bkwPreorder(QWidget* parent) : bkwAvailabilityPanel(parent, "preorder")
{
    lblPreorderReleaseDate = caption("lblPreorderReleaseDate", QStringLiteral("Release Date"), 0);
    // No fallback is given, so an empty release date stays empty, unlike the message below.
    txtPreorderReleaseDate = limitedBox("txtPreorderReleaseDate", 0, QStringLiteral("preorderReleaseDate"));
    chkPreorderAutoAvailable = place<bkCheckBox>("chkPreorderAutoAvailable", 1, 1, QStringLiteral("preorderAutoAvailable"));
    chkPreorderAutoAvailable->setText(QStringLiteral("Remove pre-order status on this date "));
    lblPreorderMessage = caption("lblPreorderMessage", QStringLiteral("Preorder Message"), 2);
    // The default goes into the field with its %%DATE%% mark as written; this panel does not put
    // the date in.
    txtPreorderMessage = limitedBox("txtPreorderMessage", 2, QStringLiteral("preorderMessage"),
                                    QStringLiteral("Expected release date is %%DATE%%"));
    rebind(m_alias);
}

// The choice "disabled" ties this panel to the same combo as bkwPreorder, so at most one of the
// two matches its value.
bkwHidePrice::bkwHidePrice(QWidget* parent) : bkwAvailabilityPanel(parent, "disabled")
{
    chkHidePrice = place<bkCheckBox>("chkHidePrice", 0, 1, QStringLiteral("hidePrice"));
    chkHidePrice->setText(QStringLiteral("Hide price"));
    lblHidePriceLabel = caption("lblHidePriceLabel", QStringLiteral("Hide Price Label"), 1);
    txtHidePriceLabel = limitedBox("txtHidePriceLabel", 1, QStringLiteral("hidePriceLabel"), QStringLiteral("Call for pricing"));
    rebind(m_alias);
}

// ---- status ----

bkwStatus::bkwStatus(QWidget* parent) : bkwPanel(parent)
{
    // Makes one caption and box pair, handing the label back through the reference and the box as
    // the result. The box gets no field here because its source is known only when bindRows runs.
    const auto row = [this](const char* label, const char* text, const char* box, int r, bkFieldCaptionLabel*& l) {
        l = caption(label, QString::fromLatin1(text), r);
        auto* t = place<bkTextBox>(box, r, 1);
        t->setEnabled(false);
        return t;
    };
    txtPK = row("lblPK", "PK", "txtPK", 0, lblPK);
    txtPOSPK = row("lblPOSPK", "POS PK", "txtPOSPK", 1, lblPOSPK);
    txtWebID = row("lblWebPK", "Web PK", "txtWebID", 2, lblWebPK);
    txtLastSave = row("lblLastSave", "Last Saved", "txtLastSave", 3, lblLastSave);
    txtLastSync = row("lblLastSync", "Last Synced", "txtLastSync", 4, lblLastSync);
    txtFirstSave = row("lblFirstSave", "First Saved", "txtFirstSave", 5, lblFirstSave);
    txtFirstSync = row("lblFirstSync", "First Synced", "txtFirstSync", 6, lblFirstSync);
    lblLastSyncXML = caption("lblLastSyncXML", QStringLiteral("Sync XML"), 7);
    lblLastSyncXML->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edtLastSyncXML = place<bkEditBox>("edtLastSyncXML", 7, 1);
    // Read-only rather than disabled like the other rows, so a long log can still be scrolled and
    // selected.
    edtLastSyncXML->setReadOnly(true);
    m_buttons = new QWidget(this);
    auto* h = new QHBoxLayout(m_buttons);
    h->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first and takes the spare width, which pushes the buttons added later to
    // the far end of the row.
    h->addStretch();
    static_cast<QGridLayout*>(layout())->addWidget(m_buttons, 8, 1);
}

bool bkwStatus::init(const QVariantList&)
{
    bindRows();
    return true;
}

// The button becomes a child of the row widget, itself a child of this panel. bkwLastSyncButton
// relies on that chain of parents to find the log box.
void bkwStatus::placeButton(QWidget* button)
{
    button->setParent(m_buttons);
    m_buttons->layout()->addWidget(button);
}

// May be called again after a source property changes. Visibility then follows the new property,
// but a box that already has a source is not bound anew, so a log switched by bkwLastSyncButton
// keeps its field.
void bkwStatus::bindRows()
{
    // The three arrays are matched by index: a new row needs its box, label and source at the same
    // place in each, and the loop bound raised.
    QWidget* const boxes[8] = {txtPK, txtPOSPK, txtWebID, txtLastSave, txtLastSync, txtFirstSave, txtFirstSync, edtLastSyncXML};
    QWidget* const labels[8] = {lblPK, lblPOSPK, lblWebPK, lblLastSave, lblLastSync, lblFirstSave, lblFirstSync, lblLastSyncXML};
    const QString sources[8] = {m_cPKControlSource, m_cPOSPKControlSource, m_cWebPKControlSource,
                                m_cLastSaveControlSource, m_cLastSyncControlSource, m_cFirstSaveControlSoruce,
                                m_cFirstSyncControlSource, m_cLastSyncXMLControlSource};
    for (int i = 0; i < 8; ++i) {
        const QString source = sources[i].trimmed();
        // A box the host rebound itself keeps its own source.
        if (!source.isEmpty() && bk::editors::boundSource(boxes[i]).isEmpty()) bk::editors::bindField(boxes[i], source);
        boxes[i]->setHidden(source.isEmpty());
        labels[i]->setHidden(source.isEmpty());
    }
}

void bkwStatus::refresh()
{
    guard("refresh", [this] {
        refreshMembersOf(this);
        showFields(this);
    });
}

// ---- master value ----

bkwTextBoxMasterValue::bkwTextBoxMasterValue(QWidget* parent) : bkContainerControl(parent)
{
    txtMasterValue = bk::ui::namedMember<bkTextBox>(this, "txtMasterValue");
    cmdMasterValue = bk::ui::namedMember<bkCommandButton>(this, "cmdMasterValue");
    cmdMasterValue->setText(QStringLiteral("Get master value"));
    txtMasterValue->installEventFilter(this);
    // Emptiness is watched through textChanged, which fires for typing and for setText alike, so
    // the button also goes away when a fetched value arrives.
    connect(txtMasterValue, &QLineEdit::textChanged, this, [this] { cmdMasterValue->setVisible(txtMasterValue->text().isEmpty()); });
    connect(cmdMasterValue, &QPushButton::clicked, this, [this] { getMasterValue(); });
}

bool bkwTextBoxMasterValue::init(const QVariantList&)
{
    bk::editors::bindField(txtMasterValue, m_cControlSource);
    layoutMembers();
    return true;
}

// Sizes everything from the control's own height and width. A height of 25 gives a 10 point font;
// a height of 2 would round down to 0, which Qt does not accept as a point size, hence the minimum
// of 1.
void bkwTextBoxMasterValue::layoutMembers()
{
    txtMasterValue->setGeometry(0, 0, width(), height());
    QFont f = txtMasterValue->font();
    f.setPointSize(std::max(1, int(height() / 2.5)));
    txtMasterValue->setFont(f);
    // Must precede the move, which uses the button's final size. In a control 200 wide, a button
    // 80 wide lands at x = 117, leaving 3 pixels at the right.
    cmdMasterValue->adjustSize();
    cmdMasterValue->move(width() - cmdMasterValue->width() - 3, (height() - cmdMasterValue->height()) / 2);
    // The box covers the whole control, so the button has to be stacked above it to be seen and
    // clicked.
    cmdMasterValue->raise();
}

void bkwTextBoxMasterValue::resizeEvent(QResizeEvent* e)
{
    bkContainerControl::resizeEvent(e);
    layoutMembers();
}

// Sets the money mask when the box gains focus, since the field's type is known only once it is
// bound. The event is then passed on, so normal focus handling still takes place.
bool bkwTextBoxMasterValue::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtMasterValue && e->type() == QEvent::FocusIn && fieldValue(txtMasterValue).isCurrency())
        txtMasterValue->setInputMask(QStringLiteral("$999,999.99"));
    return bkContainerControl::eventFilter(watched, e);
}

void bkwTextBoxMasterValue::refresh()
{
    guard("refresh", [this] {
        showField(txtMasterValue);
        // Needed besides the textChanged connection, because showing an unchanged text emits no
        // signal.
        cmdMasterValue->setVisible(txtMasterValue->text().isEmpty());
    });
}

// Evaluates the master expression within the host's data session, held by the scope object until
// the end of the block, then puts the trimmed result in the box and the record.
void bkwTextBoxMasterValue::getMasterValue()
{
    guard("getMasterValue", [this] {
        bk::SessionScope scope(bk::editors::hostSession(this));
        const bk::Value v = bk::evaluate(m_cControlSourceMaster.toStdString());
        txtMasterValue->setText(bk::editors::trimmedText(v));
        // Written explicitly because setText does not count as an edit by the user.
        writeField(txtMasterValue, txtMasterValue->text());
        if (v.isText()) {
            txtMasterValue->deselect();
            txtMasterValue->setCursorPosition(int(txtMasterValue->text().size()));
        } else {
            // Gaining focus passes through eventFilter, so a currency field gets its mask at this
            // point.
            txtMasterValue->setFocus();
        }
    });
}
