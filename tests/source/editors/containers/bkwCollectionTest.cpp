// The collection panel on a product and a family host: what each type
// shows, the global or preferred collections listed, the types a family
// editor offers and the "+" that adds a record and selects it.

#include "host/HostTestSupport.h"

#include "FieldBinding.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkLabels.h"
#include "bkObjectFactory.h"
#include "bkwCollection.h"
#include "bkwSmallControls.h"

using namespace editorstest;
using bk::Value;

namespace {

// Flattens the box into its texts in display order, so one comparison checks the entries, their
// number and their order.
QStringList items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// The group editor the "+" opens: the user types a name and saves.
class GroupEditor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lCloseAfterSave MEMBER closeAfterSave)
    Q_PROPERTY(bool lCloseAfterCancel MEMBER closeAfterCancel)
    Q_PROPERTY(bool lCanceled MEMBER canceled)
public:
    // The test supplies the save itself, and show() runs it. It must be set before the editor
    // opens, because calling an empty std::function throws.
    static inline std::function<void()> saving;
    GroupEditor()
    {
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("txtName"));
    }
    Q_INVOKABLE void add() {}
    Q_INVOKABLE void show(int)
    {
        // The new group reaches the database before show() returns, so a list reloaded afterwards
        // can find it.
        saving();
        name->setText(QStringLiteral("Outdoor"));
        // The flag starts out true, so an editor whose show() did not run still reads as cancelled
        // through lCanceled.
        canceled = false;
    }
    QLineEdit* name;
    bool closeAfterSave = false, closeAfterCancel = false, canceled = true;
};

class Collections : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        row("collectionType", {"pk", "name"}, {Value(int64_t(3)), Value("Featured")});
        store().exec("insert into \"GROUP\" (pk, name) values (1, 'Shoes')");
        // Collections are product records of a collection type.
        product(100, {"name", "fkCollectionType"}, {Value("All Boots"), Value(int64_t(1))});
        // Product 100 has type 1 and product 101 has type 3, which lets the tests tell the global
        // list (All Boots) from the preferred one (Summer Picks).
        product(101, {"name", "fkCollectionType"}, {Value("Summer Picks"), Value(int64_t(3))});
    }
    // Builds the panel on the host's second page. The parent, the plus setting and the host's list
    // are all in place before refresh(), so the first refresh already works with them.
    bkwCollection* collection(HostForm& h, const char* parent, bool plus = true)
    {
        auto* p = new bkwCollection(h.bkPage2);
        EXPECT_TRUE(p->init());
        p->setProperty("cParent", QString::fromLatin1(parent));
        p->setProperty("lShowPlusSign", plus);
        // One preferred collection as a pair of name and key.
        h.setProperty("aCollectionList", QVariantList{QVariantList{QStringLiteral("Summer Picks"), 101}});
        p->refresh();
        return p;
    }
    // Picks a type as a user would. setCurrentIndex() does not emit activated(), so the signal is
    // sent by hand. A failed assertion leaves only this helper, and the calling test runs on.
    void choose(bkwCollection* p, int type)
    {
        const int row = p->cboCollectionType->findData(qlonglong(type));
        ASSERT_GE(row, 0) << type;
        p->cboCollectionType->setCurrentIndex(row);
        emit p->cboCollectionType->activated(row);
    }
};

} // namespace

