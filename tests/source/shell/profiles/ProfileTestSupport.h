#pragma once

// Profiles in a test: the factory over the shipped tables, and application
// services whose catalogue lies in "data/" below an empty shared folder.

#include "AppServices.h"
#include "OptionsTestSupport.h"
#include "ShellTestSupport.h"

namespace shelltest {

class ProfileTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shared = root.path() + QStringLiteral("/global/");
        QDir().mkpath(shared + QStringLiteral("data"));
        services.setGlobalPath(shared);
        services.setDatabase(shared + QStringLiteral("data/catalog.db"));
        bk::AppServices::install(&services);
    }
    void TearDown() override
    {
        for (QObject* o : made) delete o;
        bk::AppServices::install(nullptr);
        ShellTest::TearDown();
    }
    QObject* make(const QString& key)
    {
        QObject* o = factory->make(key);
        if (o) made << o;
        return o;
    }
    static QByteArray read(const QString& file) { return opts::readFile(file); }
    static void write(const QString& file, const QByteArray& text) { opts::writeFile(file, text); }

    bk::AppServices services;
    QString shared;
    QList<QObject*> made;
};

} // namespace shelltest
