/*
 * Gives the maintenance form tests a database file, table classes, a form with replaceable hooks
 * and a fixture that ties them together. The fixture writes the file and stores its path in a
 * shared static, from which each table object copies it when constructed. Registered keys let the
 * form create its adapters through the factory. Tests open a form with open(), steer it through
 * the hooks, then compare the form's state with what a separate connection reads from the file.
 */
#pragma once

// A sample maintenance form over a small catalogue file: products (the main
// adapter, grid columns sku and name) and lines (a child adapter keyed by
// productid, deleted by cascade). Triggers in the file refuse chosen writes,
// so refusals happen where the database says no.

#include "../UiTestSupport.h"

#include "CatalogTransactions.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "bkCursorAdapter.h"
#include "bkMaintForm.h"
#include "bkWaitMessage.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace maintformtest {

// An inline function has one static for the whole program, so every source file that includes this
// header shares the path. It must be set before an MfTable is constructed; changing it later does
// not reach existing tables.
inline QString& databasePath()
{
    static QString path;
    return path;
}

// A table class of the test catalogue.
class MfTable : public bkCursorAdapter {
public:
    MfTable(const QString& table, const QString& schema, bool gridColumns, bool uniqueAlias = false)
    {
        m_lGenerateUniqueAlias = uniqueAlias;
        m_name = table;
        m_alias = table;
        m_tables = table;
        m_selectCmd = QStringLiteral("select * from ") + table;
        m_cursorSchema = schema;
        m_cDatabase = databasePath();
        m_gridColumnsWanted = gridColumns;
    }
    // The adapter whose rows go with a deleted product.
    QPointer<bkCursorAdapter> cascadeTo;
    // Pointer and flag change together, and null switches the cascade off. The QPointer turns null
    // if the child adapter is destroyed first, and cascadeDeletes then does nothing.
    void setCascade(bkCursorAdapter* child)
    {
        cascadeTo = child;
        m_lCascadeDeletes = child != nullptr;
    }

protected:
    void addTags() override
    {
        if (!cursor()->schema().has("pk")) return;
        addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    }
    void addGridColumns() override
    {
        if (!m_gridColumnsWanted) return;
        addGridColumn(QStringLiteral("sku"), QStringLiteral("SKU"), 80, {});
        addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 200, {});
    }
    // The deleted product's key selects the lines. Key 1 matches "first" and "locked", and the
    // trigger refuses the second, so that cascade fails; key 2 has only "only".
    void cascadeDeletes(int64_t key) override
    {
        if (cascadeTo) cascadeTo->deleteByCascade(QStringLiteral("productid"), bk::Value(key));
    }

private:
    bool m_gridColumnsWanted = false;
};

inline void registerTables()
{
    const auto reg = [](const char* key, const char* table, const char* schema, bool grid, bool unique = false) {
        // Captures by value because the creator runs long after reg has returned. The captured
        // pointers refer to string literals, which live as long as the program.
        bkObjectFactory::registerClass(QString::fromLatin1(key), [=](const QVariantList& v) -> QObject* {
            auto* t = new MfTable(QString::fromLatin1(table), QString::fromLatin1(schema), grid, unique);
            // A table that cannot be initialised is deleted here, since null is all the factory
            // gets and nobody else could free it.
            if (!t->init(v)) {
                delete t;
                return nullptr;
            }
            return t;
        });
    };
    reg("mfProducts", "products", "PK I, SKU C(20), NAME C(40), LASTSAVE T", true);
    // A second adapter over the same table, under an alias of its own.
    reg("mfProductsU", "products", "PK I, SKU C(20), NAME C(40), LASTSAVE T", true, true);
    reg("mfLines", "lines", "PK I, PRODUCTID I, NOTE C(30)", false);
}

// The sample form: products with their lines; the hooks are test-settable.
class SampleForm : public bkMaintForm {
public:
    explicit SampleForm(bool gridCursor = false, QStringList adapterKeys = {QStringLiteral("mfProducts"), QStringLiteral("mfLines")})
        : m_keys(std::move(adapterKeys))
    {
        m_lUseGridCursor = gridCursor;
        setWindowTitle(QStringLiteral("Products"));
        // With hiding off, release() destroys the form instead of keeping it for reuse.
        setHideOnClose(false);
    }
    std::function<QString()> hook;
    // An unset function means the default: validation and preDeletion answer true, and
    // postDeletion falls back to the base class.
    std::function<bool()> validation, preDeletion, postDeletion;
    std::function<void()> afterSave;
    bool addingAtPostSave = false;
    int refreshCursorsCalls = 0;
    // The cast is unchecked. It holds because the keys registered above all create an MfTable, so
    // a form given another adapter class as its main one must not call this.
    MfTable* products() const { return static_cast<MfTable*>(oCursor()); }
    bkCursorAdapter* lines() const { return cursorAdapter(QStringLiteral("lines")); }
    bkCursorAdapter* grid() const { return getGridCursorAdapter(); }
    void setReadOnly(bool on) { m_lReadOnly = on; }
    void setCloseAfterSave(bool on) { m_lCloseAfterSave = on; }
    void setCloseAfterCancel(bool on) { m_lCloseAfterCancel = on; }
    void setDeleteConfirmed(bool on) { m_lDeleteConfirmed = on; }

protected:
    void addCursorAdapters() override
    {
        for (int i = 0; i < m_keys.size(); ++i) addCursorAdapter(m_keys[i]);
        if (m_lUseGridCursor) addCursorAdapter(QStringLiteral("mfProductsU"), {}, {}, false, false, false, true);
        // Linked last, because both adapters have to exist. A form opened without lines gets no
        // cascade.
        if (auto* p = products(); p && lines()) p->setCascade(lines());
    }
    void addFilterFields() override
    {
        addFilterField(QStringLiteral("name"));
        addFilterField(QStringLiteral("sku"));
    }
    QString filterGridHook() override { return hook ? hook() : QString(); }
    // Only counts; the base version is not called.
    void refreshCursors() override { ++refreshCursorsCalls; }
    bool validate() override { return validation ? validation() : true; }
    void postSave() override
    {
        // Taken before afterSave runs, so the hook cannot change the state being recorded.
        addingAtPostSave = lAdding();
        if (afterSave) afterSave();
    }
    bool preDelete() override { return preDeletion ? preDeletion() : true; }
    bool postDelete() override { return postDeletion ? postDeletion() : bkMaintForm::postDelete(); }

private:
    QStringList m_keys;
};

