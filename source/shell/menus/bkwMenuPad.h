#pragma once

#include "MenuEntry.h"
#include "bkSession.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>


// A pad of the main menu bar added at run time: create puts it on the bar
// "_Wexmora" before the Window pad, and releasing the object takes it off.
// Its entries, their conditions and captions are fixed when it is made.
class bkwMenuPad : public bkSession {
    Q_OBJECT
    Q_PROPERTY(QString cPadName MEMBER m_cPadName)

public:
    explicit bkwMenuPad(QString padName, QObject* parent = nullptr);
    ~bkwMenuPad() override;

    Q_INVOKABLE void create();
    QMenu* popup() const { return m_menu; }
    QString cPadName() const { return m_cPadName; }

protected:
    virtual QString prompt() const = 0;
    virtual QChar accessKey() const = 0;
    virtual QList<bk::shell::MenuEntry> entries() = 0;
    void cleanup() override;
    // The entries open forms that outlive the pad: they run in the session
    // of the caller, as the main window's buttons do, never in the pad's own.
    bk::DataSession* operationSession() override { return nullptr; }

    // The application object and its main window.
    static QObject* app();
    static QObject* mainWindow();
    // An entry that opens the form through the form manager.
    static bk::shell::MenuEntry opens(const QString& prompt, QChar key, const char* form);
    // An entry that runs the click of a main window button, also while the
    // button itself is disabled.
    static bk::shell::MenuEntry runsButton(const QString& prompt, QChar key, const char* button);
    // The application's caption for a field, the default without one.
    static QString caption(const QString& field, const QString& defaultText);

private:
    void removePad();

    QString m_cPadName;
    QPointer<QMenu> m_menu;
};
