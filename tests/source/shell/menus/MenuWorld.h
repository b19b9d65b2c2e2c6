#pragma once

// The main window with its menu bar in a test: the application object, the
// profiles, a form manager stand-in that records what it was asked, the
// remote switches, and helpers that read and use the popups as a user does.

#include "../sync/SyncWorld.h"
#include "bkWexmoraForm.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVariantMap>

namespace menutest {

// What the form manager stand-in holds and was asked.
struct FormsRecord {
    int count = 0;
    int visible = 0;
    QStringList open;      // names of the registered forms
    QStringList opened;    // openForm, in order
    QList<bool> timerOn;   // whether the refresh timer ticked at each openForm
    QStringList calls;     // closeAll, cascade, tileVertical, clearSettings, closeFormByName:<name>
};

std::unique_ptr<QObject> makeFormsStandIn(FormsRecord* record);

class MenuWorld : public synctest::SyncWorld {
protected:
    void SetUp() override;
    void TearDown() override;
    // The main window after the application's, the web profile's and the
    // remote configuration's settings were given.
    bkWexmoraForm& open(const QVariantMap& appSettings = {}, const QVariantMap& webSettings = {},
                        const QVariantMap& remoteSwitches = {});
    QMenuBar* bar() const;
    // A popup by its prompt ("Tools", "Export", "Drop Ship").
    QMenu* popup(const QString& prompt) const;
    // The prompts as the user reads them once the popup opened; "-" for a
    // separator, a trailing " (disabled)" for a disabled entry.
    static QStringList prompts(QMenu* menu);
    // The pads' prompts along the bar.
    QStringList padPrompts() const;
    // Chooses the entry as the user does; false when it is not there.
    static bool choose(QMenu* menu, const QString& prompt);
    QStringList boxTexts() const { return SyncWorld::boxTexts(); }

    FormsRecord formsRecord;
    QObject remote;
    QPointer<bkWexmoraForm> form;

private:
    std::unique_ptr<QObject> m_formsObject = makeFormsStandIn(&formsRecord);
    std::optional<bk::GlobalScope> m_remote, m_forms;
};

} // namespace menutest
