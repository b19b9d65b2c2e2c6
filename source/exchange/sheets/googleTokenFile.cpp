/*
 * Keeps a token text on disk in sealed form: write enciphers and stores it, read deciphers it, and
 * both take their key from keyFile, which picks the key file by m_shared. A file has to be read
 * under the same setting it was written with.
 */
#include "googleTokenFile.h"

#include "AppServices.h"
#include "SecretBox.h"
#include "optionfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace bk::exchange {

GoogleTokenFile::GoogleTokenFile(QString path, bool shared) : m_path(std::move(path)), m_shared(shared) {}

QString GoogleTokenFile::userKeyFile()
{
    const AppServices& app = AppServices::current();
    return QDir(app.getAppHome()).filePath(app.cAppName() + QStringLiteral(".user.key"));
}

QString GoogleTokenFile::keyFile() const { return m_shared ? SecretBox::defaultKeyFile() : userKeyFile(); }

bool GoogleTokenFile::exists() const { return QFileInfo(m_path).isFile(); }

std::optional<QString> GoogleTokenFile::read() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = QString::fromUtf8(f.readAll()).trimmed();
    // A file from before it was sealed: read as it is, sealed at the next write.
    if (!SecretBox::isSealed(text)) return text;
    try {
        SecretBox box(keyFile());
        return box.open(text);
    } catch (const std::exception&) {
        // A failure to decipher gives the same null as a file that cannot be opened, so exists can
        // be true while read answers null.
        return std::nullopt;
    }
}

bool GoogleTokenFile::write(const QString& json, QString* why) const
{
    try {
        // Made first, because a file cannot be created in a folder that does not exist yet.
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        SecretBox box(keyFile());
        writeFileAtomically(m_path, box.seal(json).toUtf8());
        return true;
    } catch (const std::exception& e) {
        if (why) *why = QStringLiteral("The token file cannot be written: ") + QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace bk::exchange
