/*
 * Runs the options dialog without a screen and checks what OK and Cancel do to the stored options,
 * then checks the setup wizard's check box. The fixture ties one property of a parent object to an
 * XML file through the options manager. Tests change that property directly, in place of a
 * control, and end the dialog with accept() or reject(). The outcome is read from the property,
 * the file or the messages shown.
 */
#include "bkOptionsDialogXML.h"

#include "OptionsTestSupport.h"
#include "bkOptionsMgr.h"
#include "bkSetupWizard.h"

#include <QApplication>
#include <QCheckBox>

namespace {

QApplication& ensureApp()
{
    // QApplication takes argc by reference and needs argc and argv for as long as it lives, hence
    // the statics.
    static int argc = 1;
    static char name[] = "data_tests";
    static char* argv[] = {name, nullptr};
    // Has to be set before the application is built, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) app = new QApplication(argc, argv);
    return *app;
}

class OptionsDialogTest : public opts::OptionsTest {
protected:
    void SetUp() override
    {
        ensureApp();
        opts::OptionsTest::SetUp();
        parent.setProperty("cCompanyName", QStringLiteral("Stored Co"));
        ASSERT_TRUE(mgr.init(&parent, [this](bkOptionsMgr& m) {
            m.setProperty("cOptionsListUser", QStringLiteral("cCompanyName"));
            m.setProperty("cPrefsFileUser", path(QStringLiteral("Shop.xml")));
            m.setProperty("cXMLHeader", QStringLiteral("<Shop/>"));
        }));
    }

    // Declared before the manager, so it is destroyed after it.
    QObject parent;
    bkOptionsMgr mgr;
};

TEST_F(OptionsDialogTest, CancelPutsBackTheStoredValueAndOkSavesTheEdit)
{
    bkOptionsDialogXML cancelled(&mgr);
    ASSERT_TRUE(cancelled.init());
    EXPECT_EQ(cancelled.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(cancelled.cOptionsFile(), QStringLiteral("Wexmora.xml"));
    parent.setProperty("cCompanyName", QStringLiteral("Edited Co")); // as a bound control does
    // Undoes the edit in the live object, which had already changed when Cancel came.
    cancelled.reject();
    EXPECT_TRUE(cancelled.lCancelled());
    EXPECT_EQ(parent.property("cCompanyName").toString(), QStringLiteral("Stored Co"));

    bkOptionsDialogXML accepted(&mgr);
    ASSERT_TRUE(accepted.init());
    parent.setProperty("cCompanyName", QStringLiteral("Saved Co"));
    accepted.accept();
    EXPECT_EQ(accepted.result(), QDialog::Accepted);
    // The element is the property's name without its leading c, in lower case: cCompanyName
    // becomes companyname.
    EXPECT_TRUE(read(path(QStringLiteral("Shop.xml"))).contains("<companyname>Saved Co</companyname>"));
}

TEST_F(OptionsDialogTest, OkOnAnUnreadableFileStaysOpenAndSaysWhy)
{
    // The XML breaks off inside an element, so init() fails. OK must then neither close the dialog
    // nor write over the file, whose content might still be recovered by hand.
    write(path(QStringLiteral("Shop.xml")), "<Shop><companyname>Cut");
    bkOptionsDialogXML dialog(&mgr);
    EXPECT_FALSE(dialog.init());
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_FALSE(services.messages.isEmpty());
    EXPECT_TRUE(services.messages.last().contains(QDir::toNativeSeparators(path(QStringLiteral("Shop.xml")))))
        << services.messages.last().toStdString();
    EXPECT_EQ(read(path(QStringLiteral("Shop.xml"))), QByteArray("<Shop><companyname>Cut"));
}

TEST_F(OptionsDialogTest, WizardCheckBoxIsBoundToTheApplication)
{
    QObject app;
    app.setProperty("lSetupComplete", false);
    bkSetupWizard wizard(&app);
    EXPECT_EQ(wizard.chkSetupComplete()->text(), QStringLiteral("Do not show this wizard again"));
    wizard.chkSetupComplete()->setChecked(true);
    // The bound property changes with the click itself; the wizard has not been closed or
    // accepted.
    EXPECT_TRUE(app.property("lSetupComplete").toBool());
}

} // namespace
