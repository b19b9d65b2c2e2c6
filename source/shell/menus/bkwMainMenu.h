#pragma once

#include "MenuEntry.h"
#include "bkCustom.h"

#include <QObject>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

class QMainWindow;

// The main window's menu bar "_Wexmora": File, Edit, Tools, Window and Help
// with every entry and its action. Entries that depend on the installation
// (the web store, the back office, linked custom fields, the remote feature
// switches) are decided once, when the bar is built; the few that depend on
// the moment (how many forms are open, what the focused control offers) are
// decided each time their popup opens. The code-built pads stand between
// Tools and Window.
class bkwMainMenu : public bkCustom {
    Q_OBJECT

public:
    static constexpr const char* kBarName = "_Wexmora";

    // values[0]: the main window the bar is built on.
    explicit bkwMainMenu(QMainWindow* window);
    ~bkwMainMenu() override;

    QMenuBar* bar() const { return m_bar; }
    // The popup of a pad or of a sub-popup by its prompt ("Tools", "Export").
    QMenu* popup(const QString& prompt) const;

    // ---- the actions with an algorithm of their own ----
    Q_INVOKABLE void exportGiftCertificates();
    Q_INVOKABLE void runDailyMaintenance();
    Q_INVOKABLE void reindex();
    Q_INVOKABLE void options();
    Q_INVOKABLE void executeScript();
    // False when cancelled or when the archive could not be written.
    Q_INVOKABLE bool snapshot();
    Q_INVOKABLE void viewSyncLog();

private:
    QObject* app() const;
    void build();
    QList<bk::shell::MenuEntry> filePad();
    QList<bk::shell::MenuEntry> editPad();
    QList<bk::shell::MenuEntry> toolsPad();
    QList<bk::shell::MenuEntry> windowPad();
    QList<bk::shell::MenuEntry> helpPad();
    // Asks before closing every visible form, then opens the form with the
    // refresh timer off; false when the user keeps the forms.
    bool closeFormsAndOpen(const QString& question, const QString& className);

    QPointer<QMainWindow> m_window;
    QPointer<QMenuBar> m_bar;
};
