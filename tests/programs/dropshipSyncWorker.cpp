// One workstation pressing Sync on one drop-ship row: the program opens the
// catalogue file and the supplier catalogue it is given, makes the supplier's
// order object as the console does and runs its sync of one order. It prints
// every message the object raises ("message: ...") and the answer
// ("result: 1" or "result: 0"), so that a test can run two of them at once.
//
//   dropship_sync_worker CATALOGUE CACHE_DATABASE SUPPLIER_ROOT XML_FOLDER
//                        CUSTOMER USER PASSWORD SHORT_NAME ORDER_NUMBER
// The test PostgreSQL is the one the WEXMORA_PG_* variables name.

#include "../source/dropship/CacheWorld.h"

#include "CatalogSchema.h"
#include "DataSession.h"
#include "Globals.h"
#include "Record.h"
#include "bkObjectFactory.h"
#include "registerCatalogClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerDropshipClasses.h"
#include "registerWebApiClasses.h"
#include "wxDSOrderBizObj.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

bk::Value text(const char* s) { return bk::Value(std::string(s)); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    if (argc != 10) {
        std::fprintf(stderr, "usage: dropship_sync_worker CATALOGUE CACHE_DATABASE SUPPLIER_ROOT XML_FOLDER CUSTOMER "
                             "USER PASSWORD SHORT_NAME ORDER_NUMBER\n");
        return 2;
    }
    bk::DataSession session;
    bk::SessionScope scope(session);
    bk::DataSession::setCurrent(nullptr);
    bkObjectFactory::instance();
    bk::DataSession::setCurrent(&session);
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::catalog::registerClasses();
    bk::webapi::registerClasses();
    bk::dropship::registerClasses();

    auto app = bk::Record::make();
    app->set("cDatabase", text(argv[1]));
    app->set("cXMLPath", text(argv[4]));
    auto dropShip = cachetest::cacheSettings("QPSQL", argv[2]);
    dropShip->set("cSportsSouthAPIPath", text(argv[3]));
    auto remote = bk::Record::make();
    remote->set("lDropShipEnabled", bk::Value(true));
    remote->set("cFeedSSCustomerNumber", text(argv[5]));
    remote->set("cFeedSSUsername", text(argv[6]));
    remote->set("cFeedSSPassword", text(argv[7]));
    bk::GlobalScope appScope("oApp", bk::Value(std::shared_ptr<bk::Object>(app)));
    bk::GlobalScope dropShipScope("oConfigDropShip", bk::Value(std::shared_ptr<bk::Object>(dropShip)));
    bk::GlobalScope remoteScope("oRemoteConfig", bk::Value(std::shared_ptr<bk::Object>(remote)));

    auto* order = qobject_cast<wxDSOrderBizObj*>(
        bkObjectFactory::instance().make(QStringLiteral("dsOrder") + QString::fromLocal8Bit(argv[8])));
    if (!order) {
        std::printf("result: 0\n");
        return 1;
    }
    QObject::connect(order, &wxDSOrderBizObj::postMessage, order, [](const QString& message, bool, int, int, bool) {
        std::printf("message: %s\n", message.toUtf8().constData());
        std::fflush(stdout);
    });
    const bool ok = order->sync(QString::fromLocal8Bit(argv[9]));
    std::printf("result: %d\n", ok ? 1 : 0);
    std::fflush(stdout);
    order->release();
    return 0;
}
