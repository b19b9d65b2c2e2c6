/*
 * Builds two stock panels and keeps the buffer panel's figures in step. In bkwThreshold a click on
 * the type or a finished entry goes to validated(), which redraws the other controls through
 * refreshExcept() and marks the panel as changed; save() then hands that mark to the host. The
 * amount left to sell is worked out from the texts on screen and is display only. bkwShipperHQ
 * adds three captioned text boxes with tooltips and no behaviour of its own.
 */
#include "bkwStockPanels.h"

#include "FieldBinding.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "bkLabels.h"
#include "bkOptionGroup.h"
#include "bkTextBox.h"

#include <QRadioButton>

#include <cmath>

namespace {
const QString kBufferTip = QStringLiteral("This is the portion of inventory you wish to hide from eCommerce");
// Reads a number as it is shown on screen: "1,250" gives 1250 and "12.5%" gives 12.5. Text that is
// empty or not a number gives 0.
double number(const QString& text)
{
    return QString(text).remove(QLatin1Char(',')).remove(QLatin1Char('%')).trimmed().toDouble();
}
} // namespace

bkwThreshold::bkwThreshold(QWidget* parent) : bkwPanel(parent)
{
    lblThresholdType = caption("lblThresholdType", QStringLiteral("Buffer Type"), 0);
    optThresholdType = place<bkOptionGroup>("optThresholdType", 0, 1);
    optThresholdType->init();
    // These captions are also the stored values: the click handler writes the button's text to the
    // field, and type() looks for "Percentage". Rewording them changes the data.
    optThresholdType->button(1)->setText(QStringLiteral("Quantity"));
    optThresholdType->button(2)->setText(QStringLiteral("Percentage"));
    // Only one of the two boxes shows, so they share a row.
    lblThreshold = caption("lblThreshold", QStringLiteral("Buffer Qty/Percentage"), 1);
    lblThreshold->setToolTip(kBufferTip);
    txtThreshold = place<bkTextBox>("txtThreshold", 1, 1, QStringLiteral("inventoryThreshold"));
    txtThreshold->setToolTip(kBufferTip);
    txtThresholdPercentage = place<bkTextBox>("txtThresholdPercentage", 1, 1, QStringLiteral("inventoryThresholdPercentage"));
    txtThresholdPercentage->setToolTip(kBufferTip);
    lblPercent = place<bkLabelControl>("lblPercent", 1, 2);
    lblPercent->setText(QStringLiteral("%"));
    lblAvailable = caption("lblAvailable", QStringLiteral("Available to Sell"), 2);
    txtAvailable = place<bkTextBox>("txtAvailable", 2, 1);
    txtAvailable->setEnabled(false);
    rebind(m_alias);

    for (int n : {1, 2})
        connect(optThresholdType->button(n), &QRadioButton::clicked, this, [this, n] {
            // The field name is put together at the click, so it uses the alias in force then, not
            // the one from construction.
            bk::editors::bindField(optThresholdType, m_alias + QStringLiteral(".inventoryThresholdType"));
            bk::editors::writeField(optThresholdType, optThresholdType->button(n)->text());
            validated(optThresholdType);
        });
    // Fires on Enter or when the box loses focus, not on each keystroke, so the amount left to
    // sell moves once an entry is complete.
    for (bkTextBox* box : {txtThreshold, txtThresholdPercentage})
        connect(box, &QLineEdit::editingFinished, this, [this, box] { validated(box); });
}

