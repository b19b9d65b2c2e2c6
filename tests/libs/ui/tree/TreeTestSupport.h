#pragma once

// A small category catalogue for the tree tests: three levels of categories
// with Priority and storefront trees, a plain table without Priority, and
// the category links of products and families.

#include "../UiTestSupport.h"

#include "CatalogTransactions.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "bkCursorAdapter.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace treetest {

inline QString& databasePath()
{
    static QString path;
    return path;
}

// A table class of the test catalogue, tags pk, name and fullname where the
// table has the field.
class TvTable : public bkCursorAdapter {
public:
    TvTable(const QString& table, const QString& schema)
    {
        m_name = table;
        m_alias = table;
        m_tables = table;
        m_selectCmd = QStringLiteral("select * from ") + table;
        m_cursorSchema = schema;
        m_cDatabase = databasePath();
    }

protected:
    void addTags() override
    {
        const bk::Schema& s = cursor()->schema();
        if (s.has("pk")) addTag(QStringLiteral("pk"), QStringLiteral("pk"));
        if (s.has("fullname")) addTag(QStringLiteral("fullname"), QStringLiteral("UPPER(fullname)"));
        if (s.has("fkcategory")) addTag(QStringLiteral("fkCategory"), QStringLiteral("fkCategory"));
    }
};

// The store's category trees as the web client reads them (web id, name),
// under the factory key "bcCategoryTree".
QList<QPair<int, QString>>& categoryTrees();
void registerCategoryTrees();

inline void registerTables()
{
    const auto reg = [](const char* key, const char* table, const char* schema) {
        bkObjectFactory::registerClass(QString::fromLatin1(key), [=](const QVariantList& v) -> QObject* {
            auto* t = new TvTable(QString::fromLatin1(table), QString::fromLatin1(schema));
            if (!t->init(v)) {
                delete t;
                return nullptr;
            }
            return t;
        });
    };
    reg("tvCategories", "category2",
        "PK I, FKPARENT I, NAME C(40), FULLNAME C(240), PRIORITY I, WEBFKTREE I, LASTSAVE T");
    reg("tvPlainCategories", "plaincat", "PK I, FKPARENT I, NAME C(40)");
    reg("tvCatLinks", "catlink", "PK I, PARENT C(7), FKPARENT I, FKCATEGORY I");
}

// The catalogue file and the classes known to the factory.
//
//   Store
//     Hardware (1, Priority 1, tree 1)
//       <blank> (6)
//       Hammers (5)
//         Claw hammers (8)
//     Tools (2, Priority 2, tree 2)
//       Zulu (4, Priority 1)
//       Alpha (3, Priority 2)
//         Hammer files (9)
//   Lost (7) hangs under a parent that does not exist.
class TreeTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        registerTables();
        categoryTrees().clear();
        registerCategoryTrees();
        path = tmp.qpath() + QStringLiteral("/catalogue.wxdb");
        databasePath() = path;
        bk::SqliteBackend b(path.toStdString(), {}, true);
        using bk::Field;
        using bk::FieldType;
        b.createTable(bk::TableDef{"category2",
                                   {Field{"FKPARENT", FieldType::Integer, 4}, Field{"NAME", FieldType::Character, 40},
                                    Field{"FULLNAME", FieldType::Character, 240}, Field{"PRIORITY", FieldType::Integer, 4},
                                    Field{"WEBFKTREE", FieldType::Integer, 4}, Field{"LASTSAVE", FieldType::DateTime, 8}},
                                   {}});
        b.createTable(bk::TableDef{"plaincat", {Field{"FKPARENT", FieldType::Integer, 4}, Field{"NAME", FieldType::Character, 40}}, {}});
        b.createTable(bk::TableDef{"catlink",
                                   {Field{"PARENT", FieldType::Character, 7}, Field{"FKPARENT", FieldType::Integer, 4},
                                    Field{"FKCATEGORY", FieldType::Integer, 4}},
                                   {}});
        b.exec("INSERT INTO category2 (pk, fkparent, name, fullname, priority, webfktree, lastsave) VALUES "
               "(1, 0, 'Hardware', 'Hardware', 1, 1, ''), (2, 0, 'Tools', 'Tools', 2, 2, ''), "
               "(3, 2, 'Alpha', 'Tools:Alpha', 2, 2, ''), (4, 2, 'Zulu', 'Tools:Zulu', 1, 2, ''), "
               "(5, 1, 'Hammers', 'Hardware:Hammers', 2, 1, ''), (6, 1, '', 'Hardware:', 1, 1, ''), "
               "(7, 99, 'Lost', 'Lost', 0, 0, ''), (8, 5, 'Claw hammers', 'Hardware:Hammers:Claw hammers', 0, 1, ''), "
               "(9, 3, 'Hammer files', 'Tools:Alpha:Hammer files', 0, 2, '')");
        b.exec("INSERT INTO plaincat (pk, fkparent, name) VALUES (1, 0, 'Zinc'), (2, 0, 'Brass'), (3, 2, 'Rods')");
        b.exec("INSERT INTO catlink (parent, fkparent, fkcategory) VALUES ('PRODUCT', 10, 8), ('FAMILY', 10, 4), "
               "('PRODUCT', 11, 3)");
        services.setQuietMode(false);
        services.setCompanyName(QStringLiteral("Acme Outdoor"));
    }
    void TearDown() override
    {
        for (auto& a : adapters)
            if (a) a->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bk::CatalogTransactions::closeAll();
        m_web.reset();
        webObject.reset();
        uitest::UiTest::TearDown();
    }
    bkCursorAdapter* adapter(const char* key)
    {
        auto* a = dynamic_cast<bkCursorAdapter*>(bkObjectFactory::instance().make(QString::fromLatin1(key)));
        EXPECT_NE(a, nullptr);
        if (!a) return nullptr;
        a->query();
        adapters << a;
        return a;
    }
    bk::Value stored(const std::string& sql)
    {
        auto db = bk::SqliteDatabase::open(path.toStdString(), 0, {}, false);
        return db->scalar(sql);
    }
    // A web-store profile with the given settings as properties.
    void webProfile(const QVariantMap& settings)
    {
        webObject = std::make_unique<QObject>();
        for (auto it = settings.begin(); it != settings.end(); ++it) webObject->setProperty(it.key().toLatin1(), it.value());
        m_web.emplace("oWebApp", bk::QObjectAdapter::wrap(webObject.get()));
    }
    int boxCount(const QString& text) const
    {
        int n = 0;
        for (const QString& b : services.boxes)
            if (b.contains(text)) ++n;
        return n;
    }
    bool boxHas(const QString& text) const
    {
        for (const QString& b : services.boxes)
            if (b.contains(text)) return true;
        return false;
    }

    QString path;
    QList<QPointer<bkCursorAdapter>> adapters;
    std::unique_ptr<QObject> webObject;
    // Rows collected from a wait bar.
    QStringList bar;

private:
    std::optional<bk::GlobalScope> m_web;
};

} // namespace treetest
