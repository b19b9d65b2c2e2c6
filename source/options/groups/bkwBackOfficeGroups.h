#pragma once

#include "BackOfficeGroupKit.h"
#include "bkwSystemOptions.h"

class bkCheckBox;
class bkPageFrame;

// An ARS item field read as a product option value; stores its text.
class bkwARSOptionFieldComboBox : public bkCombobox {
    Q_OBJECT
public:
    explicit bkwARSOptionFieldComboBox(QWidget* parent = nullptr);
    static QStringList fields();
};

// ARS: the data folder, the item fields read into the catalogue, which
// items are pulled and how the sales orders are written.
class bkwBackOfficeARSOptions : public bkwBackOfficeOptions {
    Q_OBJECT
public:
    explicit bkwBackOfficeARSOptions(QWidget* parent = nullptr);
    // The data folder belongs to ARS alone.
    void clearOptions() override;
    // The rows of "Specify products with": shown text and stored value.
    bkwTwoColumnList::Rows aList;
    // The stored value of the items flagged for the web store.
    static QString webStoreItem() { return QStringLiteral("arsWeb"); }
    static QString salePriceQuestion();

protected:
    void build() override;
    void applyRules() override;

private:
    void buildData(QWidget* page);
    void buildOptions(QWidget* page);
    void buildSalesOrder(QWidget* page);
    void nominateChosen();
    void salePriceClicked(bool on);

    bkPageFrame* m_frame = nullptr;
    bkwTwoColumnList* m_nominate = nullptr;
    bkCheckBox* m_salePrice = nullptr;
};

// Ascend: the folder of its export files and their extension.
class bkwBackOfficeAscendOptions : public bkwBackOfficeOptions {
    Q_OBJECT
public:
    explicit bkwBackOfficeAscendOptions(QWidget* parent = nullptr);

protected:
    void build() override;
};

// AXiS: the API connection and the product fields read for names,
// nomination, prices and family links.
class bkwBackOfficeAxisOptions : public bkwBackOfficeOptions {
    Q_OBJECT
public:
    explicit bkwBackOfficeAxisOptions(QWidget* parent = nullptr);
    // The product fields that can name a product or link a family.
    bkwTwoColumnList::Rows aBackOfficeNames;
    // The base address as stored: no blanks around it, one final "/" less.
    static QString cleanedApiPath(const QString& typed);

protected:
    void build() override;
    void applyRules() override;

private:
    bkPageFrame* m_frame = nullptr;
    bkwTwoColumnList* m_productName = nullptr;
    bkwTwoColumnList* m_linkFamilies = nullptr;
};

// Celerant: its SQL Server connection, the stores and the lookup codes.
class bkwBackOfficeCelerantOptions : public bkwBackOfficeOptions {
    Q_OBJECT
public:
    explicit bkwBackOfficeCelerantOptions(QWidget* parent = nullptr);

protected:
    void build() override;

private:
    bkPageFrame* m_frame = nullptr;
};

// Keystroke: the clerk, the program and data folders and the codes of the
// orders' lines.
class bkwBackOfficeKeystrokeOptions : public bkwBackOfficeOptions {
    Q_OBJECT
public:
    explicit bkwBackOfficeKeystrokeOptions(QWidget* parent = nullptr);

protected:
    void build() override;
};
