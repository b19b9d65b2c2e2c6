/*
 * Runs the product purge on a real local catalogue and a fake store, then checks which rows
 * survive, what the store still holds and what the user was told. A test marks rows, seeds the
 * store and its faults where needed, and starts the purge as a job made by the factory or through
 * the dialog. The message service and the progress window do no work of their own; they record
 * what reaches them. The clock, the installed services and the oData global reach beyond one test,
 * so the fixture sets them up first and takes them back at the end.
 */
#include "AppServices.h"
#include "BigCommerceFake.h"
#include "MemberKit.h"
#include "NativeCatalog.h"
#include "QObjectAdapter.h"
#include "../../sync/web/StoreKeys.h"
#include "bcProduct.h"
#include "bcProductVariant.h"
#include "bkDataMgr.h"
#include "bkObjectFactory.h"
#include "bkwMaint.h"
#include "bkwPurgeDialogs.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerEditorsClasses.h"
#include "registerMaintenanceClasses.h"
#include "registerUiClasses.h"
#include "registerWebApiClasses.h"

#include <QDir>
#include <QFile>

#include <set>

#include <nlohmann/json.hpp>

namespace {

using bk::Value;
using nlohmann::json;

// Keeps posted texts and traces in the order they arrive, with nothing waiting for a user.
class MessageServices : public bk::AppServices {
public:
    // An empty text is recorded too, so a test that compares the whole list also proves that
    // nothing else was posted.
    int postMessage(const QString& text, bool, int, int, bool) override
    {
        messages << text;
        return 0;
    }
    void trace(const QString& message, const QString&, bool, bool) override { traces << message; }
    QStringList messages, traces;
};

// The progress window: records the calls the dialog binds.
class RecordingWindow : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void reset(bool = false) { calls << "reset"; }
    Q_INVOKABLE void setCaption(const QString& t) { calls << "caption " + t; }
    Q_INVOKABLE void setTotal(qint64 n, bool = false) { calls << "total " + QString::number(n); }
    // The argument is dropped: the list shows that a step was reported, not which one.
    Q_INVOKABLE void update(const QVariant& = {}) { calls << "update"; }
    Q_INVOKABLE void hide() { calls << "hide"; }
    Q_INVOKABLE void setStatus(const QString& t) { calls << "status " + t; }
    Q_INVOKABLE void show(int = 0) { calls << "show"; }
    // Static because the window is made by the factory during the dialog's run and the test holds
    // no pointer to it. The list outlives the window, so SetUp has to clear it.
    static inline QStringList calls;
};

Value day(int y, int m, int d) { return Value(bk::Date::fromYmd(y, m, d)); }

