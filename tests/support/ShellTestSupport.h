#pragma once

// The application object in a test: temporary per-user and shared roots,
// every library's classes, oFactory over the shipped tables and the
// command line as the test gives it.

#include "Globals.h"
#include "RecordingOpener.h"
#include "ReferenceTable.h"
#include "TextCompare.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"
#include "bkWexmora.h"
#include "procutils.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerShellClasses.h"
#include "registerSubsystems.h"
#include "registerUiClasses.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace shelltest {

using bk::test::RecordingOpener;

// Boxes are recorded with the style and time-out they would have had.
class RecordingApp : public bkWexmora {
public:
    struct Box {
        QString text;
        int style;
        int timeoutMs;
    };
    QList<Box> boxes;
    int answer = 1;
    // The real box instead of the record.
    bool realBoxes = false;
    QStringList traces;
    void trace(const QString& message, const QString& origin = {}, bool toFile = true, bool verbose = false) override
    {
        traces << message;
        bkWexmora::trace(message, origin, toFile, verbose);
    }

protected:
    int showBox(const QString& text, const QString& caption, int style, int timeoutMs) override
    {
        if (realBoxes) return bkWexmora::showBox(text, caption, style, timeoutMs);
        boxes.push_back({text, style, timeoutMs});
        return answer;
    }
};

// The framework's and the shell's classes, as the start-up registers them,
// and every subsystem's through the program's own registrations.
inline void registerAll()
{
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::ui::registerClasses();
    bk::shell::registerClasses();
    registerSubsystemClasses();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerAll();
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (root.path() + QStringLiteral("/user")).toLocal8Bit());
        m_oldCommon = bk::commonFoldersRoot();
        bk::setCommonFoldersRoot(root.path() + QStringLiteral("/shared"));
        factory = std::make_unique<bkObjectFactory>();
        factory->init();
        m_factory.emplace("oFactory", bk::QObjectAdapter::wrap(factory.get()));
    }
    void TearDown() override
    {
        if (app) delete app.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_commandLine.reset();
        m_factory.reset();
        factory.reset();
        bk::setCommonFoldersRoot(m_oldCommon);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    // The application object of a run with this command line.
    RecordingApp& makeApp(const QString& commandLine = {}, bool quiet = false)
    {
        m_commandLine.emplace("gcCommandLine", bk::Value(commandLine.toStdString()));
        bkApplication::setStartQuiet(quiet);
        auto* a = new RecordingApp();
        a->init();
        app = a;
        return *a;
    }
    QString userRoot() const { return root.path() + QStringLiteral("/user"); }
    QString sharedRoot() const { return root.path() + QStringLiteral("/shared"); }

    QTemporaryDir root;
    std::unique_ptr<bkObjectFactory> factory;
    QPointer<RecordingApp> app;

private:
    QByteArray m_oldConfig;
    QString m_oldCommon;
    std::optional<bk::GlobalScope> m_factory;
    std::optional<bk::GlobalScope> m_commandLine;
};

// The class the lookup table names for a key; empty when it names none.
inline QString lookupClass(const QString& key)
{
    QString cls, lib, app;
    if (!bkObjectFactory::parseCreationText(bkObjectFactory::instance().getClass(key), cls, lib, app)) return {};
    return cls.compare(key, Qt::CaseInsensitive) == 0 ? QString() : cls;
}

} // namespace shelltest
