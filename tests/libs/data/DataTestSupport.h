#pragma once

#include "DataSession.h"
#include "ReferenceTable.h"
#include "bkObjectFactory.h"

#include <QCoreApplication>

#include <filesystem>
#include <string>

namespace datatest {

// The application object the data classes need, made once for the test
// program. The factory keeps the data session current when it is first made,
// so it is made here outside every object's session (those end with their test).
inline QCoreApplication& ensureApp()
{
    static int argc = 1;
    static char name[] = "data_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    static const bool factoryMade = [] {
        bk::DataSession* previous = bk::DataSession::currentOrNull();
        bk::DataSession::setCurrent(nullptr);
        bkObjectFactory::instance();
        bk::DataSession::setCurrent(previous);
        return true;
    }();
    (void)factoryMade;
    return *QCoreApplication::instance();
}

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
