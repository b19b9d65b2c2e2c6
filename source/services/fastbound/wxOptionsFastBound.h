#pragma once

#include "wxOptionsService.h"

// The FastBound account settings of a client, in FastBound.json in the
// shared folder: the account number, the API key (sealed) and the auditing
// user.
class wxOptionsFastBound : public wxOptionsService {
    Q_OBJECT
public:
    explicit wxOptionsFastBound(QObject* parent = nullptr) : wxOptionsService(parent)
    {
        m_name = QStringLiteral("wxOptionsFastBound");
    }

protected:
    QString fileName() const override { return QStringLiteral("FastBound.json"); }
    QStringList optionNames() const override
    {
        return {QStringLiteral("cAccountNum"), QStringLiteral("cAPIKey"), QStringLiteral("cAuditUser")};
    }
    QStringList sealedNames() const override { return {QStringLiteral("cAPIKey")}; }
};
