/*
 * Pulls a small ARS container into a fresh catalogue through bkwSyncPOS and checks the rows that
 * arrive. SetUp registers the ARS readers under the engine's reader keys, creates the catalogue
 * and the container, and fill() loads the container. The tests then call the engine's sync methods
 * and read the catalogue through column(), which uses the fixture's own connection. Note the two
 * directions: insert() writes to the ARS container, while column() reads the catalogue.
 */
#include "../SyncTestSupport.h"
#include "ArsContainer.h"
#include "CatalogSchema.h"
#include "CatalogTransactions.h"
#include "DataSession.h"
#include "QObjectAdapter.h"
#include "QObjectAdapter.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "bkObjectFactory.h"
#include "bkwARSProductCursorAdapter.h"
#include "bkwARSReaders.h"
#include "bkwSyncPOS.h"
#include "registerArsClasses.h"

#include <QDate>

#include <optional>

using namespace synctest;

namespace {

// The keys that SetUp registers readers for and TearDown clears. A reader added in SetUp needs its
// key here too, or it stays registered for later tests.
const char* const kReaderKeys[] = {"boappCategory", "boappSubCategory", "boappOEM",
                                   "boappCustomer", "boappSalesRep",    "boappProduct"};

// Dates are relative to today so that sections stay ahead or past whenever the test runs. If today
// is the 10th, iso(3) is the 13th and iso(-4) the 6th, in yyyy-mm-dd form.
std::string iso(int daysFromToday)
{
    return QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate).toStdString();
}