// The catalogue on the native back end, its data manager as oData, and the
// fake store behind the web product objects; today is 1 April 2025.
class Purge : public catalogtest::CatalogBase {
protected:
    void SetUp() override
    {
        CatalogBase::SetUp();
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::webapi::registerClasses();
        bk::ui::registerClasses();
        bk::editors::registerClasses();
        bk::maintenance::registerClasses();
        storekeys::bind<bcProduct>("webAppProduct");
        storekeys::bind<bcProductVariant>("webAppProductAttr");
        // Installed by pointer, so TearDown must uninstall it before the fixture and its services
        // member are destroyed.
        bk::AppServices::install(&services);
        oApp->set("cXMLPath", Value(dir.file("logs/")));
        oApp->set("cWebApp", Value("BigCommerce"));
        oApp->set("cPOSSystem", Value("QuickBooks"));
        // Ninety days back from 1 April 2025 is 1 January 2025 (31 + 28 + 31 days), the edge on
        // which the age test places its rows.
        oApp->set("nAutoPurgeDays", Value(90));
        oWebApp->set("lUseOAuth", Value(true));
        // With the day fixed, the constant purge dates in the tests keep the same age whenever the
        // tests run.
        bkwMaint::setClock([] { return QDateTime(QDate(2025, 4, 1), QTime(9, 0, 0)); });
        RecordingWindow::calls.clear();
        // A store that does not start ends SetUp here, and the test body is then not run. The next
        // line needs the address of a started store.
        ASSERT_TRUE(shop.start()) << shop.why().toStdString();
        host.setAPIHost(shop.base());
        shop.control("reset", json::object());
        data = std::make_unique<bkDataMgr>();
        data->setProperty("cDatabase", QString::fromStdString(path + ".wxdb"));
        // The global is made after the manager it wraps; the optional lets that wait until SetUp.
        m_data.emplace("oData", bk::QObjectAdapter::wrap(data.get()));
    }
    void TearDown() override
    {
        // The global goes first, so that oData never names a manager that is already destroyed.
        m_data.reset();
        data.reset();
        // The clock is set on the job class, not on one job, so a fixed day left in place would
        // carry over to later tests in the same process.
        bkwMaint::setClock(nullptr);
        bk::AppServices::install(nullptr);
        CatalogBase::TearDown();
    }
    // A purge-marked inactive product; its web key 0 when never on the store.
    void marked(const std::string& sku, int64_t webKey, const Value& purgeDate, std::vector<std::string> cols = {},
                std::vector<Value> values = {})
    {
        // Both lists get their seven fixed entries in front in the same order, so a caller's extra
        // column still lines up with its value: doNotPurge becomes the eighth column and its true
        // the eighth value. A fixed column must not be named again in cols.
        cols.insert(cols.begin(), {"sku", "name", "active", "purge", "purgeDate", "productNumber", "fkFamily"});
        values.insert(values.begin(),
                      {Value(sku), Value(sku), Value(false), Value(true), purgeDate, Value(webKey), Value(int64_t(0))});
        insertRow("product", cols, values);
    }
    // Id 12 becomes a product with the name and SKU P12. The catalogue rows have other SKUs, so
    // what ties a row to its store product is the web key.
    void onStore(std::initializer_list<int> ids)
    {
        json rows = json::array();
        for (int id : ids) rows.push_back({{"id", id}, {"name", "P" + std::to_string(id)}, {"sku", "P" + std::to_string(id)}});
        shop.control("seed/v2/products", rows);
    }
    // The SKU is put into the statement as it stands, so a test SKU must not contain a quote.
    bool kept(const std::string& sku) { return stored("select count(*) from product where sku = '" + sku + "'").toInt() == 1; }
    // With fromBatch true this is the chain's run, which applies the age limit and shows no
    // message; with false it is a run by hand. An invalid time means that the purge did not
    // complete or that no job was made.
    QDateTime runJob(bool fromBatch)
    {
        QObject* job = bkObjectFactory::instance().make(QStringLiteral("maintProductPurge"));
        EXPECT_NE(qobject_cast<bkwMaint*>(job), nullptr);
        // The expectation above records a failure but does not stop the helper, and an ASSERT
        // cannot be used in a function that returns a value, so a missing job has to leave here.
        if (!job) return {};
        const QDateTime done = qobject_cast<bkwMaint*>(job)->doMaintenance(fromBatch);
        bk::MemberKit::release(job);
        return done;
    }
    // The Purge Products dialog's own run: the job by its class name, its
    // progress bound to the window the factory makes.
    void runFromDialog()
    {
        // Registered before the dialog is made, so that the window the dialog asks the factory for
        // is the recorder.
        bkObjectFactory::registerClass(QStringLiteral("bkwProgress"),
                                       [](const QVariantList&) -> QObject* { return new RecordingWindow(); });
        auto* dialog = qobject_cast<bkwPurgeProducts*>(bkObjectFactory::createInstance(QStringLiteral("bkwPurgeProducts"), {}));
        ASSERT_NE(dialog, nullptr);
        dialog->doMaintenance();
        dialog->release();
    }

    MessageServices services;
    bigcommercetest::TestHost host;
    bigcommercetest::FakeStore shop;
    std::unique_ptr<bkDataMgr> data;

private:
    std::optional<bk::GlobalScope> m_data;
};

} // namespace

