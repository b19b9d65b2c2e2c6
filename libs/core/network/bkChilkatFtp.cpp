/*
 * Puts a bkFTP behind Qt properties and invokable calls, turning its answer of 0 for success into
 * 1 and any error number into 0. Login, passive mode and error text are kept in that client, while
 * host and port stay here until Connect joins them into its cServer. Connect has to succeed before
 * ChangeRemoteDir or PutFile; without a session both answer 0.
 */
#include "bkChilkatFtp.h"

#include "bkFTP.h"

bkChilkatFtp::bkChilkatFtp(QObject* parent) : QObject(parent), m_ftp(std::make_unique<bkFTP>()) {}

// Defined here because the header only declares bkFTP, and unique_ptr needs the full type to
// delete it.
bkChilkatFtp::~bkChilkatFtp() = default;

bool bkChilkatFtp::passive() const { return m_ftp->lPassiveFTP; }
void bkChilkatFtp::setPassive(bool on) { m_ftp->lPassiveFTP = on; }
QString bkChilkatFtp::username() const { return QString::fromStdString(m_ftp->cUsername); }
void bkChilkatFtp::setUsername(const QString& user) { m_ftp->cUsername = user.toStdString(); }
// The password is written, never read back.
QString bkChilkatFtp::password() const { return {}; }
void bkChilkatFtp::setPassword(const QString& password) { m_ftp->cPassword = password.toStdString(); }
QString bkChilkatFtp::lastErrorText() const { return QString::fromStdString(m_ftp->cErrorMsg); }

int bkChilkatFtp::Connect()
{
    // A host given with its port keeps it; otherwise the Port setting.
    const QString host = m_hostname.trimmed();
    // "host" with port 21 becomes "host:21"; "host:2121" goes through as it is and m_port is
    // ignored.
    m_ftp->cServer = (host.contains(QLatin1Char(':')) ? host : host + QLatin1Char(':') + QString::number(m_port)).toStdString();
    return m_ftp->ftpConnect() == 0 ? 1 : 0;
}

int bkChilkatFtp::Disconnect() { return m_ftp->ftpClose() == 0 ? 1 : 0; }

int bkChilkatFtp::ChangeRemoteDir(const QString& folder)
{
    return m_ftp->ftpSetDirectory(folder.toStdString()) == 0 ? 1 : 0;
}

int bkChilkatFtp::PutFile(const QString& localFile, const QString& remoteFile)
{
    return m_ftp->ftpPutFile(localFile.toStdString(), remoteFile.toStdString()) == 0 ? 1 : 0;
}
