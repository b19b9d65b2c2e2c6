/*
 * Offers a stepwise SFTP session on top of bkSFTP, which makes a connection for each transfer. The
 * steps are therefore mostly bookkeeping: connect stores the address, authenticatePw makes the
 * first contact with the server, and three flags enforce the order connect, authenticatePw,
 * initializeSftp before a folder or file can be opened. Handles are plain strings, a prefix plus
 * the path, and uploadFile takes the remote name back out of m_openFile. Results pass through
 * done, which keeps the success flag and error text in step.
 */
#include "bkChilkatSFTP.h"

#include <QFileInfo>

namespace {
const QString kFileHandle = QStringLiteral("file:");
const QString kDirHandle = QStringLiteral("dir:");
} // namespace

bkChilkatSFTP::bkChilkatSFTP(QObject* parent) : bkCustom(parent) { m_sftp.lQuiet = true; }

// Records the outcome and hands ok back, so a caller can report and return in one statement.
// Success clears the older text; a failure reads like "OpenFile failed: no file name."
bool bkChilkatSFTP::done(bool ok, const QString& step, const QString& why)
{
    m_success = ok;
    m_error = ok ? QString() : step + QStringLiteral(" failed: ") + why;
    return ok;
}

// Transfers reach m_sftp through here, so that a known-hosts file set at any time before the call
// is the one in force.
bkSFTP& bkChilkatSFTP::client()
{
    m_sftp.cKnownHostsFile = m_cKnownHostsFile.toStdString();
    return m_sftp;
}

bool bkChilkatSFTP::connect(const QString& host, int port)
{
    // Cleared before the checks, so a refused address also ends the earlier login and the later
    // steps must be repeated.
    m_connected = m_authenticated = m_subsystem = false;
    if (host.trimmed().isEmpty()) return done(false, QStringLiteral("Connect"), QStringLiteral("no server address is set."));
    if (port <= 0 || port > 65535) return done(false, QStringLiteral("Connect"), QStringLiteral("the port is out of range."));
    m_sftp.cServerAddress = host.trimmed().toStdString();
    m_sftp.nServerPort = port;
    m_connected = true;
    return done(true, {});
}

bool bkChilkatSFTP::authenticatePw(const QString& user, const QString& password)
{
    if (!m_connected) return done(false, QStringLiteral("Authenticate"), QStringLiteral("not connected."));
    m_sftp.cUsername = user.toStdString();
    m_sftp.cPassword = password.toStdString();
    // The first real connection: the host key is checked before the login.
    if (!client().getFilesByFolder(".")) {
        const QString why = QString::fromStdString(m_sftp.cErrorText);
        // connect never contacts the server, so a host key failure first shows up here; it is
        // reported under "Connect" to tell it from a refused login.
        const bool hostKey = why.contains(QLatin1String("host key"), Qt::CaseInsensitive);
        return done(false, hostKey ? QStringLiteral("Connect") : QStringLiteral("Authenticate"), why);
    }
    m_authenticated = true;
    return done(true, {});
}

bool bkChilkatSFTP::initializeSftp()
{
    m_subsystem = m_authenticated;
    return done(m_subsystem, QStringLiteral("InitializeSftp"), QStringLiteral("not authenticated."));
}

QString bkChilkatSFTP::openDir(const QString& path)
{
    // The comma operator records the failure through done first and then returns the empty handle.
    if (!m_subsystem) return done(false, QStringLiteral("OpenDir"), QStringLiteral("the SFTP subsystem is not started.")), QString();
    if (!client().getFilesByFolder(path.toStdString()))
        return done(false, QStringLiteral("OpenDir"), QString::fromStdString(m_sftp.cErrorText)), QString();
    done(true, {});
    return kDirHandle + path;
}

QString bkChilkatSFTP::openFile(const QString& path, const QString& access, const QString& disposition)
{
    if (!m_subsystem) return done(false, QStringLiteral("OpenFile"), QStringLiteral("the SFTP subsystem is not started.")), QString();
    if (access.compare(QLatin1String("writeOnly"), Qt::CaseInsensitive) != 0 ||
        disposition.compare(QLatin1String("createTruncate"), Qt::CaseInsensitive) != 0)
        return done(false, QStringLiteral("OpenFile"), QStringLiteral("only writeOnly with createTruncate is supported.")), QString();
    if (path.isEmpty()) return done(false, QStringLiteral("OpenFile"), QStringLiteral("no file name.")), QString();
    // Nothing is sent yet; only the name is kept. There is one slot, so opening a second file
    // makes the first handle stop matching in uploadFile and closeHandle.
    m_openFile = path;
    done(true, {});
    return kFileHandle + path;
}

bool bkChilkatSFTP::uploadFile(const QString& handle, const QString& localFile)
{
    if (!handle.startsWith(kFileHandle) || handle.mid(kFileHandle.size()) != m_openFile)
        return done(false, QStringLiteral("UploadFile"), QStringLiteral("the handle is no open file."));
    const QString remote = m_openFile;
    // "/in/a.xml" splits into folder "/in/" and name "a.xml"; the slash stays with the folder so
    // that "/a.xml" gives "/" and not an empty folder.
    const int slash = remote.lastIndexOf(QLatin1Char('/'));
    // A name without a folder is relative to the login's home folder.
    const QString folder = slash < 0 ? QStringLiteral(".") : remote.left(slash + 1);
    const QString name = slash < 0 ? remote : remote.mid(slash + 1);
    if (!client().uploadFile(localFile.toStdString(), folder.toStdString(), name.toStdString()))
        return done(false, QStringLiteral("UploadFile"), QString::fromStdString(m_sftp.cErrorText));
    return done(true, {});
}

bool bkChilkatSFTP::closeHandle(const QString& handle)
{
    if (handle.startsWith(kFileHandle) && handle.mid(kFileHandle.size()) == m_openFile) {
        m_openFile.clear();
        return done(true, {});
    }
    // A folder handle has no state behind it, so there is nothing to release.
    if (handle.startsWith(kDirHandle)) return done(true, {});
    return done(false, QStringLiteral("CloseHandle"), QStringLiteral("the handle is not open."));
}