// The catalogue file, the classes known to the factory, and what the bar shows.
class MaintFormTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        registerTables();
        path = tmp.qpath() + QStringLiteral("/catalogue.wxdb");
        // Set before any form opens. Registering the classes earlier does no harm, as the path is
        // read only when a table object is made.
        databasePath() = path;
        bk::SqliteBackend b(path.toStdString(), {}, true);
        using bk::Field;
        using bk::FieldType;
        b.createTable(bk::TableDef{"products",
                                   {Field{"SKU", FieldType::Character, 20}, Field{"NAME", FieldType::Character, 40},
                                    Field{"LASTSAVE", FieldType::DateTime, 8}},
                                   {}});
        b.createTable(bk::TableDef{"lines", {Field{"PRODUCTID", FieldType::Integer, 4}, Field{"NOTE", FieldType::Character, 30}}, {}});
        // Several names contain quotes, a bracket, a dollar sign, ".AND." or a leading blank, so
        // tests can filter on text that an expression might take for syntax. Doubled quotes are
        // SQL escapes: O''Brien is stored as O'Brien.
        b.exec("INSERT INTO products (sku, name, lastsave) VALUES ('A1', 'Anvil', ''), ('B2', 'Bucket', ''), "
               "('C3', 'Chisel', ''), ('D4', 'Say \"hi\" drill', ''), ('E5', 'O''Brien saw', ''), "
               "('F6', 'Rack a]b', ''), ('G7', 'Cost $5 tape', ''), ('H8', 'Bolts .AND. nuts', ''), "
               "('I9', ' Lead blank', '')");
        b.exec("INSERT INTO lines (productid, note) VALUES (1, 'first'), (1, 'locked'), (2, 'only')");
        // What the database refuses: a line noted "refuse", and deleting a "locked" line.
        b.exec("CREATE TRIGGER lines_refuse_upd BEFORE UPDATE ON lines WHEN NEW.note = 'refuse' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        b.exec("CREATE TRIGGER lines_refuse_ins BEFORE INSERT ON lines WHEN NEW.note = 'refuse' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        b.exec("CREATE TRIGGER lines_locked BEFORE DELETE ON lines WHEN OLD.note = 'locked' "
               "BEGIN SELECT RAISE(ABORT, 'locked'); END");
        services.setQuietMode(false);
    }
    void TearDown() override
    {
        // Forms that a test has already destroyed show up as null pointers and are skipped.
        for (auto& f : forms)
            if (f) {
                f->setHideOnClose(false);
                f->release();
            }
        // The released forms really go here, before the transactions are closed and the
        // application global is withdrawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bk::CatalogTransactions::closeAll();
        m_app.reset();
        uitest::UiTest::TearDown();
    }
    SampleForm* open(SampleForm* f)
    {
        // Listed before init, so TearDown releases the form even if init fails. The bar is also
        // watched beforehand, to catch messages shown during init.
        forms << f;
        watchBar(f);
        EXPECT_TRUE(f->init());
        return f;
    }
    void watchBar(bkMaintForm* f)
    {
        // The form is the context object, so the connection ends with it.
        QObject::connect(f->oWait, &QLineEdit::textChanged, f, [this](const QString& t) { bar << t; });
    }
    bk::Value stored(const std::string& sql)
    {
        // Opens a connection of its own for each call, so it sees what has been committed to the
        // file and not a form's pending edits.
        auto db = bk::SqliteDatabase::open(path.toStdString(), 0, {}, false);
        return db->scalar(sql);
    }
    int64_t storedCount(const std::string& table) { return stored("SELECT count(*) FROM " + table).toInt(); }
    // An application object with the given settings as properties.
    void appSettings(const QVariantMap& settings)
    {
        appObject = std::make_unique<QObject>();
        for (auto it = settings.begin(); it != settings.end(); ++it) appObject->setProperty(it.key().toLatin1(), it.value());
        m_app.emplace("oApp", bk::QObjectAdapter::wrap(appObject.get()));
    }
    bool boxHas(const QString& text) const
    {
        for (const QString& b : services.boxes)
            if (b.contains(text)) return true;
        return false;
    }
    QStringList skus(bkCursorAdapter* a)
    {
        QStringList out;
        // Follows the adapter's visible rows, so the list reflects filter and order; trimming
        // removes the padding of the fixed-width column.
        for (bk::RecNo r : a->visibleRows()) out << QString::fromStdString(a->cursor()->value(r, "sku").toString()).trimmed();
        return out;
    }

    QString path;
    QList<QPointer<bkMaintForm>> forms;
    QStringList bar;
    std::unique_ptr<QObject> appObject;

private:
    // Declared after appObject and so destroyed before it, which keeps the global from outliving
    // the object it wraps.
    std::optional<bk::GlobalScope> m_app;
};

} // namespace maintformtest
