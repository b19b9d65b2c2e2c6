#pragma once

#include "ReferenceTable.h"

#include <filesystem>
#include <string>

namespace datatest {

inline std::string fixture(const std::string& name) { return std::string(WEXMORA_FIXTURES_DIR) + "/import/" + name; }

class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/wexmora-data-XXXXXX";
        if (mkdtemp(tmpl)) m_path = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Points the reference tables at the map of the fixtures for one test.
class MapTables {
public:
    MapTables() : m_previous(bk::ReferenceTables::folder())
    {
        bk::ReferenceTables::setFolder(fixture("maptables"));
    }
    ~MapTables() { bk::ReferenceTables::setFolder(m_previous); }

private:
    std::string m_previous;
};

} // namespace datatest
