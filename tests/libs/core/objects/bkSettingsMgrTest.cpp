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
    EXPECT_EQ(mgr->aSettings().size(), 1u);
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
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(mgr.aSettings().size(), 1u);
    EXPECT_TRUE(mgr.aSettings()[0].first.isEmpty());
}
