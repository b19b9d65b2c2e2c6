#pragma once

#include "bkCommandButton.h"
#include "bkLabelControl.h"
#include "bkMoverBound.h"
#include "bkTextBox.h"

#include <functional>

// Opens the audit rows of the host's record (or of the table object given).
class cmdAuditLog : public bkCommandButton {
    Q_OBJECT
public:
    explicit cmdAuditLog(QWidget* parent = nullptr);
    Q_INVOKABLE void showLog(QObject* table = nullptr);

protected:
    void onClick() override { showLog(); }
};

// Inside a status panel: switches its sync log between the record's last
// sync and its last quantity sync.
class bkwLastSyncButton : public bkCommandButton {
    Q_OBJECT
public:
    explicit bkwLastSyncButton(QWidget* parent = nullptr);
    void refresh() override;

protected:
    void onClick() override;

private:
    QWidget* logBox() const;
};

// Opens the record's page of the web store; shown only for tables with an
// address field and enabled while the record has an address.
class bkwViewOnlineButton : public bkCommandButton {
    Q_OBJECT
public:
    explicit bkwViewOnlineButton(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void refresh() override;
    // False (with "Invalid URL" on the host's wait bar) for an address of
    // another scheme; the record is never written.
    Q_INVOKABLE bool viewOnline();
    // The link the record's address gives; empty when it is not one to open.
    static QString linkFor(const QString& url, const QString& storefront);

    using Opener = std::function<void(const QString&)>;
    // Tests record what would be opened; empty puts the shell back.
    static void setOpener(Opener opener);

protected:
    void onClick() override { viewOnline(); }

private:
    QString recordUrl() const;
    bool m_hasUrl = false;
};

// An image's name; a double click previews the file.
class bkwImageTextBox : public bkTextBox {
    Q_OBJECT
public:
    explicit bkwImageTextBox(QWidget* parent = nullptr);
    // A full path as it stands, a bare name in the source-images folder.
    static QString imageFile(const QString& value);
    Q_INVOKABLE void preview();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// Shows the host's display expression, evaluated at every refresh.
class bkwLinkTextBox : public bkTextBox {
    Q_OBJECT
    Q_PROPERTY(QString cDisplayExpression MEMBER m_cDisplayExpression)
public:
    explicit bkwLinkTextBox(QWidget* parent = nullptr);
    void refresh() override;

private:
    QString m_cDisplayExpression;
};

// "+" beside a list: a click runs the action the host gives it.
class bkwLblPlusSign : public bkLabelControl {
    Q_OBJECT
public:
    explicit bkwLblPlusSign(QWidget* parent = nullptr);
    Q_INVOKABLE void action();
    std::function<void()> onAction;

protected:
    void onClick() override { action(); }
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void colour(int r, int g, int b);
};

// The framework's bound mover as the editors place it.
class bkwMoverBound : public bkMoverBound {
    Q_OBJECT
public:
    explicit bkwMoverBound(QWidget* parent = nullptr) : bkMoverBound(parent) {}
};