// The chain's run takes only rows marked longer ago than the age limit; the
// dialog's takes every inactive marked row; neither takes a row that is
// active or marked do-not-purge.
TEST_F(Purge, TheAgeLimitHoldsOnlyInTheChain)
{
    // On 1 April dec-31 is 91 days old and past the limit of 90, while jan-01 is exactly 90 days
    // old and stays.
    marked("dec-31", 0, day(2024, 12, 31));
    marked("jan-01", 0, day(2025, 1, 1));
    // A missing purge date does not protect a row: the chain takes it as well.
    marked("no-date", 0, Value(bk::Date{}));
    marked("do-not-purge", 0, day(2024, 1, 1), {"doNotPurge"}, {Value(true)});
    // Inserted directly, because marked() writes active as false.
    insertRow("product", {"sku", "name", "active", "purge", "purgeDate", "productNumber", "fkFamily"},
              {Value("active"), Value("active"), Value(true), Value(true), day(2024, 1, 1), Value(int64_t(0)),
               Value(int64_t(0))});

    EXPECT_TRUE(runJob(true).isValid());
    // Only jan-01 differs between the two columns; it is the row that shows the age limit at work
    // in one run and not in the other.
    const struct {
        const char* sku;
        bool afterChain, afterDialog;
    } cases[] = {{"dec-31", false, false}, {"jan-01", true, false}, {"no-date", false, false},
                 {"do-not-purge", true, true}, {"active", true, true}};
    for (const auto& c : cases) EXPECT_EQ(kept(c.sku), c.afterChain) << c.sku << " after the chain";
    EXPECT_TRUE(services.messages.isEmpty()) << "the chain shows no message";

    runFromDialog();
    for (const auto& c : cases) EXPECT_EQ(kept(c.sku), c.afterDialog) << c.sku << " after the dialog";
    // The chain has already removed dec-31 and no-date, so jan-01 is the one row left to count.
    // Comparing the whole list also shows that no second message was posted.
    EXPECT_EQ(services.messages, QStringList{"Purge complete. 1 products deleted."});
    // The job's progress reached the dialog's window: one row left to purge.
    const QStringList expected{"caption Purge Products", "show", "status Backing up database...", "status ",
                               "reset", "caption Purging Products...", "total 1", "update",
                               "reset", "caption Purging Family Members...", "total 0", "hide"};
    // The order is part of the check: the backup status comes and goes before either pass begins.
    // The product pass announces a total of 1 and reports one update; the family pass has a total
    // of 0 and reports none.
    EXPECT_EQ(RecordingWindow::calls, expected) << RecordingWindow::calls.join('|').toStdString();
}

