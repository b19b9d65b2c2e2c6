#pragma once

namespace bk::catalog {

// Registers the catalogue's classes with the object factory and its
// declaration with the schema manager, so the data manager creates and
// updates every catalogue table when it opens the database.
void registerClasses();

} // namespace bk::catalog
