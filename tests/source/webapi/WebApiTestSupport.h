#pragma once

#include "BigCommerceFake.h"
#include "DataTestSupport.h"
#include "ReferenceTable.h"
#include "WebApiHost.h"
#include "bcBizObjV3.h"
#include "bkBizObj.h"
#include "bkHTTP.h"
#include "bkObjectFactory.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerWebApiClasses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace webapitest {

using datatest::filesByName;
using datatest::readFile;

// The shipped reference tables with the test resources' map rows appended,
// in a folder of their own for the whole program.
// The test products of the v2 base have a map table of their own
// (bcTestMap), so the shipped "Products" rows and theirs never mix.
inline void ensureTables()
{
    static QTemporaryDir folder;
    static const bool done = [] {
        const QDir shipped(QStringLiteral(WEXMORA_TABLES_DIR));
        for (const QString& name : shipped.entryList({QStringLiteral("*.csv")}, QDir::Files))
            QFile::copy(shipped.filePath(name), folder.filePath(name));
        const auto append = [](const QString& table, const QString& rows) {
            std::ofstream out(folder.filePath(table).toStdString(), std::ios::app);
            out << readFile(QStringLiteral(WEBAPI_FIXTURES_DIR "/") + rows);
        };
        {
            const std::string header = readFile(shipped.filePath(QStringLiteral("bcMap.csv")));
            std::ofstream out(folder.filePath(QStringLiteral("bcTestMap.csv")).toStdString());
            out << header.substr(0, header.find('\n') + 1);
        }
        append(QStringLiteral("bcTestMap.csv"), QStringLiteral("bcMapRows.csv"));
        append(QStringLiteral("dataMap.csv"), QStringLiteral("dataMapRows.csv"));
        bk::ReferenceTables::setFolder(folder.path().toStdString());
        return true;
    }();
    (void)done;
}

// The classes made known and the factory made outside every object's session.
inline void ensureFactory()
{
    static const bool done = [] {
        ensureTables();
        bk::DataSession* previous = bk::DataSession::currentOrNull();
        bk::DataSession::setCurrent(nullptr);
        bkObjectFactory::instance();
        bk::DataSession::setCurrent(previous);
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::webapi::registerClasses();
        return true;
    }();
    (void)done;
}

using TestHost = bigcommercetest::TestHost;

// A product resource of the v2 family over the test map rows.
class bcTestProducts : public bcBizObj {
public:
    bcTestProducts()
    {
        m_name = QStringLiteral("bcTestProducts");
        m_cResource = QStringLiteral("Products");
        m_cMapAlias = QStringLiteral("bcTestMap");
    }
    void postQueryHook(const bk::Value&) override { ++postQueryRuns; }
    int postQueryRuns = 0;
};

// A brand resource of the v3 family over the test data-map rows.
class bcTestBrands : public bcBizObjV3 {
public:
    bcTestBrands()
    {
        m_name = QStringLiteral("bcTestBrands");
        // A map resource of its own, so the shipped brand rows never mix in.
        m_cResource = QStringLiteral("TestBrands");
        m_cEndPoint = QStringLiteral("brands");
        m_cBaseAPI = QStringLiteral("catalog");
    }
};

// Makes an object of the family as the factory does: construction, then init.
template <typename T>
T* makeObject()
{
    ensureFactory();
    auto* o = new T();
    if (!o->init({})) {
        delete o;
        return nullptr;
    }
    return o;
}

template <typename T>
struct Owned {
    T* p;
    explicit Owned(T* o) : p(o) {}
    ~Owned()
    {
        if (p) p->release();
    }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

using FakeStore = bigcommercetest::FakeStore;

} // namespace webapitest
