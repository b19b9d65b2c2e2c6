#pragma once

// The desktop's opener replaced, while the object lives, by a script that
// writes each address it is asked to open, a line each, into a log.

#include "procutils.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

namespace bk::test {

class RecordingOpener {
public:
    explicit RecordingOpener(const QString& folder)
        : m_log(folder + QStringLiteral("/opened.txt")), m_old(bk::shellOpener())
    {
        const QString opener = folder + QStringLiteral("/opener.sh");
        QFile f(opener);
        if (f.open(QIODevice::WriteOnly)) f.write(("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + m_log + "'\n").toUtf8());
        f.close();
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        bk::setShellOpener(opener);
    }
    ~RecordingOpener() { bk::setShellOpener(m_old); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // The addresses opened so far, once count of them are in the log: the
    // opener runs detached, so it is waited for (events go on meanwhile);
    // the time limit only stops a wait for an address that never comes.
    QStringList opened(int count) const
    {
        const QDeadlineTimer guard(30000);
        QStringList lines = logged();
        while (lines.size() < count && !guard.hasExpired()) {
            QTest::qWait(20);
            lines = logged();
        }
        return lines;
    }
    QString log() const { return m_log; }

private:
    // Whole lines only: the last one may still be being written.
    QStringList logged() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray bytes = f.readAll();
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
        return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString m_log;
    QString m_old;
};

} // namespace bk::test
