#pragma once

// Sign-ins in a test: a free port for the redirect listener, and the
// browser stand-in (tests/fakes/browser_standin.py) as the desktop's opener,
// which records the address it is asked to open and follows the redirects
// from there.

#include "procutils.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

namespace oauthtest {

// Another test may take it before the listener does; the window is short.
inline int freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress(QHostAddress::LocalHost), 0)) return 0;
    return probe.serverPort();
}

// A free loopback port kept taken until released, so that nothing else gets
// it while a fake that must know it starts (slowly, when every test runs at
// once); the listener that is to have it binds it right after the release.
class HeldLoopbackPort {
public:
    int take()
    {
        m_probe.close();
        return m_probe.listen(QHostAddress(QHostAddress::LocalHost), 0) ? m_probe.serverPort() : 0;
    }
    void release() { m_probe.close(); }

private:
    QTcpServer m_probe;
};

// Whether a connection to the port on that address is taken at all.
inline bool accepts(const QString& address, int port)
{
    QTcpSocket socket;
    socket.connectToHost(address, quint16(port));
    return socket.waitForConnected(2000);
}

class BrowserStandIn {
public:
    BrowserStandIn()
        : m_oldOpener(bk::shellOpener()), m_oldLog(qgetenv("WEXMORA_TEST_BROWSER_LOG"))
    {
        bk::setShellOpener(QStringLiteral(WEXMORA_FAKES_DIR "/browser_standin.py"));
        qputenv("WEXMORA_TEST_BROWSER_LOG", log().toLocal8Bit());
    }
    ~BrowserStandIn()
    {
        bk::setShellOpener(m_oldOpener);
        qputenv("WEXMORA_TEST_BROWSER_LOG", m_oldLog);
    }
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    QString log() const { return m_dir.path() + QStringLiteral("/browser.log"); }
    // The address the browser was asked to open, once it has followed the
    // redirects (waits up to 20 s for it).
    QString openedAddress() const { return lines().value(0); }
    // The status and address of the last page, as "200 http://...".
    QString lastPage() const { return lines().value(1); }

private:
    QStringList lines() const
    {
        for (int i = 0; i < 200 && !QFile::exists(log()); ++i) QThread::msleep(100);
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }

    QTemporaryDir m_dir;
    QString m_oldOpener;
    QByteArray m_oldLog;
};

} // namespace oauthtest
