/*
 * Runs a maintenance form against a real server table through ODBC, from the factory call to the
 * saved row. The fixture creates the table, registers the adapter and the form under keys, and
 * publishes an application object as the global oApp. The adapter builds its connection text from
 * that object's properties, so a test can redirect the form by calling settings() before making
 * it. One test edits and saves a row, the other has the connection refused, and both check that
 * the password does not leak into dumps or messages.
 */
#include "PgWidgetTestSupport.h"

#include "ObjectKitTestSupport.h"
#include "CatalogTransactions.h"
#include "ControlKit.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "TextCompare.h"
#include "bkMaintForm.h"
#include "bkSQLCursorAdapter.h"
#include "registerUiClasses.h"

#include <QPointer>

#include <memory>
#include <optional>

using namespace bk;

namespace maintformpgtest {
namespace {

// A supplier table on the server: the connection comes from the
// application's settings, never from the program text.
class SupplierItems : public bkSQLCursorAdapter {
public:
    SupplierItems()
    {
        m_name = QStringLiteral("supplierItems");
        m_alias = QStringLiteral("supplieritems");
        m_tables = QStringLiteral("supplieritems");
        m_selectCmd = QStringLiteral("select * from supplieritems");
        m_cursorSchema = QStringLiteral("PK I, SKU C(20), NAME C(40)");
    }

protected:
    void addTags() override
    {
        // The tag needs its column, so a cursor without pk gets none.
        if (cursor()->schema().has("pk")) addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    }
    void addGridColumns() override { addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 200, {}); }
    QString buildConnectionString() override
    {
        QObject* app = QObjectAdapter::globalObject("oApp");
        // Without an application object the settings become empty text, and the connection text is
        // still built.
        const auto setting = [app](const char* name) { return app ? app->property(name).toString() : QString(); };
        // The call with several arguments fills the markers in one pass, so a value that itself
        // contains %2 is not expanded again. The result holds the password in plain text and must
        // stay out of dumps and messages.
        return QStringLiteral("DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;BoolsAsChar=0;")
            .arg(setting("cSupplierDriver"), setting("cSupplierServer"), setting("cSupplierPort"),
                 setting("cSupplierDatabase"), setting("cSupplierUser"), setting("cSupplierPassword"));
    }
};

class SupplierForm : public bkMaintForm {
public:
    SupplierForm() { setWindowTitle(QStringLiteral("Supplier items")); }
    bkCursorAdapter* items() const { return oCursor(); }

protected:
    // The key is resolved by the factory, so SetUp has to register the adapter class before a form
    // is initialised.
    void addCursorAdapters() override { addCursorAdapter(QStringLiteral("mfSupplierItems")); }
    void addFilterFields() override { addFilterField(QStringLiteral("name")); }
};

// The test database with the framework's factory, an application object
// holding the connection settings, and the fake application services.
class MaintFormPg : public pgtest::PgFixture {
protected:
    void SetUp() override
    {
        pgtest::makeWidgetApp();
        PgFixture::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it has to be
        // checked again here before backend() is used.
        if (IsSkipped() || HasFatalFailure()) return;
        if (!pgtest::hasWidgetApp())
            GTEST_SKIP() << "Needs an application with widgets: run this test in a program of its own.";
        backend().createTable(TableDef{"supplieritems",
                                       {Field{"SKU", FieldType::Character, 20}, Field{"NAME", FieldType::Character, 40}},
                                       {}});
        backend().exec("INSERT INTO supplieritems (sku, name) VALUES ('S1', 'Hammer'), ('S2', 'Wrench')");
        // Kept so that TearDown can put the folder back; the setting is global and outlasts this
        // test.
        m_oldTables = ReferenceTables::folder();
        ReferenceTables::setFolder(kit::fixturesDir().toStdString() + "/classlookup");
        AppServices::install(&services);
        factory = std::make_unique<bkObjectFactory>();
        factory->init();
        m_factory.emplace("oFactory", QObjectAdapter::wrap(factory.get()));
        bk::ui::registerClasses();
        bk::ui::setPauseScale(0);
        bkObjectFactory::registerClass<SupplierItems>(QStringLiteral("mfSupplierItems"));
        bkObjectFactory::registerClass(QStringLiteral("mfSupplierForm"), [](const QVariantList& v) -> QObject* {
            auto* f = new SupplierForm;
            // A failed init releases the half-made form and yields null, which is what make()
            // returns in the refused-connection test.
            if (!f->init(v)) {
                f->release();
                return nullptr;
            }
            return f;
        });
        settings(env("WEXMORA_PG_PORT"));
    }
    void TearDown() override
    {
        if (form) {
            // A form set to hide on close would survive release(), so the setting is cleared
            // first.
            form->setHideOnClose(false);
            form->release();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CatalogTransactions::closeAll();
        // The globals wrap raw pointers, so the scope of oFactory has to end before the factory is
        // destroyed. The pending form deletions above run while both globals still exist.
        m_app.reset();
        m_factory.reset();
        factory.reset();
        // SetUp may have stopped before it changed anything. Then the saved folder is empty and
        // these services are not installed, and there is nothing to restore.
        if (!m_oldTables.empty() || AppServices::installed() == &services) {
            AppServices::install(nullptr);
            ReferenceTables::setFolder(m_oldTables);
        }
        bk::ui::setPauseScale(1);
        PgFixture::TearDown();
    }
    static std::string env(const char* name) { return pgtest::env(name); }
    void settings(const std::string& port)
    {
        // Ends the old oApp scope before the object it wraps is replaced; otherwise the global
        // would point to a destroyed object.
        m_app.reset();
        appObject = std::make_unique<QObject>();
        appObject->setProperty("cSupplierDriver", QString::fromStdString(env("WEXMORA_PG_ODBC_DRIVER")));
        appObject->setProperty("cSupplierServer", QString::fromStdString(env("WEXMORA_PG_HOST")));
        appObject->setProperty("cSupplierPort", QString::fromStdString(port));
        appObject->setProperty("cSupplierDatabase", QString::fromStdString(m_database));
        appObject->setProperty("cSupplierUser", QString::fromStdString(env("WEXMORA_PG_USER")));
        // The tests search for this exact text, so their three checks have to change along with
        // it.
        appObject->setProperty("cSupplierPassword", QStringLiteral("pw-Zq81x"));
        m_app.emplace("oApp", QObjectAdapter::wrap(appObject.get()));
    }
    bool boxHas(const QString& text) const
    {
        for (const QString& b : services.boxes)
            if (b.contains(text)) return true;
        return false;
    }

    kit::FakeServices services;
    std::unique_ptr<bkObjectFactory> factory;
    std::unique_ptr<QObject> appObject;
    QPointer<SupplierForm> form;

private:
    std::string m_oldTables;
    // Declared after the objects they wrap, so these scopes are destroyed first even if TearDown
    // did not reset them.
    std::optional<GlobalScope> m_factory;
    std::optional<GlobalScope> m_app;
};

TEST_P(MaintFormPg, AFormOverAServerTableEditsAndSavesARow)
{
    form = dynamic_cast<SupplierForm*>(factory->make(QStringLiteral("mfSupplierForm")));
    ASSERT_TRUE(form) << services.boxes.join(QLatin1Char('|')).toStdString();
    ASSERT_NE(form->items(), nullptr);
    EXPECT_TRUE(form->items()->isServer());
    EXPECT_EQ(form->items()->nFilterCount(), 2);
    // Matching ignores case: "WRENCH" leaves "Wrench" and drops "Hammer", taking the count from 2
    // to 1. The edit that follows therefore lands on S2.
    form->filterGrid(QStringLiteral("WRENCH"));
    EXPECT_EQ(form->items()->nFilterCount(), 1);
    form->edit();
    form->items()->replace(QStringLiteral("name"), Value("Pipe wrench"));
    EXPECT_TRUE(form->save());
    // Read through the fixture's backend, not the form's cursor, so it shows what reached the
    // server.
    auto stored = backend().select("SELECT name FROM supplieritems WHERE sku = 'S2'");
    EXPECT_EQ(rtrim(stored->value(1, 0).toString()), "Pipe wrench");
    // The connection text, password and all, stays out of the form's dump.
    const QString dump = form->getObjectDump();
    EXPECT_FALSE(dump.contains(QStringLiteral("pw-Zq81x")));
    EXPECT_FALSE(dump.contains(QStringLiteral("DRIVER=")));
    EXPECT_FALSE(form->items()->getObjectDump().contains(QStringLiteral("pw-Zq81x")));
}

TEST_P(MaintFormPg, ARefusedConnectionMakesNoFormAndPostsTheOpenFailure)
{
    // Rebuilds oApp with port 1, where no database server is expected, before the factory makes
    // the form.
    settings("1");
    EXPECT_EQ(factory->make(QStringLiteral("mfSupplierForm")), nullptr);
    EXPECT_TRUE(boxHas(QStringLiteral("Supplier items open failed: Could not load data.")));
    for (const QString& b : services.boxes) EXPECT_FALSE(b.contains(QStringLiteral("pw-Zq81x")));
}

INSTANTIATE_TEST_SUITE_P(Drivers, MaintFormPg, ::testing::Values("QODBC"), pgtest::driverName);

} // namespace
} // namespace maintformpgtest
