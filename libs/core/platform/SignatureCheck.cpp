/*
 * Verifies Ed25519 signatures with OpenSSL. The key is decoded first, then the signature, then
 * both are checked against the message in one call; the first step that fails sets the reason and
 * ends the check. The file form reads the file, passes its bytes to the in-memory form and puts
 * the file name into a mismatch message.
 */
#include "SignatureCheck.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace bk {

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};

QByteArray rawOrBase64(const QByteArray& in, int rawSize)
{
    // The length decides. Base64 of 32 bytes has 44 characters and of 64 bytes 88, so text is not
    // mistaken for raw bytes. An empty result means neither form fitted.
    if (in.size() == rawSize) return in;
    const QByteArray decoded = QByteArray::fromBase64(in.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded.size() == rawSize ? decoded : QByteArray();
}

std::unique_ptr<EVP_PKEY, PkeyFree> readKey(const QByteArray& publicKey)
{
    if (publicKey.contains("-----BEGIN")) {
        std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKey.constData(), static_cast<int>(publicKey.size())));
        std::unique_ptr<EVP_PKEY, PkeyFree> k(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
        // A PEM block may hold another kind of key, such as RSA, which is refused here.
        if (k && EVP_PKEY_get_id(k.get()) == EVP_PKEY_ED25519) return k;
        return nullptr;
    }
    const QByteArray raw = rawOrBase64(publicKey, 32);
    if (raw.isEmpty()) return nullptr;
    return std::unique_ptr<EVP_PKEY, PkeyFree>(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(raw.constData()), raw.size()));
}

} // namespace

bool verifySignature(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey,
                     QString& why)
{
    auto key = readKey(publicKey);
    if (!key) {
        why = QStringLiteral("The publisher's public key is not a valid Ed25519 key.");
        return false;
    }
    const QByteArray sig = rawOrBase64(signature, 64);
    if (sig.isEmpty()) {
        why = QStringLiteral("The signature is missing or malformed.");
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // The digest stays null because Ed25519 does its own hashing, and OpenSSL offers it as a
    // single call without updates. Success is exactly 1; 0 and negative values both count as
    // failure.
    const bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                    EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.constData()), sig.size(),
                                     reinterpret_cast<const unsigned char*>(message.constData()), message.size()) == 1;
    if (!ok) why = QStringLiteral("The signature does not match the publisher's key.");
    return ok;
}

bool verifyDetachedSignature(const QString& file, const QByteArray& signature, const QByteArray& publicKey, QString& why)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("Cannot read '") + file + QStringLiteral("'.");
        return false;
    }
    // Ed25519 signs the message as a whole, so the file is read at once.
    if (verifySignature(f.readAll(), signature, publicKey, why)) return true;
    // Recognised by its opening words, so a change to that sentence in verifySignature must be
    // made here too.
    if (why.startsWith(QStringLiteral("The signature does not match")))
        why = QStringLiteral("The signature of '") + file + QStringLiteral("' does not match the publisher's key.");
    return false;
}

} // namespace bk
