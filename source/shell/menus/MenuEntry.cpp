/*
 * Turns lists of entry records into live Qt menus and finds those menus and their lines again by
 * name or prompt. makePad creates a popup and hands its list to fillPopup, which calls itself for
 * nested lists and wires the actions to runEntry. Object names hold the bare prompt while the
 * shown text carries the access key mark, so lookups do not depend on the marks.
 */
#include "MenuEntry.h"

#include "AppServices.h"
#include "MemberKit.h"
#include "bkErrorMgr.h"
#include "bkException.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace bk::shell {

QString markAccessKey(const QString& prompt, QChar key)
{
    // The prompt's own ampersands are doubled before the mark goes in, or the mark would be
    // doubled too. "Paste Special..." with the key S becomes "Paste &Special...", because the
    // capital is looked for before the small s in "Paste". A key that does not occur leaves the
    // text unmarked.
    QString text = prompt;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (key.isNull()) return text;
    qsizetype at = text.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0) at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at >= 0) text.insert(at, QLatin1Char('&'));
    return text;
}

QString plainPrompt(const QAction* action)
{
    if (!action) return {};
    if (action->isSeparator()) return QStringLiteral("-");
    QString text = action->text();
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after an ampersand is taken as it stands: "E&xit" gives "Exit" and "A &&
        // B" gives "A & B". An ampersand at the very end has nothing to mark and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

void runEntry(const std::function<void()>& action, MemberKit* owner)
{
    // The entry is the master: a run that returns to it ends here, and a
    // fault no owner takes goes to the error manager, never past the menu.
    atBoundary(
        [&] {
            try {
                if (owner)
                    owner->guard("menu", action);
                else
                    action();
            } catch (const std::exception& e) {
                // Rethrown to atBoundary around this block.
                if (bkErrorMgr::global()) throw;
                // Nobody to report to yet: the trace keeps it.
                AppServices::current().trace(QStringLiteral("Menu action failed: ") + QString::fromUtf8(e.what()));
            }
        },
        "menu");
}

void fillPopup(QMenu* menu, const QList<MenuEntry>& entries, MemberKit* owner)
{
    menu->setSeparatorsCollapsible(false);
    for (const MenuEntry& e : entries) {
        if (e.onlyWhen && !e.onlyWhen()) continue;
        QAction* a = nullptr;
        // The nested list is tested first, so an entry that has one becomes a submenu and its own
        // action and shortcut are not used.
        if (!e.popup.isEmpty()) {
            QMenu* sub = menu->addMenu(markAccessKey(e.prompt, e.key));
            sub->setObjectName(e.prompt);
            fillPopup(sub, e.popup, owner);
            a = sub->menuAction();
        } else if (e.prompt.isEmpty()) {
            a = menu->addSeparator();
        } else {
            a = menu->addAction(markAccessKey(e.prompt, e.key));
            if (!e.shortcut.isEmpty()) a->setShortcut(e.shortcut);
            if (e.action)
                QObject::connect(a, &QAction::triggered, menu, [action = e.action, owner] { runEntry(action, owner); });
        }
        if (!e.statusTip.isEmpty()) a->setStatusTip(e.statusTip);
        if (e.enabledWhen) {
            // Sets the state for the time before the first opening; the connection below then
            // renews it.
            a->setEnabled(e.enabledWhen());
            QObject::connect(menu, &QMenu::aboutToShow, a,
                             boundarySlot([a, rule = e.enabledWhen] { a->setEnabled(rule()); }, "menu.enabledWhen"));
        }
    }
}

QMenu* makePad(QMenuBar* bar, const QString& prompt, QChar key, const QList<MenuEntry>& entries,
               MemberKit* owner, const QString& statusTip)
{
    auto* menu = new QMenu(markAccessKey(prompt, key), bar);
    menu->setObjectName(prompt);
    if (!statusTip.isEmpty()) menu->menuAction()->setStatusTip(statusTip);
    fillPopup(menu, entries, owner);
    return menu;
}

QMenuBar* menuBarNamed(QObject* window, const QString& name)
{
    if (!window) return nullptr;
    // menuWidget() is asked because QMainWindow::menuBar() would create an empty bar where there
    // is none.
    if (auto* main = qobject_cast<QMainWindow*>(window))
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()); bar && bar->objectName() == name) return bar;
    return window->findChild<QMenuBar*>(name);
}

QAction* findPrompt(const QMenu* menu, const QString& prompt)
{
    if (!menu) return nullptr;
    // Looks through the lines of this popup, not into its submenus.
    for (QAction* a : menu->actions())
        if (plainPrompt(a) == prompt) return a;
    return nullptr;
}

} // namespace bk::shell
