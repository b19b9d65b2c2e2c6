#pragma once

// What the engine tests stand the engines on: the application's services
// (messages, plug-ins, quiet mode, company and paths) recorded, a stand-in
// application object with its main window's close box and the log viewer,
// and the sync log read back.

#include "AppServices.h"
#include "Globals.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class bkwSyncEngine;

namespace synctest {

struct Post {
    QString text;
};

// What the user is shown, in the order shown: messages, the progress
// window's captions and statuses as it traces them, and the sync log.
inline QStringList& shown()
{
    static QStringList s;
    return s;
}

class Services : public bk::AppServices {
public:
    int postMessage(const QString& text, bool waitNotice, int type, int timeoutMs, bool forceOnTop) override
    {
        posts << text;
        shown() << QStringLiteral("message: ") + text;
        return -1;
    }
    void trace(const QString& message, const QString& origin, bool toFile, bool verbose) override
    {
        if (message.startsWith(QStringLiteral("Progress "))) shown() << message;
        traces << message;
        AppServices::trace(message, origin, toFile, verbose);
    }
    QVariant runPlugin(const QString& identity, QObject* caller, const QVariantList& values) override
    {
        plugins << identity;
        pluginCallers << caller;
        pluginValues << values;
        if (onPlugin) onPlugin(identity, values);
        return {};
    }
    bool lQuiet() const override { return quiet; }
    QString cCompanyName() const override { return company; }
    bool yesNo(const QString& text, int timeoutMs, bool secondButtonDefault) override
    {
        questions << text;
        return answerYes;
    }
    // Kept, not slept.
    void pause(int milliseconds) override { pauses.push_back(milliseconds); }

    QStringList posts;
    QStringList traces;
    QStringList plugins;
    QList<QObject*> pluginCallers;
    QList<QVariantList> pluginValues;
    // What a plug-in does at its point, for the tests that need one.
    std::function<void(const QString& identity, const QVariantList& values)> onPlugin;
    bool quiet = false;
    QString company = QStringLiteral("Acme Arms");
    QStringList questions;
    bool answerYes = false;
    std::vector<int> pauses;
};

// The main window as the engines see it: its close box.
class MainWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Closable MEMBER closable)
public:
    bool closable = true;
};

// oApp: the settings the engines read by name, the main window, and the
// sync-log viewer.
class App : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cXMLPath MEMBER cXMLPath)
    Q_PROPERTY(bool lUseLinkedCustomFields MEMBER lUseLinkedCustomFields)
    Q_PROPERTY(QObject* oAppMainForm READ oAppMainForm)
public:
    Q_INVOKABLE void viewSyncLog(int generation)
    {
        viewed << generation;
        shown() << QStringLiteral("sync log");
    }
    QObject* oAppMainForm() const { return window; }

    QString cXMLPath;
    bool lUseLinkedCustomFields = false;
    QObject* window = nullptr;
    QList<int> viewed;
};

// Every test in a folder of its own (the sandbox's working folder), which
// is the shared folder of the sync log.
class SyncTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder of the sync log, ending with a separator.
    QString folder() const { return m_folder; }
    QString generation(int n) const;
    // The message column of a generation's rows, in order; empty when the
    // generation does not exist.
    QStringList messages(int n) const;
    QStringList column(int n, const char* field) const;
    // The generations that exist, 1 to 21.
    std::vector<int> generations() const;

    // "bkwSync" made without starting: the flags are set before start.
    bkwSyncEngine* makeIdle();
    // Started (made with auto-start); null when it refused.
    bkwSyncEngine* makeStarted();

    Services services;
    MainWindow window;
    App app;
    std::unique_ptr<QObject> webApp;

private:
    QString m_folder;
    std::unique_ptr<bk::GlobalScope> m_oApp;
    std::unique_ptr<bk::GlobalScope> m_oWebApp;
};

// Released at the end of the scope, so its clean-up runs.
struct Released {
    void operator()(QObject* o) const;
};
using EnginePtr = std::unique_ptr<bkwSyncEngine, Released>;

} // namespace synctest
