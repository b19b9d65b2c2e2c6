#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace bk {

// Enciphers the secrets of the option files with the installation's own key
// (AES-256-GCM). The key lives in a key file in the global folder, so that
// every workstation of the installation can read what another one wrote; it
// is made with random bytes at the first seal, readable by its owner only,
// or also by the folder's group when the folder is shared by a group.
//
// A key file that is missing, damaged or unreadable is a run-time error
// that names it. It is never made anew to open a value, and a box that met
// a sealed value without its key makes none to seal either.
//
// A sealed value is text: "aesgcm:" and the base64 of nonce, cipher text and
// tag. Values of the older scheme (plain base64, a key text shared by every
// installation) can still be opened, so that they are re-sealed at the next
// save.
class SecretBox {
public:
    // An empty path takes defaultKeyFile() at first use.
    explicit SecretBox(QString keyFile = {});

    // The global folder of the application's services + cAppName + ".key".
    // A run-time error when no global folder is set: a key made in the
    // current folder would not be found by the other workstations.
    static QString defaultKeyFile();
    QString keyFile() const;

    // Makes the key file when there is none (see above).
    QString seal(const QString& plain);
    // Null when the text is not a sealed value or was not sealed with this
    // installation's key (or was altered).
    std::optional<QString> open(const QString& sealed);
    static bool isSealed(const QString& text);

    // The older scheme: AES-256-CBC, the key text's bytes padded with zeros to
    // 32 bytes, a zero IV, PKCS#7 padding, the text as UTF-16LE, base64
    // outside. Null when the text does not decipher.
    static std::optional<QString> openLegacy(const QString& base64, const QString& keyText);

private:
    const QByteArray& key(bool makeWhenMissing);
    QByteArray readKeyFile(const QString& path) const;
    QByteArray createKeyFile(const QString& path) const;

    QString m_keyFile;
    QByteArray m_key;
    bool m_sealedWithoutKey = false;
};

} // namespace bk
