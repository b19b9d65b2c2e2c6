/*
 * Edits collection types, each with a name and an ordered choice of product groups kept as one
 * text in the record's groupOrder field. The type table is the form's main adapter, and the group
 * table only supplies the list the mover offers. Showing the edit page reads the groups again and
 * hands the mover the stored order. On save the mover writes its selection back into the record
 * before the table is stored.
 */
#include "bkwCollectionTypeForm.h"

#include "FormControls.h"
#include "bkCursorAdapter.h"
#include "bkErrorMgr.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwGroupCursorAdapter.h"
#include "bkwMover.h"

#include <QGridLayout>

namespace {

const QString kAlias = QStringLiteral("bkcolltype");

// The mover of the edit page. The form's save saves the page's members
// before its adapters, so the order chosen is in the record when the type
// is written.
class GroupOrderMover : public bkwMover {
    Q_OBJECT
public:
    using bkwMover::bkwMover;
    // With no owning form or no current row there is nothing to write, and that counts as success
    // rather than as a failed save.
    Q_INVOKABLE bool save()
    {
        auto* form = qobject_cast<bkwCollectionTypeForm*>(window());
        bkCursorAdapter* main = form ? form->oCursor() : nullptr;
        if (!main || main->eof()) return true;
        // Has to run before cSelected is read, so that the text stored matches the list as the
        // user left it.
        updateSelected();
        main->replace(QStringLiteral("groupOrder"), bk::Value(property("cSelected").toString().toStdString()));
        return true;
    }
};

} // namespace

bkwCollectionTypeForm::bkwCollectionTypeForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Collection Types"));
    m_lCanAdd = true;
    m_lCanDelete = true;
    // Types live here only.
    m_lAutoDeleteWebObject = false;
}

bool bkwCollectionTypeForm::init(const QVariantList& values)
{
    // Can run before the base init adds the tables, because the bindings use the fixed alias text
    // and not a live adapter.
    buildEditPage();
    if (!bkwMaintForm::init(values)) return false;
    resize(620, 420);
    return true;
}

void bkwCollectionTypeForm::addCursorAdapters()
{
    addCursorAdapter(QStringLiteral("collectionType"), {}, QStringLiteral("Name"));
    // Must stay the second table added: refreshGroupArray finds it by position as
    // cursorAdapter(2).
    addCursorAdapter(QStringLiteral("group"), {}, {}, false, true);
}

void bkwCollectionTypeForm::addFilterFields()
{
    addFilterField(QStringLiteral("transform(pk)"));
    addFilterField(QStringLiteral("name"));
}

void bkwCollectionTypeForm::buildEditPage()
{
    auto* g = new QGridLayout();
    g->setContentsMargins(8, 44, 8, 8);
    txtName = bk::forms::boundControl<bkTextBox>(bkPage2, "txtName", kAlias + QStringLiteral(".name"));
    txtName->setMaxLength(100);
    g->addWidget(bk::forms::fieldCaption(bkPage2, QStringLiteral("Name"), kAlias + QStringLiteral(".name")), 0, 0);
    g->addWidget(txtName, 0, 1);
    moverGroupOrder = new GroupOrderMover(bkPage2);
    moverGroupOrder->setObjectName(QStringLiteral("moverGroupOrder"));
    g->addWidget(bk::forms::fieldCaption(bkPage2, QStringLiteral("Group order"), kAlias + QStringLiteral(".groupOrder")), 1, 0, Qt::AlignTop | Qt::AlignRight);
    g->addWidget(moverGroupOrder, 1, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(1, 1);
    bkPage2->setLayout(g);
    // Each time the edit page comes up the groups are read again: another
    // form may have added one.
    connect(pgfData, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) bk::atBoundary([this] { refreshGroupArray(); }, "bkPage2.activate");
    });
}

void bkwCollectionTypeForm::refreshGroupArray()
{
    // If the second table is not a group adapter, the groups read earlier stay in the list.
    if (auto* groups = qobject_cast<bkwGroupCursorAdapter*>(cursorAdapter(2))) {
        m_aGroups.clear();
        groups->getListArray(m_aGroups);
    }
    bkCursorAdapter* main = oCursor();
    // With no current type the value is null, and the mover is then given an empty selection.
    const bk::Value order = main && !main->eof() ? main->getValue(QStringLiteral("groupOrder")) : bk::Value();
    moverGroupOrder->setProperty("aSelections", m_aGroups);
    moverGroupOrder->setProperty("cSelected", order.isNull() ? QString() : QString::fromStdString(order.toString()).trimmed());
    moverGroupOrder->refresh();
}

#include "bkwCollectionTypeForm.moc"
