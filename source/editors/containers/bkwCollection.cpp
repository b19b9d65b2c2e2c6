/*
 * Lets the user set the collection type, group, collection and further collections of a product or
 * family. refreshExcept is the centre: it refills the lists from the table objects and shows or
 * hides rows by the type. A user's choice is written to the record first and then passes through
 * it, and the plus buttons add an entry through a form before taking the same way. setCParent
 * names the record the members bind to and the kind that new link rows carry.
 */
#include "bkwCollection.h"

#include "EditorKit.h"
#include "FieldBinding.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkLabels.h"
#include "bkwSmallControls.h"

using bk::QObjectAdapter;
using bk::Value;
using bk::editors::HostEditor;

// The further collections: the host's preferred collections to choose from,
// each new link naming the host's record.
class bkwCollectionMover : public bkwMoverBound {
public:
    explicit bkwCollectionMover(QWidget* parent) : bkwMoverBound(parent)
    {
        m_cBoundAlias = QStringLiteral("bkcplink");
        m_cFK = QStringLiteral("fkCollectionProduct");
        m_cFKTag = QStringLiteral("fkCollProd");
    }
    QString parentKind;

protected:
    void refreshSelectionsArray() override
    {
        const QVariant list = HostEditor(this).get("aCollectionList");
        // A host without the list leaves the selections as they were.
        if (list.isValid()) setProperty("aSelections", list.toList());
    }
    void preSaveHook(bkRecordInterface* cursor, int) override
    {
        auto* main = qobject_cast<bkRecordInterface*>(HostEditor(this).cursorAdapter());
        if (!main) return;
        // The link row takes the key of the host's main record, and the kind only once setCParent
        // has given one; without a main record the row is left untouched.
        cursor->replace(QStringLiteral("fkParent"), main->getValue(QStringLiteral("pk")));
        if (!parentKind.isEmpty()) cursor->replace(QStringLiteral("parent"), Value(parentKind.toStdString()));
    }
};

namespace {
QVariantList rowsOf(QObject* table, const char* method, const QVariant& argument = {})
{
    QVariantList out;
    if (!table) return out;
    // The argument's type picks the signature that is called: an int goes as int, anything else as
    // text. A null QString is still a valid variant, so it is passed on rather than dropped. A
    // call that finds no such method leaves the list empty.
    if (argument.isValid()) {
        if (argument.typeId() == QMetaType::Int)
            QMetaObject::invokeMethod(table, method, Q_RETURN_ARG(QVariantList, out), Q_ARG(int, argument.toInt()));
        else
            QMetaObject::invokeMethod(table, method, Q_RETURN_ARG(QVariantList, out), Q_ARG(QString, argument.toString()));
    } else {
        QMetaObject::invokeMethod(table, method, Q_RETURN_ARG(QVariantList, out));
    }
    return out;
}
} // namespace

bkwCollection::bkwCollection(QWidget* parent) : bkwPanel(parent)
{
    caption("lblCollectionType", QStringLiteral("Collection Type"), 0);
    cboCollectionType = place<bkCombobox>("cboCollectionType", 0, 1, QStringLiteral("fkCollectionType"));
    lblPlusType = place<bkwLblPlusSign>("lblPlusType", 0, 2);
    chkGlobalCollMember = place<bkCheckBox>("chkGlobalCollMember", 1, 1, QStringLiteral("isGlobalCollMember"));
    chkGlobalCollMember->setText(QStringLiteral("Assign to Global Collection"));
    lblGroup = caption("lblGroup", QStringLiteral("Group"), 2);
    cboGroup = place<bkCombobox>("cboGroup", 2, 1, QStringLiteral("fkGroup"));
    lblPlusGroup = place<bkwLblPlusSign>("lblPlusGroup", 2, 2);
    lblCollection = caption("lblCollection", QStringLiteral("Preferred Collection"), 3);
    cboCollection = place<bkCombobox>("cboCollection", 3, 1, QStringLiteral("fkCollectionProduct"));
    lblPlusCollection = place<bkwLblPlusSign>("lblPlusCollection", 3, 2);
    lblAdditional = caption("lblAdditional", QStringLiteral("Additional Collections"), 4);
    lblAdditional->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_mover = place<bkwCollectionMover>("moverAdditional", 4, 1);
    moverAdditional = m_mover;
    moverAdditional->setMinimumHeight(140);
    // Hidden rows leave the others at the top.
    static_cast<QGridLayout*>(layout())->setRowStretch(5, 1);
    m_alias.clear();

    // The choice goes into the record first, then the rest follows it.
    connect(cboCollectionType, &QComboBox::activated, this, [this](int row) {
        // The activated signal comes only from the user, not from a changed index in code, so
        // refilling the list does not lead back here.
        bk::editors::writeField(cboCollectionType, cboCollectionType->itemData(row));
        refreshExcept(cboCollectionType);
    });
    connect(chkGlobalCollMember, &QCheckBox::clicked, this, [this](bool on) {
        bk::editors::writeField(chkGlobalCollMember, on);
        refreshExcept(chkGlobalCollMember);
    });
    lblPlusType->onAction = [this] { addThrough("bkwCollectionTypeForm", cboCollectionType); };
    lblPlusGroup->onAction = [this] { addThrough("bkwGroupForm", cboGroup); };
    lblPlusCollection->onAction = [this] { addThrough("bkwCollectionForm", cboCollection); };
}

