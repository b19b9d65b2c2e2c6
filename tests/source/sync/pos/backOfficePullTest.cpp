/*
 * Runs the POS sync engine with the Keystroke and Ascend product readers and checks what lands in
 * a SQLite catalogue and in the message log. SetUp builds the catalogue and turns on the category,
 * brand and customer pulls. Each test then names its back office, fills the shared profile object
 * and calls offer to settle which reader keys yield an object. All of that comes before make(),
 * because the engine already holds its readers when make() returns. syncProducts then moves the
 * export's rows into the catalogue, and pulledSkus reads them back over the fixture's own
 * connection.
 */
#include "../SyncTestSupport.h"
#include "CatalogSchema.h"
#include "QObjectAdapter.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "ascendProduct.h"
#include "bkObjectFactory.h"
#include "bkwSyncPOS.h"
#include "ksProduct.h"
#include "registerBackofficeClasses.h"
#include "registerDataClasses.h"

#include <QDir>
#include <QFile>

#include <filesystem>

using namespace synctest;

namespace {

// The readers the class lookup gives each back office: its product reader,
// and no object for a kind it has no reader of.
template <typename Reader>
void offer(const QStringList& missing)
{
    bkObjectFactory::registerClass(QStringLiteral("boappProduct"), [](const QVariantList& values) -> QObject* {
        auto* reader = new Reader();
        // A reader whose init refuses is deleted here, so the engine gets the same null as for a
        // kind with no reader. One that succeeds is handed to the caller.
        if (!reader->init(values)) {
            delete reader;
            return nullptr;
        }
        return reader;
    });
    // The key stays registered, but its factory answers null; that is how a back office without
    // this reader looks to the engine.
    for (const QString& key : missing)
        bkObjectFactory::registerClass(key, [](const QVariantList&) -> QObject* { return nullptr; });
}

class BackOfficePull : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        bk::data::registerClasses();
        bk::backoffice::registerClasses();
        bk::shell::registerSyncEngine<bkwSyncPOS>(QString::fromLatin1(bkwSyncEngine::kSyncPOS));
        app.setProperty("lSyncCategoriesFromPOS", true);
        app.setProperty("lSyncOEMsFromPOS", true);
        app.setProperty("lSyncCustomers", true);
        // The scope wraps the address of profile, so properties that a test sets later are still
        // seen through oBackOfficeApp.
        m_profile = std::make_unique<bk::GlobalScope>("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
        // The catalogue the pulled products are written to.
        const std::string path = (folder() + QStringLiteral("data/riRadUdira")).toStdString();
        // SQLite creates a missing file but not a missing folder, so data/ must exist before the
        // backend opens.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        m_store = std::make_unique<bk::SqliteBackend>(path + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(m_store.get());
        // A fatal failure here leaves SetUp early and the test body is skipped, but TearDown still
        // runs; its resets accept pointers that were never filled.
        ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        // The services and the app get the path without ".wxdb", while the backend above was
        // opened with the suffix added.
        services.setDatabase(QString::fromStdString(path));
        app.setProperty("cDatabase", QString::fromStdString(path));
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the scope and the catalogue connection go before the
        // base class tears down.
        m_profile.reset();
        m_store.reset();
        SyncTest::TearDown();
    }
    // The products the pull wrote, by SKU.
    QStringList pulledSkus()
    {
        QStringList skus;
        const bk::CursorPtr c = m_store->select("select rtrim(sku) from product order by sku");
        // Records count from 1. A null cursor ends the loop before its first pass, so a failed
        // select shows up as an empty list in the comparison. Ordering by SKU lets the tests
        // compare one joined string.
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r) skus << QString::fromStdString(c->value(r, 0).toString()).trimmed();
        return skus;
    }
    EnginePtr make()
    {
        return EnginePtr(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
    }
    // An Ascend back office with every other reader switched on, its import
    // folder holding the fixture export or nothing.
    QString ascend(bool withExport)
    {
        app.setProperty("cPOSSystem", QStringLiteral("Ascend"));
        const QString import = folder() + QStringLiteral("ascend/");
        QDir().mkpath(import);
        if (withExport)
            QFile::copy(QStringLiteral(WEXMORA_FIXTURES_DIR "/ascend/items-export.csv"),
                        import + QStringLiteral("Items20261220.csv"));
        profile.setProperty("cImportPath", import);
        offer<ascendProduct>({QStringLiteral("boappCategory"), QStringLiteral("boappSubCategory"),
                              QStringLiteral("boappOEM"), QStringLiteral("boappCustomer")});
        // The path keeps its trailing slash, and the test without an export builds its expected
        // reason from it unchanged.
        return import;
    }

    // Declared before m_profile, so it is destroyed after the scope that points to it.
    QObject profile;

private:
    std::unique_ptr<bk::GlobalScope> m_profile;
    std::unique_ptr<bk::SqliteBackend> m_store;
};

