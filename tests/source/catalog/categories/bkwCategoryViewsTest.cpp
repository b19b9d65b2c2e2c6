// What the category tree offers the forms: the pickers and the mover through
// their seams, the selection grid and the tree view, the sub-category view of
// the back-office pull and the page URL kept after a push.

#include "CategoryCases.h"

#include "../base/NativeCatalog.h"
#include "AppServices.h"
#include "CatalogPickers.h"
#include "GridColumns.h"
#include "bkObjectFactory.h"
#include "bkwSubcategory2CursorAdapter.h"

#include <QObject>

#include <map>
#include <set>

using namespace catalogtest;

namespace categoryviews {

// The category picker a person answers: the next answer is scripted.
class PickerStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 nPK MEMBER m_nPK)
    Q_PROPERTY(QString cName MEMBER m_cName)

public:
    // The script is static because the object factory makes the picker inside the call under test,
    // so a test never holds the instance. It outlives a test: set it before each use.
    static inline qint64 nextPK = 0;
    static inline QString nextName;
    static inline std::vector<int> shown;

    bool init(const QVariantList&) { return true; }
    // Invokable, with the answer held in properties, so code that knows only a QObject can call it
    // and read the result by name.
    Q_INVOKABLE void show(int modal)
    {
        shown.push_back(modal);
        m_nPK = nextPK;
        // A key of 0 plays a cancelled picker and blanks the name whatever nextName holds. The
        // cancelled case leaves "Shoes" scripted to prove that no name slips through without a
        // key.
        m_cName = nextPK ? nextName : QString();
    }

private:
    qint64 m_nPK = 0;
    QString m_cName;
};

// The product lookup: made with the product table, answers a scripted key.
class LookupStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 nPK MEMBER m_nPK)

public:
    static inline qint64 nextPK = 0;
    // Kept for an identity check only and never dereferenced, so it may go stale once the table it
    // points to is gone.
    static inline QObject* madeWith = nullptr;

    bool init(const QVariantList& values)
    {
        // An empty argument list or a first value that holds no QObject gives null, which the
        // test's comparison with the table then reports.
        madeWith = values.isEmpty() ? nullptr : values[0].value<QObject*>();
        return true;
    }
    Q_INVOKABLE void show(int) { m_nPK = nextPK; }

private:
    qint64 m_nPK = 0;
};

// Handed straight to the function under test instead of being made by the factory, so its record
// can live in the instance and starts empty in each test.
class MoverStandIn : public QObject {
    Q_OBJECT

public:
    std::vector<qint64> selected;
    Q_INVOKABLE void selectByFK(qint64 key) { selected.push_back(key); }
};

struct GridCall {
    int column;
    QString source, caption;
    int width;
    QString className, classLibrary;
    // The defaulted comparison covers every field, so one EXPECT_EQ on the vector checks the
    // column's number, source, caption, width and class together, along with the count and order
    // of the calls.
    bool operator==(const GridCall&) const = default;
};

class GridRecorder : public bk::GridTarget {
public:
    std::vector<GridCall> columns;
    int refreshes = 0;
    int deletes = 0;
    void setupColumn(int column, const QString& source, const QString& caption, int width, const QString& className,
                     const QString& classLibrary) override
    {
        columns.push_back(GridCall{column, source, caption, width, className, classLibrary});
    }
    void setHeaderTag(int, const QString&) override {}
    void Refresh() override { ++refreshes; }
    void deleteAllColumns() override { ++deletes; }
    // A fixed width makes the column width predictable: the grid test expects 480 out of these
    // 500. Changing one means changing the other.
    int Width() const override { return 500; }
};

struct Node {
    QString key, parent, text;
    bool sorted;
};

class TreeRecorder : public bk::TreeTarget {
public:
    std::vector<Node> nodes;
    std::set<QString> keys;
    // Starts true and is never set back, so a single node added ahead of its parent is still
    // visible after the whole tree is built.
    bool parentsFirst = true;
    void addNode(const QString& key, const QString& parent, const QString& text, bool sorted) override
    {
        // Checked before the node's own key goes in, so a node that names itself as parent counts
        // as out of order too. An empty parent marks a root and is exempt.
        if (!parent.isEmpty() && !keys.count(parent)) parentsFirst = false;
        keys.insert(key);
        nodes.push_back(Node{key, parent, text, sorted});
    }
    // Gives the first node with that key, or null. The pointer goes into the vector, so it holds
    // only until the next addNode.
    const Node* find(const QString& key) const
    {
        for (const Node& n : nodes)
            if (n.key == key) return &n;
        return nullptr;
    }
};

struct CategoryViews : CatalogBase {
    void SetUp() override
    {
        CatalogBase::SetUp();
        for (const char* name : {"categoryPicker", "bkwCategoryPicker"})
            bkObjectFactory::registerClass<PickerStandIn>(QString::fromLatin1(name));
        bkObjectFactory::registerClass<LookupStandIn>(QStringLiteral("bkwProductLookupForm"));
        // The list is static and would otherwise carry the shows of an earlier test into the count
        // of this one.
        PickerStandIn::shown.clear();
    }
    Categories w() { return make<bkwCategory2CursorAdapter>(); }
};

} // namespace categoryviews

