#pragma once

// The product pull as a run sees it: the back-office engine over the
// QuickBooks desktop simulator with the pull company, a catalogue on the
// native back end in the test's folder, the desktop profile and the
// back-office profile as a plain object, and a clock the test moves.

#include "../../backoffice/QbTestSupport.h"
#include "../SyncTestSupport.h"

#include "CatalogSchema.h"
#include "QbSimCompany.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "TextCompare.h"
#include "bkImportCSV.h"
#include "bkObjectFactory.h"
#include "bkQBXMasterObject.h"
#include "bkwCursorAdapter.h"
#include "bkwQBCategoryCursorAdapter.h"
#include "bkwQBOEMCursorAdapter.h"
#include "bkwQBProductCursorAdapter.h"
#include "bkwQBSubCategoryCursorAdapter.h"
#include "bkwSyncPOS.h"
#include "registerBackofficeClasses.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace pulltest {

inline bk::DateTime at(int day, int h = 9) { return bk::DateTime::fromParts(2026, 12, day, h, 0, 0); }

class ProductPull : public synctest::SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        bk::backoffice::registerClasses();
        // The keys the shell's lookup turns into the desktop readers.
        bkObjectFactory::registerClass<bkwQBCategoryCursorAdapter>(QStringLiteral("boappCategory"));
        bkObjectFactory::registerClass<bkwQBSubCategoryCursorAdapter>(QStringLiteral("boappSubCategory"));
        bkObjectFactory::registerClass<bkwQBOEMCursorAdapter>(QStringLiteral("boappOEM"));
        bkObjectFactory::registerClass<bkwQBProductCursorAdapter>(QStringLiteral("boappProduct"));
        // The desktop has no sales-rep reader, whatever a test before registered.
        bkObjectFactory::registerClass(QStringLiteral("boappSalesRep"), [](const QVariantList&) -> QObject* { return nullptr; });
        path = (folder() + QStringLiteral("data/riRadUdira")).toStdString();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        store = std::make_unique<bk::SqliteBackend>(path + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(store.get());
        ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        services.setDatabase(QString::fromStdString(path));
        bkwCursorAdapter::setClock([this] { return clock; });

        qbProfile.xmlPath = folder() + QStringLiteral("qbxml/");
        QDir().mkpath(qbProfile.xmlPath);
        bk::QbDesktopProfile::install(&qbProfile);
        company = std::make_shared<QbSimCompany>(qbtest::tablesFolder());
        ASSERT_TRUE(company->loadFixture(qbtest::fixture("pull.xml")));
        registration.emplace(company);

        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"cDatabase", QString::fromStdString(path)},
                 {"cPOSSystem", QStringLiteral("QuickBooks")},
                 {"lSyncCategoriesFromPOS", true},
                 {"lSyncOEMsFromPOS", true},
                 {"lSyncCustomers", false},
                 {"cPOSName", QStringLiteral("Name")},
                 {"cPOSsku", QStringLiteral("Name")},
                 {"cPOSDescription", QString()},
                 {"cMatchProductsBy", QStringLiteral("Sku")},
                 {"lAutoProperCaseProductName", false}})
            app.setProperty(name, value);
        backOffice.setProperty("cExcludePrefix", QString());
        backOfficeScope.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&backOffice));
    }
    void TearDown() override
    {
        engine.reset();
        bkQBXMasterObject::releaseGlobal();
        registration.reset();
        bk::QbDesktopProfile::install(nullptr);
        backOfficeScope.reset();
        bkwCursorAdapter::setClock(nullptr);
        store.reset();
        SyncTest::TearDown();
    }

    // A started engine with the pause taken out, unless the test keeps the
    // engine's own.
    bkwSyncPOS* make()
    {
        // One engine at a time: a live one holds the run lock.
        engine.reset();
        engine.reset(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
        auto* pos = qobject_cast<bkwSyncPOS*>(engine.get());
        if (pos && !keepEnginePause) pos->setPause([](int) {});
        return pos;
    }
    bool keepEnginePause = false;
    // One pull of products by a new engine; its counters stay readable
    // until the next pull.
    bool pull()
    {
        bkwSyncPOS* pos = make();
        return pos && pos->syncProducts();
    }
    int counter(const char* name) const { return engine ? engine->property(name).toInt() : -1; }

    std::string listID(const char* type, const char* fullName) const
    {
        const QbSimCompany::Record* r = company->find(type, fullName);
        return r ? r->fields.at("ListID") : std::string("?");
    }

    // A catalogue row written as another program would.
    void insert(const std::string& table, const std::map<std::string, bk::Value>& row)
    {
        std::string names, marks;
        std::vector<bk::Value> values;
        for (const auto& [name, value] : row) {
            names += (values.empty() ? "\"" : ", \"") + name + "\"";
            values.push_back(value);
            marks += (values.size() > 1 ? ", ?" : "?") + std::to_string(values.size());
        }
        store->exec("insert into " + table + " (" + names + ") values (" + marks + ")", values);
    }
    void product(const std::map<std::string, bk::Value>& row)
    {
        std::map<std::string, bk::Value> full{{"active", bk::Value(true)}, {"purge", bk::Value(false)},
                                              {"isDropShip", bk::Value(false)}, {"quantity", bk::Value(0)},
                                              {"lastSave", bk::Value(at(1))}};
        for (const auto& [k, v] : row) full[k] = v;
        insert("product", full);
    }
    bk::Value value(const std::string& sql, const std::vector<bk::Value>& args = {})
    {
        bk::CursorPtr c = store->select(sql, args);
        if (!c || c->reccount() == 0) return bk::Value();
        const bk::Value v = c->value(1, 0);
        return v.isText() ? bk::Value(bk::rtrim(v.text())) : v;
    }
    // A product field by the product's trimmed SKU (the first such row).
    bk::Value field(const std::string& sku, const std::string& name)
    {
        return value("select \"" + name + "\" from product where rtrim(sku) = ?1 order by pk", {bk::Value(sku)});
    }
    int64_t count(const std::string& where = "1 = 1", const std::vector<bk::Value>& args = {})
    {
        return value("select count(*) from product where " + where, args).toInt();
    }

    std::string path;
    std::unique_ptr<bk::SqliteBackend> store;
    bk::DateTime clock = at(2);
    qbtest::TestProfile qbProfile;
    std::shared_ptr<QbSimCompany> company;
    std::optional<QbDesktopSim::Registration> registration;
    QObject backOffice;
    std::optional<bk::GlobalScope> backOfficeScope;
    synctest::EnginePtr engine;
};

class ProductImport : public ProductPull {
protected:
    // The engine as the import dialog drives it: options set, the import
    // object in place of the product reader, the product pull alone.
    bool importFile(const QString& csv)
    {
        const QString file = folder() + QStringLiteral("import.csv");
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        f.write(csv.toUtf8());
        f.close();
        bkwSyncPOS* pos = make();
        if (!pos) return false;
        pos->setProperty("cSyncDirection", QString());
        importer = std::make_unique<bkImportCSV>();
        if (!importer->init()) return false;
        importer->m_cImportFile = file;
        importer->m_oTargetCursor = pos->oProducts();
        if (!importer->import()) return false;
        importer->m_cImageFolder = imageFolder;
        // As the dialog does after setting its options: a refusal ends the import.
        if (beforeImport && !beforeImport(pos)) return false;
        pos->setOPOSProducts(importer.get());
        const bool ok = pos->syncProducts();
        pos->setOPOSProducts(nullptr);
        return ok;
    }
    std::unique_ptr<bkImportCSV> importer;
    std::function<bool(bkwSyncPOS*)> beforeImport;
    QString imageFolder;
};

} // namespace pulltest
