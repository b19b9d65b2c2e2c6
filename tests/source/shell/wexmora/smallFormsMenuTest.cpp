// The menu entries that open the small maintenance forms, chosen as a user
// chooses them with the setting that shows each: the real form opens over
// the catalogue's rows through the real form manager, and its grid page is
// drawn into the screenshots folder.

#include "../menus/MenuWorld.h"

#include "RealManagers.h"
#include "bkGridCells.h"
#include "bkwMaintForm.h"

#include <QApplication>
#include <QDir>

using menutest::MenuWorld;

namespace {

// One menu entry and what its form must show. The form text is matched against the runtime class
// name, and it also names the screenshot and the test case, so it has to be spelled exactly and
// stay unique among the cases.
struct EntryCase {
    const char* pad;
    const char* prompt;
    const char* form;
    const char* webApp;
    int column;        // a grid column that names the rows
    QStringList names; // its texts, top to bottom
};

class SmallFormsFromTheMenus : public MenuWorld, public ::testing::WithParamInterface<EntryCase> {
protected:
    // The managers were started on the factory, so they stop before the base fixture takes its
    // world down.
    void TearDown() override
    {
        managers.stop();
        MenuWorld::TearDown();
    }
    // The window with every switch these entries follow on, the real error
    // and form managers behind it, and a catalogue with a few rows of each.
    void openWith(const char* webApp)
    {
        open({{"cWebApp", webApp}, {"lUseLinkedCustomFields", true}}, {{"lSyncRedirects", true}},
             {{"lCollectionEnabled", true}});
        // Rows go in before any form opens. Most tables are filled out of alphabetical order, so a
        // grid that merely kept insertion order would fail those cases. GROUP is quoted because it
        // is an SQL keyword.
        shelltest::plantCatalogue(app->cDatabase(), {"insert into cfname (pk, name) values (1, 'Size'), (2, 'Color')",
                                    "insert into cftext (pk, fkCFName, text) values (1, 2, 'Red'), (2, 1, 'Large')",
                                    "insert into coupon (pk, name, code, enabled) values (1, 'Spring Sale', 'SPRING', 1), "
                                    "(2, 'Free Ship', 'SHIP', 0)",
                                    "insert into CUSTOMER (pk, company, customerNumber, active) values (1, 'Ridge Outfitters', "
                                    "'C-100', 1), (2, 'Alder Supply', 'C-200', 1)",
                                    "insert into redirect (pk, sourcePath, type, ref) values (1, '/old-boots/', 'manual', "
                                    "'/boots/'), (2, '/a-laces/', 'product', '77')",
                                    "insert into status (pk, name) values (1, 'Backorder'), (2, 'Clearance')",
                                    "insert into \"GROUP\" (pk, name) values (1, 'Laces'), (2, 'Boots')"});
        // A fatal assertion inside a helper returns from that helper alone, so each level has to
        // ask before going on.
        ASSERT_FALSE(HasFatalFailure());
        managers.start(*factory);
        ASSERT_FALSE(HasFatalFailure());
        form->show();
        QCoreApplication::processEvents();
    }
    // Finds a visible form whose own class name matches exactly; a hidden form or one of a derived
    // class with its own meta-object is passed over. Gives null when there is none.
    static bkwMaintForm* shownForm(const QString& className)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<bkwMaintForm*>(w); f && f->isVisible() && QLatin1String(f->metaObject()->className()) == className)
                return f;
        return nullptr;
    }

    shelltest::RealManagers managers;
};

TEST_P(SmallFormsFromTheMenus, TheEntryOpensTheRealFormOverTheCatalogue)
{
    const EntryCase& c = GetParam();
    openWith(c.webApp);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(choose(popup(QString::fromLatin1(c.pad)), QString::fromLatin1(c.prompt))) << prompts(popup(QString::fromLatin1(c.pad))).join(',').toStdString();
    QCoreApplication::processEvents();
    bkwMaintForm* f = shownForm(QString::fromLatin1(c.form));
    ASSERT_NE(f, nullptr) << boxTexts().join('|').toStdString();
    const QAbstractItemModel* rows = f->grdSelect->model();
    QStringList shown;
    // Trimmed so that padding around a stored text does not matter to the comparison.
    for (int r = 0; r < rows->rowCount(); ++r) shown << rows->index(r, c.column).data().toString().trimmed();
    // Compares whole lists, so a missing, extra or misplaced row fails.
    EXPECT_EQ(shown, c.names);
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
    // Saving an image does not create its folder; mkpath also succeeds when the folder is already
    // there.
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("shell-") + QString::fromLatin1(c.form) + QStringLiteral("-grid.png")));
}

// For Custom Field Values the expected texts are field names reached through fkCFName: 'Large'
// points to field 1, Size, and 'Red' to field 2, Color, hence Size before Color. The last argument
// names each test after its form, which works because class names hold only characters that test
// names allow.
INSTANTIATE_TEST_SUITE_P(
    Menus, SmallFormsFromTheMenus,
    ::testing::Values(EntryCase{"Tools", "Custom Fields", "bkwCFNameForm", "BigCommerce", 0, {"Color", "Size"}},
                      EntryCase{"Tools", "Custom Field Values", "bkwCFTextForm", "BigCommerce", 0, {"Size", "Color"}},
                      EntryCase{"Tools", "Coupons", "bkwCouponForm", "BigCommerce", 1, {"Free Ship", "Spring Sale"}},
                      EntryCase{"Tools", "Redirects", "bkwRedirectForm", "BigCommerce", 0, {"/a-laces/", "/old-boots/"}},
                      EntryCase{"Tools", "Customers", "bkwCustomerForm", "B2BWave", 1, {"Alder Supply", "Ridge Outfitters"}},
                      EntryCase{"Tools", "B2B Wave Statuses", "bkwStatuses", "B2BWave", 0, {"Backorder", "Clearance"}},
                      EntryCase{"_collection", "Groups", "bkwGroupForm", "BigCommerce", 0, {"Boots", "Laces"}}),
    [](const auto& info) { return std::string(info.param.form); });

} // namespace
