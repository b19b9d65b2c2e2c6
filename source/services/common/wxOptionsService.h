#pragma once

#include "bkOptionsJSON.h"

#include <QStringList>

// The settings of a service client in a JSON file of their own in the shared
// folder, all text with empty defaults, the client being the target. A
// missing file leaves the client's values as they are and is written from
// them. Secrets are kept sealed; one typed into the file in the clear is used
// and sealed in the file at the next load.
class wxOptionsService : public bkOptionsJSON {
    Q_OBJECT
public:
    explicit wxOptionsService(QObject* parent = nullptr);

    void registerOptions() override;
    Q_INVOKABLE bool load(const QString& scope = {});

    // Makes the options of the factory key with the client as their target
    // and parent, and loads them; null when the key makes nothing.
    static QObject* makeFor(QObject* client, const QString& key);

protected:
    // The file's name under the shared folder (and the application home).
    virtual QString fileName() const = 0;
    virtual QStringList optionNames() const = 0;
    // The options kept sealed.
    virtual QStringList sealedNames() const = 0;

private:
    void sealPlainValues();
    void nameFiles();
};
