// The two custom-field dialogs: the typed pair with its caption and OK
// rule, and the linked one choosing a stored name and value, with the "+"
// labels that add a name or a value through the maintenance forms.

#include "EditorsTestSupport.h"

#include "DataSession.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkTextBox.h"
#include "bkwCFNameCursorAdapter.h"
#include "bkwCFTextCursorAdapter.h"
#include "bkwCustomFieldForms.h"
#include "bkwSmallControls.h"

using namespace editorstest;
using bk::Value;

namespace {

// What the name and value maintenance forms are to the dialog until they
// land: a form in add mode whose show writes one record, or is cancelled.
class AddForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lCloseAfterSave MEMBER closeAfterSave)
    Q_PROPERTY(bool lCloseAfterCancel MEMBER closeAfterCancel)
    Q_PROPERTY(bool lCanceled MEMBER canceled)
public:
    // The text typed into the new record; empty cancels.
    static inline QString typing;
    // Static because the dialog makes the forms itself and the test holds none of them. It counts
    // calls to show, cancelled ones included, and SetUp puts it back to 0.
    static inline int shown = 0;
    // The form becomes the table's parent, so the adapter that addFormOf creates without a parent
    // is deleted together with the form.
    explicit AddForm(bkCursorAdapter* table) : table(table) { table->setParent(this); }
    // The key is ignored: a form has one table and answers with it whatever the caller asks for.
    Q_INVOKABLE QObject* getCursorAdapter(const QVariant& = {}) const { return table; }
    Q_INVOKABLE void add() { adding = true; }
    // Stands for a modal show: by the time it returns the record is either saved or refused, so
    // the dialog can read lCanceled and requery at once. No window opens and no event loop runs.
    Q_INVOKABLE void show(int)
    {
        ++shown;
        // The dialog has to set both close flags and call add() before show. A form left open
        // after its save or cancel would keep the person from getting back to the dialog.
        EXPECT_TRUE(closeAfterSave && closeAfterCancel && adding);
        canceled = typing.isEmpty();
        if (canceled) return;
        // Only the typed column is filled in here. The fkCFName that a new value needs is not set
        // by this form, so it has to come from the table, which got its first init value in
        // addFormOf.
        table->new_();
        table->replace(field(), Value(typing.toStdString()));
        EXPECT_TRUE(table->save());
    }
    // One form class serves both tables; the adapter's type decides the column, "name" for the
    // name table and "text" for the other.
    QString field() const { return qobject_cast<bkwCFNameCursorAdapter*>(table) ? QStringLiteral("name") : QStringLiteral("text"); }
    bkCursorAdapter* table;
    // Starts as canceled, so a form that was made but never shown does not read as a saved one.
    bool closeAfterSave = false, closeAfterCancel = false, canceled = true, adding = false;
};

// Factory function for both maintenance forms. T is the adapter the form works on, and the values
// are what the dialog hands to the object factory.
template <typename T>
QObject* addFormOf(const QVariantList& values)
{
    auto* table = new T();
    // Just the first value reaches init, and an empty list stays empty: passing a list with one
    // invalid QVariant would look to init like an argument that was given.
    table->init(values.isEmpty() ? QVariantList{} : QVariantList{values.value(0)});
    return new AddForm(table);
}