// Gives one of exactly two spellings, so callers can compare without regard to case or blanks. A
// field that is empty, not text or holds any other word counts as "Quantity".
QString bkwThreshold::type() const
{
    const bk::Value v = bk::editors::fieldOf(this, m_alias + QStringLiteral(".inventoryThresholdType")).value();
    const QString t = v.isText() ? QString::fromStdString(v.text()).trimmed() : QString();
    return t.compare(QLatin1String("Percentage"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Percentage") : QStringLiteral("Quantity");
}

// The control just edited is left out of the redraw, so the stored value does not overwrite what
// was entered.
void bkwThreshold::validated(QObject* control)
{
    refreshExcept(control);
    m_lChanged = true;
}

QObject* bkwThreshold::getQuantityControl() const
{
    return bk::editors::HostEditor(this).control(m_cQuantityControl);
}

// A percentage is rounded up in favour of the buffer: 10% of 25 is 2.5, so 3 are kept back. A
// plain quantity drops its decimals, so 4.9 keeps back 4.
int bkwThreshold::keptBack(double quantity, bool percentage, double percent, double threshold)
{
    // A tiny allowance so a product that is exact in decimals is not rounded up.
    return percentage ? int(std::ceil(quantity * percent / 100.0 - 1e-9)) : int(threshold);
}

// The quantity loses its decimals here, but the percentage is taken of the full value: 10.5 at 10%
// keeps back 2 and leaves 8. A buffer of 12 on a stock of 10 leaves 0, not -2.
int bkwThreshold::availableToSell(double quantity, bool percentage, double percent, double threshold)
{
    return std::max(0, int(quantity) - keptBack(quantity, percentage, percent, threshold));
}

void bkwThreshold::refreshExcept(QObject* control)
{
    guard("refresh", [&] {
        const QString t = type();
        const bool percentage = t == QLatin1String("Percentage");
        if (control != optThresholdType) optThresholdType->setValue(percentage ? 2 : 1);
        // Both boxes are reloaded, the hidden one too, and before the calculation below, which
        // reads their texts.
        for (bkTextBox* box : {txtThreshold, txtThresholdPercentage})
            if (control != box) bk::editors::showField(box);
        txtThreshold->setVisible(!percentage);
        txtThresholdPercentage->setVisible(percentage);
        lblPercent->setVisible(percentage);
        lblThreshold->setText(QStringLiteral("Buffer ") + t);
        // The quantity on screen, saved or not.
        const QObject* qty = getQuantityControl();
        // Without a quantity box the stock counts as 0, and so does the amount left to sell.
        const double q = qty ? number(bk::QObjectAdapter::readProperty(qty, "value").toString()) : 0;
        txtAvailable->setText(QString::number(
            availableToSell(q, percentage, number(txtThresholdPercentage->text()), number(txtThreshold->text()))));
    });
}

// Clearing the mark means a second save without a new edit does not ask the host again.
bool bkwThreshold::save()
{
    if (m_lChanged) {
        bk::editors::HostEditor(this).set("lSaveQty", true);
        m_lChanged = false;
    }
    return true;
}

// ---- ShipperHQ ----

bkwShipperHQ::bkwShipperHQ(QWidget* parent) : bkwPanel(parent)
{
    const QString tail = QStringLiteral("\r\n\r\nUse commas to separate multiple values.");
    const auto row = [&](const char* label, const char* caption_, const char* box, const char* field, const QString& tip) {
        // Row -1 adds the caption on a new row at the bottom, so the caption must come before the
        // box, which takes its row from rowCount() - 1.
        caption(label, QString::fromLatin1(caption_), -1)->setToolTip(tip + tail);
        auto* l = static_cast<QGridLayout*>(layout());
        auto* t = place<bkTextBox>(box, l->rowCount() - 1, 1, QString::fromLatin1(field));
        t->setToolTip(tip + tail);
        return t;
    };
    txtShippingGroups = row("lblShippingGroups", "Shipping Groups", "txtShippingGroups", "shqShippingGroups",
                            QStringLiteral("Shipping Groups allow you to handle different groups of products uniquely. Set up "
                                           "your Shipping Groups in ShipperHQ, then assign them to your products here. Make "
                                           "sure the values entered here exactly match the Shipping Group names in ShipperHQ."));
    txtOriginLocations = row("lblOriginLocations", "Origin Locations", "txtOriginLocations", "shqOriginLocations",
                             QStringLiteral("If your products ship from multiple locations, set up all of your Shipping "
                                            "Origins in ShipperHQ, then assign them to your products here. Make sure the "
                                            "values entered here exactly match the Origin names in ShipperHQ. If you don't enter an Origin here, we\u2019ll use your default origin from ShipperHQ."));
    txtDimensionalRules = row("lblDimensionalRules", "Dimensional Rules", "txtDimensionalRules", "shqDimensionalRules",
                              QStringLiteral("Dimensional Rules let you specify how your products will be packed into the "
                                             "Boxes you\u2019ve defined in ShipperHQ. Set up your Dimensional Rules in "
                                             "ShipperHQ, then assign them to your products here. Make sure the values "
                                             "entered here exactly match the Dimensional Rule names in ShipperHQ."));
    rebind(m_alias);
}
