#pragma once

#include "bkOptionsJSON.h"

// The FastBound account settings of a client, in FastBound.json in the
// shared folder: the account number, the API key and the auditing user. A
// missing file leaves the client's values as they are and is written from
// them. The key is kept sealed; one typed into the file in the clear is used
// and sealed in the file at the next load.
class wxOptionsFastBound : public bkOptionsJSON {
    Q_OBJECT
public:
    explicit wxOptionsFastBound(QObject* parent = nullptr);

    void registerOptions() override;
    Q_INVOKABLE bool load(const QString& scope = {});

protected:
    // The file's base name ("FastBound.json").
    virtual QString fileName() const { return QStringLiteral("FastBound.json"); }
    // The options kept sealed.
    virtual QStringList sealedNames() const { return {QStringLiteral("cAPIKey")}; }
    // Seals, in the shared file, the values of sealed options found in the clear.
    void sealPlainValues();
    void nameFiles();
};
