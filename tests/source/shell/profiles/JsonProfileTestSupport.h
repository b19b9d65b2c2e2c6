#pragma once

// JSON profiles in a test: application services whose shared folder and
// home are empty temporary folders, the factory over the shipped tables,
// and the files the profiles write there.

#include "OptionsTestSupport.h"
#include "ShellTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace shelltest {

class JsonProfileWorld : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shared = root.path() + QStringLiteral("/global/");
        home = root.path() + QStringLiteral("/home/");
        QDir().mkpath(shared);
        QDir().mkpath(home);
        services.setGlobalPath(shared);
        services.setAppHome(home);
        bk::AppServices::install(&services);
    }
    void TearDown() override
    {
        for (QObject* o : made) delete o;
        made.clear();
        bk::AppServices::install(nullptr);
        ShellTest::TearDown();
    }
    QObject* make(const char* key)
    {
        QObject* o = factory->make(QString::fromLatin1(key));
        if (o) made << o;
        return o;
    }
    // A profile as the application object starts it.
    QObject* start(const char* key)
    {
        QObject* o = make(key);
        if (o) QMetaObject::invokeMethod(o, "start");
        return o;
    }
    // The store writes its member names in lower case.
    QJsonObject optionsFile(const char* name) const { return json(shared + QStringLiteral("Options/") + QLatin1String(name)); }
    QJsonObject logFile(const char* name) const { return json(home + QStringLiteral("log/") + QLatin1String(name)); }
    static QJsonObject json(const QString& path) { return QJsonDocument::fromJson(opts::readFile(path)).object(); }

    opts::RecordingServices services;
    QString shared, home;
    QList<QObject*> made;
};

} // namespace shelltest
