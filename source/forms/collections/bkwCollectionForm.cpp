/*
 * Edits collections, whose name and SKU are mostly worked out from two choices, the collection
 * type and a global collection. A change of type runs refreshCursors(), which refills both lists,
 * sets what can be edited and then calls refreshName(), which ends in refreshSKU(). The lists must
 * be filled before the name is built, since the texts of both choices are looked up in the boxes.
 * m_showing is raised while code fills the name box, so that the SKU is not worked out halfway
 * through.
 */
#include "bkwCollectionForm.h"

#include "AppServices.h"
#include "FieldBinding.h"
#include "FormControls.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkErrorMgr.h"
#include "bkPage.h"
#include "bkTextBox.h"
#include "bkwCollectionTypeCursorAdapter.h"
#include "bkwProductCursorAdapter.h"

#include <QGridLayout>
#include <QLabel>

namespace {

const QString kAlias = QStringLiteral("bkcollection");

QString field(const char* name) { return kAlias + QLatin1Char('.') + QLatin1String(name); }

// The text is taken by value, so the caller's string keeps its blanks.
QString withoutBlanks(QString text) { return text.remove(QLatin1Char(' ')); }

// The type's key in fkCollectionType for a global collection, the one type whose name the user
// enters.
constexpr int kGlobal = 1;

} // namespace

bkwCollectionForm::bkwCollectionForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Collections"));
    // Collections go to the store with the product sync: no Sync here.
    m_lCanAdd = true;
    m_lCanDelete = false;
}

bool bkwCollectionForm::init(const QVariantList& values)
{
    buildEditPage();
    if (!bkwMaintForm::init(values)) return false;
    resize(620, 420);
    return true;
}

void bkwCollectionForm::addCursorAdapters()
{
    // The order of these calls matters: refreshArrayCollType() asks for adapter 2, and
    // refreshArrayGlobalCollection() and validate() ask for adapter 3.
    addCursorAdapter(QStringLiteral("collection"), {}, QStringLiteral("name"));
    // Read once when the form opens, never saved: the types listed and the
    // names a new collection must not take.
    addCursorAdapter(QStringLiteral("collectionType"), {}, {}, false, true);
    addCursorAdapter(QStringLiteral("product"), {}, {}, false, true);
}

void bkwCollectionForm::addFilterFields()
{
    addFilterField(QStringLiteral("sku"));
    addFilterField(QStringLiteral("name"));
}

void bkwCollectionForm::buildEditPage()
{
    auto* g = new QGridLayout();
    g->setContentsMargins(8, 44, 8, 8);
    cboCollectionType = bk::forms::boundControl<bkCombobox>(bkPage2, "cboCollectionType", field("fkCollectionType"));
    g->addWidget(bk::forms::fieldCaption(bkPage2, QStringLiteral("Collection Type"), field("fkCollectionType")), 0, 0);
    g->addWidget(cboCollectionType, 0, 1);
    txtName = bk::forms::boundControl<bkTextBox>(bkPage2, "txtName", field("name"));
    txtName->setMaxLength(240);
    g->addWidget(bk::forms::fieldCaption(bkPage2, QStringLiteral("Name"), field("name")), 1, 0);
    g->addWidget(txtName, 1, 1);
    lblGlobalCollection = bk::forms::fieldCaption(bkPage2, QStringLiteral("Global Collection"), field("fkCollectionProduct"));
    lblGlobalCollection->setObjectName(QStringLiteral("lblGlobalCollection"));
    cboGlobalCollection = bk::forms::boundControl<bkCombobox>(bkPage2, "cboGlobalCollection", field("fkCollectionProduct"));
    g->addWidget(lblGlobalCollection, 2, 0);
    g->addWidget(cboGlobalCollection, 2, 1);
    txtSKU = bk::forms::boundControl<bkTextBox>(bkPage2, "txtSKU", field("SKU"));
    txtSKU->setMaxLength(80);
    txtSKU->setEnabled(false);
    g->addWidget(bk::forms::fieldCaption(bkPage2, QStringLiteral("SKU"), field("SKU")), 3, 0);
    g->addWidget(txtSKU, 3, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);
    bkPage2->setLayout(g);

    // The binding has written the choice into the record before these run.
    connect(cboCollectionType, &QComboBox::activated, this, [this] {
        bk::atBoundary(
            [this] {
                if (type() == kGlobal) {
                    txtName->clear();
                    // The empty name goes into the record too; otherwise showField() in
                    // refreshCursors() would bring the previous type's generated name back.
                    bk::editors::writeField(txtName, QString());
                }
                refreshCursors();
            },
            "cboCollectionType.activated");
    });
    connect(cboGlobalCollection, &QComboBox::activated, this,
            [this] { bk::atBoundary([this] { refreshName(); }, "cboGlobalCollection.activated"); });
    // textChanged also fires when code sets the text, so the flag limits this to changes made
    // outside a refresh.
    connect(txtName, &QLineEdit::textChanged, this, [this] {
        if (!m_showing) refreshSKU();
    });
}

// Gives 0 when there is no adapter or no current record, which matches neither the global type nor
// those above 2.
int bkwCollectionForm::type() const
{
    bkCursorAdapter* main = oCursor();
    return main && !main->eof() ? int(main->getValue(QStringLiteral("fkCollectionType")).toInt()) : 0;
}

