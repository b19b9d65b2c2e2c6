#pragma once

#include "bkwMenuPad.h"

// The Collection pad: collections, their types and groups.
class bkwMenuCollection : public bkwMenuPad {
    Q_OBJECT

public:
    explicit bkwMenuCollection(QObject* parent = nullptr) : bkwMenuPad(QStringLiteral("_collection"), parent) {}

protected:
    QString prompt() const override { return QStringLiteral("Collection"); }
    QChar accessKey() const override { return QLatin1Char('C'); }
    QList<bk::shell::MenuEntry> entries() override;
};
