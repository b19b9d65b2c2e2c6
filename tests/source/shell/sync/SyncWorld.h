#pragma once

// The world of a sync run in a test: the application object, stand-ins for
// the web-store and back-office profiles and the form manager, and the fake
// engines with their script.

#include "FakeSyncEngines.h"
#include "ShellTestSupport.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace synctest {

// What an options store stand-in was asked to do.
struct StoreCounts {
    int loads = 0;
    int saves = 0;
};

// What the form manager stand-in holds and was asked.
struct FormsState {
    int count = 0;   // every form, hidden kept ones included
    int visible = 0;
    bool opening = false;
    int closedAll = 0;
    QStringList opened;
};

// A profile: its settings as dynamic properties, canSync from lCanSync, its
// oOptionsMgr counting into counts.
std::unique_ptr<QObject> makeProfile(StoreCounts* counts);
std::unique_ptr<QObject> makeForms(FormsState* state);

class SyncWorld : public shelltest::ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The application object (quiet for an unattended run) with the
    // profiles, the form manager and the engines in place.
    shelltest::RecordingApp& start(bool quiet = false);
    // The texts of the boxes shown, trimmed.
    QStringList boxTexts() const;

    StoreCounts webStore, backOfficeStore;
    FormsState forms;
    std::unique_ptr<QObject> web = makeProfile(&webStore);
    std::unique_ptr<QObject> backOffice = makeProfile(&backOfficeStore);

private:
    std::unique_ptr<QObject> m_forms_object = makeForms(&forms);
    std::optional<bk::GlobalScope> m_app, m_web, m_backOffice, m_forms;
};

} // namespace synctest
