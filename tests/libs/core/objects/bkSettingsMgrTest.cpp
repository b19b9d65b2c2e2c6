/*
 * Changes session settings through a bkSettingsMgr and checks that release() puts the old values
 * back. Every set() that succeeds changes the current data session and keeps the former value as a
 * name and text pair in aSettings(), from which release() restores. Each test opens a DataSession
 * of its own and makes it current with a SessionScope, so the changes stay inside the test.
 */
#include "ObjectKitTestSupport.h"

#include "bkSettingsMgr.h"

using namespace kit;

namespace {
class SettingsKit : public KitTest {
protected:
    int64_t rowCount() { return logRows()->reccount(); }
};
} // namespace

TEST_F(SettingsKit, ReleaseRestoresWhatStartUpChanged)
{
    bk::DataSession app(bk::SessionSettings::runtimeDefaults());
    bk::SessionScope scope(app);
    // Must be a copy: a reference would follow the changes and make the comparisons after
    // release() pass whatever happened.
    const bk::SessionSettings before = app.settings();

    auto* mgr = new bkSettingsMgr();
    struct Change { const char* name; QVariant value; };
    const Change changes[] = {{"safety", false}, {"exclusive", "OFF"}, {"deleted", "ON"},
                              {"reprocess", "AUTOMATIC"}, {"escape", false}, {"notify", false}};
    for (const auto& c : changes) mgr->set(c.name, c.value);
    EXPECT_FALSE(app.settings().safety);
    EXPECT_TRUE(app.settings().deleted);
    EXPECT_EQ(app.settings().reprocess, -1);
    ASSERT_EQ(mgr->aSettings().size(), 6u);
    // The pair holds the value from before the change, written as text: safety was on, so turning
    // it off records "ON".
    EXPECT_EQ(mgr->aSettings()[0], std::make_pair(QString("safety"), QString("ON")));
    EXPECT_EQ(mgr->aSettings()[3], std::make_pair(QString("reprocess"), QString("0")));

    mgr->release();
    EXPECT_EQ(app.settings().safety, before.safety);
    EXPECT_EQ(app.settings().exclusive, before.exclusive);
    EXPECT_EQ(app.settings().deleted, before.deleted);
    EXPECT_EQ(app.settings().reprocess, before.reprocess);
    EXPECT_EQ(app.settings().escape, before.escape);
    EXPECT_EQ(app.settings().notify, before.notify);
}

TEST_F(SettingsKit, ManagerWithoutChangesRestoresNothing)
{
    bk::DataSession app;
    bk::SessionScope scope(app);
    auto* mgr = new bkSettingsMgr();
    // An unused manager already has one entry, whose name is blank. The first change takes its
    // place, which is why six changes give 6 entries and not 7.
    EXPECT_EQ(mgr->aSettings().size(), 1u);
    // Set directly on the session, so the manager has no former value for it and must leave it
    // alone.
    app.settings().exact = true; // changed around the manager
    mgr->release();
    EXPECT_TRUE(app.settings().exact);
}

TEST_F(SettingsKit, UnknownNameOrBadValueIsAFaultAndRecordsNothing)
{
    bk::DataSession app;
    bk::SessionScope scope(app);
    bkSettingsMgr mgr;
    EXPECT_THROW(mgr.set("nosuchsetting", "ON"), bk::ReturnToMaster);
    EXPECT_THROW(mgr.set("deleted", "perhaps"), bk::ReturnToMaster);
    // Both refused calls log one row before they throw, and neither adds a pair, so the blank
    // entry is still the single one.
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(mgr.aSettings().size(), 1u);
    EXPECT_TRUE(mgr.aSettings()[0].first.isEmpty());
}

TEST_F(SettingsKit, DateFormatMenuBarAndEngineLevelAreKeptAndRestored)
{
    bk::DataSession app;
    bk::SessionScope scope(app);
    auto* mgr = new bkSettingsMgr();
    const QString menuBefore = bkSettingsMgr::readSetting(app.settings(), "sysmenu");
    const QString engineBefore = bkSettingsMgr::readSetting(app.settings(), "enginebehavior");
    mgr->set("date", "british");
    mgr->set("sysmenu", "OFF");
    mgr->set("enginebehavior", 70);
    // Given as "british" and kept in upper case. Names passed to readSetting() may also come in
    // any case, as the next two checks show.
    EXPECT_EQ(app.settings().dateFormat, "BRITISH");
    EXPECT_EQ(bkSettingsMgr::readSetting(app.settings(), "SYSMENU"), "OFF");
    EXPECT_EQ(bkSettingsMgr::readSetting(app.settings(), "EngineBehavior"), "70");
    ASSERT_EQ(mgr->aSettings().size(), 3u);
    EXPECT_EQ(mgr->aSettings()[0], std::make_pair(QString("date"), QString("AMERICAN")));

    mgr->release();
    EXPECT_EQ(app.settings().dateFormat, "AMERICAN");
    EXPECT_EQ(bkSettingsMgr::readSetting(app.settings(), "sysmenu"), menuBefore);
    EXPECT_EQ(bkSettingsMgr::readSetting(app.settings(), "enginebehavior"), engineBefore);
}

TEST_F(SettingsKit, DateFormatOrEngineLevelItCannotTakeIsAFault)
{
    bk::DataSession app;
    bk::SessionScope scope(app);
    bkSettingsMgr mgr;
    for (const auto& [name, value] : {std::pair{"date", "SIDEWAYS"}, std::pair{"enginebehavior", "65"}}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(mgr.set(name, value), bk::ReturnToMaster);
    }
    // The refused format must leave the former one in force, not a half-made change.
    EXPECT_EQ(app.settings().dateFormat, "AMERICAN");
}

