#pragma once

#include "wxOptionsService.h"

// The Klaviyo private key of a client, sealed, in Klaviyo.json in the shared
// folder.
class wxOptionsKlaviyo : public wxOptionsService {
    Q_OBJECT
public:
    explicit wxOptionsKlaviyo(QObject* parent = nullptr) : wxOptionsService(parent)
    {
        m_name = QStringLiteral("wxOptionsKlaviyo");
    }

protected:
    QString fileName() const override { return QStringLiteral("Klaviyo.json"); }
    QStringList optionNames() const override { return {QStringLiteral("cAPIKey")}; }
    QStringList sealedNames() const override { return {QStringLiteral("cAPIKey")}; }
};
