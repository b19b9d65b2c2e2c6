// The custom field names and values forms: the names form's delete that
// takes the values and their links along, the values form listing every
// name's values with the name beside each, its combo read again at each
// edit, and both driven as the add-custom-field dialog's "+" labels drive
// them: made, set to close after save and cancel, added to and shown modally.

#include "../FormsTestSupport.h"

#include "ModalDriver.h"
#include "bkCombobox.h"
#include "bkContainers.h"
#include "bkHostCallButton.h"
#include "bkCursorAdapter.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkwCFNameForm.h"
#include "bkwCFTextForm.h"
#include "bkwCustomFieldForms.h"
#include "bkwSmallControls.h"

namespace {

using namespace formstest;
using bk::Value;

// All tests here start from the same small set: the names Size (1) and Color (2), the values Red
// (1) and Blue (2) under Color and L (3) under Size, and three links. The counts expected in the
// tests are worked out from these rows.
class CustomFieldForms : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        if (HasFatalFailure()) return;
        for (auto [pk, name] : {std::pair{1, "Size"}, std::pair{2, "Color"}})
            insertRow("cfname", {"pk", "name"}, {Value(int64_t(pk)), Value(name)});
        for (auto [pk, fk, text] : {std::tuple{1, 2, "Red"}, std::tuple{2, 2, "Blue"}, std::tuple{3, 1, "L"}})
            insertRow("cftext", {"pk", "fkCFName", "text"}, {Value(int64_t(pk)), Value(int64_t(fk)), Value(text)});
        // A product and a family on Red, a product on L.
        for (auto [pk, parent, owner, value] :
             {std::tuple{1, "PRODUCT", 10, 1}, std::tuple{2, "FAMILY", 20, 1}, std::tuple{3, "PRODUCT", 10, 3}})
            insertRow("CFLINK", {"pk", "parent", "fkParent", "fkCFText"},
                      {Value(int64_t(pk)), Value(parent), Value(int64_t(owner)), Value(int64_t(value))});
    }
    // The argument is all that follows "from": a table alone, or a table with its where clause.
    int count(const std::string& sql) { return int(stored("select count(*) from " + sql).toInt()); }
    // Walking the list moves the cursor to its end, so a test that needs a certain record
    // afterwards has to seek it again.
    static QStringList column(bkCursorAdapter* a, const char* field)
    {
        QStringList out;
        for (a->goTop(); !a->eof(); a->skip(1))
            out << QString::fromStdString(a->getValue(QString::fromLatin1(field)).toString()).trimmed();
        return out;
    }
    static QStringList items(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};

TEST_F(CustomFieldForms, ANameDeletedTakesItsValuesAndTheirProductAndFamilyLinks)
{
    auto* f = made<bkwCFNameForm>("bkwCFNameForm");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Custom Fields"));
    EXPECT_EQ(f->aFilterFields(), (QStringList{"transform(pk)", "name"}));
    EXPECT_TRUE(f->cmdSync == nullptr || f->cmdSync->isHidden()) << "nothing of it is synced";
    // delete_() works on the current record, so the cursor is first put on Color.
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(2)), QStringLiteral("pk")));
    ASSERT_TRUE(f->delete_());
    // One question covers the name together with its values and links.
    EXPECT_EQ(services.questions.size(), 1);
    EXPECT_EQ(web().deletes, 0) << "no web object is asked";
    EXPECT_EQ(count("cfname"), 1);
    EXPECT_EQ(count("cftext where fkCFName = 2"), 0);
    // Red and Blue go with Color; L, which belongs to Size, is the one value left.
    EXPECT_EQ(count("cftext"), 1);
    EXPECT_EQ(count("CFLINK where fkCFText = 1"), 0) << "the product's and the family's link to Red";
    EXPECT_EQ(count("CFLINK where fkCFText = 3"), 1) << "the other name's link stays";
}

TEST_F(CustomFieldForms, AValueDeletedTakesItsLinksAndLeavesItsName)
{
    auto* f = made<bkwCFTextForm>("bkwCFTextForm");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->oCursor()->seek(Value(int64_t(1)), QStringLiteral("pk")));
    ASSERT_TRUE(f->delete_());
    EXPECT_EQ(count("cftext where pk = 1"), 0);
    EXPECT_EQ(count("CFLINK where fkCFText = 1"), 0);
    // Red had two of the three links, one from a product and one from a family. The link to L
    // remains, and both names stay, Color still having Blue.
    EXPECT_EQ(count("CFLINK"), 1);
    EXPECT_EQ(count("cfname"), 2);
}

