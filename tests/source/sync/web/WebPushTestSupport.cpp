/*
 * Sets up what the web engine needs to run under test: a SQLite catalogue in the test's folder,
 * store classes bound to their keys, a clock the test controls and a WebDAV share for pictures.
 * SetUp has to finish before rows are planted or an engine is made, because both rely on the open
 * catalogue and the profile settings. The planting helpers go through insertRow, and stored reads
 * the engine's results back from the same catalogue. The fake store is not part of SetUp; a test
 * that wants it calls startStore.
 */
#include "WebPushTestSupport.h"

#include "CatalogSchema.h"
#include "CatalogTransactions.h"
#include "SchemaManager.h"
#include "StoreKeys.h"
#include "TextCompare.h"
#include "bcCategory.h"
#include "bcFamily.h"
#include "bcProduct.h"
#include "bcProductVariant.h"
#include "bcStoreResources.h"
#include "bkObjectFactory.h"
#include "bkwCursorAdapter.h"
#include "registerCatalogClasses.h"
#include "registerDataClasses.h"
#include "registerWebApiClasses.h"

#include <QDir>
#include <QImage>

#include <filesystem>

namespace webpushtest {

void WebPush::SetUp()
{
    synctest::SyncTest::SetUp();
    bk::data::registerClasses();
    bk::webapi::registerClasses();
    // A derived fixture can bind these keys again once this SetUp has returned, as WavePush does
    // with its own classes.
    storekeys::bind<bcProduct>("webAppProduct");
    storekeys::bind<bcFamily>("webAppFamily");
    storekeys::bind<bcProductVariant>("webAppProductAttr");
    storekeys::bind<bcBrand>("webAppOEM");
    storekeys::bind<bcCustomer>("webAppCustomer");
    storekeys::bind<bcCategory>("webAppCategory");
    storekeys::missing().clear();

    m_scope = std::make_unique<bk::SessionScope>(m_session);
    const std::string path = folder().toStdString() + "data/catalog";
    // SQLite creates a missing database file but not its folder.
    std::filesystem::create_directories(folder().toStdString() + "data");
    catalogue = std::make_unique<bk::SqliteBackend>(path + ".wxdb", bk::SqliteOptions{}, true);
    bk::SchemaManager m("unused", bk::catalog::CatalogSchema::declaration());
    m.setCurrent(catalogue.get());
    ASSERT_TRUE(m.update(bk::SchemaManager::kAllTables)) << m.cErrorText;
    // The setting leaves off the ".wxdb" that the file opened above carries.
    app.setProperty("cDatabase", QString::fromStdString(path));
    app.setProperty("cWebApp", QStringLiteral("BigCommerce"));
    app.setProperty("cMatchProductsBy", QStringLiteral("sku"));
    // The lambda reads the member on each call, so a test that moves the clock affects an engine
    // already made.
    bkwCursorAdapter::setClock([this] { return clock; });
    startShare();
}

void WebPush::TearDown()
{
    // The clock function holds this fixture's address, so it must not outlive it.
    bkwCursorAdapter::setClock(nullptr);
    m_session.closeAll();
    bk::CatalogTransactions::closeAll();
    suppliers.close();
    m_scope.reset();
    synctest::SyncTest::TearDown();
}

void WebPush::startStore()
{
    ASSERT_TRUE(store.start()) << store.why().toStdString();
    host.setAPIHost(store.base());
}

// The cast gives null for a refused engine as well as for one of another class. Pauses the engine
// asks for are noted in the pauses list. The caller owns the result, which the tests wrap in a
// WebEnginePtr.
bkwSyncWeb* WebPush::make()
{
    auto* e = qobject_cast<bkwSyncWeb*>(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncWeb)));
    if (e) e->setPause([this](int s) { pauses.push_back(s); });
    // A run connects the image upload before its first step.
    if (e) e->beforeSync();
    return e;
}

// Fields pk and webPK for category2 give: insert into category2 ("pk", "webpk") values (?1, ?2).
// The values are bound in the same order, and at least one field is needed for a valid statement.
void WebPush::insertRow(const std::string& table, std::vector<Field> fields)
{
    std::string names, marks;
    std::vector<bk::Value> values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        names += (i ? ", \"" : "\"") + bk::lower(fields[i].name) + "\"";
        marks += (i ? ", ?" : "?") + std::to_string(i + 1);
        values.push_back(fields[i].value);
    }
    catalogue->exec("insert into " + table + " (" + names + ") values (" + marks + ")", values);
}

