#pragma once

#include "wxWebAppJSON.h"

// The B2B Wave store, in "Options/B2BWave.json" of the shared folder. Its
// API key and its subdomain (part of the API address) are stored
// enciphered; the resource objects read them when they are made.
class wxWebB2BWave : public wxWebAppJSON {
    Q_OBJECT

public:
    explicit wxWebB2BWave(QObject* parent = nullptr);

    void registerOptions() override;
};