using namespace categoryviews;

TEST_F(CategoryViews, PickersAnswerThroughTheirSeams)
{
    auto t = w();
    const int64_t shoes = addCategory(*t, "Shoes");
    struct Case {
        const char* what;
        qint64 pk;
        QString name;
        qint64 wantPK;
        QString wantName;
    };
    // The blanks around the chosen name must be gone from the answer. The cancelled case must give
    // 0 and an empty name.
    for (const Case& k : {Case{"chosen", shoes, QStringLiteral("  Shoes "), shoes, QStringLiteral("Shoes")},
                          Case{"cancelled", 0, QStringLiteral("Shoes"), 0, QString()}}) {
        SCOPED_TRACE(k.what);
        PickerStandIn::nextPK = k.pk;
        PickerStandIn::nextName = k.name;
        EXPECT_EQ(t->getPKWithPicker(), k.wantPK);
        EXPECT_EQ(t->getFullNameWithPicker(), k.wantName);
    }
    // Each of the two calls opens its own picker, so two cases make four shows, each passed 1.
    EXPECT_EQ(PickerStandIn::shown, (std::vector<int>{1, 1, 1, 1})) << "shown modally, a new one each time";

    LookupStandIn::nextPK = 44;
    EXPECT_EQ(bk::catalog::lookupProduct(m_session.id(), t.get()), 44);
    EXPECT_EQ(LookupStandIn::madeWith, t.get()) << "made with the product table it looks in";
    MoverStandIn mover;
    EXPECT_TRUE(bk::catalog::moverSelectByFK(&mover, 12));
    // Without a mover the call reports false; the list checked next holds 12 once, from the first
    // call alone.
    EXPECT_FALSE(bk::catalog::moverSelectByFK(nullptr, 12));
    EXPECT_EQ(mover.selected, std::vector<qint64>{12});
}

TEST_F(CategoryViews, GridFillsTheWidthAndRedraws)
{
    auto t = w();
    GridRecorder grid;
    t->setupSelectGrid(grid);
    EXPECT_EQ(grid.columns, (std::vector<GridCall>{{1, QStringLiteral("bkcategory2.fullName"), QStringLiteral("FullName"),
                                                    480, QStringLiteral("bkGridTextBox"), QStringLiteral("bkcctrls")}}));
    // One redraw after the column is set up, and no existing columns are cleared on the way.
    EXPECT_EQ(grid.refreshes, 1);
    EXPECT_EQ(grid.deletes, 0);
}

// Apparel (priority 2) > Shoes > Boots, a nameless child of Apparel, Gifts;
// Zed under Gifts with a stale full name that sorts before its parent's; a
// stray row whose parent is gone.
TEST_F(CategoryViews, TreeViewAddsParentsFirst)
{
    bk::AppServices company;
    company.setCompanyName(QStringLiteral("Northwind Outfitters"));
    bk::AppServices::install(&company);
    struct Uninstall {
        // Runs on every way out, including a failed ASSERT, which returns at once. Declared after
        // company, it is destroyed first, so the installed pointer never outlasts the object.
        ~Uninstall() { bk::AppServices::install(nullptr); }
    } uninstall;

    auto t = w();
    const int64_t apparel = addCategory(*t, "Apparel");
    t->replace(QStringLiteral("priority"), bk::Value(int64_t(2)));
    ASSERT_TRUE(t->save());
    const int64_t shoes = addCategory(*t, "Shoes", apparel);
    const int64_t boots = addCategory(*t, "Boots", shoes);
    const int64_t nameless = addCategory(*t, "", apparel);
    const int64_t gifts = addCategory(*t, "Gifts");
    insertRow("category2", {"pk", "name", "fkparent", "webfktree", "fullname"},
              {bk::Value(int64_t(60)), bk::Value("Zed"), bk::Value(gifts), bk::Value(int64_t(1)), bk::Value("AAA")});
    insertRow("category2", {"pk", "name", "fkparent", "webfktree"},
              {bk::Value(int64_t(61)), bk::Value("Stray"), bk::Value(int64_t(999)), bk::Value(int64_t(1))});
    // Zed and Stray were written straight to the table, past this adapter, so it has to query
    // again before it can show them.
    ASSERT_GE(t->query(), 0);
    // Parks the row pointer on a row in the middle of the tree; the last check expects to find it
    // there after the build has walked the rows.
    ASSERT_TRUE(t->seek(bk::Value(boots), QStringLiteral("PK")));

    TreeRecorder tree;
    t->setupSelectTreeview(tree);
    // The company root and seven categories: Apparel, Shoes, Boots, the nameless one, Gifts, Zed
    // and Stray. The stray row is kept, not dropped.
    ASSERT_EQ(tree.nodes.size(), 8u);
    EXPECT_TRUE(tree.parentsFirst);
    const Node& root = tree.nodes.front();
    EXPECT_EQ(root.key, QStringLiteral("Store"));
    EXPECT_EQ(root.parent, QString());
    EXPECT_EQ(root.text, QStringLiteral("Northwind Outfitters"));
    EXPECT_TRUE(root.sorted);
    auto key = [&](int64_t pk) { return t->getTVKey(pk); };
    EXPECT_EQ(key(boots), QStringLiteral("K000000000000000000") + QString::number(boots));
    struct Want {
        int64_t pk;
        QString parent, text;
        bool sorted;
    };
    // Only Apparel, which has a priority, is added unsorted. Stray names parent 999, which does
    // not exist, and so hangs directly under the root; the empty name is shown as a placeholder.
    for (const Want& k : {Want{apparel, QStringLiteral("Store"), QStringLiteral("Apparel"), false},
                          Want{shoes, key(apparel), QStringLiteral("Shoes"), true},
                          Want{boots, key(shoes), QStringLiteral("Boots"), true},
                          Want{nameless, key(apparel), QStringLiteral("<blank>"), true},
                          Want{60, key(gifts), QStringLiteral("Zed"), true},
                          Want{61, QStringLiteral("Store"), QStringLiteral("Stray"), true}}) {
        SCOPED_TRACE(k.pk);
        const Node* n = tree.find(key(k.pk));
        // An ASSERT, since the lines below dereference the node.
        ASSERT_TRUE(n);
        EXPECT_EQ(n->parent, k.parent);
        EXPECT_EQ(n->text, k.text);
        EXPECT_EQ(n->sorted, k.sorted);
    }
    EXPECT_EQ(t->getPK(), boots) << "the pointer stays";
}

