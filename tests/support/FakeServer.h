#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

// One fake of tests/fakes, started with /usr/bin/python3 and stopped when
// the object goes. The fake reports its ports on its first output line.
class FakeServer {
public:
    FakeServer() = default;
    ~FakeServer() { stop(); }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // False (with why()) when the fake did not report its ports in time.
    bool start(const QString& script, const QStringList& args);
    void stop();
    int port(std::size_t i = 0) const { return i < m_ports.size() ? m_ports[i] : 0; }
    QString why() const { return m_why; }

private:
    QProcess m_process;
    std::vector<int> m_ports;
    QString m_why;
};
