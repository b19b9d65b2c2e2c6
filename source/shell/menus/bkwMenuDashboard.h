#pragma once

#include "bkwMenuPad.h"

// The Dashboard pad: the main window's buttons while forms cover the window.
class bkwMenuDashboard : public bkwMenuPad {
    Q_OBJECT

public:
    explicit bkwMenuDashboard(QObject* parent = nullptr) : bkwMenuPad(QStringLiteral("_dashboard"), parent) {}

protected:
    QString prompt() const override { return QStringLiteral("Dashboard"); }
    QChar accessKey() const override { return QLatin1Char('D'); }
    QList<bk::shell::MenuEntry> entries() override;
};
