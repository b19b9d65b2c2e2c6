// What a panel reaches of its host by name, and that a host lacking an
// operation or property is skipped without a fault.

#include "host/HostTestSupport.h"

#include "HostEditor.h"
#include "bkTextBox.h"
#include "bkwStockPanels.h"

using namespace editorstest;
using bk::Value;
using bk::editors::HostEditor;

namespace {
class HostEditors : public HostTest {};
} // namespace

TEST_F(HostEditors, AMaintenanceFormOffersItsTablesByNumberAndAlias)
{
    product(1);
    auto h = host(1);
    // The editor is given a control on the edit page and has to find the form from there.
    auto* control = new bkTextBox(h->bkPage2);
    const HostEditor editor(control);
    EXPECT_EQ(editor.form(), h.get());
    QObject* main = editor.cursorAdapter();
    ASSERT_TRUE(main);
    EXPECT_EQ(HostEditor::aliasOf(main), QStringLiteral("bkproduct"));
    EXPECT_EQ(editor.cursorAdapter(QStringLiteral("BKPROD")), main) << "an alias by its beginning, case ignored";
    // The host was made with one table, so number 2 finds nothing, while the call without an
    // argument gives the main one.
    EXPECT_EQ(editor.cursorAdapter(2), nullptr);
    EXPECT_EQ(editor.adapter(), main) << "oCursor is the main table of a maintenance form";
}

TEST_F(HostEditors, AHostWithoutTheNamesIsSkipped)
{
    QWidget bare;
    auto* control = new bkTextBox(&bare);
    const HostEditor editor(control);
    EXPECT_EQ(editor.cursorAdapter(), nullptr);
    EXPECT_EQ(editor.oCursor(), nullptr);
    EXPECT_EQ(editor.adapter(), nullptr);
    EXPECT_TRUE(editor.call("refreshImageCursor", {Value(int64_t(1)), Value(true)}).isNull());
    EXPECT_FALSE(editor.set("lSaveQty", true));
    // QObject::setProperty would create a dynamic property under an unknown name, so set() must
    // find out first whether the host has it.
    EXPECT_FALSE(bare.property("lSaveQty").isValid()) << "nothing added to the host";
    EXPECT_FALSE(editor.get("aCollectionList").isValid());
    EXPECT_EQ(editor.control(QStringLiteral("txtQty")), nullptr);

    auto* threshold = new bkwThreshold(&bare);
    // Evaluated as an expression this would give 2; taken as a name it matches no control.
    threshold->setProperty("cQuantityControl", QStringLiteral("1+1"));
    threshold->setProperty("lChanged", true);
    threshold->refresh();
    EXPECT_EQ(threshold->getQuantityControl(), nullptr) << "a name, never an expression";
    // Saving succeeds although the panel is marked as changed and has no quantity control to work
    // with.
    EXPECT_TRUE(threshold->save());
}

TEST_F(HostEditors, ControlsAreFoundByAPathOfNames)
{
    QWidget form;
    auto* page = new QWidget(&form);
    page->setObjectName(QStringLiteral("pgQuantity"));
    auto* box = new bkTextBox(page);
    box->setObjectName(QStringLiteral("txtQty"));
    auto* other = new bkTextBox(&form);
    other->setObjectName(QStringLiteral("txtOther"));
    // Built from a control directly on the form, so finding txtQty means searching down into a
    // page that does not contain this control.
    const HostEditor editor(other);
    EXPECT_EQ(editor.control(QStringLiteral("txtQty")), box);
    EXPECT_EQ(editor.control(QStringLiteral("PGQUANTITY.txtQty")), box);
    // The first part of the path has to match too: txtQty exists, but not under a pgOther.
    EXPECT_EQ(editor.control(QStringLiteral("pgOther.txtQty")), nullptr);
}