void WebPush::plantCategory(int64_t pk, int64_t webKey)
{
    insertRow("category2", {{"pk", bk::Value(pk)}, {"webPK", bk::Value(webKey)}, {"name", bk::Value("Caps")},
                            {"fullName", bk::Value("Caps")}, {"fkParent", bk::Value(int64_t(0))},
                            {"webFKTree", bk::Value(int64_t(1))}});
}

void WebPush::link(const char* parent, int64_t owner, int64_t category)
{
    insertRow("CatLink", {{"parent", bk::Value(parent)}, {"fkParent", bk::Value(owner)}, {"fkCategory", bk::Value(category)},
                          {"categoryName", bk::Value("Caps")}});
}

void WebPush::plantProduct(int64_t pk, const char* sku, std::vector<Field> more)
{
    std::vector<Field> fields{{"pk", bk::Value(pk)},
                              {"sku", bk::Value(sku)},
                              {"name", bk::Value(std::string("Cap ") + sku)},
                              {"active", bk::Value(true)},
                              {"fkFamily", bk::Value(int64_t(0))},
                              {"categoryCount", bk::Value(int64_t(1))},
                              {"basePrice", bk::Value(bk::Currency::fromDouble(10))},
                              {"quantity", bk::Value(int64_t(4))},
                              {"lastSave", bk::Value(clock)}};
    // A field given by the caller replaces the default of the same name, whatever its case, since
    // naming a column twice would break the insert. A quantity of 0 thus replaces the 4, while
    // productNumber, which has no default, is appended.
    for (Field& f : more) {
        bool replaced = false;
        for (Field& have : fields)
            if (bk::iequals(have.name, f.name)) {
                have.value = f.value;
                replaced = true;
            }
        if (!replaced) fields.push_back(f);
    }
    insertRow("product", fields);
}

// Takes the first column of the first row; rows count from 1 and columns from 0. No row gives an
// empty value, and text loses its trailing blanks so that it compares with plain literals.
bk::Value WebPush::stored(const std::string& sql)
{
    bk::CursorPtr c = catalogue->select(sql);
    if (!c || c->reccount() == 0) return bk::Value();
    const bk::Value v = c->value(1, 0);
    return v.isText() ? bk::Value(bk::rtrim(v.text())) : v;
}

std::string WebPush::openSupplier() { return suppliers.open(); }

void WebPush::startShare()
{
    ASSERT_TRUE(share.start()) << share.why().toStdString();
    // Both folder names keep their closing slash because file names are appended to them directly.
    const QString sources = folder() + QStringLiteral("Source Images/");
    const QString resized = folder() + QStringLiteral("Resized Images/");
    QDir().mkpath(sources);
    QDir().mkpath(resized);
    app.setProperty("cSourceImagesFolder", sources);
    app.setProperty("cResizedImagesFolder", resized);
    webApp->setProperty("cClassImageSync", QStringLiteral("bcImageSync"));
    webApp->setProperty("cWebDAVURL", share.base() + QStringLiteral("dav"));
    webApp->setProperty("cUserWebDAV", QStringLiteral("dav-user"));
    webApp->setProperty("cPassword", share.password());
    webApp->setProperty("cWebDAVCAFile", share.ca());
}

std::vector<std::string> WebPush::storeWrites(const std::string& part)
{
    std::vector<std::string> out;
    // Reads are dropped, and the part between the verb and the first "/v" is cut out, so "PUT
    // /stores/x/v3/items/5" becomes "PUT /v3/items/5". Each line kept must therefore contain "/v".
    for (const std::string& line : store.requestLines())
        if (line.rfind("GET", 0) != 0 && line.find(part) != std::string::npos)
            out.push_back(line.substr(0, line.find(' ')) + " " + line.substr(line.find("/v")));
    return out;
}

QString WebPush::picture(const QString& name)
{
    // The file format follows the extension in the name, and the folder must already have been
    // made by startShare.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::blue);
    EXPECT_TRUE(img.save(folder() + QStringLiteral("Source Images/") + name)) << name.toStdString();
    return name;
}

void WebPush::supplierRow(int64_t pk, bool active, int64_t quantity) { suppliers.product(pk, active, quantity); }

} // namespace webpushtest