TEST_F(CustomFieldForms, TheValuesFormListsEveryNamesValuesWithTheNameBeside)
{
    auto* f = made<bkwCFTextForm>("bkwCFTextForm");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Values for Custom Fields"));
    EXPECT_EQ(f->aFilterFields(), (QStringList{"transform(pk)", "transform(fkCFName)", "text", "name"}));
    bkCursorAdapter* values = f->oCursor();
    // By key the order would be Red, Blue, L, so this list can only come from sorting by the text.
    EXPECT_EQ(column(values, "text"), (QStringList{"Blue", "L", "Red"})) << "ordered by the value";
    // Read in step with the list above: Blue is a Color, L a Size, Red a Color.
    EXPECT_EQ(column(values, "name"), (QStringList{"Color", "Size", "Color"}));
    // The filter reaches the name beside the value.
    f->filterGrid(QStringLiteral("SIZE"));
    // The filter was typed in capitals and the stored name is "Size", so case is ignored. L itself
    // does not contain the word; it is found by the name beside it.
    EXPECT_EQ(column(values, "text"), (QStringList{"L"}));
    f->filterGrid(QString());

    // A name added while the form is open is offered at the next edit.
    insertRow("cfname", {"pk", "name"}, {Value(int64_t(3)), Value("Width")});
    ASSERT_TRUE(values->seek(Value(int64_t(3)), QStringLiteral("pk")));
    f->edit();
    EXPECT_EQ(items(f->cboCFName), (QStringList{"Color", "Size", "Width"}));
    EXPECT_EQ(f->cboCFName->currentText(), QStringLiteral("Size")) << "the value's own name is shown";

    // Moved to the new name: the grid shows it at once.
    const int width = f->cboCFName->findText(QStringLiteral("Width"));
    f->cboCFName->setCurrentIndex(width);
    // Changing the index in code does not send activated, which Qt keeps for a choice made by the
    // user. The test sends it to stand for the person picking Width.
    emit f->cboCFName->activated(width);
    ASSERT_TRUE(f->save());
    // The two threes are different keys: pk 3 is the value L, and fkCFName 3 is the name Width.
    EXPECT_EQ(stored("select fkCFName from cftext where pk = 3").toInt(), 3);
    ASSERT_TRUE(values->seek(Value(int64_t(3)), QStringLiteral("pk")));
    EXPECT_EQ(QString::fromStdString(values->getValue(QStringLiteral("name")).toString()).trimmed(), QStringLiteral("Width"));
}

TEST_F(CustomFieldForms, AValueAddedFromTheMenuStartsWithNoCustomField)
{
    auto* f = made<bkwCFTextForm>("bkwCFTextForm");
    ASSERT_NE(f, nullptr);
    f->add();
    // An index of -1 means that no entry is selected, which goes with the key 0 in the new record:
    // the person has to choose the name.
    EXPECT_EQ(f->cboCFName->currentIndex(), -1);
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("fkCFName")).toInt(), 0);

    // Given a name and saved: the grid shows the name beside the new value.
    const int color = f->cboCFName->findText(QStringLiteral("Color"));
    f->cboCFName->setCurrentIndex(color);
    emit f->cboCFName->activated(color);
    f->txtText->setFocus();
    f->txtText->setText(QStringLiteral("Green"));
    // setText does not send textEdited, which Qt keeps for typed text, so the signal is sent by
    // hand after it.
    emit f->txtText->textEdited(QStringLiteral("Green"));
    ASSERT_TRUE(f->save());
    EXPECT_EQ(count("cftext where fkCFName = 2 and text = 'Green'"), 1);
    bkCursorAdapter* values = f->oCursor();
    // The new value's key is not known beforehand, so it is looked up by its text.
    ASSERT_TRUE(values->seek(Value(stored("select pk from cftext where text = 'Green'")), QStringLiteral("pk")));
    EXPECT_EQ(QString::fromStdString(values->getValue(QStringLiteral("name")).toString()).trimmed(), QStringLiteral("Color"));
}

