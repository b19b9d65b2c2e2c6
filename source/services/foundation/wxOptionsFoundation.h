#pragma once

#include "wxOptionsService.h"

// The Foundation settings of a client, in Options/Foundation.json in the
// shared folder: the site id and the API key (both sealed) and the two API
// bases, production and staging, each ending in "/api/external/v1/". No
// web-store profile carries them, as nothing in the program makes a
// Foundation store its web store.
class wxOptionsFoundation : public wxOptionsService {
    Q_OBJECT
public:
    explicit wxOptionsFoundation(QObject* parent = nullptr) : wxOptionsService(parent)
    {
        m_name = QStringLiteral("wxOptionsFoundation");
    }

protected:
    QString fileName() const override { return QStringLiteral("Options/Foundation.json"); }
    QStringList optionNames() const override
    {
        return {QStringLiteral("cSiteId"), QStringLiteral("cAPIKey"), QStringLiteral("cAPIPathProduction"),
                QStringLiteral("cAPIPathStaging")};
    }
    QStringList sealedNames() const override { return {QStringLiteral("cSiteId"), QStringLiteral("cAPIKey")}; }
};