// Fixture with three names that cover the cases: Color (2) has the values Red (1) and Blue (2),
// Size (1) has L (3), and Width (3) has none. The maintenance forms are replaced by AddForm, so
// the "+" labels run without a window.
class CustomFieldDialogs : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        bkObjectFactory::registerClass(QStringLiteral("bkwCFNameForm"), &addFormOf<bkwCFNameCursorAdapter>);
        bkObjectFactory::registerClass(QStringLiteral("bkwCFTextForm"), &addFormOf<bkwCFTextCursorAdapter>);
        // Static members outlive a test, so text typed in one test would otherwise be saved by the
        // next one's "+" click.
        AddForm::typing.clear();
        AddForm::shown = 0;
        // The rows go in out of alphabetical order, as do Red and Blue below, so a list that comes
        // out sorted proves that the dialog orders it.
        row("cfname", {"pk", "name"}, {Value(int64_t(1)), Value("Size")});
        row("cfname", {"pk", "name"}, {Value(int64_t(2)), Value("Color")});
        row("cfname", {"pk", "name"}, {Value(int64_t(3)), Value("Width")});
        row("cftext", {"pk", "fkCFName", "text"}, {Value(int64_t(1)), Value(int64_t(2)), Value("Red")});
        row("cftext", {"pk", "fkCFName", "text"}, {Value(int64_t(2)), Value(int64_t(2)), Value("Blue")});
        row("cftext", {"pk", "fkCFName", "text"}, {Value(int64_t(3)), Value(int64_t(1)), Value("L")});
    }
    void TearDown() override
    {
        // ANameTableThatCannotBeMadeSetsDataOpenFailed registers a factory that returns null. The
        // registration is not tied to a test object, so the real adapter is put back after each
        // test.
        bkObjectFactory::registerClass<bkwCFNameCursorAdapter>(QStringLiteral("bkwCFNameCursorAdapter"));
        EditorsTest::TearDown();
    }
    static bk::RecordPtr record(std::initializer_list<std::pair<const char*, Value>> fields)
    {
        bk::RecordPtr r = bk::Record::make();
        for (const auto& [name, value] : fields) r->set(name, value);
        return r;
    }
    // The class name in T's meta object doubles as the factory name, so T needs its own Q_OBJECT.
    // The record and the action are passed as creation values, which means the caption and the
    // boxes are already set when this returns.
    template <typename T>
    DialogPtr made(const bk::RecordPtr& r, const QString& action)
    {
        DialogPtr d(dialog<T>(QString::fromLatin1(T::staticMetaObject.className()), {QVariant::fromValue(r), action}));
        EXPECT_TRUE(d);
        return d;
    }
    static QStringList items(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // Picks an entry as a person would. A QComboBox emits activated only for user interaction, not
    // for setCurrentIndex, so the signal is sent by hand after the index has moved. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    static void choose(QComboBox* c, const QString& text)
    {
        const int row = c->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        c->setCurrentIndex(row);
        emit c->activated(row);
    }
};

} // namespace

TEST_F(CustomFieldDialogs, TheTypedPairNeedsBothBoxes)
{
    const bk::RecordPtr r = record({{"name", Value("Color      ")}, {"text", Value("Red")}});
    DialogPtr d = made<bkwCustomFieldForm>(r, QString());
    auto* f = static_cast<bkwCustomFieldForm*>(d.get());
    EXPECT_EQ(f->txtName->text(), QStringLiteral("Color")) << "the stored padding is not shown";
    EXPECT_EQ(f->txtText->text(), QStringLiteral("Red"));
    EXPECT_TRUE(f->ctrOKCancel->cmdOK->isEnabled());
    EXPECT_EQ(r->get("name"), Value("Color      ")) << "showing the record changes nothing";
    struct TypedCase {
        const char* name;
        const char* text;
        bool ok;
    };
    // Blanks alone count as empty, hence "   " with "Red" keeps OK off. The valid Size/L pair must
    // stay last, because the boxes still hold it when OK is pressed after the loop.
    const TypedCase cases[] = {
        {"Color", "Red", true}, {"", "Red", false}, {"Color", "", false}, {"   ", "Red", false}, {"Size", "L", true},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.text);
        // Each keystroke decides again.
        f->txtName->clear();
        // For the empty name the loop body never runs, so the clear above is the only change that
        // can switch OK off.
        for (const char* ch = c.name; *ch; ++ch) f->txtName->insert(QString(QLatin1Char(*ch)));
        f->txtText->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(f->ctrOKCancel->cmdOK->isEnabled(), c.ok);
    }
    bk::test::press(f->ctrOKCancel->cmdOK);
    EXPECT_TRUE(f->property("lSaved").toBool());
    EXPECT_EQ(r->get("name"), Value("Size")) << "the record is edited in place";
    EXPECT_EQ(r->get("text"), Value("L"));
    // The button row is placed from the bottom edge, 43 pixels up, whatever the height of the
    // form.
    EXPECT_EQ(f->ctrOKCancel->geometry().top(), f->height() - 43);
    EXPECT_LT(f->lblName->geometry().right(), f->txtName->geometry().left()) << "labels in one column";
    EXPECT_EQ(f->lblName->x(), f->lblText->x());
}

