// Related products and the record linker's product views on the native back end.

#include "RelatedCases.h"

#include "../base/NativeCatalog.h"
#include "RecordingTargets.h"
#include "bkwPhotoCursorAdapter.h"

#include <filesystem>
#include <fstream>

using namespace relatedtest;
using catalogtest::CatalogBase;
namespace fs = std::filesystem;

namespace relatedtest {

// The legacy subcategory links, while no class of the catalogue answers
// their key: the product's delete reaches them too. The factory keeps the
// first stand-in registered for the whole run, so this one answers what the
// product tests' stand-in answers.
class SubcatRows : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent MEMBER m_kind)
    Q_PROPERTY(qint64 nParentPK MEMBER m_key)
public:
    SubcatRows() { useTable(QStringLiteral("SubcatLink")); }
    // Leaves the cursor on the matching row, or at the end when nothing matches. Being invokable,
    // it can be called by name through the meta-object, as the two properties can be set by name.
    Q_INVOKABLE bool isLinked(const QVariant& subcategory)
    {
        goTop();
        for (; !eof(); skip(1))
            if (getValue(QStringLiteral("fkSubcategory")).toInt() == subcategory.toLongLong()) return true;
        return false;
    }

protected:
    void setupSelectCmd() override
    {
        // The scope is read when the command is built, so both properties must be set before the
        // query. PRODUCT and 1 give parent = 'PRODUCT' and fkParent = 1; left unset, they ask for
        // an empty kind and key 0.
        m_selectCmd = QStringLiteral("select * from SubcatLink where parent = '%1' and fkParent = %2").arg(m_kind).arg(m_key);
    }
    QString m_kind;
    qint64 m_key = 0;
};

void registerSubcatStandIn()
{
    // Registered through a function rather than as a plain class, so that the arguments reach
    // init.
    if (!makeable("subcatLink"))
        bkObjectFactory::registerClass(QStringLiteral("subcatLink"), [](const QVariantList& v) -> QObject* {
            auto* o = new SubcatRows();
            // An object whose init fails is deleted here, because the caller gets only a null
            // pointer and could not free it.
            if (!o->init(v)) {
                delete o;
                return nullptr;
            }
            return o;
        });
}

} // namespace relatedtest

TEST_F(CatalogBase, LinkerViewRowsOnTheNativeBackEnd) { linkerViewRows(*this); }
TEST_F(CatalogBase, RelatedListsInRowOrder) { relatedLists(*this); }

TEST_F(CatalogBase, LinkerLinksAWebRowAndDeletesTheBackOfficeRow)
{
    // Must come before the delete, which reaches the subcategory links through the factory.
    registerSubcatStandIn();
    linkerLinksAndDeletes(*this);
}

TEST_F(CatalogBase, LinkerDeleteTakesTheProductsLinksImagesAndFiles)
{
    registerSubcatStandIn();
    // The closing slash is needed because file names are appended to these strings directly.
    const std::string sources = dir.file("Source Images") + "/", resized = dir.file("Resized Images") + "/";
    fs::create_directories(sources);
    fs::create_directories(resized);
    oApp->set("cSourceImagesFolder", Value(sources));
    oApp->set("cResizedImagesFolder", Value(resized));
    productstest::plant(*this, {{1, "BO-ONLY", {{"posPK", Value("P1")}, {"productNumber", Value(0)}, {"attributeID", Value(0)}, {"fkFamily", Value(0)}}}});
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the delete looks for it.
    std::ofstream(sources + "a.jpg") << "x";
    std::ofstream(resized + "a-1.jpg") << "x";
    // Ties the row to both files: imageSource names the one in the source folder, imageName the
    // one in the resized folder.
    insertRow("photo", {"parent", "fk", "ordinal", "imageSource", "imageName"},
              {Value("PRODUCT"), Value(1), Value(1), Value("a.jpg"), Value("a-1.jpg")});
    insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {Value("PRODUCT"), Value(1), Value(3)});
    insertRow("CustomField", {"parent", "fkParent", "name", "text"}, {Value("PRODUCT"), Value(1), Value("Color"), Value("Red")});

    auto notWeb = make<bkwProductNotInWebCursorAdapter>();
    ASSERT_EQ(notWeb->query(), 1);
    ASSERT_TRUE(notWeb->delete_()) << notWeb->cErrorText().toStdString();
    // Each entry is completed by the key, as in: select count(*) from photo where fk = 1.
    for (const char* t : {"product where pk", "photo where fk", "CatLink where fkParent", "CustomField where fkParent"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(stored(std::string("select count(*) from ") + t + " = 1").toInt(), 0);
    }
    EXPECT_FALSE(fs::exists(sources + "a.jpg"));
    EXPECT_FALSE(fs::exists(resized + "a-1.jpg"));
    // The deleted row was the view's only one, so nothing is left to stand on.
    EXPECT_TRUE(notWeb->eof());
}

