#pragma once

#include "wxBackOfficeAppJSON.h"

// The QuickBooks Online back office, in "Options/QBO.json" of the shared
// folder: the connection to one company (its OAuth2 tokens, stored
// enciphered, with their lifetimes and expiry times, the company id and
// name) and whether the sandbox is used.
class wxBackOfficeQBO : public wxBackOfficeAppJSON {
    Q_OBJECT
    // The reason of the last failed refreshAccessToken; never stored.
    Q_PROPERTY(QString cErrorText MEMBER m_reason)

public:
    explicit wxBackOfficeQBO(QObject* parent = nullptr);

    void registerOptions() override;

private:
    QString m_reason;
};
