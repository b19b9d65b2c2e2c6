/*
 * Edits a customer on a company row with two inner pages, one of address and account fields and
 * one for the record's status. init builds the controls and then runs the base init;
 * refreshCursors refills them later. The General boxes go through a local helper that counts the
 * rows, while the Status page holds a factory-made panel that is told its fields by property.
 * Without that panel the Status page stays empty and the rest works on.
 */
#include "bkwCustomerForm.h"

#include "FieldBinding.h"
#include "SmallFormParts.h"
#include "bkCheckBox.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwPricePanels.h"
#include "bkwWebFormParts.h"
#include "textutils.h"

#include <QGridLayout>
#include <QValidator>

using namespace bk::forms::small;

namespace {

const QString kAlias = QStringLiteral("bkcustomer");

// A state's code: upper case as it is typed.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // The text is changed in place and then accepted, so ny becomes NY and no keystroke is refused
    // here. The length is held by the box's own limit of 2.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

bkwCustomerForm::bkwCustomerForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Customers"));
    m_cSyncClass = QStringLiteral("webAppCustomer");
    m_syncCall = bkwSyncCall{QStringLiteral("syncCustomers"), {bkwSyncCall::recordKey}};
    m_lCanAdd = true;
    m_lCanDelete = true;
}

bool bkwCustomerForm::init(const QVariantList& values)
{
    buildEditPage();
    if (!bkwMaintForm::init(values)) return false;
    resize(680, 560);
    return true;
}

void bkwCustomerForm::addCursorAdapters() { addCursorAdapter(QStringLiteral("customer"), {}, QStringLiteral("company")); }

void bkwCustomerForm::addFilterFields()
{
    addFilterField(QStringLiteral("transform(pk)"));
    addFilterField(QStringLiteral("company"));
    addFilterField(QStringLiteral("transform(customerNumber)"));
}

void bkwCustomerForm::buildEditPage()
{
    QGridLayout* grid = editGrid(bkPage2);
    txtCompany = boundBox(bkPage2, "txtCompany", kAlias, "company", 50);
    addRow(grid, 0, QStringLiteral("Company"), txtCompany);
    // setText changes what the box shows and writeField hands the same text to the bound field, so
    // both hold the new spelling before a save.
    cmdProper = new bk::forms::FormButton(bkPage2, QStringLiteral("Proper"), [this] {
        const QString text = QString::fromStdString(bk::proper(txtCompany->text().toStdString()));
        txtCompany->setText(text);
        bk::editors::writeField(txtCompany, text);
    });
    cmdProper->setObjectName(QStringLiteral("cmdProper"));
    cmdProper->setMinimumSize(84, 26);
    cmdProper->init();
    grid->addWidget(cmdProper, 0, 2);

    pgfCustomer = new bkPageFrame(bkPage2);
    pgfCustomer->setObjectName(QStringLiteral("pgfCustomer"));
    bkPage* general = pgfCustomer->addPage(QStringLiteral("&General"));
    bkPage* status = pgfCustomer->addPage(QStringLiteral("&Status"));
    grid->addWidget(pgfCustomer, 1, 0, 1, 3);
    grid->setRowStretch(1, 1);

    auto* g = new QGridLayout(general);
    g->setColumnStretch(1, 1);
    int row = 0;
    // Makes a bound box in the current row and moves the counter on. width is a number of
    // characters, not pixels, as it goes to boundBox as maxLength. A null caption leaves the box
    // without a label, as for the second address line.
    const auto box = [&](const char* name, const char* caption, const char* field, int width) {
        bkTextBox* b = boundBox(general, name, kAlias, field, width);
        if (caption) addRow(g, row, QString::fromLatin1(caption), b);
        else g->addWidget(b, row, 1);
        ++row;
        return b;
    };
    txtCustomerNumber = box("txtCustomerNumber", "Customer Number", "customerNumber", 20);
    txtStreet = box("txtStreet", "Address", "street", 50);
    txtStreet2 = box("txtStreet2", nullptr, "street2", 50);
    txtCity = box("txtCity", "City", "city", 50);
    txtState = box("txtState", "State", "state", 2);
    txtState->setValidator(new UpperCase(txtState));
    txtState->setMaximumWidth(48);
    txtCounty = box("txtCounty", "County", "county", 25);
    txtCountry = box("txtCountry", "Country", "country", 20);
    txtPostalCode = box("txtPostalCode", "Zip", "postalCode", 20);
    txtPhone = box("txtPhone", "Phone", "phone", 30);
    txtEmail = box("txtEmail", "Email", "email", 50);
    txtPriceList = box("txtPriceList", "Price List", "priceList", 50);
    txtPriceList->setReadOnly(true);
    // The card's type and expiry: the number is not the form's to show.
    txtCreditCard = box("txtCreditCard", "Credit Card", "creditCard", 16);
    txtCreditCardExpiration = box("txtCreditCardExpiration", "Expiration", "creditCardExpiration", 20);
    chkActive = boundCheck(general, "chkActive", QStringLiteral("Active"), kAlias, "active");
    // Thirteen boxes fill rows 0 to 12, so the check box lands in row 13 and the stretch below
    // goes to row 14.
    g->addWidget(chkActive, row++, 1);
    g->setRowStretch(row, 1);

    buildStatusPage(status);
}

void bkwCustomerForm::buildStatusPage(QWidget* page)
{
    auto* s = new QGridLayout(page);
    ctrStatus = madeControl("bkwStatus", page, "ctrStatus");
    // Both ctrStatus and cmdAuditLog stay null on this path, so code that uses them has to test
    // first.
    if (!ctrStatus) return;
    // No First Synced: the row stays hidden without its source.
    const std::pair<const char*, const char*> sources[] = {
        {"cPKControlSource", "pk"},           {"cPOSPKControlSource", "posPK"},  {"cWebPKControlSource", "webPK"},
        {"cFirstSaveControlSoruce", "firstSave"}, {"cLastSaveControlSource", "lastSave"},
        {"cLastSyncControlSource", "lastSync"}, {"cLastSyncXMLControlSource", "lastSyncXML"}};
    // The properties are set by name: cPKControlSource, for one, receives bkcustomer.pk.
    for (const auto& [property, field] : sources)
        ctrStatus->setProperty(property, kAlias + QLatin1Char('.') + QLatin1String(field));
    // Called after the loop, so that the panel finds every source set.
    QMetaObject::invokeMethod(ctrStatus, "bindRows");
    cmdAuditLog = madeControl("cmdAuditLog", ctrStatus, "cmdAuditLog");
    // The button is placed only when the control really is a bkwStatus and the button was made.
    if (auto* panel = qobject_cast<bkwStatus*>(ctrStatus); panel && cmdAuditLog) panel->placeButton(cmdAuditLog);
    s->addWidget(ctrStatus, 0, 0);
    s->setRowStretch(1, 1);
}

void bkwCustomerForm::refreshCursors()
{
    showBound(bkPage2);
    // The panel is refreshed by its own method, called by name because ctrStatus is held as a
    // plain QWidget.
    if (ctrStatus) QMetaObject::invokeMethod(ctrStatus, "refresh");
}