// A row goes only when it never was on the store, or when the store
// confirmed the delete (or did not know it) and then no longer holds it.
TEST_F(Purge, ARowGoesOnlyWhenTheStoreNoLongerHoldsIt)
{
    // 9001 is not seeded, which makes it the product the store does not know.
    onStore({12, 13, 14, 15, 16, 20});
    shop.control("seed/v3/catalog/products/variants", json::array({{{"id", 501}, {"product_id", 20}, {"sku", "M-1"}}}));
    // The deletes of 12 and 13 fail, one with a server error and one without an answer. The delete
    // of 14 reports success and leaves the product there. Product 16 can be deleted, but the
    // lookup that should confirm it fails. In all four cases the row has to stay.
    shop.control("faults", json::array({{{"method", "DELETE"}, {"path", "v2/products/12"}, {"status", 500}, {"times", 20}},
                                         {{"method", "DELETE"}, {"path", "v2/products/13"}, {"kind", "drop_before"}, {"times", 20}},
                                         {{"method", "DELETE"}, {"path", "v2/products/14"}, {"status", 204}, {"times", 20}},
                                         {{"method", "GET"}, {"path", "v2/products/16"}, {"status", 500}, {"times", 20}}}));
    const Value old = day(2024, 6, 1);
    marked("never-on-store", 0, old);
    marked("unknown-to-store", 9001, old);
    marked("server-error", 12, old);
    marked("no-answer", 13, old);
    marked("still-held", 14, old);
    marked("deleted", 15, old);
    marked("lookup-failed", 16, old);
    insertRow("family", {"sku", "name", "active", "productNumber"}, {Value("F"), Value("F"), Value(true), Value(int64_t(20))});
    // The member row needs the key the database gave the family, so it is read back.
    const int64_t family = stored("select pk from family where sku = 'F'").toInt();
    // The member's own product number is 0, yet the store holds it as variant 501 of product 20. A
    // zero product number alone therefore does not mean that a row was never on the store.
    marked("member", 0, old, {"attributeID", "familyProductNumber", "alwaysSyncAsProduct"},
           {Value(int64_t(501)), Value(int64_t(20)), Value(false)});
    // marked() has already written fkFamily as 0 and the column cannot be named twice in one
    // insert, so the link is set afterwards.
    store().exec("update product set fkFamily = ?1 where sku = 'member'", {Value(family)});

    EXPECT_TRUE(runJob(false).isValid());

    const struct {
        const char* sku;
        bool kept;
    } cases[] = {{"never-on-store", false}, {"unknown-to-store", false}, {"server-error", true},
                 {"no-answer", true},       {"still-held", true},        {"deleted", false}, {"lookup-failed", true},
                 {"member", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sku);
        EXPECT_EQ(kept(c.sku), c.kept);
        if (c.kept)
            EXPECT_TRUE(stored(std::string("select purge from product where sku = '") + c.sku + "'").toBool())
                << "still marked for the next purge";
    }
    const json products = shop.control("records/v2/products");
    std::set<int> left;
    for (const auto& p : products) left.insert(p["id"].get<int>());
    EXPECT_EQ(left.count(15), 0u);
    // The store confirmed this delete but still holds the product; the row was kept because of the
    // later lookup, not because of the answer to the delete.
    EXPECT_EQ(left.count(14), 1u);
    EXPECT_TRUE(shop.control("records/v3/catalog/products/variants").empty()) << "the member's variant went";
    // The four are never-on-store, unknown-to-store, deleted and member. Rows that were tried and
    // kept are not counted.
    EXPECT_EQ(services.messages, QStringList{"Purge complete. 4 products deleted."});
}

// Without a backup nothing is deleted, the reason is logged, traced and
// shown to the dialog's user; the next purge tries again.
TEST_F(Purge, NoBackupNoPurge)
{
    marked("old", 0, day(2024, 6, 1));
    // A plain file under the backup folder's name keeps the folder from being created, which makes
    // the backup fail.
    const QString blocker = QString::fromStdString(dir.file("data/.backup"));
    {
        // The inner block closes the file before the purge runs and before it is removed further
        // down.
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << "a file where the backup folder would go";
    }

    EXPECT_FALSE(runJob(false).isValid()) << "no completion for a purge that did not run";
    EXPECT_TRUE(kept("old"));
    ASSERT_EQ(services.messages.size(), 1);
    // The text after the colon gives the cause, so only the fixed start is compared.
    EXPECT_TRUE(services.messages[0].startsWith("Purge stopped, nothing was deleted: the database could not be backed up: "))
        << services.messages[0].toStdString();
    EXPECT_TRUE(services.traces.contains(services.messages[0]));
    QFile log(QString::fromStdString(dir.file("logs/bkwMaintProductPurge.log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(services.messages[0]));

    ASSERT_TRUE(QFile::remove(blocker));
    services.messages.clear();
    // 1 June 2024 is well past the age limit, so the chain's run takes the row as soon as the
    // backup works.
    EXPECT_TRUE(runJob(true).isValid());
    EXPECT_FALSE(kept("old"));
    EXPECT_TRUE(services.messages.isEmpty());
    // The path that held the blocking file is now the backup folder. Hidden files are listed too,
    // so a copy with that attribute is also found.
    EXPECT_FALSE(QDir(blocker).entryList({"*PrePurge*"}, QDir::Files | QDir::Hidden).isEmpty()) << "the copy taken first";
}

#include "bkwMaintProductPurgeTest.moc"
