// The product export cursor and the light product list on the native back end.

#include "ProductExportCases.h"

#include "../base/NativeCatalog.h"
#include "bkObjectFactory.h"

using namespace productexporttest;

namespace {

// Runs the shared product export checks on the native back end, then some that exist only here.
// The shared tests pass the fixture to case functions that the server tests call as well. The
// later ones look at the export cursor made without arguments, at the light list's columns under
// different settings, and at the adapter made through the object factory.
class ProductExport : public catalogtest::CatalogBase {};

} // namespace

TEST_F(ProductExport, RequestedFieldsInOrderWithPkFirst) { requestedFieldsInOrder(*this); }
TEST_F(ProductExport, FilterWithoutFieldListTakesTheExportableFields) { filterWithoutFieldList(*this); }
TEST_F(ProductExport, CategoriesOfMembersAndBrandsComputed) { computedColumns(*this); }
TEST_F(ProductExport, FilterIsAnExpressionOverTheJoinedRows) { filterOverTheJoinedRows(*this); }
TEST_F(ProductExport, UnknownFieldOrBadFilterMakesNoExport) { refusedRequests(*this); }
TEST_F(ProductExport, HostileFiltersRefusedBeforeAnythingRuns) { hostileFiltersRefused(*this); }
TEST_F(ProductExport, OrdinaryFiltersOverTheRow) { ordinaryFiltersWork(*this); }
TEST_F(ProductExport, CsvWritesTheDescriptionOnOneLine) { csvFlattensTheDescription(*this); }
TEST_F(ProductExport, GridColumnsAndUrlWidth) { gridColumnsAndUrlWidth(*this); }
TEST_F(ProductExport, GridSelectsLikeTheProductTable) { gridFilters(*this); }

TEST_F(ProductExport, WithoutListOrFilterTheBaseExport)
{
    catalogue(*this);
    auto p = products(*this);
    // The answer is the alias of a cursor, not the cursor itself, so it has to be looked up in the
    // adapter's work session. It is compared in lower case, so the test does not depend on how the
    // alias is written.
    const QString alias = p->getExportCursor();
    EXPECT_EQ(alias.toLower(), QStringLiteral("bkproduct_export"));
    const bk::CursorPtr c = p->workSession().find(alias.toStdString());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->reccount(), 4) << "one row per product, no join";
    EXPECT_FALSE(c->schema().has("categoryname"));
}

TEST_F(ProductExport, GridColumnsFollowTheProfiles)
{
    struct Case {
        bool dropShip;
        const char* webKeys;
        const char* columns; // field:caption:width:control:tag
    };
    const Case cases[] = {
        {false, "I",
         "active:Active:32:CheckBox:,sku:SKU:100:TextBox:,upc:UPC:100:TextBox:,quantity:Qty:30:TextBox:,"
         "oem:Brand:80:TextBox:,name:Name:200:TextBox:,productNumber:Web PK:120:TextBox:productNo"},
        {true, "C",
         "active:Active:32:CheckBox:,isDropShip:DS:20:CheckBox:,sku:SKU:100:TextBox:,upc:UPC:100:TextBox:,"
         "quantity:Qty:30:TextBox:,oem:Brand:80:TextBox:,name:Name:200:TextBox:,webPKC:Web PK:120:TextBox:webPKC"},
    };
    bk::RecordPtr remote = bk::Record::make();
    // The scope shares the record with the code under test, so setting a field on remote inside
    // the loop is enough to change what the next adapter reads.
    bk::GlobalScope remoteConfig("oRemoteConfig", bk::Value(std::shared_ptr<bk::Object>(remote)));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.webKeys);
        remote->set("lDropShipEnabled", bk::Value(k.dropShip));
        oWebApp->set("cWebPKType", bk::Value(k.webKeys));
        // A new adapter is made for each case, after both settings are in place, so no column list
        // can carry over from the case before.
        auto g = make<bkwProductGridCursorAdapter>();
        QStringList got;
        for (const bk::GridColumn& col : g->gridColumns().columns())
            got << QStringList{col.field, col.caption, QString::number(col.width), col.controlSuffix, col.orderTag}.join(
                       QLatin1Char(':'));
        EXPECT_EQ(got.join(QLatin1Char(',')), QString::fromLatin1(k.columns));
    }
}

TEST_F(ProductExport, GridMadeByItsClassName)
{
    auto* g = qobject_cast<bkwProductGridCursorAdapter*>(
        bkObjectFactory::instance().make(QStringLiteral("bkwProductGridCursorAdapter")));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->alias(), QStringLiteral("bkproductgrid"));
    EXPECT_EQ(g->getTable(), QStringLiteral("product"));
    // This object came straight from the factory and not from the fixture's make, so the test has
    // to release it itself.
    g->release();
}
