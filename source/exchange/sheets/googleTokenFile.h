#pragma once

#include <QString>

#include <optional>

namespace bk::exchange {

// The Google sign-in's token file, which holds a refresh token: kept
// enciphered wherever it lies. In the user's application home it is sealed
// with a key of that user's own (a key file beside it, readable by the user
// only: what the per-user data protection of the desktop gives), in the
// shared global path with the installation's key, which every workstation
// holds. A file found in plain JSON is read as it is; every write seals.
class GoogleTokenFile {
public:
    // shared: the file lies in the global path.
    GoogleTokenFile(QString path, bool shared);

    bool exists() const;
    // The JSON text; null when the file cannot be read or deciphered.
    std::optional<QString> read() const;
    // Seals and writes the text; false (with why) when it cannot.
    bool write(const QString& json, QString* why = nullptr) const;

    // The per-user key beside the application home's files.
    static QString userKeyFile();

private:
    QString keyFile() const;

    QString m_path;
    bool m_shared;
};

} // namespace bk::exchange
