/*
 * Runs bkwSyncPOS::syncInvoices() with the ARS invoice class registered and a real container in
 * the test's folder, then compares the invoice row, the container and the saved XML. Each test
 * puts one invoice into the store with order(), calls run(), and reads results back through
 * orderField() on the web side and ars() on the ARS side. Both sides must agree: an order marked
 * synced is in the container once, while one whose total differs is in neither state, not synced
 * and not left behind in ARS.
 */
#include "ProductPullTestSupport.h"

#include "ArsContainer.h"
#include "CatalogTransactions.h"
#include "DataSession.h"
#include "bkwARSInvoice.h"
#include "registerArsClasses.h"

#include <QFile>

#include <pugixml.hpp>

#include <map>

using namespace pulltest;

namespace {

// The orders step with the ARS order writer over a container in the test's
// folder, order totals checked.
class ArsOrdersStep : public ProductPull {
protected:
    void SetUp() override
    {
        // The base set-up comes first because folder(), app and the store used below belong to it.
        // An ASSERT that fails here ends SetUp and skips the test body, but TearDown still runs,
        // so it has to cope with a profileScope that was never filled.
        ProductPull::SetUp();
        bk::backoffice::registerArsClasses();
        bkObjectFactory::registerClass<bk::ars::bkwInvoice>(QStringLiteral("boappInvoice"));
        dataPath = folder() + QStringLiteral("ars");
        QString error;
        ASSERT_TRUE(bk::ars::createContainer(dataPath, error)) << error.toStdString();
        app.cXMLPath = folder() + QStringLiteral("xml/");
        QDir().mkpath(app.cXMLPath);
        app.setProperty("cPOSSystem", QStringLiteral("ARS"));
        app.setProperty("cPOSDataPath", dataPath);
        app.setProperty("cCreditItem", QStringLiteral("WEBCREDIT"));
        backOffice.setProperty("lCheckOrderTotals", true);
        profileScope.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&backOffice));
        // The same code as the SKU of the line that order() adds, so that line names an item the
        // container has.
        ars("insert into ITEMCODE (itemcode) values ('L11')");
    }
    void TearDown() override
    {
        // The factory outlives the fixture, so the key is given a maker that returns null;
        // otherwise later tests in this process could still get the ARS invoice class.
        bkObjectFactory::registerClass(QStringLiteral("boappInvoice"), [](const QVariantList&) -> QObject* { return nullptr; });
        profileScope.reset();
        ProductPull::TearDown();
    }
    // Runs one statement on the container and gives a number back. Only text that begins with
    // lower-case "select" is treated as a query, and of its result just the first field of the
    // first row is returned, which suits count(*). Everything else goes to exec.
    int64_t ars(const std::string& sql)
    {
        bk::SqliteDatabase& db =
            bk::CatalogTransactions::of(bk::DataSession::current()).connection(bk::ars::containerFile(dataPath).toStdString());
        if (sql.rfind("select", 0) == 0) return db.select(sql)->value(1, 0).toInt();
        return db.exec(sql);
    }
    // Adds invoice 1234 with a single line of 1 x 100.00. The keys are fixed at 1 and 11, so this
    // is meant to be called once per test; a further line needs its own key, such as 12 below, and
    // fkInvoice 1.
    void order(double credit)
    {
        insert("invoice", {{"pk", bk::Value(int64_t(1))},
                           {"invoiceNumber", bk::Value(int64_t(1234))},
                           {"enterDate", bk::Value(at(1))},
                           {"status", bk::Value(std::string("Awaiting Fulfillment"))},
                           {"synced", bk::Value(false)},
                           {"syncError", bk::Value(false)},
                           {"credit", bk::Value(credit)},
                           {"merchantNotes", bk::Value(std::string())}});
        insert("invoiceDetail", {{"pk", bk::Value(int64_t(11))}, {"fkInvoice", bk::Value(int64_t(1))},
                                 {"quantity", bk::Value(int64_t(1))}, {"price", bk::Value(100.0)},
                                 {"extended", bk::Value(100.0)}, {"fkInvoiceDropShip", bk::Value(int64_t(0))},
                                 {"sku", bk::Value(std::string("L11"))}});
    }
    // No engine counts as a failed run, the same as syncInvoices() returning false.
    bool run()
    {
        bkwSyncPOS* pos = make();
        return pos && pos->syncInvoices();
    }
    // Gives an empty value when the invoice row is missing. The name is pasted into the SQL as a
    // quoted identifier, so pass column names only.
    bk::Value orderField(const std::string& name)
    {
        bk::CursorPtr c = store->select("select \"" + name + "\" from invoice where pk = 1");
        return c && c->reccount() ? c->value(1, 0) : bk::Value();
    }

    QString dataPath;
    QObject backOffice;
    // Publishes backOffice as a global object, so it is declared after backOffice: members are
    // destroyed in reverse order, and the scope must end first.
    std::optional<bk::GlobalScope> profileScope;
};

