#include "registerCatalogClasses.h"

#include "CatalogSchema.h"
#include "SchemaManager.h"

namespace bk::catalog {

void registerClasses() { SchemaManager::registerDeclaration(CatalogSchema::declaration()); }

} // namespace bk::catalog