// A pull with the ARS profile: the engine's reader keys answered by the ARS
// readers over a small container in the test's folder.
class ArsPull : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        bk::backoffice::registerArsClasses();
        bk::shell::registerSyncEngine<bkwSyncPOS>(QString::fromLatin1(bkwSyncEngine::kSyncPOS));
        using namespace bk::ars;
        bkObjectFactory::registerClass<bkwCategoryCursorAdapter>(QStringLiteral("boappCategory"));
        bkObjectFactory::registerClass<bkwSubCategoryCursorAdapter>(QStringLiteral("boappSubCategory"));
        bkObjectFactory::registerClass<bkwOEMCursorAdapter>(QStringLiteral("boappOEM"));
        bkObjectFactory::registerClass<bkwCustomerCursorAdapter>(QStringLiteral("boappCustomer"));
        bkObjectFactory::registerClass<wxSalesRepCursorAdapter>(QStringLiteral("boappSalesRep"));
        bkObjectFactory::registerClass<bk::ars::bkwProductCursorAdapter>(QStringLiteral("boappProduct"));
        const std::string path = (folder() + QStringLiteral("catalogue")).toStdString();
        // The backend is opened with the .wxdb extension, while services and cDatabase below get
        // the same path without it.
        catalogue = std::make_unique<bk::SqliteBackend>(path + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(catalogue.get());
        // Creates the catalogue's tables; this must be done before an engine works on the
        // database.
        ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        services.setDatabase(QString::fromStdString(path));
        app.setProperty("cDatabase", QString::fromStdString(path));

        dataPath = folder() + QStringLiteral("ars");
        QString error;
        ASSERT_TRUE(bk::ars::createContainer(dataPath, error)) << error.toStdString();
        app.setProperty("cPOSSystem", QStringLiteral("ARS"));
        app.setProperty("cPOSDataPath", dataPath);
        app.setProperty("lSyncCategoriesFromPOS", true);
        app.setProperty("lSyncOEMsFromPOS", true);
        app.setProperty("lSyncCustomers", true);
        // This switch is set on backOffice, not on app like the three above. Both take properties
        // by name, and a plain QObject accepts an unknown name as a new dynamic property, so a
        // misspelt one goes unnoticed.
        backOffice.setProperty("lSyncSaleRepsFromPOS", true);
        profileScope.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&backOffice));
        // Last, because insert() needs dataPath and the container created above.
        fill();
    }
    void TearDown() override
    {
        for (const char* key : kReaderKeys)
            bkObjectFactory::registerClass(QLatin1String(key), [](const QVariantList&) -> QObject* { return nullptr; });
        // The connection is closed before the base class tears down the folder that holds its
        // file.
        catalogue.reset();
        profileScope.reset();
        SyncTest::TearDown();
    }
    // Writes to the ARS container through the current session's transactions. args fill ?1, ?2 and
    // so on in order.
    void insert(const std::string& sql, const std::vector<bk::Value>& args = {})
    {
        bk::CatalogTransactions::of(bk::DataSession::current())
            .connection(bk::ars::containerFile(dataPath).toStdString())
            .exec(sql, args);
    }
    // One chain of keys runs through the rows: department 12 holds class 7, which holds items 1
    // and 100, both made by manufacturer 3. The tests' expected values are taken from here, so
    // change them together.
    void fill()
    {
        insert("insert into DEPT (id_dept, \"desc\", arswebd) values (12, 'Knives', 1)");
        insert("insert into CLASS (id_class, id_dept, \"desc\", arswebc) values (7, 12, 'Chef', 1)");
        insert("insert into MFG (id_mfg, mfg, lname) values (3, 'ACME', 'Acme Blades')");
        insert("insert into ITEM (id_item, id_class, id_mfg, arsweb, itemCode, desc1, qoh, price1) "
               "values (1, 7, 3, 1, 'KN-1', 'CHEF KNIFE', 4, 30)");
        // The course column marks this item as a course; its sections are the COURSE rows whose
        // id_item is 100.
        insert("insert into ITEM (id_item, id_class, id_mfg, arsweb, itemCode, desc1, course) "
               "values (100, 7, 3, 1, 'CRS-100', 'Knife skills', 1)");
        // Free places become the quantity: 10 allowed - 6 committed = 4. The Tuesday section has
        // 10 - 0 = 10.
        insert("insert into COURSE (id_course, id_item, course, traindate, allowed, committed, price) "
               "values (31, 100, 'Monday', ?1, 10, 6, 45)",
               {bk::Value(iso(3))});
        insert("insert into COURSE (id_course, id_item, course, traindate, allowed, committed, price) "
               "values (32, 100, 'Tuesday', ?1, 10, 0, 45)",
               {bk::Value(iso(4))});
        // Held four days ago, so the pull must pass over it.
        insert("insert into COURSE (id_course, id_item, course, traindate) values (33, 100, 'Gone', ?1)",
               {bk::Value(iso(-4))});
        insert("insert into ADDRESS (id_addr, city, email, lName) values (1, 'Bend', 'Gail@Example.com', 'Garden')");
        // The rep's address is expected from clrkUDFC1, not from the email of the ADDRESS row that
        // the clerk also points to.
        insert("insert into CLERK (id_clerk, id_addr, clerkNo, fName, lName, clrkUDFC1) "
               "values (5, 1, 'C5', 'Ann', 'Lee', 'ann@example.com')");
        // Of the two AR rows this one has a clerk and 'Web' in arUDFC2, the next has neither, and
        // one customer is expected to arrive.
        insert("insert into AR (id_ar, id_addr, id_clerk, arno, fname, mname, arUDFC2) "
               "values (40, 1, 5, 'AR40', 'Gail', 'Green', 'Web')");
        insert("insert into AR (id_ar, id_addr, arno, fname, mname) values (41, 1, 'AR41', 'Walk', 'In')");
    }
    // Returns the first field of each row as trimmed text, so padded columns compare equal to
    // plain literals. Rows count from 1 and fields from 0; a query that yields no cursor gives an
    // empty list.
    QStringList column(const std::string& sql)
    {
        QStringList out;
        const bk::CursorPtr c = catalogue->select(sql);
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
            out << QString::fromStdString(c->value(r, 0).toString()).trimmed();
        return out;
    }
    // Null when the factory yields nothing or an engine of another type, which is why the tests
    // check it before the static_cast.
    bkwSyncPOS* make()
    {
        return qobject_cast<bkwSyncPOS*>(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
    }

    QString dataPath;
    QObject backOffice;
    std::optional<bk::GlobalScope> profileScope;
    std::unique_ptr<bk::SqliteBackend> catalogue;
};

