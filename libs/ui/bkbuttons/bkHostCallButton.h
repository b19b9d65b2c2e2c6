#pragma once

#include "bkCommandButton.h"

// A button whose click calls an operation of its host form by name; a host
// without the operation fails through the error routing.
class bkHostCallButton : public bkCommandButton {
    Q_OBJECT
public:
    bkHostCallButton(const QString& caption, const char* operation, QWidget* parent = nullptr);
    void onClick() override;

protected:
    // A logical property of the host form; false without a host or property.
    bool hostFlag(const char* property) const;

private:
    const char* m_operation;
};

// Visible while the host's lCanAdd is true, set at init and every refresh.
class bkAddButton : public bkHostCallButton {
    Q_OBJECT
public:
    explicit bkAddButton(QWidget* parent = nullptr) : bkHostCallButton(QStringLiteral("&Add"), "add", parent) {}
    bool init(const QVariantList& values = {}) override;
    void refresh() override { setVisible(hostFlag("lCanAdd")); }
};

class bkEditButton : public bkHostCallButton {
    Q_OBJECT
public:
    explicit bkEditButton(QWidget* parent = nullptr) : bkHostCallButton(QStringLiteral("&Edit"), "edit", parent) {}
};

// Shown at init only when the host may delete (never shown later); every
// refresh enables it exactly while the host may delete.
class bkDeleteButton : public bkHostCallButton {
    Q_OBJECT
public:
    explicit bkDeleteButton(QWidget* parent = nullptr) : bkHostCallButton(QStringLiteral("&Delete"), "delete", parent) {}
    bool init(const QVariantList& values = {}) override;
    void refresh() override { setEnabled(hostFlag("lCanDelete")); }
};

class bkSaveButton : public bkHostCallButton {
    Q_OBJECT
public:
    explicit bkSaveButton(QWidget* parent = nullptr) : bkHostCallButton(QStringLiteral("&Save"), "save", parent) {}
};

class bkCancelButton : public bkHostCallButton {
    Q_OBJECT
public:
    explicit bkCancelButton(QWidget* parent = nullptr) : bkHostCallButton(QStringLiteral("&Cancel"), "cancel", parent) {}
};

class bkCloseButton : public bkCancelButton {
    Q_OBJECT
public:
    explicit bkCloseButton(QWidget* parent = nullptr) : bkCancelButton(parent) { setText(QStringLiteral("&Close")); }
};