TEST_F(CatalogBase, RelatedListStopsBefore250CharactersOnBigCommerce)
{
    productstest::plant(*this, {{1, "OWNER", {}}});
    // Product numbers run from 100000 to 100059, six digits each, so the list's length follows
    // from its count alone.
    for (int i = 0; i < 60; ++i) {
        insertRow("product", {"pk", "sku", "productnumber"}, {Value(100 + i), Value("R" + std::to_string(i)), Value(100000 + i)});
        insertRow("productRelated", {"parent", "fkparent", "child", "fkchild"},
                  {Value("PRODUCT"), Value(1), Value("PRODUCT"), Value(100 + i)});
    }
    auto r = make<bkwProductRelatedCursorAdapter>();
    r->setCParent(QStringLiteral("PRODUCT"));
    r->setNFKParent(1);
    ASSERT_EQ(r->query(), 60);
    for (const char* store : {"BigCommerce", "Shopify"}) {
        SCOPED_TRACE(store);
        // The option changes between two calls on the same open cursor, so the list must be built
        // anew from the first row each time.
        oApp->set("cWebApp", Value(store));
        const QString list = r->getRelatedList();
        const bool guarded = std::string(store) == "BigCommerce";
        EXPECT_EQ(list.split(QLatin1Char(',')).size(), guarded ? 35 : 60);
        // With the limit, 35 numbers of 6 digits and 34 commas make 244 characters; a 36th would
        // make 251. Without it, 60 numbers take 7 characters each less the last comma, 419.
        EXPECT_EQ(list.size(), guarded ? 244 : 60 * 7 - 1);
        EXPECT_TRUE(list.startsWith(QLatin1String("100000,100001,")));
    }
}

TEST_F(CatalogBase, RelatedScopeIsTheDefaultOfNewRowsAndAllRelatedLiftsIt)
{
    registerFamilyStandIn();
    plantRelated(*this);
    auto r = make<bkwProductRelatedCursorAdapter>();
    // Padding and lower case must not keep the scope from matching the stored PRODUCT.
    r->setCParent(QStringLiteral(" product "));
    r->setNFKParent(1);
    ASSERT_EQ(r->query(), 3);
    r->setCChild(QStringLiteral("family"));
    EXPECT_NE(r->cursor(), nullptr) << "an assignment leaves the cursor open";
    ASSERT_EQ(r->query(), 3) << "the child kind does not filter";
    // The new row takes parent and owner from the scope and its child kind from cChild, which had
    // no influence on the query.
    r->new_();
    EXPECT_EQ(bk::rtrim(r->getValue(QStringLiteral("parent")).toString()), "PRODUCT");
    EXPECT_EQ(r->getValue(QStringLiteral("fkParent")).toInt(), 1);
    EXPECT_EQ(bk::rtrim(r->getValue(QStringLiteral("child")).toString()), "FAMILY");
    // Drops the unsaved row before the scope changes, so it cannot count among the rows below.
    r->cancel();
    r->setProperty("lAllRelated", true);
    r->setCParent(QStringLiteral("FAMILY"));
    // The six rows are those of plantRelated, for products 1 and 2 and family 30, although the
    // parent is set to FAMILY.
    EXPECT_EQ(r->query(), 6) << "every row of the table";
}

namespace relatedtest {

// Writes the refresh into the same list as the recorded column calls, so a test sees that it came
// after them.
struct RefreshedGrid : datatest::RecordingGrid {
    void Refresh() override { calls << QStringLiteral("refresh"); }
};

} // namespace relatedtest

TEST_F(CatalogBase, LinkerViewGridsShowSkuUpcAndName)
{
    auto notWeb = make<bkwProductNotInWebCursorAdapter>();
    auto notBo = make<bkwProductNotInBackOfficeCursorAdapter>();
    // The casts give the two adapters one common type, which the braced list needs.
    for (bkwProductLinkerView* view : {static_cast<bkwProductLinkerView*>(notWeb.get()), static_cast<bkwProductLinkerView*>(notBo.get())}) {
        SCOPED_TRACE(view->alias().toStdString());
        RefreshedGrid grid;
        view->setupSelectGrid(grid);
        const QString a = view->alias();
        // Every column source carries the view's own alias, so the expected text is filled in per
        // view.
        EXPECT_EQ(grid.calls.join(QLatin1Char('|')).toStdString(),
                  QStringLiteral("1 %1.sku SKU 120 bkGridTextBox bkcctrls|2 %1.upc UPC 120 bkGridTextBox bkcctrls|"
                                 "3 %1.name Name 430 bkGridTextBox bkcctrls|refresh")
                      .arg(a)
                      .toStdString());
    }
}

#include "bkwProductRelatedCursorAdapterTest.moc"
