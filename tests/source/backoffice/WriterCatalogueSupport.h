#pragma once

#include "CatalogSchema.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "bkObjectFactory.h"
#include "bkXMLBuilder.h"
#include "bkwCustomerCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "registerCatalogClasses.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

namespace qbtest {

// The catalogue the order writers take their back-office keys from: its
// classes made by the class table's keys, and its tables created in the
// application's database (services' cDatabase).
inline void openWriterCatalogue(const QString& database, std::unique_ptr<bk::SqliteBackend>& catalogue)
{
    static const bool registered = [] {
        bk::catalog::registerClasses();
        // The class table's keys, as the application's lookup answers them.
        bkObjectFactory::registerClass<bkwProductCursorAdapter>(QStringLiteral("product"));
        bkObjectFactory::registerClass<bkwCustomerCursorAdapter>(QStringLiteral("customer"));
        // The table names the builder by its class name.
        bkObjectFactory::registerClass<bkXMLBuilder>(QStringLiteral("bkXMLBuilder"));
        return true;
    }();
    (void)registered;
    catalogue = std::make_unique<bk::SqliteBackend>(database.toStdString() + ".wxdb", bk::SqliteOptions{}, true);
    bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
    schema.setCurrent(catalogue.get());
    ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
}

} // namespace qbtest