// Linking by name keeps the category readers from being made at all, so only the customer key
// needs a factory that answers null.
TEST_F(BackOfficePull, AKeystrokePullWithCustomersOnNamesTheMissingReaderAndReadsTheExport)
{
    app.setProperty("cPOSSystem", QStringLiteral("Keystroke"));
    // Keystroke links categories and brands by name.
    profile.setProperty("lLinkCategoriesByName", true);
    profile.setProperty("lLinkBrandsByName", true);
    const QString ks = folder() + QStringLiteral("keystrok/");
    QDir().mkpath(ks);
    profile.setProperty("cKeystrokePath", ks);
    const QString runner = folder() + QStringLiteral("ksr.sh");
    QFile script(runner);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec /usr/bin/python3 '" WEXMORA_FAKES_DIR "/keystroke_ksr.py' --fixture '" WEXMORA_FIXTURES_DIR
                 "/keystroke/matrix-export.txt' -- \"$@\"\n");
    // Closing flushes the script to disk before anything tries to run it.
    script.close();
    // setPermissions replaces the whole set, so read and write are named along with the execute
    // right that a newly written file lacks.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    profile.setProperty("cKSReportProgram", runner);
    offer<ksProduct>({QStringLiteral("boappCustomer")});

    EnginePtr engine = make();
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    ASSERT_NE(pos->oPOSProducts(), nullptr);
    EXPECT_EQ(pos->oPOSCustomers(), nullptr);
    EXPECT_EQ(pos->oPOSCategories(), nullptr);
    // These go on the reader itself, so they must follow make(), which creates it, and precede
    // syncProducts, which runs its query.
    pos->oPOSProducts()->setProperty("nWaitInterval", 50);
    pos->oPOSProducts()->setProperty("nTimeoutSeconds", 400);
    pos->syncProducts();
    const QStringList log = messages(1);
    EXPECT_TRUE(log.contains(QStringLiteral("Keystroke offers no customer reader."))) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("query failed")).isEmpty()) << log.join('\n').toStdString();
    // Five agrees with the SKUs below: CAP, MUG and the three SHIRT elements.
    EXPECT_EQ(pos->oPOSProducts()->property("nFilterCount").toInt(), 5);
    // The matrix head and its three elements, and the plain items, reach the catalogue.
    EXPECT_EQ(pulledSkus().join(QLatin1Char(',')).toStdString(), "CAP,MUG,SHIRT.BL,SHIRT.GR,SHIRT.RD");
}

TEST_F(BackOfficePull, AnAscendPullNamesEachMissingReaderAndReadsTheLatestExport)
{
    ascend(true);

    EnginePtr engine = make();
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    pos->syncProducts();
    const QStringList log = messages(1);
    // These are the words used in the messages, not the keys: boappOEM is reported as "brand".
    // None of the four gaps keeps the products from being pulled.
    for (const char* kind : {"category", "subcategory", "brand", "customer"})
        EXPECT_TRUE(log.contains(QStringLiteral("Ascend offers no %1 reader.").arg(QLatin1String(kind)))) << kind;
    EXPECT_TRUE(log.filter(QStringLiteral("query failed")).isEmpty()) << log.join('\n').toStdString();
    EXPECT_EQ(pos->oPOSProducts()->property("nFilterCount").toInt(), 4);
    // The item lookup code is the SKU of each product written.
    EXPECT_EQ(pulledSkus().join(QLatin1Char(',')).toStdString(), "1001,1002,1003,1004");
}

// The import folder exists but is empty, so the reader is made as usual and the failure comes only
// when the pull queries it.
TEST_F(BackOfficePull, AnAscendPullWithoutAnExportFailsTheProductStepWithItsReason)
{
    const QString import = ascend(false);

    EnginePtr engine = make();
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    EXPECT_FALSE(pos->syncProducts());
    const QString reason = QStringLiteral("No Ascend export (*.CSV) in ") + import + QStringLiteral(".");
    ASSERT_FALSE(services.posts.isEmpty());
    EXPECT_EQ(services.posts.last(), QStringLiteral("Ascend: ascProduct query failed."));
    const QStringList log = messages(1);
    const auto at = log.indexOf(reason);
    // indexOf gives -1 when the reason is absent; without this stop, at + 1 would be 0 and the
    // next check would look at an unrelated first entry.
    ASSERT_GE(at, 0) << log.join('\n').toStdString();
    // The reader's reason comes first and the general failure follows it. The posted text carries
    // the "Ascend: " prefix; the logged one does not.
    EXPECT_EQ(log.value(at + 1), QStringLiteral("ascProduct query failed."));
    // One failed pull counts once, though it logs two lines and four other readers are missing.
    EXPECT_EQ(pos->property("nErrors").toInt(), 1);
}

} // namespace