TEST_F(ArsOrdersStep, AnOrderIsWrittenOnceIntoArs)
{
    order(0);
    ASSERT_TRUE(run());
    EXPECT_TRUE(orderField("synced").toBool());
    // The ARS order number is "W" followed by the invoice number, here 1234.
    EXPECT_EQ(ars("select count(*) from SOCTLG where orderno = 'W1234'"), 1);
    EXPECT_EQ(ars("select count(*) from SODTL"), 1);
    QFile saved(app.cXMLPath + QStringLiteral("ARSInvoices.xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("orderno=\"W1234\""));

    // Due again (the mark taken back): the already-in check stops a second copy.
    store->exec("update invoice set synced = 0 where pk = 1");
    ASSERT_TRUE(run());
    // Counts the whole table rather than W1234 alone, so a second copy under another number would
    // fail as well.
    EXPECT_EQ(ars("select count(*) from SOCTLG"), 1);
    EXPECT_EQ(ars("select count(*) from SODTL"), 1);
}

TEST_F(ArsOrdersStep, AWarnedTotalTakesTheOrderOutOfArsAndLeavesItDue)
{
    // ARS has 100.00 less the credit line of 0.01; the web total is 100.00.
    order(0.01);
    // A total that differs does not fail the run; the outcome shows only in the order's own
    // fields, and both flags staying false is what keeps it due.
    ASSERT_TRUE(run());
    EXPECT_FALSE(orderField("synced").toBool());
    EXPECT_FALSE(orderField("syncError").toBool());
    const std::string notes = orderField("merchantNotes").toString();
    EXPECT_NE(notes.find("Failed order total verification:"), std::string::npos) << notes;
    // 100.00 - 0.01 = 99.99, written with four decimals.
    EXPECT_NE(notes.find("V6 total: 99.9900"), std::string::npos) << notes;
    EXPECT_EQ(ars("select count(*) from SOCTLG"), 0);
    EXPECT_EQ(ars("select count(*) from SODTL"), 0);
    EXPECT_EQ(ars("select count(*) from SALEHDR"), 0);
    // The next run writes it again, since ARS no longer holds it.
    ASSERT_TRUE(run());
    EXPECT_FALSE(orderField("synced").toBool());
    EXPECT_EQ(ars("select count(*) from SOCTLG"), 0) << "deleted again: its total still differs";
}

TEST_F(ArsOrdersStep, ACourseSectionLineNamesTheCourseAndItsPlainItemCode)
{
    // The section of course 100 as the pull made it: a member of the course's
    // family, its SKU made unique with its key (31 = 1F).
    insert("family", {{"pk", bk::Value(int64_t(5))}, {"productNumber", bk::Value(int64_t(77))},
                      {"posPK", bk::Value(std::string("100"))}});
    // fkFamily 5 leads to the family row above, whose posPK holds the ARS item 100. The name ends
    // in a blank on purpose: the course in the XML is expected without it.
    insert("product", {{"pk", bk::Value(int64_t(31))}, {"fkFamily", bk::Value(int64_t(5))},
                       {"sku", bk::Value(std::string("CRS-100.1F"))}, {"name", bk::Value(std::string("Monday "))},
                       {"posPK", bk::Value(std::string("COURSE000000000000000000000031"))}});
    ars("insert into ITEMCODE (itemcode) values ('CRS-100.1F')");
    order(0);
    // The SKU is in lower case although the product has CRS-100.1F, so the match must ignore case.
    // webProductPK 77 equals the family's productNumber.
    insert("invoiceDetail", {{"pk", bk::Value(int64_t(12))}, {"fkInvoice", bk::Value(int64_t(1))},
                             {"quantity", bk::Value(int64_t(1))}, {"price", bk::Value(45.0)},
                             {"extended", bk::Value(45.0)}, {"fkInvoiceDropShip", bk::Value(int64_t(0))},
                             {"sku", bk::Value(std::string("crs-100.1f"))}, {"webProductPK", bk::Value(int64_t(77))},
                             {"optionDisplayValue", bk::Value(std::string("Section: Monday"))}});
    ASSERT_TRUE(run());
    QFile saved(app.cXMLPath + QStringLiteral("ARSInvoices.xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(saved.readAll().constData()));
    // Item code to course name. as_string() gives an empty text for an absent attribute, so the
    // L11 line passes with no course attribute or an empty one.
    std::map<std::string, std::string> courses;
    for (pugi::xml_node item : doc.child("orders").child("order").child("items").children("item"))
        courses[item.attribute("itemcode").as_string()] = item.attribute("course").as_string();
    EXPECT_EQ(courses, (std::map<std::string, std::string>{{"CRS-100", "Monday"}, {"L11", ""}}));
}

} // namespace
