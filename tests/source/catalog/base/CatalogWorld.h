#pragma once

// A catalogue for the table classes' tests: the declared tables on one back
// end, the application object and web-store profile as small name objects
// in the public variables, a fixed clock, and table objects made in the
// test's data session.

#include "CatalogBackend.h"
#include "CatalogSchema.h"
#include "Cursor.h"
#include "DataSession.h"
#include "Globals.h"
#include "Record.h"
#include "SchemaManager.h"
#include "TextCompare.h"
#include "bkwCursorAdapter.h"
#include "registerCatalogClasses.h"

#include <QCoreApplication>
#include <QObject>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace catalogtest {

struct Releaser {
    void operator()(bkCursorAdapter* a) const { a->release(); }
};
template <typename T>
using Owned = std::unique_ptr<T, Releaser>;

inline QCoreApplication& qtApp()
{
    static int argc = 1;
    static char name[] = "catalog_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv); // lives for the whole run
    return *QCoreApplication::instance();
}

// The product table as its class names it, for the base's tests: web key
// productNumber, tags for the back-office look-ups.
class Products : public bkwCursorAdapter {
public:
    Products()
    {
        m_alias = QStringLiteral("products");
        useTable(QStringLiteral("product"));
        m_cWebKeyField = QStringLiteral("productNumber");
    }

protected:
    void addTags() override
    {
        addTag(QStringLiteral("pk"), QStringLiteral("pk"));
        addTag(QStringLiteral("Sku"), QStringLiteral("upper(sku)"));
        addTag(QStringLiteral("productNo"), QStringLiteral("productNumber"));
    }
};

// A web resource object after its request, as the sync engine hands it.
inline std::unique_ptr<QObject> webObject(const std::vector<std::pair<const char*, QVariant>>& props)
{
    auto o = std::make_unique<QObject>();
    for (const auto& [name, value] : props) o->setProperty(name, value);
    return o;
}

inline bk::DateTime at(int h, int m, int s) { return bk::DateTime::fromParts(2026, 12, 26, h, m, s); }

class CatalogWorld {
public:
    virtual ~CatalogWorld() = default;
    virtual bk::CatalogBackend& store() = 0;
    virtual bool server() const = 0;

    bk::RecordPtr oApp = bk::Record::make();
    bk::RecordPtr oWebApp = bk::Record::make();
    bk::DateTime clock = at(15, 4, 5);

    // The declared tables on the back end, the globals, the clock.
    void prepare()
    {
        qtApp();
        bk::catalog::registerClasses();
        bk::SchemaManager m("unused", bk::catalog::CatalogSchema::declaration());
        m.setCurrent(&store());
        ASSERT_TRUE(m.update(bk::SchemaManager::kAllTables)) << m.cErrorText;
        m_app.emplace("oApp", bk::Value(std::shared_ptr<bk::Object>(oApp)));
        m_web.emplace("oWebApp", bk::Value(std::shared_ptr<bk::Object>(oWebApp)));
        bkwCursorAdapter::setClock([this] { return clock; });
    }
    void finish()
    {
        bkwCursorAdapter::setClock(nullptr);
        m_web.reset();
        m_app.reset();
    }

    template <typename T>
    Owned<T> make(int sessionId = 0)
    {
        Owned<T> t(new T());
        EXPECT_TRUE(t->init(sessionId ? QVariantList{sessionId} : QVariantList{})) << t->cErrorText().toStdString();
        return t;
    }

    // One row written straight into the table, as another program would.
    void insertRow(const std::string& table, const std::vector<std::string>& cols, const std::vector<bk::Value>& values)
    {
        std::string names, marks;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            names += (i ? ", \"" : "\"") + cols[i] + "\"";
            marks += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        store().exec("insert into " + table + " (" + names + ") values (" + marks + ")", values);
    }

    // One value as the table holds it, read apart from any table object.
    bk::Value stored(const std::string& sql)
    {
        bk::CursorPtr c = store().select(sql);
        if (!c || c->reccount() == 0) return bk::Value();
        const bk::Value v = c->value(1, 0);
        return v.isText() ? bk::Value(bk::rtrim(v.text())) : v;
    }
    bk::DateTime storedTime(const std::string& sql)
    {
        const bk::Value v = stored(sql);
        return v.isDateTime() ? v.dateTime() : bk::DateTime{};
    }

private:
    std::optional<bk::GlobalScope> m_app;
    std::optional<bk::GlobalScope> m_web;
};

} // namespace catalogtest
