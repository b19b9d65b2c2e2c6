#pragma once

#include <QObject>
#include <QString>

#include <memory>

class bkFTP;

// The component library's FTP client, as the component name table makes it
// ("ftp"): settings Passive, Hostname, Username and Password; Connect,
// ChangeRemoteDir and PutFile answer 1 on success and 0 otherwise, the
// reason in LastErrorText (never the login).
class bkChilkatFtp : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Passive READ passive WRITE setPassive)
    Q_PROPERTY(QString Hostname READ hostname WRITE setHostname)
    Q_PROPERTY(QString Username READ username WRITE setUsername)
    Q_PROPERTY(QString Password READ password WRITE setPassword)
    Q_PROPERTY(int Port MEMBER m_port)
    Q_PROPERTY(QString LastErrorText READ lastErrorText)

public:
    explicit bkChilkatFtp(QObject* parent = nullptr);
    ~bkChilkatFtp() override;

    bool passive() const;
    void setPassive(bool on);
    QString hostname() const { return m_hostname; }
    void setHostname(const QString& host) { m_hostname = host; }
    QString username() const;
    void setUsername(const QString& user);
    QString password() const;
    void setPassword(const QString& password);
    QString lastErrorText() const;

    Q_INVOKABLE int Connect();
    Q_INVOKABLE int Disconnect();
    Q_INVOKABLE int ChangeRemoteDir(const QString& folder);
    Q_INVOKABLE int PutFile(const QString& localFile, const QString& remoteFile);

private:
    std::unique_ptr<bkFTP> m_ftp;
    QString m_hostname;
    int m_port = 21;
};
