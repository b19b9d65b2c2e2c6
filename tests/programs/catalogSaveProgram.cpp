#include "CatalogTransactions.h"
#include "DataSession.h"
#include "Globals.h"
#include "Record.h"
#include "bkObjectFactory.h"
#include "bkwProductCursorAdapter.h"
#include "registerCatalogClasses.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

// Saves new products into a catalogue with the audit log on and says
// "saved <pk>" on standard output after each save, so that a test can kill
// it at a chosen moment, or start two at once.
//
//   --database <container>   the native catalogue (data/riRadUdira)
//   --server <connection>    or the server database
//   --saves <n>              how many products (default 1)
//   --prefix <text>          the start of their SKUs
//   --wait                   says "ready", then reads one line before the first save
//   --pause <moment> <n>     in the n-th save, says "paused" at the moment and
//                            waits for standard input to close: insert (the
//                            row is written, its events have not run), event
//                            (its insert event has run), write (the row's
//                            write is over), save (the save is over)
//
// Exit code 0 when every save succeeded, 2 at the first that did not.

namespace {

class PausingProduct : public bkwProductCursorAdapter {
public:
    QString moment;
    int at = 0;
    int current = 0;

    void AfterInsert(bool ok) override
    {
        pause("insert");
        bkwProductCursorAdapter::AfterInsert(ok);
        pause("event");
    }
    void AfterCursorUpdate(bool ok) override
    {
        bkwProductCursorAdapter::AfterCursorUpdate(ok);
        pause("write");
    }

protected:
    void postSaveHook() override
    {
        bkwProductCursorAdapter::postSaveHook();
        pause("save");
    }

private:
    void pause(const char* here)
    {
        if (current != at || moment != QLatin1String(here)) return;
        std::printf("paused\n");
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {}
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char* name) {
        const int i = int(args.indexOf(QString::fromLatin1(name)));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const int saves = option("--saves").isEmpty() ? 1 : option("--saves").toInt();
    const QString prefix = option("--prefix");

    // Made outside every data session: the factory keeps the one current at its making.
    bkObjectFactory::instance();
    bk::catalog::registerClasses();
    bk::DataSession session;
    bk::SessionScope scope(session);

    bk::RecordPtr oApp = bk::Record::make();
    oApp->set("lAudit", bk::Value(true));
    if (const QString server = option("--server"); !server.isEmpty()) {
        oApp->set("cDBType", bk::Value("SQL"));
        oApp->set("cDBConnectionString", bk::Value(server.toStdString()));
    } else {
        oApp->set("cDatabase", bk::Value(option("--database").toStdString()));
    }
    bk::GlobalScope global("oApp", bk::Value(std::shared_ptr<bk::Object>(oApp)));

    auto* product = new PausingProduct;
    if (const int i = int(args.indexOf(QStringLiteral("--pause"))); i >= 0 && i + 2 < args.size()) {
        product->moment = args[i + 1];
        product->at = args[i + 2].toInt();
    }
    if (!product->init()) {
        std::fprintf(stderr, "no product table: %s\n", product->cErrorText().toUtf8().constData());
        return 2;
    }
    if (args.contains(QStringLiteral("--wait"))) {
        std::printf("ready\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
    }
    for (int i = 1; i <= saves; ++i) {
        product->current = i;
        product->new_();
        product->replace(QStringLiteral("sku"), bk::Value((prefix + QStringLiteral("-%1").arg(i)).toStdString()));
        product->replace(QStringLiteral("name"), bk::Value("Saved by a child"));
        if (!product->save()) {
            std::fprintf(stderr, "save %d failed: %s\n", i, product->cErrorText().toUtf8().constData());
            return 2;
        }
        std::printf("saved %lld\n", static_cast<long long>(product->getPK()));
        std::fflush(stdout);
    }
    product->release();
    // The server connections go before Qt's database drivers do.
    bk::CatalogTransactions::closeAll();
    return 0;
}