// The action is trimmed and compared without case, so " Add " gives the Add caption. The empty
// action, which the other tests pass to edit, gives the Edit caption. Both dialogs must agree.
TEST_F(CustomFieldDialogs, CaptionFollowsTheActionInAnyCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ADD", "Add Custom Field"}, {"add", "Add Custom Field"}, {" Add ", "Add Custom Field"},
        {"", "Edit Custom Field"},   {"EDIT", "Edit Custom Field"},
    };
    for (const auto& [action, caption] : cases) {
        SCOPED_TRACE(action);
        DialogPtr classic = made<bkwCustomFieldForm>(record({{"name", Value("")}, {"text", Value("")}}), QString::fromLatin1(action));
        EXPECT_EQ(static_cast<QWidget*>(classic.get())->windowTitle(), QString::fromLatin1(caption));
        DialogPtr linked = made<bkwNewCustomFieldForm>(record({{"fkCFText", Value(int64_t(0))}}), QString::fromLatin1(action));
        EXPECT_EQ(static_cast<QWidget*>(linked.get())->windowTitle(), QString::fromLatin1(caption));
    }
}

TEST_F(CustomFieldDialogs, CancelLeavesTheCallerUnsaved)
{
    const bk::RecordPtr r = record({{"name", Value("")}, {"text", Value("")}});
    DialogPtr d = made<bkwCustomFieldForm>(r, QStringLiteral("ADD"));
    auto* f = static_cast<bkwCustomFieldForm*>(d.get());
    f->txtName->setText(QStringLiteral("Size"));
    f->txtText->setText(QStringLiteral("L"));
    bk::test::press(f->ctrOKCancel->cmdCancel);
    // lSaved is what tells the caller to drop the edit; the contents of the record are not checked
    // here.
    EXPECT_FALSE(f->property("lSaved").toBool());
    EXPECT_TRUE(f->isHidden());
}

// The record stores only the key of the value. The dialog works back from fkCFText 2 to Blue, from
// Blue's fkCFName 2 to Color, and then lists all values of Color.
TEST_F(CustomFieldDialogs, AnEditedLinkOpensOnItsNameAndValue)
{
    const bk::RecordPtr r = record({{"fkCFText", Value(int64_t(2))}});
    DialogPtr d = made<bkwNewCustomFieldForm>(r, QString());
    auto* f = static_cast<bkwNewCustomFieldForm*>(d.get());
    EXPECT_EQ(items(f->cboName), (QStringList{"Color", "Size", "Width"})) << "by name";
    EXPECT_EQ(f->cboName->currentText(), QStringLiteral("Color"));
    // This 2 is the key of Color in cfname. The 2 in fkCFText is the key of Blue in cftext; the
    // two are equal by chance.
    EXPECT_EQ(f->property("nFKCFName").toLongLong(), 2);
    EXPECT_EQ(items(f->cboText), (QStringList{"Blue", "Red"}));
    EXPECT_EQ(f->cboText->currentText(), QStringLiteral("Blue"));
    EXPECT_TRUE(f->cboText->isEnabled());
    EXPECT_TRUE(f->ctrOKCancel->cmdOK->isEnabled());

    // A new name refills the value list and leaves the old choice without a match: Blue belongs to
    // Color, so OK stays off until L is picked, even though L is the only entry.
    choose(f->cboName, QStringLiteral("Size"));
    EXPECT_EQ(items(f->cboText), (QStringList{"L"}));
    EXPECT_FALSE(f->ctrOKCancel->cmdOK->isEnabled()) << "the value is no value of the new name";
    choose(f->cboText, QStringLiteral("L"));
    EXPECT_TRUE(f->ctrOKCancel->cmdOK->isEnabled());
    bk::test::press(f->ctrOKCancel->cmdOK);
    EXPECT_TRUE(f->property("lSaved").toBool());
    EXPECT_EQ(r->get("fkCFText"), Value(int64_t(3)));
}

