#pragma once

#include <QByteArray>
#include <QString>

namespace bk {

// Checks a detached Ed25519 signature of a file against a public key. The
// key is the 32 raw bytes, base64 text of them, or a PEM public key; the
// signature the 64 raw bytes or base64 text of them. False with the reason
// in why when the key or signature is malformed, the file cannot be read or
// the signature does not match.
bool verifyDetachedSignature(const QString& file, const QByteArray& signature, const QByteArray& publicKey,
                             QString& why);
// The same for a message held in memory.
bool verifySignature(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey,
                     QString& why);

} // namespace bk
