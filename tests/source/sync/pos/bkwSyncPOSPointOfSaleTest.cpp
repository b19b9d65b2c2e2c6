#include "../SyncTestSupport.h"
#include "CatalogSchema.h"
#include "QbDesktopProfile.h"
#include "QbPosSim.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "bkObjectFactory.h"
#include "bkQBPOSMasterObject.h"
#include "bkwBackOfficeCursorAdapter.h"
#include "bkwQBPOSCategoryCursorAdapter.h"
#include "bkwQBPOSCustomerCursorAdapter.h"
#include "bkwQBPOSOEMCursorAdapter.h"
#include "bkwQBPOSProductCursorAdapter.h"
#include "bkwQBPOSSubCategoryCursorAdapter.h"
#include "bkwSyncPOS.h"
#include "registerQbPosClasses.h"

#include <QDir>
#include <QFile>

#include <map>
#include <optional>

using namespace synctest;

namespace {

// The shell's side of the Point of Sale seam: the program's names.
class PosProfile : public bk::QbDesktopProfile {
public:
    QString cAppName() const override { return QStringLiteral("Wexmora"); }
    QString cAppLongName() const override { return QStringLiteral("Wexmora Store Sync"); }
    QString cQBFileName() const override { return {}; }
    QString cPOSConnectionString() const override
    {
        return QStringLiteral("Computer Name=POS1;Company Data=Wexmora Store");
    }
    QString cXMLPath() const override { return xmlPath; }
    void saveXML(const QString&, const QString&) override {}
    QString xmlPath;
};

// The keys under which the engine asks for its readers; the class lookup
// answers them with the Point of Sale readers while the profile (prefix
// "boqbpos") is active.
const char* const kReaderKeys[] = {"boappCategory", "boappSubCategory", "boappOEM", "boappCustomer", "boappProduct"};

class PointOfSalePull : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        bk::backoffice::registerPointOfSaleClasses();
        bk::shell::registerSyncEngine<bkwSyncPOS>(QString::fromLatin1(bkwSyncEngine::kSyncPOS));
        bkObjectFactory::registerClass<bkwQBPOSCategoryCursorAdapter>(QStringLiteral("boappCategory"));
        bkObjectFactory::registerClass<bkwQBPOSSubCategoryCursorAdapter>(QStringLiteral("boappSubCategory"));
        bkObjectFactory::registerClass<bkwQBPOSOEMCursorAdapter>(QStringLiteral("boappOEM"));
        bkObjectFactory::registerClass<bkwQBPOSCustomerCursorAdapter>(QStringLiteral("boappCustomer"));
        bkObjectFactory::registerClass<bkwQBPOSProductCursorAdapter>(QStringLiteral("boappProduct"));
        // The catalogue the pull writes; the readers' selects run on its
        // connection too.
        const std::string path = (folder() + QStringLiteral("catalogue")).toStdString();
        catalogue = std::make_unique<bk::SqliteBackend>(path + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(catalogue.get());
        ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        services.setDatabase(QString::fromStdString(path));
        app.setProperty("cDatabase", QString::fromStdString(path));
        profile.xmlPath = app.cXMLPath;
        bk::QbDesktopProfile::install(&profile);
        store = std::make_shared<QbPosSimCompany>(std::string(WEXMORA_FAKES_DIR) + "/tables");
        ASSERT_TRUE(store->loadFixture(std::string(WEXMORA_FIXTURES_DIR) + "/qbpos/company.xml"));
        registration.emplace(store);
        app.setProperty("cPOSSystem", QStringLiteral("QuickBooks POS"));
        app.setProperty("lSyncCategoriesFromPOS", true);
        app.setProperty("lSyncOEMsFromPOS", true);
        app.setProperty("lSyncCustomers", true);
    }
    void TearDown() override
    {
        // Other tests of this program find no reader under these keys.
        for (const char* key : kReaderKeys)
            bkObjectFactory::registerClass(QLatin1String(key), [](const QVariantList&) -> QObject* { return nullptr; });
        bkQBPOSMasterObject::releaseGlobal();
        registration.reset();
        bk::QbDesktopProfile::install(nullptr);
        catalogue.reset();
        SyncTest::TearDown();
    }
    // The trimmed texts of one column of a catalogue table, in order.
    QStringList column(const std::string& sql)
    {
        QStringList out;
        const bk::CursorPtr c = catalogue->select(sql);
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
            out << QString::fromStdString(c->value(r, 0).toString()).trimmed();
        return out;
    }
    bkwSyncPOS* make()
    {
        return qobject_cast<bkwSyncPOS*>(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
    }

    PosProfile profile;
    std::unique_ptr<bk::SqliteBackend> catalogue;
    std::shared_ptr<QbPosSimCompany> store;
    std::optional<QbPosSim::Registration> registration;
};

// What the engine of this build does with the Point of Sale profile: it
// makes the five readers, and its product pull reads the store's web items
// through the product reader. Writing the rows into the catalogue is the
// pull's next step.
TEST_F(PointOfSalePull, TheEngineReadsTheStoreThroughThePointOfSaleReaders)
{
    EnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    const std::map<QObject*, std::pair<const char*, int>> readers{
        {pos->oPOSCategories(), {"bkwQBPOSCategoryCursorAdapter", 2}},       // BIK and ACC, not SYS
        {pos->oPOSSubCategories(), {"bkwQBPOSSubCategoryCursorAdapter", 1}}, // Road
        {pos->oPOSOEM(), {"bkwQBPOSOEMCursorAdapter", 2}},
        {pos->oPOSCustomers(), {"bkwQBPOSCustomerCursorAdapter", 1}},        // the Web customer
    };
    for (const auto& [reader, expected] : readers) {
        ASSERT_NE(reader, nullptr) << expected.first;
        EXPECT_STREQ(reader->metaObject()->className(), expected.first);
        EXPECT_EQ(static_cast<bkwBackOfficeCursorAdapter*>(reader)->query(), expected.second) << expected.first;
    }
    auto* products = qobject_cast<bkwBackOfficeCursorAdapter*>(pos->oPOSProducts());
    ASSERT_NE(products, nullptr);
    EXPECT_STREQ(products->metaObject()->className(), "bkwQBPOSProductCursorAdapter");
    pos->syncProducts();
    EXPECT_FALSE(messages(1).join(QLatin1Char('|')).contains(QLatin1String("query failed")));
    ASSERT_EQ(products->reccount(), 1); // the one item whose WebItem is Yes
    products->goTop();
    EXPECT_EQ(QString::fromStdString(products->getRecord()->getProperty("sku").toString()).trimmed(),
              QStringLiteral("RB-100"));
}

// A whole pull run with the Point of Sale profile fills the catalogue's
// lists and products from the store.
TEST_F(PointOfSalePull, APullRunFillsTheCatalogueFromTheStore)
{
    EnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    ASSERT_TRUE(pos->syncCategories());
    ASSERT_TRUE(pos->syncSubCategories());
    ASSERT_TRUE(pos->syncOEM());
    ASSERT_TRUE(pos->syncCustomers());
    ASSERT_TRUE(pos->syncProducts()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pos->property("nErrors").toInt(), 0) << messages(1).join(QLatin1Char('\n')).toStdString();
    // The departments but SYS, and the subcategory under its department.
    EXPECT_EQ(column("select name from category2 order by name").join(QLatin1Char(',')).toStdString(),
              "Accessories,Bikes,Road");
    EXPECT_EQ(column("select c.name from category2 c join category2 p on c.fkParent = p.pk where rtrim(p.name) = 'Bikes'"),
              QStringList{QStringLiteral("Road")});
    EXPECT_EQ(column("select name from OEM").size(), 2);
    EXPECT_EQ(column("select count(*) from customer"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(column("select sku from product"), QStringList{QStringLiteral("RB-100")});
}

} // namespace