TEST_F(Collections, TypeDecidesWhatShows)
{
    // Type 2 with the global flag set: the label reads Global Collection and the list holds
    // product 100.
    product(1, {"fkCollectionType", "isGlobalCollMember"}, {Value(int64_t(2)), Value(true)});
    auto h = host(1);
    auto* p = collection(*h, "product");
    EXPECT_EQ(bk::editors::boundSource(p->cboCollectionType), QStringLiteral("bkproduct.fkCollectionType"));
    EXPECT_EQ(items(p->cboCollectionType), (QStringList{"<none>", "Global", "Member", "Featured"}));
    EXPECT_FALSE(p->chkGlobalCollMember->isHidden());
    EXPECT_FALSE(p->cboGroup->isHidden());
    EXPECT_FALSE(p->moverAdditional->isHidden());
    EXPECT_EQ(p->lblCollection->text(), QStringLiteral("Global Collection")) << "a global member";
    EXPECT_EQ(items(p->cboCollection), (QStringList{"All Boots"}));

    // Clearing the box swaps both label and list: Summer Picks from the host's aCollectionList
    // replaces All Boots.
    press(p->chkGlobalCollMember); // cleared
    EXPECT_EQ(p->lblCollection->text(), QStringLiteral("Preferred Collection"));
    EXPECT_EQ(items(p->cboCollection), (QStringList{"Summer Picks"}));

    // Type 1 hides the group, the collection, the mover and their plus signs; only the plus beside
    // the type stays.
    choose(p, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{p->chkGlobalCollMember, p->cboGroup, p->lblGroup, p->cboCollection,
                                                      p->lblCollection, p->moverAdditional, p->lblPlusGroup, p->lblPlusCollection})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(p->lblPlusType->isHidden());
    EXPECT_FALSE(field(*h, "bkproduct", "isGlobalCollMember").toBool());

    p->chkGlobalCollMember->setChecked(true);
    // Checking the box in code emits no click, so the field is written directly. With true stored,
    // the false found after the next choice must come from the change of type.
    bk::editors::writeField(p->chkGlobalCollMember, true);
    choose(p, 3);
    EXPECT_FALSE(field(*h, "bkproduct", "isGlobalCollMember").toBool()) << "cleared off type 2";
    EXPECT_FALSE(p->cboCollection->isHidden());
    EXPECT_EQ(p->lblCollection->text(), QStringLiteral("Global Collection"));
    // Type 3 lists the global collection although the member flag is now false, so here the type
    // decides and not the flag.
    EXPECT_EQ(items(p->cboCollection), (QStringList{"All Boots"}));
    for (QWidget* w : std::initializer_list<QWidget*>{p->chkGlobalCollMember, p->cboGroup, p->moverAdditional})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(field(*h, "bkproduct", "fkCollectionType").toInt(), 3);
}

TEST_F(Collections, FamilyEditorOffersTheMemberTypeOnly)
{
    // Type 0 leaves the family without a collection type at the start.
    row("family", {"pk", "name", "fkCollectionType"}, {Value(int64_t(7)), Value("Boots"), Value(int64_t(0))});
    auto h = host(7, QStringLiteral("family"));
    // The host bears the family form's name before the panel is created, so the panel can already
    // find it on its first refresh.
    h->setObjectName(QStringLiteral("bkwFamilyForm"));
    auto* p = collection(*h, "family", false);
    EXPECT_EQ(bk::editors::boundSource(p->cboGroup), QStringLiteral("bkfamily.fkGroup"));
    EXPECT_EQ(items(p->cboCollectionType), (QStringList{"<none>", "Member"}));
    // The panel was made with plus set to false, which hides the three plus signs whatever the
    // type.
    for (QWidget* w : std::initializer_list<QWidget*>{p->lblPlusType, p->lblPlusGroup, p->lblPlusCollection})
        EXPECT_TRUE(w->isHidden());
}

TEST_F(Collections, PlusAddsAGroupAndSelectsIt)
{
    // Type 2 is the one that shows the group box and its plus sign.
    product(2, {"fkCollectionType"}, {Value(int64_t(2))});
    auto h = host(2);
    // The parent is given in capitals here and in small letters elsewhere; both must lead to
    // bkproduct.
    auto* p = collection(*h, "PRODUCT");
    bkObjectFactory::registerClass(QStringLiteral("bkwGroupForm"), [](const QVariantList&) -> QObject* { return new GroupEditor; });
    // The lambda holds a pointer to this fixture, so it serves this test only, and another test
    // that opens the editor must set its own.
    GroupEditor::saving = [this] { store().exec("insert into \"GROUP\" (pk, name) values (2, 'Outdoor')"); };
    EXPECT_FALSE(p->lblPlusGroup->isHidden());
    p->lblPlusGroup->click();
    // Outdoor stands first although its key is the higher one: the list is ordered by name, not by
    // key.
    EXPECT_EQ(items(p->cboGroup), (QStringList{"Outdoor", "Shoes"}));
    EXPECT_EQ(p->cboGroup->currentText(), QStringLiteral("Outdoor"));
    // Selecting the new entry must also write its key, 2, to the record and not just change the
    // text shown.
    EXPECT_EQ(field(*h, "bkproduct", "fkGroup").toInt(), 2);
}

TEST_F(Collections, Screenshots)
{
    product(3, {"fkCollectionType"}, {Value(int64_t(2))});
    auto h = host(3);
    auto* p = collection(*h, "product");
    for (int type : {2, 3}) {
        choose(p, type);
        // Type 2 shows more controls than type 3 and therefore gets the taller picture.
        p->resize(460, type == 2 ? 260 : 110);
        p->setParent(nullptr);
        p->setAutoFillBackground(true);
        screenshot(p, QStringLiteral("editors_collection_panel_type%1").arg(type));
        // The panel goes back to the host's page, so the page owns it again and the next round
        // finds its host.
        p->setParent(h->bkPage2);
    }
}

#include "bkwCollectionTest.moc"
