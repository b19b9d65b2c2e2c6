// Families from the main window, then a family's Members page and Edit: the
// real member editor opens over the catalogue's member through the real form
// manager, with a row for each of the family's two required options.

#include "../menus/MenuWorld.h"

#include "ModalDriver.h"
#include "RealManagers.h"
#include "bkOKCancelButtons.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkwFamilyForm.h"
#include "bkwFamilyMemberForm.h"
#include "bkwMainFormControls.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

using menutest::MenuWorld;

namespace {

// Runs the member editor through real managers instead of recorded calls. They are started by the
// test itself, after the window's world is open and the catalogue is planted.
class FamilyMemberEditorFromTheShell : public MenuWorld {
protected:
    void TearDown() override
    {
        // Stopped first, because they were started on the factory of the world that is taken down
        // next.
        managers.stop();
        MenuWorld::TearDown();
    }
    shelltest::RealManagers managers;
};

TEST_F(FamilyMemberEditorFromTheShell, FamiliesThenMembersThenEditOpensTheRealMemberEditor)
{
    open({{"cWebApp", "BigCommerce"}});
    // Family 12 requires options 1 and 2 but not 3, so only two of the editor's three option rows
    // are expected to show.
    shelltest::plantCatalogue(
        app->cDatabase(),
        {"insert into family (pk, sku, name, active, attribute1Label, attribute1Values, attribute1Required, "
         "attribute2Label, attribute2Values, attribute2Required, attribute3Required) values (12, 'FAMILY0012', "
         "'Trail Cap', 1, 'Color', 'Red,~Blue', 1, 'Size', 'S,M,L', 1, 0)",
         "insert into product (pk, sku, name, active, fkFamily, attributeText1, attributeText2) values "
         "(1, 'CAP-RS', 'Trail Cap Red S', 1, 12, 'Red', 'S'), (2, 'CAP-BM', 'Trail Cap Blue M', 1, 12, 'Blue', 'M')"});
    ASSERT_FALSE(HasFatalFailure());
    managers.start(*factory);
    ASSERT_FALSE(HasFatalFailure());
    form->show();
    QCoreApplication::processEvents();

    // The button waits for the first pull of the profile, which this world has no need of.
    form->cmdEditFamilies->setEnabled(true);
    form->cmdEditFamilies->click();
    QCoreApplication::processEvents();
    bkwFamilyForm* families = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<bkwFamilyForm*>(w); f && f->isVisible()) families = f;
    ASSERT_NE(families, nullptr) << boxTexts().join('|').toStdString();
    // The grid's cursor and the form's own cursor are placed separately; both stand on family 12
    // before edit() is called.
    ASSERT_TRUE(families->getGridCursorAdapter()->seek(bk::Value(int64_t(12)), QStringLiteral("pk")));
    families->oCursor()->queryByPK(12);
    families->edit();
    families->pgfFamily->setCurrentWidget(families->pageMembers);
    ASSERT_TRUE(families->cursorAdapter(QStringLiteral("bkfamilyproduct"))->seek(bk::Value("CAP-RS"), QStringLiteral("sku")));

    QString caption;
    QStringList rows;
    // Set up before Edit is pressed: the editor can only be read while it is open, so its texts
    // are copied to the locals outside and Cancel then ends it.
    bk::test::WhenShown<bkwFamilyMemberForm> person([&](bkwFamilyMemberForm* d) {
        caption = d->windowTitle();
        for (int i = 0; i < 3; ++i)
            if (!d->cboOption[i]->isHidden()) rows << d->lblOption[i]->text() + QLatin1Char('=') + d->cboOption[i]->currentText();
        const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
        QDir().mkpath(folder);
        EXPECT_TRUE(d->grab().save(folder + QStringLiteral("shell-bkwFamilyMemberForm.png")));
        bk::test::press(d->ctrOKCancel->cmdCancel);
    });
    bk::test::press(families->cmdEdit);
    EXPECT_EQ(person.times, 1);
    EXPECT_EQ(caption, QStringLiteral("Edit Family Member: Trail Cap Red S"));
    // The member sought by its sku CAP-RS holds 'Red' and 'S', which the family's labels turn into
    // Color=Red and Size=S.
    EXPECT_EQ(rows, (QStringList{"Color=Red", "Size=S"}));
}

} // namespace