void bkwCollection::setCParent(const QString& parent)
{
    // Trimmed and upper-cased before the check: " Family " becomes FAMILY and binds to bkfamily.
    m_cParent = parent.trimmed().toUpper();
    Q_ASSERT_X(m_cParent == QLatin1String("PRODUCT") || m_cParent == QLatin1String("FAMILY"), "bkwCollection",
               "cParent must be either \"PRODUCT\" or \"FAMILY\"");
    m_mover->parentKind = m_cParent;
    rebind(QStringLiteral("bk") + m_cParent.toLower());
}

QObject* bkwCollection::table(QObject*& member, const char* key)
{
    // Made at first use and kept in the member, with the panel as owner. When none can be made the
    // member stays null and the next call tries again.
    if (!member) member = bk::editors::makeInSession(this, bk::editors::hostSession(this), QString::fromLatin1(key));
    return member;
}

void bkwCollection::fill(bkCombobox* combo, const QVariantList& rows)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const QVariant& r : rows) {
        const QVariantList row = r.toList();
        combo->addItem(row.value(0).toString(), row.value(1).toLongLong());
    }
    // The rebuilt list has lost its selection, so the field's value is shown anew.
    bk::editors::showField(combo);
}

void bkwCollection::refreshArrayCollectionType()
{
    const QObject* form = HostEditor(this).form();
    // A form without an object name is known by its class name, and no form at all gives an empty
    // text.
    const QString formName = form ? (form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName())
                                  : QString();
    QVariantList rows{QVariantList{QStringLiteral("<none>"), 0}};
    rows += rowsOf(table(m_oCollectionType, "collectionType"), "getArrayFor", formName);
    m_aCollType = rows;
}

void bkwCollection::refreshArrayGroup()
{
    m_aGroup = rowsOf(table(m_oGroup, "group"), "listArray");
}

void bkwCollection::refreshArrayCollection(const QString& kind)
{
    // Only "Global" is tested for, in any case; every other text counts as preferred.
    m_aCollection = rowsOf(table(m_oProduct, "product"), "collectionRows",
                           kind.compare(QLatin1String("Global"), Qt::CaseInsensitive) == 0 ? 1 : 3);
}

int bkwCollection::type() const
{
    return int(bk::editors::fieldValue(cboCollectionType).toInt());
}

void bkwCollection::refreshExcept(QObject* control)
{
    guard("refresh", [&] {
        refreshMembersOf(this, control);
        refreshArrayCollectionType();
        fill(cboCollectionType, m_aCollType);
        const int t = type();
        // Only type 2 can carry the global mark. A change from 2 to 3 would otherwise hide the box
        // and leave the mark set in the record, so it is cleared before it is read below.
        if (t != 2 && bk::editors::fieldValue(chkGlobalCollMember).toBool()) bk::editors::writeField(chkGlobalCollMember, false);
        chkGlobalCollMember->setVisible(t == 2);
        if (control != chkGlobalCollMember) bk::editors::showField(chkGlobalCollMember);
        const bool global = bk::editors::fieldValue(chkGlobalCollMember).toBool();
        lblGroup->setVisible(t == 2);
        cboGroup->setVisible(t == 2);
        if (t == 2) {
            // The group and collection lists are fetched only while their rows show, which spares
            // the query for the other types.
            refreshArrayGroup();
            fill(cboGroup, m_aGroup);
        }
        // Type 2 with the box off offers preferred collections; type 2 with the box on, or type 3,
        // offers global ones. The same test picks the rows loaded below, so caption and list must
        // change together.
        lblCollection->setText(t == 2 && !global ? QStringLiteral("Preferred Collection") : QStringLiteral("Global Collection"));
        lblCollection->setVisible(t > 1);
        cboCollection->setVisible(t > 1);
        if (t > 1) {
            refreshArrayCollection(t == 2 && !global ? QStringLiteral("Preferred") : QStringLiteral("Global"));
            fill(cboCollection, m_aCollection);
        }
        lblAdditional->setVisible(t == 2);
        moverAdditional->setVisible(t == 2);
        lblPlusType->setVisible(m_lShowPlusSign);
        lblPlusGroup->setVisible(m_lShowPlusSign && t == 2);
        lblPlusCollection->setVisible(m_lShowPlusSign && t > 1);
    });
}

void bkwCollection::addThrough(const char* form, bkCombobox* combo)
{
    const std::optional<QString> name = bk::editors::addThroughForm(this, QString::fromLatin1(form));
    if (!name) return;
    // The lists are reloaded first, since the new entry is not in the combo yet. It is then found
    // by its exact text, and if the list does not hold it the record keeps its old value.
    refresh();
    const int found = combo->findText(*name);
    if (found < 0) return;
    combo->setCurrentIndex(found);
    // Setting the index in code does not raise activated, so the write and the refresh that a
    // user's choice would bring are done here.
    bk::editors::writeField(combo, combo->itemData(found));
    refreshExcept(combo);
}
