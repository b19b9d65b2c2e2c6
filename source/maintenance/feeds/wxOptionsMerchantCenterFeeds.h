#pragma once

#include "bkOptionsJSON.h"

#include <QStringList>

// The settings of the three merchant feeds (Google, Microsoft, Facebook),
// kept in options/MerchantFeeds.json of the global path: every option is
// global, so every workstation shares one set. Each option is a property of
// the object itself. Made by the factory, the object loads itself; a change
// saved elsewhere is seen by objects made afterwards.
class wxOptionsMerchantCenterFeeds : public bkOptionsJSON {
    Q_OBJECT

public:
    explicit wxOptionsMerchantCenterFeeds(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    void registerOptions() override;
    // The store's load, except that a password stored in plain text by an
    // earlier version is taken as it stands (the next save seals it).
    Q_INVOKABLE bool load(const QString& scope = {});
    Q_INVOKABLE bool save(const QString& scope = {}) { return bkOptionsJSON::save(scope); }

    // The file under a folder (the global path or the application home).
    static QString fileIn(const QString& folder);
    // The hosts the two services publish for feed uploads.
    static const char* const kGoogleServer;
    static const char* const kMicrosoftServer;

private:
    void nameFiles();
};
