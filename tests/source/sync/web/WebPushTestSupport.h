#pragma once

// What the web engine's tests stand on: the engines' stand-in application
// object, a catalogue on the native back end in the test's folder, the
// store's classes under the "webApp" keys (as the class lookup binds them for
// a BigCommerce profile), the fake store, the store's WebDAV share with the
// real image upload, and the shared supplier catalogue on the test
// PostgreSQL, whose table classes the engine reaches only by their keys.

#include "../SyncTestSupport.h"

#include "../../dropship/SupplierServer.h"
#include "BigCommerceFake.h"
#include "WebDavFake.h"
#include "DataSession.h"
#include "Globals.h"
#include "Record.h"
#include "SqliteBackend.h"
#include "bkwSyncWeb.h"

#include <QObject>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

namespace webpushtest {

struct Field {
    const char* name;
    bk::Value value;
};

class WebPush : public synctest::SyncTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The fake store, started; the profile then points at it.
    void startStore();
    // The engine, started and its image upload connected; null when it refused.
    bkwSyncWeb* make();

    // One row written straight into a table, as another program would.
    void insertRow(const std::string& table, std::vector<Field> fields);
    // A stand-alone product, due for the push, in one category the store has.
    void plantProduct(int64_t pk, const char* sku, std::vector<Field> more = {});
    // A category with its web key, and a product's or family's link to it.
    void plantCategory(int64_t pk, int64_t webKey);
    void link(const char* parent, int64_t owner, int64_t category);
    bk::Value stored(const std::string& sql);

    // The supplier catalogue, for the engine's "cacheFeed" and "cacheProdQty";
    // answers why it cannot stand (the test then skips), or empty.
    std::string openSupplier();
    void supplierRow(int64_t pk, bool active, int64_t quantity);

    // The store's WebDAV share, started by SetUp, and the real upload class
    // under the profile's image key, with source and resized folders of the test.
    void startShare();
    // The requests that changed the store, verb and path after the hash,
    // of the paths that hold the part.
    std::vector<std::string> storeWrites(const std::string& part = {});
    // A picture in the source folder; answers its name.
    QString picture(const QString& name);

    bigcommercetest::TestHost host;
    bigcommercetest::FakeStore store;
    webdavtest::Share share;
    std::unique_ptr<bk::SqliteBackend> catalogue;
    cachetest::SupplierServer suppliers;
    bk::DateTime clock = bk::DateTime::fromParts(2026, 12, 26, 15, 4, 5);
    std::vector<int> pauses;

private:
    bk::DataSession m_session;
    std::unique_ptr<bk::SessionScope> m_scope;
};

using WebEnginePtr = std::unique_ptr<bkwSyncWeb, synctest::Released>;

// The remote configuration and the back-office settings an order run reads,
// as globals while installed: the drop-ship feature off, no ship-to address
// required and no store-credit SKU unless a test sets them before.
class OrderSettings {
protected:
    void installOrderSettings()
    {
        remote->set("lDropShipEnabled", bk::Value(false));
        backOffice->set("lRequireShipToAddress", bk::Value(false));
        backOffice->set("cStoreCreditSKU", bk::Value(""));
        m_remote = std::make_unique<bk::GlobalScope>("oRemoteConfig", bk::Value(std::shared_ptr<bk::Object>(remote)));
        m_backOffice =
            std::make_unique<bk::GlobalScope>("oBackOfficeApp", bk::Value(std::shared_ptr<bk::Object>(backOffice)));
    }
    void releaseOrderSettings()
    {
        m_remote.reset();
        m_backOffice.reset();
    }

    std::shared_ptr<bk::Record> remote = bk::Record::make();
    std::shared_ptr<bk::Record> backOffice = bk::Record::make();

private:
    std::unique_ptr<bk::GlobalScope> m_remote;
    std::unique_ptr<bk::GlobalScope> m_backOffice;
};

} // namespace webpushtest
