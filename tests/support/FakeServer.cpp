/*
 * Launches a Python script as a child process and learns its ports from the first line it prints.
 * start() blocks until that line comes, the child ends or the deadline passes; stop() kills the
 * child.
 */
#include "FakeServer.h"

#include <QDeadlineTimer>

bool FakeServer::start(const QString& script, const QStringList& args)
{
    m_ports.clear();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(WEXMORA_FAKES_DIR "/") + script} + args);
    if (!m_process.waitForStarted(5000)) {
        m_why = QStringLiteral("cannot start ") + script;
        return false;
    }
    // Generous: key generation and imports are slow while every test runs at once.
    QDeadlineTimer deadline(20000);
    // Waiting in 200 ms slices lets a script that dies early end the loop before the deadline.
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running) {
            m_why = script + QStringLiteral(" reported no port");
            stop();
            return false;
        }
        m_process.waitForReadyRead(200);
    }
    const QStringList words = QString::fromUtf8(m_process.readLine()).split(' ', Qt::SkipEmptyParts);
    // A word that is no number becomes 0.
    for (const QString& w : words) m_ports.push_back(w.trimmed().toInt());
    return !m_ports.empty() && m_ports.front() > 0;
}

void FakeServer::stop()
{
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(3000);
}
