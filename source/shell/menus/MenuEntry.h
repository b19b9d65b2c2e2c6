#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QMenuBar;
class QAction;

namespace bk {
class MemberKit;
}

namespace bk::shell {

// One line of a popup as the menu definitions list it. An empty prompt is a
// separator. onlyWhen is read once, when the popup is filled: an entry it
// refuses never appears in this run. enabledWhen is read each time the
// popup opens.
struct MenuEntry {
    MenuEntry() = default;
    MenuEntry(QString prompt_, QChar key_ = {}, std::function<void()> action_ = {},
              std::function<bool()> onlyWhen_ = {})
        : prompt(std::move(prompt_)), key(key_), action(std::move(action_)), onlyWhen(std::move(onlyWhen_))
    {
    }

    QString prompt;
    QChar key;
    std::function<void()> action;
    std::function<bool()> onlyWhen;
    std::function<bool()> enabledWhen;
    QKeySequence shortcut;
    QList<MenuEntry> popup;
    QString statusTip;

    static MenuEntry separator(std::function<bool()> onlyWhen = {})
    {
        MenuEntry e;
        e.onlyWhen = std::move(onlyWhen);
        return e;
    }
};

// The prompt with its access key marked as the menu shows it: the first
// occurrence of the letter as given, else of the letter in the other case.
// Ampersands of the prompt itself stay plain text.
QString markAccessKey(const QString& prompt, QChar key);

// The prompt as the user reads it, marks taken out.
QString plainPrompt(const QAction* action);

// Adds the entries to the popup; separators are kept as listed, also two in
// a row. Each action runs as an operation of the owner: a fault goes to the
// error manager, and an action that returns to master ends at the entry,
// back in the event loop.
void fillPopup(QMenu* menu, const QList<MenuEntry>& entries, MemberKit* owner = nullptr);

// A pad: its popup named after the prompt (without marks), filled.
QMenu* makePad(QMenuBar* bar, const QString& prompt, QChar key, const QList<MenuEntry>& entries,
               MemberKit* owner = nullptr, const QString& statusTip = {});

// One entry's action as fillPopup runs it.
void runEntry(const std::function<void()>& action, MemberKit* owner);

// The menu bar of a main window by its name; null when it has none.
QMenuBar* menuBarNamed(QObject* window, const QString& name);

// The action of the popup with the prompt, null when absent.
QAction* findPrompt(const QMenu* menu, const QString& prompt);

} // namespace bk::shell
