#pragma once

// Shared pieces of the option store tests: a temporary folder that serves as
// home and global folder, and application services that record messages and
// traces instead of showing or logging them.

#include "AppServices.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace opts {

inline QByteArray readFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& file, const QByteArray& text)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

class RecordingServices : public bk::AppServices {
public:
    int postMessage(const QString& text, bool waitNotice, int, int, bool) override
    {
        if (!waitNotice) messages << text;
        return -1;
    }
    void trace(const QString& message, const QString&, bool, bool verbose) override
    {
        if (!verbose) traces << message;
    }
    QStringList messages, traces;
};

// Installs the services over a fresh temporary folder and removes both
// afterwards.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        services.setAppHome(path(QString()));
        services.setGlobalPath(path(QStringLiteral("global/")));
        QDir().mkpath(path(QStringLiteral("global")));
        bk::AppServices::install(&services);
    }
    void TearDown() override { bk::AppServices::install(nullptr); }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    static QByteArray read(const QString& file) { return readFile(file); }
    static void write(const QString& file, const QByteArray& text) { writeFile(file, text); }
    // Files other than the given ones in the folder: scratch files of a save
    // must not stay behind.
    QStringList entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    RecordingServices services;
};

} // namespace opts
