#include "../SyncTestSupport.h"
#include "QObjectAdapter.h"
#include "Record.h"
#include "bkObjectFactory.h"
#include "bkwBackOfficeCursorAdapter.h"
#include "bkwSyncPOS.h"

#include <QPointer>

using namespace synctest;

namespace {

// A reader that stands for a back office's reader of one kind.
class StandInReader : public bkwBackOfficeCursorAdapter {
public:
    // No query of its own is added here, which the test of an unreadable back office relies on to
    // make the pull fail.
    StandInReader() { m_name = QStringLiteral("StandInReader"); }
};

class BackOfficeEngine : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        for (const char* key : {"boappCategory", "boappSubCategory", "boappOEM", "boappProduct"})
            bkObjectFactory::registerClass<StandInReader>(QLatin1String(key));
        // This back office offers no customer reader.
        bkObjectFactory::registerClass(QStringLiteral("boappCustomer"), [](const QVariantList&) -> QObject* { return nullptr; });
        app.setProperty("cPOSSystem", QStringLiteral("QuickBooks"));
        app.setProperty("lSyncCategoriesFromPOS", true);
        // Brands are switched off while customers are on without a reader, so the first test can
        // tell a kind that was not asked for from one that is lacking.
        app.setProperty("lSyncOEMsFromPOS", false);
        app.setProperty("lSyncCustomers", true);
    }
    bkwSyncPOS* make()
    {
        // The cast yields null if the key produced another engine type, which the callers'
        // ASSERT_NE then catches. The callers take ownership through EnginePtr.
        return qobject_cast<bkwSyncPOS*>(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
    }
};

TEST_F(BackOfficeEngine, StartMakesTheReadersTheSettingsCallForAndNamesAKindTheBackOfficeLacks)
{
    EnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    EXPECT_EQ(pos->cType(), QStringLiteral("QuickBooks"));
    EXPECT_EQ(pos->property("cSyncDirection").toString(), QStringLiteral("from QuickBooks"));
    EXPECT_NE(pos->oPOSCategories(), nullptr);
    EXPECT_NE(pos->oPOSSubCategories(), nullptr);
    EXPECT_NE(pos->oPOSProducts(), nullptr);
    EXPECT_EQ(pos->oPOSOEM(), nullptr); // brands are not pulled
    // Null like the brand reader above, but for another reason: customers were asked for and the
    // factory gave nothing, so this gap is logged and the brand one is not.
    EXPECT_EQ(pos->oPOSCustomers(), nullptr);
    EXPECT_FALSE(pos->isImportMode());
    EXPECT_TRUE(messages(1).contains(QStringLiteral("QuickBooks offers no customer reader.")));
    // Joining the log makes this a substring search; contains on the list itself would match only
    // whole entries.
    EXPECT_FALSE(messages(1).join(QLatin1Char('|')).contains(QLatin1String("brand")));
}

TEST_F(BackOfficeEngine, CategoryReadersStayUnmadeWhileCategoriesAreLinkedByName)
{
    QObject profile;
    profile.setProperty("lLinkCategoriesByName", true);
    // Locals are destroyed in reverse order, so the engine goes first, then the scope, then the
    // profile it wraps.
    bk::GlobalScope scope("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
    EnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    EXPECT_EQ(pos->oPOSCategories(), nullptr);
    EXPECT_EQ(pos->oPOSSubCategories(), nullptr);
    EXPECT_NE(pos->oPOSProducts(), nullptr);
}

// A row is blank when it has at least one of sku, name and upc and those it has are empty. An
// empty sku with a price of 3.0 is blank, as the price is ignored; a price alone is not, as there
// is no match column to judge by. Spaces count as empty.
TEST(BackOfficeImport, BlankImportRowsHaveMatchColumnsAllEmpty)
{
    struct Case {
        const char* title;
        std::vector<std::pair<const char*, bk::Value>> fields;
        bool blank;
    };
    const std::vector<Case> cases{
        {"all three empty", {{"sku", bk::Value("  ")}, {"name", bk::Value("")}, {"upc", bk::Value("")}}, true},
        {"only an empty SKU column", {{"sku", bk::Value("")}, {"price", bk::Value(3.0)}}, true},
        {"a name", {{"sku", bk::Value("")}, {"name", bk::Value("Red Cap")}}, false},
        {"a UPC alone", {{"upc", bk::Value("012345678905")}}, false},
        {"none of the columns", {{"price", bk::Value(3.0)}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto record = bk::Record::make();
        for (const auto& [name, value] : c.fields) record->set(name, value);
        EXPECT_EQ(bkwSyncPOS::isBlankImport(record), c.blank);
    }
}

TEST_F(BackOfficeEngine, ASourceNamedLikeAnImportTurnsOnImportMode)
{
    EnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    // Declared after the engine, so it is destroyed before it.
    QObject source;
    source.setProperty("name", QStringLiteral("bkImportCSV"));
    pos->setOPOSProducts(&source);
    EXPECT_TRUE(pos->isImportMode());
    // Detaches the source while it is still alive; otherwise the engine would outlast the object
    // it points to.
    pos->setOPOSProducts(nullptr);
}

} // namespace

namespace {

TEST_F(BackOfficeEngine, AnUnreadableBackOfficeStopsTheProductPullWithOneCountedError)
{
    EnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    // The alias is the name the failure messages use for the query.
    pos->oPOSProducts()->setProperty("alias", QStringLiteral("posproduct"));
    EXPECT_FALSE(pos->syncProducts());
    EXPECT_EQ(pos->property("nErrors").toInt(), 1);
    ASSERT_FALSE(services.posts.isEmpty());
    // The post adds the back office's name and advice to the user, while the log entry checked
    // below holds the bare failure.
    EXPECT_EQ(services.posts.last(), QStringLiteral("QuickBooks: posproduct query failed.\r\n\r\n"
                                                    "Suggested fix: Close applications, reboot and retry."));
    EXPECT_TRUE(messages(1).contains(QStringLiteral("posproduct query failed.")));
}

TEST_F(BackOfficeEngine, WithoutAProductReaderTheProductPullStopsWithACountedError)
{
    EnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    // Takes away the reader that start had made. Unlike a missing customer reader, which is only
    // named at start, this makes syncProducts return false and raises nErrors.
    pos->setOPOSProducts(nullptr);
    EXPECT_FALSE(pos->syncProducts());
    EXPECT_EQ(pos->property("nErrors").toInt(), 1);
    EXPECT_TRUE(messages(1).contains(QStringLiteral("QuickBooks offers no product reader: products were not pulled.")));
}

} // namespace
