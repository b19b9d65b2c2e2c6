#include "SecretBox.h"

#include "AppServices.h"
#include "bkRuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bk {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
const QString kSealedPrefix = QStringLiteral("aesgcm:");

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

CipherCtx newCtx()
{
    CipherCtx c(EVP_CIPHER_CTX_new());
    if (!c) throw bkRuntimeError(err::InvalidOperation, "The cipher cannot be set up.");
    return c;
}

auto* bytes(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }
auto* bytes(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }

std::string fileText(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

} // namespace

SecretBox::SecretBox(QString keyFile) : m_keyFile(std::move(keyFile)) {}

QString SecretBox::defaultKeyFile()
{
    const AppServices& app = AppServices::current();
    const QString global = app.cGlobalPath();
    if (global.isEmpty())
        throw bkRuntimeError(err::InvalidOperation, "No global folder is set for the installation key.");
    return QDir(global).filePath(app.cAppName() + QStringLiteral(".key"));
}

QString SecretBox::keyFile() const { return m_keyFile.isEmpty() ? defaultKeyFile() : m_keyFile; }

const QByteArray& SecretBox::key(bool makeWhenMissing)
{
    if (!m_key.isEmpty()) return m_key;
    const QString path = keyFile();
    if (QFileInfo::exists(path)) {
        m_key = readKeyFile(path);
        return m_key;
    }
    // Values were sealed with a key that is gone: a new key would not open
    // them, and once the old key file is put back, nothing sealed with the
    // new one would open either.
    if (!makeWhenMissing || m_sealedWithoutKey) {
        m_sealedWithoutKey = true;
        throw bkRuntimeError(err::FileNotFound, "The key file " + fileText(path) + " is missing.");
    }
    m_key = createKeyFile(path);
    return m_key;
}

QByteArray SecretBox::readKeyFile(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw bkRuntimeError(err::FileAccessDenied, "The key file " + fileText(path) + " cannot be read.");
    const auto decoded = QByteArray::fromBase64Encoding(f.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // A damaged key is never replaced by a new one: that would make every
    // secret stored with the old key unreadable for good.
    if (!decoded || decoded.decoded.size() != kKeyBytes)
        throw bkRuntimeError(err::InvalidOperation, "The key file " + fileText(path) + " is damaged.");
    return decoded.decoded;
}

namespace {

// Owner only; when the folder is shared by a group (group-writable or
// set-group-ID), readable by that group too, so that every user of the
// installation reads the key. The group may read it only once the file
// belongs to the folder's group.
bool setKeyFileMode(int fd, const QString& folder)
{
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) return false;
    struct stat dir {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0) return true;
    if ((dir.st_mode & (S_IWGRP | S_ISGID)) == 0) return true;
    if (::fchown(fd, uid_t(-1), dir.st_gid) == 0) ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP);
    return true;
}

bool writeAll(int fd, const QByteArray& text)
{
    return ::write(fd, text.constData(), std::size_t(text.size())) == text.size() && ::fsync(fd) == 0;
}

enum class Made { Made, Exists, Refused };

// Written whole under a scratch name, then linked to its name: two
// workstations starting at once both end up with the key that got there
// first, and no one ever reads half a key. Refused where the file system
// has no hard links (a network share) or no scratch file can be made there.
Made makeLinked(const QByteArray& finalName, const QByteArray& text, const QString& folder)
{
    QByteArray tmpl = finalName + ".XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return Made::Refused;
    const bool written = setKeyFileMode(fd, folder) && writeAll(fd, text);
    ::close(fd);
    const bool linked = written && ::link(tmpl.constData(), finalName.constData()) == 0;
    const int linkError = errno;
    ::unlink(tmpl.constData());
    if (linked) return Made::Made;
    if (written && linkError == EEXIST) return Made::Exists;
    return Made::Refused;
}

// The final name made exclusively: of two workstations one makes it and the
// other reads it (a reader that comes in while it is being written finds it
// damaged and fails its load, which costs nothing).
Made makeExclusive(const QByteArray& finalName, const QByteArray& text, const QString& folder)
{
    const int fd = ::open(finalName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return errno == EEXIST ? Made::Exists : Made::Refused;
    const bool written = setKeyFileMode(fd, folder) && writeAll(fd, text);
    ::close(fd);
    if (written) return Made::Made;
    ::unlink(finalName.constData());
    return Made::Refused;
}

} // namespace

