#pragma once

#include "bkwMenuPad.h"

// The Drop Ship pad: the supplier catalogue caches the remote switches allow,
// the category map and the order console.
class bkwMenuDropShip : public bkwMenuPad {
    Q_OBJECT

public:
    explicit bkwMenuDropShip(QObject* parent = nullptr) : bkwMenuPad(QStringLiteral("_cache"), parent) {}

    // The supplier catalogue forms close first (after asking); then the map
    // of supplier categories opens.
    Q_INVOKABLE void mapCategories();

protected:
    QString prompt() const override { return QStringLiteral("Drop Ship"); }
    // Alt+D belongs to the Dashboard pad alone: the prompt carries no mark.
    QChar accessKey() const override { return {}; }
    QList<bk::shell::MenuEntry> entries() override;
};