// A link of 0 means nothing is chosen yet, so no name is selected and the value box is disabled
// until the chosen name has at least one value.
TEST_F(CustomFieldDialogs, ANameWithoutValuesWaitsForOneAddedWithPlus)
{
    const bk::RecordPtr r = record({{"fkCFText", Value(int64_t(0))}});
    DialogPtr d = made<bkwNewCustomFieldForm>(r, QStringLiteral("ADD"));
    auto* f = static_cast<bkwNewCustomFieldForm*>(d.get());
    EXPECT_EQ(f->cboName->currentIndex(), -1);
    EXPECT_FALSE(f->cboText->isEnabled());
    EXPECT_FALSE(f->ctrOKCancel->cmdOK->isEnabled());

    choose(f->cboName, QStringLiteral("Width"));
    EXPECT_FALSE(f->cboText->isEnabled()) << "Width has no values";

    // With nothing typed the form reports canceled and writes nothing, yet shown goes to 1, which
    // proves that the label did open the form.
    AddForm::typing.clear();
    f->lblPlusText->click();
    EXPECT_EQ(AddForm::shown, 1);
    EXPECT_FALSE(f->cboText->isEnabled()) << "cancelled: still none";

    AddForm::typing = QStringLiteral("Narrow");
    f->lblPlusText->click();
    // 3 is the key of Width, so the new value was linked to the name chosen in the dialog.
    EXPECT_EQ(stored("select fkCFName from cftext where text = 'Narrow'"), Value(int64_t(3)));
    EXPECT_TRUE(f->cboText->isEnabled());
    EXPECT_EQ(items(f->cboText), QStringList{QStringLiteral("Narrow")});
    EXPECT_EQ(f->cboText->currentText(), QStringLiteral("Narrow")) << "the new value is chosen";
    // The record already carries the new key although OK has not been pressed. The key is read
    // back from the store because the table hands it out.
    EXPECT_EQ(r->get("fkCFText").toInt(), stored("select pk from cftext where text = 'Narrow'").toInt());
    EXPECT_TRUE(f->ctrOKCancel->cmdOK->isEnabled());
}

// Starts from Red, a value of Color, so there is an old choice to get rid of. The new name sorts
// in between Color and Size, becomes current, and has no values: the list empties and OK goes off.
TEST_F(CustomFieldDialogs, ANameAddedWithPlusIsChosenAtOnce)
{
    const bk::RecordPtr r = record({{"fkCFText", Value(int64_t(1))}});
    DialogPtr d = made<bkwNewCustomFieldForm>(r, QString());
    auto* f = static_cast<bkwNewCustomFieldForm*>(d.get());
    AddForm::typing = QStringLiteral("Material");
    f->lblPlusName->click();
    EXPECT_EQ(items(f->cboName), (QStringList{"Color", "Material", "Size", "Width"}));
    EXPECT_EQ(f->cboName->currentText(), QStringLiteral("Material"));
    // The key held by the dialog has to follow the new name, since values added next are linked
    // through it.
    EXPECT_EQ(f->property("nFKCFName").toLongLong(), stored("select pk from cfname where name = 'Material'").toInt());
    EXPECT_TRUE(f->property("aText").toList().isEmpty());
    EXPECT_EQ(f->cboText->count(), 0);
    EXPECT_FALSE(f->cboText->isEnabled());
    EXPECT_FALSE(f->ctrOKCancel->cmdOK->isEnabled());
}