TEST_F(CategoryViews, TagsOfTheTree)
{
    auto t = w();
    const int64_t apparel = addCategory(*t, "apparel");
    t->replace(QStringLiteral("priority"), bk::Value(int64_t(3)));
    t->replace(QStringLiteral("photoSource"), bk::Value("shirt.jpg"));
    ASSERT_TRUE(t->save());
    const int64_t shoes = addCategory(*t, "Shoes", apparel);
    struct Case {
        const char* tag;
        bk::Value key;
        int64_t found;
    };
    // Names stored in lower or mixed case are sought in upper case. prFullName puts the priority
    // first, padded to seven digits: 3 gives 0000003APPAREL. The priority tag starts with the
    // parent's key in twelve digits, then six zeros and the name, so a parent key of 1 gives
    // 000000000001000000SHOES. With zeros for the parent, Shoes is not found, because it lies
    // under Apparel.
    for (const Case& k :
         {Case{"fullName", bk::Value("APPAREL:SHOES"), shoes}, Case{"prFullName", bk::Value("0000003APPAREL"), apparel},
          Case{"photoSrce", bk::Value("SHIRT.JPG"), apparel},
          Case{"priority", bk::Value("000000000000000000SHOES"), 0},
          Case{"priority", bk::Value(QStringLiteral("%1").arg(apparel, 12, 10, QLatin1Char('0')).toStdString() + "000000SHOES"),
               shoes}}) {
        SCOPED_TRACE(k.tag);
        EXPECT_EQ(t->seek(k.key, QString::fromLatin1(k.tag)), k.found != 0) << t->cErrorText().toStdString();
        if (k.found) {
            EXPECT_EQ(t->getPK(), k.found);
        }
    }
}

TEST_F(CategoryViews, SaveSyncKeepsThePageURL)
{
    auto t = w();
    const int64_t apparel = addCategory(*t, "Apparel");
    // Moves the clock on from the time of the first save, so that a save stamp written by saveSync
    // would differ from the 15:04:05 expected at the end.
    clock = at(16, 0, 0);
    struct Case {
        const char* what;
        QString url;
        bool failed;
        std::string stored;
    };
    // The cases build on each other: the failed one expects the URL stored by the second, which
    // proves that an empty URL does not wipe a stored one.
    for (const Case& k : {Case{"the store's URL", QStringLiteral("/apparel/"), false, "/apparel/"},
                          Case{"a new one", QStringLiteral("/clothing/"), false, "/clothing/"},
                          Case{"a failed save reports none", QString(), true, "/clothing/"}}) {
        SCOPED_TRACE(k.what);
        // Needed on every pass, as the cursor is closed at the end of the one before.
        ASSERT_TRUE(t->seek(bk::Value(apparel), QStringLiteral("PK")));
        auto web = webObject({{"nWebPK", k.failed ? 0 : 900}, {"lRequestFailed", k.failed}, {"cSerializedAs", "JSON"},
                              {"cURL", k.url}});
        t->saveSync(web.get());
        t->cursorClose();
        // Read from the table and not from the adapter. The select has no condition because
        // Apparel is the only category here.
        EXPECT_EQ(stored("select url from category2").toString(), k.stored);
    }
    EXPECT_EQ(storedSave(*this, apparel), at(15, 4, 5)) << "no save stamp";
}

TEST_F(CategoryViews, SubcategoryViewStoresUnderTheNamedParent) { subcategoryViewStoresUnderTheNamedParent(*this); }

#include "bkwCategoryViewsTest.moc"
