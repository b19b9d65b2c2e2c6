#pragma once

#include "bkCombobox.h"

// A drop-down whose choices come from the shipped control table: the first
// row whose class and class library are prefixes of this control's class
// and library (without regard to case or surrounding blanks) gives the
// comma list, always led by an empty choice that clears the field. Without
// a matching row the list stays empty.
class bkwTemplateComboBox : public bkCombobox {
    Q_OBJECT

public:
    explicit bkwTemplateComboBox(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    // The library the control table's rows name for these controls.
    static QString classLibrary() { return QStringLiteral("bkwCCtrls"); }
    // The row source taken from the table, empty when no row matched.
    QString rowSource() const { return m_rowSource; }

private:
    QString m_rowSource;
};

class bkwAvailabilityDescriptionComboBox : public bkwTemplateComboBox {
    Q_OBJECT
public:
    using bkwTemplateComboBox::bkwTemplateComboBox;
};

class bkwCategoryTemplateComboBox : public bkwTemplateComboBox {
    Q_OBJECT
public:
    using bkwTemplateComboBox::bkwTemplateComboBox;
};

class bkwProductTemplateComboBox : public bkwTemplateComboBox {
    Q_OBJECT
public:
    using bkwTemplateComboBox::bkwTemplateComboBox;
};
