#pragma once

// What the Keystroke tests stand the connector on: the application object,
// the Keystroke profile and the web-store profile as plain objects whose
// properties the connector reads by name, the trace kept, and the two
// Keystroke programs replaced by our stand-ins (tests/fakes), started
// through small wrapper scripts in the test's own folder. Every test runs
// in a folder of its own (the sandbox), which holds the Keystroke folder
// and the XML folder.

#include "AppServices.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"
#include "registerBackofficeClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <memory>

namespace kstest {

class TraceServices : public bk::AppServices {
public:
    void trace(const QString& message, const QString&, bool, bool) override { traces << message; }
    QStringList traces;
};

inline QString fixture(const QString& name)
{
    return QStringLiteral(WEXMORA_FIXTURES_DIR) + QStringLiteral("/keystroke/") + name;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

class KeystrokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::backoffice::registerClasses();
        root = QDir::currentPath() + QLatin1Char('/');
        ksFolder = root + QStringLiteral("keystrok/");
        xmlFolder = root + QStringLiteral("xml/");
        QDir().mkpath(ksFolder);
        QDir().mkpath(xmlFolder);
        app.setProperty("cXMLPath", xmlFolder);
        app.setProperty("cPOSSystem", QStringLiteral("Keystroke"));
        app.setProperty("cSalesOrderPrefix", QStringLiteral("W"));
        app.setProperty("cSalesTaxSKU", QStringLiteral("WEBTAX-"));
        profile.setProperty("cKeystrokePath", ksFolder);
        profile.setProperty("cKeystrokeData", QStringLiteral("data"));
        profile.setProperty("cKSCueID", QStringLiteral("WEB EXPORT"));
        profile.setProperty("cKSTaxTable", QStringLiteral("O"));
        profile.setProperty("cKSTranType", QStringLiteral("WebOrder"));
        profile.setProperty("cMatrixCodeSeparator", QStringLiteral("."));
        profile.setProperty("cSKUField", QStringLiteral("posPK"));
        profile.setProperty("nClerkNumber", 0.0);
        profile.setProperty("cShippingItem", QStringLiteral("SHIPPING"));
        profile.setProperty("lUseHeaderShipping", false);
        web.setProperty("lUseAutoTax", false);
        m_app = std::make_unique<bk::GlobalScope>("oApp", bk::QObjectAdapter::wrap(&app));
        m_profile = std::make_unique<bk::GlobalScope>("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
        m_web = std::make_unique<bk::GlobalScope>("oWebApp", bk::QObjectAdapter::wrap(&web));
        m_previous = bk::AppServices::installed();
        bk::AppServices::install(&services);
    }
    void TearDown() override
    {
        bk::AppServices::install(m_previous);
        m_web.reset();
        m_profile.reset();
        m_app.reset();
    }

    // A program setting pointing at a wrapper that starts the stand-in with
    // its own options before the arguments Keystroke would get.
    void standIn(const char* setting, const QString& fake, const QString& options)
    {
        const QString wrapper = root + QString::fromLatin1(setting) + QStringLiteral(".sh");
        writeAll(wrapper, (QStringLiteral("#!/bin/sh\nexec /usr/bin/python3 '") + QStringLiteral(WEXMORA_FAKES_DIR) +
                           QLatin1Char('/') + fake + QStringLiteral("' ") + options + QStringLiteral(" -- \"$@\"\n"))
                              .toUtf8());
        QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        profile.setProperty(setting, wrapper);
    }
    void reportRunner(const QString& options)
    {
        standIn("cKSReportProgram", QStringLiteral("keystroke_ksr.py"), options);
    }
    void importProgram(const QString& options)
    {
        standIn("cKSImportProgram", QStringLiteral("keystroke_imptrn.py"), options);
    }
    // The stand-ins' calls, in order: program, working folder, arguments.
    QList<QJsonObject> calls() const
    {
        QList<QJsonObject> out;
        for (const QByteArray& line : readAll(ksFolder + QStringLiteral("calls.log")).split('\n'))
            if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
        return out;
    }

    // The stand-ins run detached: a test that looks at their calls waits
    // for that many to be noted (a guard ends a wait that never ends).
    QList<QJsonObject> waitForCalls(int count) const
    {
        QElapsedTimer guard;
        guard.start();
        QList<QJsonObject> noted = calls();
        while (noted.size() < count && guard.elapsed() < 20000) {
            QThread::msleep(10);
            noted = calls();
        }
        return noted;
    }

    QString root, ksFolder, xmlFolder;
    QObject app, profile, web;
    TraceServices services;

private:
    std::unique_ptr<bk::GlobalScope> m_app, m_profile, m_web;
    bk::AppServices* m_previous = nullptr;
};

} // namespace kstest