QByteArray SecretBox::createKeyFile(const QString& path) const
{
    QByteArray key(kKeyBytes, '\0');
    if (RAND_bytes(bytes(key), kKeyBytes) != 1)
        throw bkRuntimeError(err::InvalidOperation, "No random bytes for the installation key.");

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw bkRuntimeError(err::FileAccessDenied, "The folder " + fileText(folder) + " cannot be made.");

    const QByteArray finalName = QFile::encodeName(path);
    const QByteArray text = key.toBase64() + '\n';
    Made made = makeLinked(finalName, text, folder);
    if (made == Made::Refused) made = makeExclusive(finalName, text, folder);
    if (made == Made::Made) return key;
    if (made == Made::Exists) return readKeyFile(path);
    throw bkRuntimeError(err::FileAccessDenied, "The key file " + fileText(path) + " cannot be made.");
}

bool SecretBox::isSealed(const QString& text) { return text.startsWith(kSealedPrefix); }

QString SecretBox::seal(const QString& plain)
{
    const QByteArray& k = key(true);
    const QByteArray in = plain.toUtf8();
    QByteArray nonce(kNonceBytes, '\0');
    if (RAND_bytes(bytes(nonce), kNonceBytes) != 1)
        throw bkRuntimeError(err::InvalidOperation, "No random bytes for the cipher.");

    CipherCtx ctx = newCtx();
    QByteArray out(in.size() + 16, '\0');
    QByteArray tag(kTagBytes, '\0');
    int len = 0, total = 0;
    bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(k), bytes(nonce)) == 1;
    ok = ok && EVP_EncryptUpdate(ctx.get(), bytes(out), &len, bytes(in), int(in.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), bytes(out) + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) == 1;
    if (!ok) throw bkRuntimeError(err::InvalidOperation, "The value cannot be enciphered.");
    out.truncate(total);
    return kSealedPrefix + QString::fromLatin1((nonce + out + tag).toBase64());
}

std::optional<QString> SecretBox::open(const QString& sealed)
{
    if (!isSealed(sealed)) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(sealed.mid(kSealedPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes) return std::nullopt;
    const QByteArray& all = decoded.decoded;
    const QByteArray nonce = all.left(kNonceBytes);
    const QByteArray body = all.mid(kNonceBytes, all.size() - kNonceBytes - kTagBytes);
    QByteArray tag = all.right(kTagBytes);
    const QByteArray& k = key(false);

    CipherCtx ctx = newCtx();
    QByteArray out(body.size() + 16, '\0');
    int len = 0, total = 0;
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(k), bytes(nonce)) == 1;
    ok = ok && EVP_DecryptUpdate(ctx.get(), bytes(out), &len, bytes(body), int(body.size())) == 1;
    total = len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), bytes(out) + total, &len) == 1;
    if (!ok) return std::nullopt;
    total += len;
    out.truncate(total);
    return QString::fromUtf8(out);
}

std::optional<QString> SecretBox::openLegacy(const QString& base64, const QString& keyText)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 16 != 0) return std::nullopt;
    const QByteArray& in = decoded.decoded;
    QByteArray k = keyText.toUtf8().left(kKeyBytes);
    k.append(QByteArray(kKeyBytes - k.size(), '\0'));
    const QByteArray iv(16, '\0');

    CipherCtx ctx = newCtx();
    QByteArray out(in.size() + 16, '\0');
    int len = 0, total = 0;
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, bytes(k), bytes(iv)) == 1;
    ok = ok && EVP_DecryptUpdate(ctx.get(), bytes(out), &len, bytes(in), int(in.size())) == 1;
    total = len;
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), bytes(out) + total, &len) == 1;
    if (!ok) return std::nullopt;
    total += len;
    if (total % 2 != 0) return std::nullopt;
    out.truncate(total);
    QStringDecoder utf16(QStringDecoder::Utf16LE);
    return QString(utf16(out));
}

} // namespace bk
