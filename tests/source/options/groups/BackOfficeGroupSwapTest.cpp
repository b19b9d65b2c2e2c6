#include "../OptionsTestSupport.h"
#include "bkwBackOfficeGroups.h"
#include "bkwSmallOptions.h"

using namespace optionstest;

namespace {

QObject* memberOf(QObject* owner, const char* name)
{
    return owner ? bk::QObjectAdapter::objectOf(owner->property(name)) : nullptr;
}

// The dialog's Back Office page with the real groups of the eight systems
// in place of the stand-ins.
class GroupSwap : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        bk::options::registerClasses();
    }
};

// Every system brings its own group; a second visit keeps it; leaving a
// system clears only what belongs to it alone.
TEST_F(GroupSwap, EachSystemHasItsGroupAndLeavingClearsOnlyItsOwnSettings)
{
    const struct {
        const char* shown;
        const char* cls;
        bool clearsDataPath;
        bool clearsCompanyFile;
    } systems[] = {
        {"ARS", "bkwBackOfficeARSOptions", true, false},
        {"Ascend", "bkwBackOfficeAscendOptions", false, false},
        {"AXiS", "bkwBackOfficeAxisOptions", false, false},
        {"Celerant", "bkwBackOfficeCelerantOptions", false, false},
        {"Keystroke", "bkwBackOfficeKeystrokeOptions", false, false},
        {"QBO", "bkwBackOfficeQBOOptions", false, false},
        {"QuickBooks", "bkwBackOfficeQuickBooksOptions", false, true},
        {"QuickBooks POS", "bkwBackOfficeQuickBooksPOSOptions", false, false},
    };
    app.setProperty("cPOSSystem", QStringLiteral("ARS"));
    open();
    bkPage* page = visit(QStringLiteral("Back Office"));
    auto* chooser = control<bkwBackOfficeSystemOption>(QStringLiteral("bkwBackOfficeSystemOption"));
    ASSERT_TRUE(page && chooser);
    const int n = int(std::size(systems));
    for (int i = 0; i < n; ++i) {
        const auto& c = systems[i];
        SCOPED_TRACE(c.shown);
        QPointer<QObject> group = memberOf(page, "oBackOfficeOptions");
        ASSERT_TRUE(group);
        EXPECT_EQ(QString::fromLatin1(group->metaObject()->className()), QString::fromLatin1(c.cls));
        EXPECT_TRUE(page->isAncestorOf(qobject_cast<QWidget*>(group.data())));

        app.setProperty("cPOSDataPath", QStringLiteral("/data/ars/"));
        app.setProperty("cQBFileName", QStringLiteral("/qb/Company.qbw"));
        visit(QStringLiteral("General"));
        visit(QStringLiteral("Back Office"));
        EXPECT_EQ(memberOf(page, "oBackOfficeOptions"), group.data()) << "a second visit keeps the group";
        EXPECT_EQ(app.property("cPOSDataPath").toString(), QStringLiteral("/data/ars/"));
        EXPECT_EQ(app.property("cQBFileName").toString(), QStringLiteral("/qb/Company.qbw"));

        // Leaving it for the next system, whose group the next round finds
        // (the last goes back to the first).
        chooser->choose(QString::fromLatin1(systems[(i + 1) % n].shown));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(group.isNull()) << "the outgoing group is released";
        EXPECT_EQ(app.property("cPOSDataPath").toString().isEmpty(), c.clearsDataPath);
        EXPECT_EQ(app.property("cQBFileName").toString().isEmpty(), c.clearsCompanyFile);
    }
}

} // namespace
