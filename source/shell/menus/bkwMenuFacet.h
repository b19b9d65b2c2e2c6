#pragma once

#include "bkwMenuPad.h"

// The Facet pad: the Quorvel refresh job and its status window.
class bkwMenuFacet : public bkwMenuPad {
    Q_OBJECT

public:
    explicit bkwMenuFacet(QObject* parent = nullptr) : bkwMenuPad(QStringLiteral("_facet"), parent) {}

    // Submits a refresh only when the previous job is done; says what
    // happened, then shows the status window.
    Q_INVOKABLE void runQuorvelRefresh();
    Q_INVOKABLE void checkQuorvelRefresh();

protected:
    QString prompt() const override { return QStringLiteral("Facet"); }
    QChar accessKey() const override { return QLatin1Char('a'); }
    QList<bk::shell::MenuEntry> entries() override;
};
