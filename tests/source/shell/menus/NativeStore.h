#pragma once

// The catalogue file of a menu test, opened for the catalogue helpers.

#include "../../catalog/base/NativeCatalog.h"

namespace menutest {

class NativeStore : public catalogtest::CatalogWorld {
public:
    bk::CatalogBackend& store() override { return *file.backend; }
    bool server() const override { return false; }
    datatest::TempDir dir;
    catalogtest::NativeCatalogFile file;
};

} // namespace menutest
