// The product table's questions that go through other classes: the
// look-up dialog, the brand table, restricted categories, the category
// mover, and the quantity audit row.

#include "ProductCases.h"

#include "../base/NativeCatalog.h"
#include "bkObjectFactory.h"
#include "bkwCategory2CursorAdapter.h"

using namespace productstest;

namespace {

// Checks what the product table does through other classes, with small fakes standing where a
// dialog, a brand table or a category mover would be. The fakes reach the product code by two
// ways: the dialog and the brand table are registered in the object factory and made by name,
// while the mover is passed in as an argument. Most tests plant rows, open a cursor over all
// products, make one call, and then read the answer or the stored rows.
class ProductSeams : public catalogtest::CatalogBase {
protected:
    // Opens a cursor over the whole product table. The flag has to be set before the query, and
    // rows planted after this call are not in the cursor, so tests plant first.
    Product all()
    {
        auto p = make<bkwProductCursorAdapter>();
        p->setLAllProducts(true);
        p->query();
        return p;
    }
};

// The look-up dialog as the editor would answer it: the user picks the
// table object's row with the SKU it was told.
class LookupForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 nPK MEMBER m_pk)
public:
    explicit LookupForm(QObject* table) : m_table(table) {}
    Q_INVOKABLE void show(int modal)
    {
        shownModal = modal == 1;
        auto* t = qobject_cast<bkwProductCursorAdapter*>(m_table);
        // A table argument of the wrong type gives -99, which is neither a planted key nor the 0
        // of a cancelled dialog, so a wrong hand-over shows up as its own failure.
        m_pk = t ? t->getPKBySKU(QString::fromStdString(chosenSku)) : -99;
    }
    // These are static because the factory makes the form inside getPKByLookup and the test never
    // holds the object.
    static inline std::string chosenSku;
    static inline bool shownModal = false;

private:
    QObject* m_table;
    qint64 m_pk = 0;
};

class Brands : public bkwCursorAdapter {
public:
    Brands() { useTable(QStringLiteral("OEM")); }
};

class Mover : public QObject {
    Q_OBJECT
public:
    // Records each key in the order it arrives, so the test can compare the whole sequence and not
    // just a count.
    Q_INVOKABLE void selectByFK(qint64 key) { keys.push_back(key); }
    std::vector<qint64> keys;
};

} // namespace

TEST_F(ProductSeams, LookupDialogAnswersTheChosenKey)
{
    // The form gets its table object as the first constructor argument; an empty list gives it a
    // null table.
    bkObjectFactory::registerClass(QStringLiteral("bkwProductLookupForm"), [](const QVariantList& v) -> QObject* {
        return new LookupForm(v.isEmpty() ? nullptr : v[0].value<QObject*>());
    });
    plant(*this, {{4, "PICK", {}}});
    auto p = all();
    // The stored SKU is PICK, so this also shows that the look-up ignores case.
    LookupForm::chosenSku = "pick";
    EXPECT_EQ(p->getPKByLookup(), 4);
    EXPECT_TRUE(LookupForm::shownModal);
    LookupForm::chosenSku = "";
    EXPECT_EQ(p->getPKByLookup(), 0) << "cancelled";
}

TEST_F(ProductSeams, BrandNamesCopiedFromTheBrandTable)
{
    // The key may already be taken by a real brand class, which is then used as it is.
    if (!bkObjectFactory::isRegistered(QStringLiteral("oem")))
        bkObjectFactory::registerClass(QStringLiteral("oem"), [](const QVariantList& v) -> QObject* {
            auto* b = new Brands();
            // An object whose init fails is deleted here, because the caller gets only a null
            // pointer and could not free it.
            if (!b->init(v)) {
                delete b;
                return nullptr;
            }
            return b;
        });
    insertRow("OEM", {"pk", "name"}, {bk::Value(1), bk::Value("Acme")});
    // The four products are a brand to copy, a stale name without a brand key, a name already
    // empty, and a key 9 that is not in the brand table.
    plant(*this, {{1, "A", {{"fkOEM", bk::Value(1)}, {"oem", bk::Value("Old name")}}},
                  {2, "B", {{"fkOEM", bk::Value(0)}, {"oem", bk::Value("Stale")}}},
                  {3, "C", {{"fkOEM", bk::Value(0)}, {"oem", bk::Value("")}}},
                  {4, "D", {{"fkOEM", bk::Value(9)}, {"oem", bk::Value("Gone")}}}});
    auto p = all();
    p->refreshOEMs();
    EXPECT_EQ(stored("select oem from product where pk = 1").toString(), "Acme");
    EXPECT_EQ(stored("select oem from product where pk = 2").toString(), "");
    EXPECT_EQ(stored("select oem from product where pk = 4").toString(), "") << "a brand key no brand holds";
}