TEST_F(ArsPull, APullRunFillsTheCatalogueFromTheArsContainer)
{
    EnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    // Categories go before subcategories, since Chef's row has to point to the Knives row as its
    // parent.
    ASSERT_TRUE(pos->syncCategories());
    ASSERT_TRUE(pos->syncSubCategories());
    ASSERT_TRUE(pos->syncOEM());
    ASSERT_TRUE(pos->syncSalesReps());
    ASSERT_TRUE(pos->syncCustomers());
    ASSERT_TRUE(pos->syncProducts()) << messages(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pos->property("nErrors").toInt(), 0) << messages(1).join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(column("select name from category2 order by name"), (QStringList{"Chef", "Knives"}));
    // Joins the table to itself to prove the link, not just that both names exist.
    EXPECT_EQ(column("select c.name from category2 c join category2 p on c.fkParent = p.pk where rtrim(p.name) = 'Knives'"),
              QStringList{QStringLiteral("Chef")});
    EXPECT_EQ(column("select name from OEM"), QStringList{QStringLiteral("ACME")});
    EXPECT_EQ(column("select email from salesrep"), QStringList{QStringLiteral("ann@example.com")});
    EXPECT_EQ(column("select count(*) from customer"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(column("select quantity from product where rtrim(sku) = 'KN-1'"), QStringList{QStringLiteral("4")});

    // The course item became a family of its two sections ahead; the past one is not there.
    EXPECT_EQ(column("select count(*) from family where alltrim(posPK) = '100'"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(column("select attribute1Values from family where alltrim(posPK) = '100'"),
              QStringList{QStringLiteral("Monday,Tuesday")});
    // Sorted by posPK, section 31 comes before 32, hence 4 and then 10.
    EXPECT_EQ(column("select quantity from product where rtrim(posPK) like 'COURSE%' order by posPK"),
              (QStringList{"4", "10"}));
}

TEST_F(ArsPull, CourseSectionsFollowTheScheduleInTheContainer)
{
    // With this on, a section is named by its date instead of its course name. It is set before
    // the engine is made.
    app.setProperty("lSyncCourseDateAsSection", true);
    EnginePtr engine(make());
    ASSERT_NE(engine, nullptr);
    auto* pos = static_cast<bkwSyncPOS*>(engine.get());
    ASSERT_TRUE(pos->syncProducts()) << messages(1).join(QLatin1Char('\n')).toStdString();
    // There is no where clause, so this also shows that the plain item KN-1 got no family.
    EXPECT_EQ(column("select attribute1Label from family"), QStringList{QStringLiteral("Available Dates")});
    // fill() gives the sections no times, so nothing stands between "from" and "to".
    EXPECT_EQ(column("select attribute1Values from family").value(0).toStdString(),
              iso(3) + " from  to," + iso(4) + " from  to");

    // The first section is cancelled in ARS: the next pull removes its member.
    insert("delete from COURSE where id_course = 31");
    // Emptied first so that the old engine is gone before the new one is built; reset(make())
    // alone would have both alive for a moment.
    engine.reset();
    engine.reset(make());
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(static_cast<bkwSyncPOS*>(engine.get())->syncProducts());
    EXPECT_EQ(column("select count(*) from family"), QStringList{QStringLiteral("1")});
    // A removed member may be deleted or just flagged purge; either way only section 32 is
    // counted. The family itself stays, and is not made twice.
    EXPECT_EQ(column("select count(*) from product where rtrim(posPK) like 'COURSE%' and not purge"),
              QStringList{QStringLiteral("1")});
}

} // namespace
