// File > Import > "Products" as a user chooses it: the real form manager
// opens the real import dialog, whose "Add products to QuickBooks" follows
// the configured back office, and the dialog is drawn into the screenshots
// folder.

#include "../menus/MenuWorld.h"

#include "CatalogSchema.h"
#include "ModalDriver.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "bkCheckBox.h"
#include "bkErrorMgr.h"
#include "bkFormMgr.h"
#include "bkOKCancelButtons.h"
#include "bkwImportProducts.h"

#include <QDir>

using menutest::MenuWorld;

namespace {

// One run of the test: the value given to the cPOSSystem setting, and whether the dialog is
// expected to show its QuickBooks checkbox and have it ticked.
struct BackOfficeCase {
    const char* backOffice;
    bool offered;
};

class ImportProductsFromTheMenu : public MenuWorld, public ::testing::WithParamInterface<BackOfficeCase> {
protected:
    void TearDown() override
    {
        // Forms are closed and their pending deletes delivered while the globals still exist; the
        // globals then go before the objects they wrap. If openWith stopped early the pointers are
        // null, and deleting null does nothing.
        if (forms) forms->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        formsScope.reset();
        errorScope.reset();
        delete forms.data();
        delete errors.data();
        MenuWorld::TearDown();
    }
    void openWith(const char* backOffice)
    {
        open({{"cPOSSystem", backOffice}});
        // SQLite creates a database file but not the folder it lies in.
        QDir().mkpath(QFileInfo(app->cDatabase()).absolutePath());
        {
            // The block closes this connection once the tables are made, before the menu entry
            // opens the dialog over the same file.
            bk::SqliteBackend catalogue(app->cDatabase().toStdString() + ".wxdb", bk::SqliteOptions{}, true);
            bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
            schema.setCurrent(&catalogue);
            ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        }
        errors = qobject_cast<bkErrorMgr*>(factory->make(QStringLiteral("ErrorMgr")));
        ASSERT_NE(errors, nullptr);
        errorScope.emplace("oErrorMgr", bk::QObjectAdapter::wrap(errors.data()));
        forms = qobject_cast<bkFormMgr*>(factory->make(QStringLiteral("FormMgr")));
        ASSERT_NE(forms, nullptr);
        formsScope.emplace("oForms", bk::QObjectAdapter::wrap(forms.data()));
        form->show();
        QCoreApplication::processEvents();
    }

    QPointer<bkErrorMgr> errors;
    QPointer<bkFormMgr> forms;
    std::optional<bk::GlobalScope> errorScope, formsScope;
};

TEST_P(ImportProductsFromTheMenu, TheDialogOffersThePushOnlyForQuickBooksDesktop)
{
    const BackOfficeCase& c = GetParam();
    openWith(c.backOffice);
    // An ASSERT inside openWith only leaves openWith, so the test has to ask whether it failed
    // before going on.
    ASSERT_FALSE(HasFatalFailure());
    bool shown = false, ticked = false, looked = false;
    // Set up before the entry is chosen; the dialog's state is copied out while it is open, and
    // Cancel closes it without an import.
    bk::test::WhenShown<bkwImportProducts> look([&](bkwImportProducts* d) {
        shown = !d->chkAddProductsToQB->isHidden();
        ticked = d->lPushProductsToPOS();
        const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
        QDir().mkpath(folder);
        EXPECT_TRUE(d->grab().save(folder + QStringLiteral("shell-bkwImportProducts-") + QString::fromLatin1(c.backOffice) +
                                   QStringLiteral(".png")));
        bk::test::press(d->ctrOKCancel->cmdCancel);
        looked = true;
    });
    ASSERT_TRUE(choose(popup(QStringLiteral("Import")), QStringLiteral("Products")));
    // The look is queued behind the show: it is waited for, not the show.
    for (int guard = 0; guard < 100000 && !looked; ++guard) QCoreApplication::processEvents();
    ASSERT_TRUE(looked) << boxTexts().join('|').toStdString();
    EXPECT_EQ(look.times, 1);
    EXPECT_EQ(shown, c.offered);
    EXPECT_EQ(ticked, c.offered);
}

// The back office's name becomes part of the test's name, where only letters and digits will do,
// and of the picture's file name, so the two runs do not overwrite each other's picture.
INSTANTIATE_TEST_SUITE_P(Menus, ImportProductsFromTheMenu,
                         ::testing::Values(BackOfficeCase{"QuickBooks", true}, BackOfficeCase{"QuickBooksPOS", false}),
                         [](const auto& info) { return std::string(info.param.backOffice); });

} // namespace