TEST_F(ProductSeams, RestrictedCategoryOfTheProductOrItsFamily)
{
    auto t = make<bkwCategory2CursorAdapter>();
    t->new_();
    t->replace(QStringLiteral("name"), bk::Value("Knives"));
    t->replace(QStringLiteral("isRestricted"), bk::Value(true));
    ASSERT_TRUE(t->save());
    const int64_t knives = t->getPK();
    t->new_();
    t->replace(QStringLiteral("name"), bk::Value("Spoons"));
    ASSERT_TRUE(t->save());
    const int64_t spoons = t->getPK();
    // Product 3 belongs to family 5. The family is linked to Knives and the product itself to
    // Spoons, so the two sources give opposite answers for it.
    plant(*this, {{1, "KNIFE", {}}, {2, "SPOON", {}}, {3, "MEMBER", {{"fkFamily", bk::Value(5)}}}});
    for (auto [kind, owner, cat] : {std::tuple{"PRODUCT", 1, knives}, std::tuple{"PRODUCT", 2, spoons},
                                    std::tuple{"FAMILY", 5, knives}, std::tuple{"PRODUCT", 3, spoons}})
        insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value(kind), bk::Value(owner), bk::Value(cat)});
    auto p = all();
    EXPECT_TRUE(p->isRestricted(1));
    EXPECT_FALSE(p->isRestricted(2));
    EXPECT_TRUE(p->isRestricted(3)) << "a member answers by its family's links";
    // Without an argument the question is about the current row, so the pointer has to be placed
    // first.
    ASSERT_TRUE(p->seek(bk::Value(2), QStringLiteral("pk")));
    EXPECT_FALSE(p->isRestricted());

    Mover mover;
    p->addCategoriesFromProduct(3, &mover);
    EXPECT_EQ(mover.keys, (std::vector<qint64>{spoons})) << "only the product's own links";
}

TEST_F(ProductSeams, QuantitySaveWritesItsAuditRow)
{
    oApp->set("lAudit", bk::Value(true));
    plant(*this, {{1, "Q", {{"quantity", bk::Value(3)}}}});
    auto p = all();
    ASSERT_TRUE(p->seek(bk::Value(1), QStringLiteral("pk")));
    auto pulled = bk::Record::make();
    // The record carries the new quantity, not a difference: 3 becomes 2, as the audit text below
    // shows.
    pulled->set("quantity", bk::Value(2));
    ASSERT_TRUE(p->saveQty(pulled));
    EXPECT_TRUE(p->lAudited());
    EXPECT_EQ(stored("select count(*) from audit").toInt(), 0) << "held until the row is written";
    ASSERT_TRUE(p->save());
    bk::CursorPtr c = store().select("select action, changes from audit order by pk");
    // The actions are gathered into a list so that a second audit row from save would fail the
    // comparison, whatever its action was.
    std::vector<std::string> actions;
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) actions.push_back(bk::rtrim(c->value(r, "action").toString()));
    EXPECT_EQ(actions, (std::vector<std::string>{"SAVEQTY"})) << "the audited save writes no second row";
    EXPECT_NE(c->value(1, "changes").toString().find("QUANTITY changed from [3] to [2]"), std::string::npos)
        << c->value(1, "changes").toString();
    // The application object is global, so auditing is switched off again for whatever runs next.
    oApp->set("lAudit", bk::Value(false));
}

#include "ProductSeamsTest.moc"
