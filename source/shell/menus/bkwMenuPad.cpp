#include "bkwMenuPad.h"

#include "MenuTasks.h"
#include "QObjectAdapter.h"
#include "bkApplication.h"
#include "bkCommandButton.h"
#include "bkwMainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using bk::QObjectAdapter;
using bk::shell::MenuEntry;

bkwMenuPad::bkwMenuPad(QString padName, QObject* parent) : bkSession(parent), m_cPadName(std::move(padName)) {}

bkwMenuPad::~bkwMenuPad() { removePad(); }

QObject* bkwMenuPad::app() { return QObjectAdapter::globalObject("oApp"); }

QObject* bkwMenuPad::mainWindow()
{
    QObject* a = app();
    return a ? QObjectAdapter::readProperty(a, "oAppMainForm").value<QObject*>() : nullptr;
}

void bkwMenuPad::create()
{
    guard("create", [this] {
        removePad();
        QMenuBar* bar = bk::shell::menuBarNamed(mainWindow(), QString::fromLatin1(bkwMainMenu::kBarName));
        if (!bar) return;
        QMenu* menu = bk::shell::makePad(bar, prompt(), accessKey(), entries(), this);
        menu->setObjectName(m_cPadName);
        QAction* before = nullptr;
        for (QAction* a : bar->actions())
            if (a->menu() && a->menu()->objectName() == QLatin1String("Window")) before = a;
        bar->insertMenu(before, menu);
        m_menu = menu;
    });
}

void bkwMenuPad::cleanup()
{
    removePad();
    bkSession::cleanup();
}

void bkwMenuPad::removePad()
{
    if (QMenu* menu = m_menu.data()) {
        m_menu.clear();
        delete menu;
    }
}

MenuEntry bkwMenuPad::opens(const QString& prompt, QChar key, const char* form)
{
    return {prompt, key, [f = QString::fromLatin1(form)] { bk::shell::openForm(f); }};
}

MenuEntry bkwMenuPad::runsButton(const QString& prompt, QChar key, const char* button)
{
    return {prompt, key, [name = QString::fromLatin1(button)] {
                QObject* window = mainWindow();
                if (auto* b = window ? window->findChild<bkCommandButton*>(name) : nullptr) b->click();
            }};
}

QString bkwMenuPad::caption(const QString& field, const QString& defaultText)
{
    auto* a = qobject_cast<bkApplication*>(app());
    return a ? a->getCaption(field, defaultText) : defaultText;
}
