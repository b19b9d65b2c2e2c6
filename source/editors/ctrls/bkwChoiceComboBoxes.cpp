/*
 * Fills drop-downs with fixed choices, in the constructor where they are unconditional and in
 * init() where a web store or setting decides whether they apply. The coded ones keep a stored
 * code in each row's item data beside the shown text; reading the value returns the current row's
 * code, and setCode() searches the rows for it.
 */
#include "bkwChoiceComboBoxes.h"

#include "EditorKit.h"

using namespace bk::editors;

cboGoogleAttribute::cboGoogleAttribute(QWidget* parent) : bkCombobox(parent)
{
    setName(QStringLiteral("cboGoogleAttribute"));
    addItems({QStringLiteral("Size"), QStringLiteral("Color"), QStringLiteral("None")});
}

bkwGoogleAgeGroupComboBox::bkwGoogleAgeGroupComboBox(QWidget* parent) : bkCombobox(parent)
{
    setName(QStringLiteral("bkwGoogleAgeGroupComboBox"));
    addItems({QStringLiteral("None"), QStringLiteral("Adult"), QStringLiteral("Kids")});
}

bkwGoogleGenderComboBox::bkwGoogleGenderComboBox(QWidget* parent) : bkCombobox(parent)
{
    setName(QStringLiteral("bkwGoogleGenderComboBox"));
    addItems({QStringLiteral("None"), QStringLiteral("Female"), QStringLiteral("Male"), QStringLiteral("Unisex")});
}

bkwAvailabilityComboBox::bkwAvailabilityComboBox(QWidget* parent) : bkCombobox(parent)
{
    setName(QStringLiteral("bkwAvailabilityComboBox"));
    setToolTip(QStringLiteral("available - This product can be purchased in my online store\r\n"
                              "disabled - This product cannot be purchased in my online store\r\n"
                              "preorder - This product is coming soon but I want to take pre-orders"));
}

bool bkwAvailabilityComboBox::init(const QVariantList& values)
{
    // The store test comes first, so for another web store the base init does not run and the list
    // gets no choices.
    if (!webStoreIsBigCommerce() || !bkCombobox::init(values)) return false;
    addItems({QStringLiteral("available"), QStringLiteral("disabled"), QStringLiteral("preorder")});
    return true;
}

CodedComboBox::CodedComboBox(QWidget* parent) : bkCombobox(parent) {}

void CodedComboBox::setCode(const QVariant& code)
{
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i) {
        const QVariant d = itemData(i);
        const bool numeric = d.typeId() == QMetaType::Int || d.typeId() == QMetaType::Double;
        // An invalid code converts to 0, so without isValid() it would select a row whose stored
        // number is 0.
        if (numeric ? d.toDouble() == code.toDouble() && code.isValid() : d.toString() == code.toString().trimmed())
            found = i;
    }
    // Still -1 when nothing matched, which clears the choice, so code() then returns an invalid
    // variant rather than the previous code.
    setCurrentIndex(found);
}

bkwAttributeDisplayTypeComboBox::bkwAttributeDisplayTypeComboBox(QWidget* parent) : CodedComboBox(parent)
{
    setName(QStringLiteral("bkwAttributeDisplayTypeComboBox"));
}

bool bkwAttributeDisplayTypeComboBox::init(const QVariantList& values)
{
    if (!webStoreIsBigCommerce() || !CodedComboBox::init(values)) return false;
    // The short codes are what value reads and writes; the shown texts can be reworded without
    // touching stored data, the codes cannot.
    addChoice(QStringLiteral("Radio"), QStringLiteral("RB"));
    addChoice(QStringLiteral("Rectangle"), QStringLiteral("RT"));
    addChoice(QStringLiteral("Select (dropdown)"), QStringLiteral("S"));
    return true;
}

bkwCouponDiscountTypeComboBox::bkwCouponDiscountTypeComboBox(QWidget* parent) : CodedComboBox(parent)
{
    setName(QStringLiteral("bkwCouponDiscountTypeComboBox"));
    // These choices depend on no store or setting, so they are added here and there is no init()
    // to decline.
    addChoice(QStringLiteral("Dollar amount off the order total"), QStringLiteral("per_total_discount"));
    addChoice(QStringLiteral("Dollar amount off each item in the order"), QStringLiteral("per_item_discount"));
    addChoice(QStringLiteral("Percentage off each item in the order"), QStringLiteral("percentage_discount"));
    addChoice(QStringLiteral("Dollar amount off the shipping total"), QStringLiteral("shipping_discount"));
    addChoice(QStringLiteral("Free shipping"), QStringLiteral("free_shipping"));
}

bkwFFLFeeComboBox::bkwFFLFeeComboBox(QWidget* parent) : CodedComboBox(parent)
{
    setName(QStringLiteral("bkwFFLFeeComboBox"));
}

// The amounts are read once, as the list is filled, so a fee changed afterwards does not alter the
// texts already shown.
bool bkwFFLFeeComboBox::init(const QVariantList& values)
{
    if (!settingFlag("oApp", "lEnableFFLFeatures") || !CodedComboBox::init(values)) return false;
    for (int n = 1; n <= 3; ++n) {
        const std::string fee = "nFFLTransferFee" + std::to_string(n);
        // The code is the fee's number, not its amount: a first fee of 25.5 shows as "$25.50" and
        // is stored as 1. Two equal fees therefore stay separate choices, and setCode() compares
        // these rows as numbers.
        addChoice(QStringLiteral("$") + QString::number(settingNumber("oWebApp", fee), 'f', 2), n);
    }
    return true;
}