// The name is taken from the box's list by the record's key, so it is empty until fill() has run
// or when the key is not listed.
QString bkwCollectionForm::typeName() const
{
    const int row = cboCollectionType->findData(qlonglong(type()));
    return row >= 0 ? cboCollectionType->itemText(row).trimmed() : QString();
}

QString bkwCollectionForm::globalName() const
{
    bkCursorAdapter* main = oCursor();
    const qlonglong key = main && !main->eof() ? main->getValue(QStringLiteral("fkCollectionProduct")).toInt() : 0;
    const int row = cboGlobalCollection->findData(key);
    return row >= 0 ? cboGlobalCollection->itemText(row).trimmed() : QString();
}

// Builds the code without blanks: "Best Sellers" and "Summer Sale" give
// "_colBestSellersSummerSale". A type starting with "Global" shrinks to G, so "Global Collection"
// and "Summer Sale" give "_colGSummerSale".
QString bkwCollectionForm::sku(const QString& typeName, const QString& namePart)
{
    const QString type = withoutBlanks(typeName);
    return QStringLiteral("_col") + (type.startsWith(QLatin1String("Global")) ? QStringLiteral("G") : type) +
           withoutBlanks(namePart);
}

void bkwCollectionForm::fill(bkCombobox* combo, const QVariantList& rows, const QVariant& current)
{
    // Signals are blocked so that clearing and refilling the list does not look like a change of
    // the choice.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const QVariant& row : rows) {
        const QVariantList r = row.toList();
        combo->addItem(r.value(0).toString(), r.value(1).toLongLong());
    }
    // findData() returns -1 for a key that is not in the list, and the box then shows no choice.
    combo->setCurrentIndex(combo->findData(current.toLongLong()));
}

void bkwCollectionForm::refreshArrayCollType()
{
    if (auto* types = qobject_cast<bkwCollectionTypeCursorAdapter*>(cursorAdapter(2)))
        types->getArray(m_aCollType, QStringLiteral("bkwCollectionForm"));
}

void bkwCollectionForm::refreshArrayGlobalCollection()
{
    if (auto* products = qobject_cast<bkwProductCursorAdapter*>(cursorAdapter(3)))
        products->getGlobalCollectionArray(m_aGlobalCollection);
}

void bkwCollectionForm::refreshCursors()
{
    bkCursorAdapter* main = oCursor();
    if (!main) return;
    m_showing = true;
    refreshArrayCollType();
    fill(cboCollectionType, m_aCollType, qlonglong(type()));
    refreshArrayGlobalCollection();
    fill(cboGlobalCollection, m_aGlobalCollection, qlonglong(main->getValue(QStringLiteral("fkCollectionProduct")).toInt()));
    // Type 1 opens the name for typing and types above 2 offer the global collection; type 2 does
    // neither.
    const bool global = type() == kGlobal;
    const bool preferred = type() > 2;
    lblGlobalCollection->setVisible(preferred);
    cboGlobalCollection->setVisible(preferred);
    txtName->setEnabled(global);
    bk::editors::showField(txtName);
    m_showing = false;
    // Called after the flag is lowered, because refreshName() raises and lowers it itself.
    refreshName();
}

void bkwCollectionForm::refreshName()
{
    if (type() != kGlobal) {
        // For a global collection "Summer" and a type "Preferred" the name becomes "Summer
        // Preferred Collection". It is written to the record as well as to the box.
        const QString name = globalName() + QLatin1Char(' ') + typeName() + QStringLiteral(" Collection");
        m_showing = true;
        txtName->setText(name);
        bk::editors::writeField(txtName, name);
        m_showing = false;
    }
    refreshSKU();
}

void bkwCollectionForm::refreshSKU()
{
    // The code is cut to 80 characters before it is used, so the record receives the same text as
    // the box, whose limit is also 80.
    const QString code = sku(typeName(), type() == kGlobal ? txtName->text() : globalName()).left(80);
    txtSKU->setText(code);
    bk::editors::writeField(txtSKU, code);
}

// The checks exclude one another, and the first that applies gives the reason. Duplicate names are
// looked for only while adding, ignoring case and blanks at the ends, so "summer sale" clashes
// with "Summer Sale". If the product adapter is not open, that search does not take place.
bool bkwCollectionForm::validate()
{
    bkCursorAdapter* main = oCursor();
    if (!main) return false;
    QString refusal;
    if (type() == kGlobal && txtName->text().trimmed().isEmpty()) {
        refusal = QStringLiteral("You must provide a name for this Global Collection.");
    } else if (type() > 2 && main->getValue(QStringLiteral("fkCollectionProduct")).toInt() == 0) {
        refusal = QStringLiteral("You must select a Global Collection.");
    } else if (lAdding()) {
        // The products as the form read them: the rows of family members
        // are not among them.
        const QString name = txtName->text().trimmed();
        if (bkCursorAdapter* products = cursorAdapter(3); products && products->isOpen())
            for (products->goTop(); !products->eof(); products->skip()) {
                const bk::Value v = products->getValue(QStringLiteral("name"));
                if (!v.isNull() && QString::fromStdString(v.toString()).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                    refusal = QStringLiteral("A collection with this name already exists.");
                    break;
                }
            }
    }
    if (refusal.isEmpty()) return true;
    bk::AppServices::current().postMessage(refusal);
    return false;
}