// What the add-custom-field dialog's "+" labels find in the forms.
struct PlusCase {
    // The label also decides which form opens: lblPlusName leads to the names form, lblPlusText to
    // the values form.
    const char* label;
    const char* typed;  // empty: the person cancels
    // Whether a row is expected afterwards; it is false in the cases where nothing is typed.
    bool added;
};

class PlusLabels : public CustomFieldForms, public ::testing::WithParamInterface<PlusCase> {};

TEST_P(PlusLabels, TheDialogsPlusRunsOnTheRealForm)
{
    const PlusCase& c = GetParam();
    const bool name = QLatin1String(c.label) == QLatin1String("lblPlusName");
    const QString typed = QString::fromLatin1(c.typed);
    int shown = 0;
    // As the person in front of the modal form: types and saves, or cancels.
    bk::test::WhenShown<bkwMaintForm> person([&](bkwMaintForm* form) {
        ++shown;
        // With both set before the form is shown, either button ends the modal run, and control
        // goes back to the dialog.
        EXPECT_TRUE(form->property("lCloseAfterSave").toBool() && form->property("lCloseAfterCancel").toBool());
        EXPECT_TRUE(form->lAdding());
        // The cast gives null for the names form, which has no name to preset, so the check is
        // made for the values form alone.
        if (auto* values = qobject_cast<bkwCFTextForm*>(form))
            EXPECT_EQ(values->cboCFName->currentText(), QStringLiteral("Color")) << "preset to the dialog's name";
        if (typed.isEmpty()) {
            form->cmdCancel->click();
            return;
        }
        auto* box = form->findChild<bkTextBox*>(name ? QStringLiteral("txtName") : QStringLiteral("txtText"));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->clear();
        box->insert(typed);
        emit box->textEdited(typed);
        form->cmdSave->click();
    });
    // The dialog is given a link record with no value chosen yet, the key being 0, and is opened
    // for adding.
    bk::RecordPtr link = bk::Record::make();
    link->set("fkCFText", Value(int64_t(0)));
    // The test owns the dialog through this pointer; d below is only a typed view of the same
    // object.
    std::unique_ptr<QObject> dialog(
        bkObjectFactory::createInstance(QStringLiteral("bkwNewCustomFieldForm"), {QVariant::fromValue(link), QStringLiteral("ADD")}));
    auto* d = qobject_cast<bkwNewCustomFieldForm*>(dialog.get());
    ASSERT_NE(d, nullptr);
    // Color is chosen before the "+" is used. It is the name the values form must come up with,
    // and the one the dialog must still show after a cancel.
    const int color = d->cboName->findText(QStringLiteral("Color"));
    d->cboName->setCurrentIndex(color);
    emit d->cboName->activated(color);
    (name ? d->lblPlusName : d->lblPlusText)->onAction();
    // Guards the checks inside the callback: if no form were shown, they would never run and the
    // test could pass without them.
    EXPECT_EQ(shown, 1);
    if (name) {
        // The fixture has two names, so a save makes three and a cancel leaves two. The dialog
        // then moves to the new name or stays on Color.
        EXPECT_EQ(count("cfname"), c.added ? 3 : 2);
        EXPECT_EQ(d->cboName->currentText(), c.added ? typed : QStringLiteral("Color"));
    } else {
        EXPECT_EQ(count("cftext"), c.added ? 4 : 3);
        if (c.added) {
            // The new value must hang on key 2, Color, which nobody picked in the values form
            // itself.
            EXPECT_EQ(count("cftext where fkCFName = 2 and text = '" + std::string(c.typed) + "'"), 1);
            EXPECT_EQ(d->cboText->currentText(), typed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, PlusLabels,
                         ::testing::Values(PlusCase{"lblPlusName", "Material", true}, PlusCase{"lblPlusName", "", false},
                                           PlusCase{"lblPlusText", "Green", true}, PlusCase{"lblPlusText", "", false}),
                         [](const auto& info) {
                             // Skips the seven letters of "lblPlus", so the four cases are called
                             // NameSaved, NameCancelled, TextSaved and TextCancelled. GoogleTest
                             // needs these names to be different from each other.
                             return std::string(info.param.label + 7) + (info.param.added ? "Saved" : "Cancelled");
                         });

} // namespace
