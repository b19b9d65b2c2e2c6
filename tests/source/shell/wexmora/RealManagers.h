#pragma once

// The real error and form managers of a main-window test, made by the
// factory the way the application makes them, and the catalogue file the
// real forms open.

#include "CatalogSchema.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "bkErrorMgr.h"
#include "bkFormMgr.h"
#include "bkObjectFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace shelltest {

// The catalogue at the application's database path with every table and
// the rows the statements insert.
inline void plantCatalogue(const QString& database, std::initializer_list<const char*> statements)
{
    QDir().mkpath(QFileInfo(database).absolutePath());
    bk::SqliteBackend catalogue(database.toStdString() + ".wxdb", bk::SqliteOptions{}, true);
    bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
    schema.setCurrent(&catalogue);
    ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
    for (const char* sql : statements) catalogue.exec(sql);
}

class RealManagers {
public:
    ~RealManagers() { stop(); }
    void start(bkObjectFactory& factory)
    {
        errors = qobject_cast<bkErrorMgr*>(factory.make(QStringLiteral("ErrorMgr")));
        ASSERT_NE(errors, nullptr);
        m_errorScope.emplace("oErrorMgr", bk::QObjectAdapter::wrap(errors.data()));
        forms = qobject_cast<bkFormMgr*>(factory.make(QStringLiteral("FormMgr")));
        ASSERT_NE(forms, nullptr);
        m_formsScope.emplace("oForms", bk::QObjectAdapter::wrap(forms.data()));
    }
    // Every form closed and both managers gone, before the world's tear-down.
    void stop()
    {
        if (forms) forms->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_formsScope.reset();
        m_errorScope.reset();
        delete forms.data();
        delete errors.data();
    }

    QPointer<bkErrorMgr> errors;
    QPointer<bkFormMgr> forms;

private:
    std::optional<bk::GlobalScope> m_errorScope, m_formsScope;
};

} // namespace shelltest
