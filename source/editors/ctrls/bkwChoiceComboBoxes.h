#pragma once

#include "bkCombobox.h"

#include <QVariant>

// The drop-downs with fixed choices. Those that name a web store or a
// setting decline to exist (init answers false) where the feature is off.

class cboGoogleAttribute : public bkCombobox {
    Q_OBJECT
public:
    explicit cboGoogleAttribute(QWidget* parent = nullptr);
};

class bkwGoogleAgeGroupComboBox : public bkCombobox {
    Q_OBJECT
public:
    explicit bkwGoogleAgeGroupComboBox(QWidget* parent = nullptr);
};

class bkwGoogleGenderComboBox : public bkCombobox {
    Q_OBJECT
public:
    explicit bkwGoogleGenderComboBox(QWidget* parent = nullptr);
};

// BigCommerce only.
class bkwAvailabilityComboBox : public bkCombobox {
    Q_OBJECT
public:
    explicit bkwAvailabilityComboBox(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
};

// Choices shown by one text and stored by a code: value is the code.
class CodedComboBox : public bkCombobox {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ code WRITE setCode)
public:
    explicit CodedComboBox(QWidget* parent = nullptr);
    QVariant code() const { return currentData(); }
    // No choice when no row stores the code.
    void setCode(const QVariant& code);

protected:
    void addChoice(const QString& shown, const QVariant& code) { addItem(shown, code); }
};

// The option display types, BigCommerce only.
class bkwAttributeDisplayTypeComboBox : public CodedComboBox {
    Q_OBJECT
public:
    explicit bkwAttributeDisplayTypeComboBox(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
};

class bkwCouponDiscountTypeComboBox : public CodedComboBox {
    Q_OBJECT
public:
    explicit bkwCouponDiscountTypeComboBox(QWidget* parent = nullptr);
};

// The web store's three FFL transfer fees, stored as 1 to 3; only while the
// application's FFL features are on.
class bkwFFLFeeComboBox : public CodedComboBox {
    Q_OBJECT
public:
    explicit bkwFFLFeeComboBox(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
};