// Tables are found by position, counted from 1, or by the beginning of their alias in any case. No
// argument means the first table, and an unknown position or alias gives null.
TEST_F(CustomFieldDialogs, TheDialogKeepsItsTablesInAList)
{
    DialogPtr d = made<bkwNewCustomFieldForm>(record({{"fkCFText", Value(int64_t(0))}}), QStringLiteral("ADD"));
    auto* f = static_cast<bkwNewCustomFieldForm*>(d.get());
    const QVariantList rows = f->property("aCursorAdapters").toList();
    ASSERT_EQ(rows.size(), 3);
    for (const QVariant& row : rows) EXPECT_EQ(row.toList().size(), 5);
    const QStringList aliases{"bkcflink", "bkcftext", "bkcfname"};
    for (int n = 1; n <= 3; ++n) {
        auto* table = qobject_cast<bkCursorAdapter*>(f->getCursorAdapter(n));
        ASSERT_TRUE(table) << n;
        EXPECT_EQ(table->alias(), aliases[n - 1]);
        // Builds a six-letter beginning in mixed case, for example "BKCFLi" for bkcflink. The
        // three aliases share "bkcf", so a shorter beginning could not tell them apart.
        EXPECT_EQ(f->getCursorAdapter(aliases[n - 1].left(5).toUpper() + aliases[n - 1].mid(5, 1)), table) << "by the alias's beginning";
    }
    EXPECT_EQ(f->getCursorAdapter(), f->getCursorAdapter(1));
    EXPECT_EQ(f->property("oCursor").value<QObject*>(), f->getCursorAdapter(1));
    EXPECT_TRUE(f->getCursorAdapter(2)->property("lAllText").toBool());
    EXPECT_EQ(f->getCursorAdapter(4), nullptr);
    EXPECT_EQ(f->getCursorAdapter(QStringLiteral("bkproduct")), nullptr);
    EXPECT_FALSE(f->property("lDataOpenFailed").toBool());
    EXPECT_FALSE(f->property("lUseGridCursor").toBool());
}

// A table that fails to open leaves a null in its own slot, so the other tables keep their
// positions. The dialog is still created, and the flag alone tells the caller.
TEST_F(CustomFieldDialogs, ANameTableThatCannotBeMadeSetsDataOpenFailed)
{
    bkObjectFactory::registerClass(QStringLiteral("bkwCFNameCursorAdapter"), [](const QVariantList&) -> QObject* { return nullptr; });
    DialogPtr d = made<bkwNewCustomFieldForm>(record({{"fkCFText", Value(int64_t(0))}}), QStringLiteral("ADD"));
    auto* f = static_cast<bkwNewCustomFieldForm*>(d.get());
    EXPECT_TRUE(f->property("lDataOpenFailed").toBool());
    EXPECT_EQ(f->getCursorAdapter(3), nullptr) << "a null in its place";
    EXPECT_TRUE(f->getCursorAdapter(2)) << "the others are there";
    EXPECT_TRUE(services.messages.isEmpty()) << "nothing reported";
}

TEST_F(CustomFieldDialogs, Screenshots)
{
    DialogPtr classic = made<bkwCustomFieldForm>(record({{"name", Value("Color")}, {"text", Value("Red")}}), QString());
    screenshot(static_cast<QWidget*>(classic.get()), QStringLiteral("editors_custom_field_form"));
    DialogPtr linked = made<bkwNewCustomFieldForm>(record({{"fkCFText", Value(int64_t(2))}}), QString());
    screenshot(static_cast<QWidget*>(linked.get()), QStringLiteral("editors_new_custom_field_form"));
}

#include "bkwCustomFieldFormsTest.moc"
