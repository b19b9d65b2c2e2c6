#pragma once

#include "wxOptionsService.h"

// The Square access token (sealed) and the location's name of a client, in
// Options/Square.json in the shared folder.
class wxOptionsSquare : public wxOptionsService {
    Q_OBJECT
public:
    explicit wxOptionsSquare(QObject* parent = nullptr) : wxOptionsService(parent)
    {
        m_name = QStringLiteral("wxOptionsSquare");
    }

protected:
    QString fileName() const override { return QStringLiteral("Options/Square.json"); }
    QStringList optionNames() const override { return {QStringLiteral("cBearerToken"), QStringLiteral("cLocation")}; }
    QStringList sealedNames() const override { return {QStringLiteral("cBearerToken")}; }
};
