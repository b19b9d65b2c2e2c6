#pragma once

#include "AppServices.h"
#include "DataSession.h"
#include "ReferenceTable.h"
#include "bkObjectFactory.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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

// The whole file as bytes; empty when it cannot be read.
inline std::string readFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every file of a folder (not its subfolders) as bytes, by file name.
inline std::map<std::string, std::string> filesByName(const QString& folder)
{
    std::map<std::string, std::string> files;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QFileInfo(path).fileName().toStdString()] = readFile(path);
    }
    return files;
}

// Application services that keep the messages instead of showing them.
class MessageCatcher : public bk::AppServices {
public:
    int postMessage(const QString& text, bool, int, int, bool) override
    {
        messages << text;
        return 1;
    }
    QStringList messages;
};

// Installs application services for the lifetime of the scope.
class ServicesScope {
public:
    explicit ServicesScope(bk::AppServices* s) : m_prev(bk::AppServices::installed()) { bk::AppServices::install(s); }
    ~ServicesScope() { bk::AppServices::install(m_prev); }

private:
    bk::AppServices* m_prev;
};

} // namespace datatest
