/*
 * Makes the script form through the factory by its class name, as the menu does, then checks its
 * starting folder, its title and that the Help button opens the address set on the form.
 */
#include "ShellTestSupport.h"

#include "bkCommandButton.h"
#include "bkwExecScriptForm.h"
#include "procutils.h"

#include <QAbstractButton>

namespace {

class ScriptWindow : public shelltest::ShellTest {};

TEST_F(ScriptWindow, OffersTheScriptsFolderAndOpensTheHelpArticle)
{
    auto& a = makeApp();
    std::unique_ptr<QObject> made(factory->make(QStringLiteral("bkwExecScriptForm")));
    auto* f = qobject_cast<bkwExecScriptForm*>(made.get());
    ASSERT_NE(f, nullptr) << "the Help menu's entry opens this form by its class";
    const QString global = a.property("cGlobalPath").toString();
    ASSERT_FALSE(global.isEmpty());
    EXPECT_EQ(f->property("cScriptPath").toString(), QDir(global).filePath(QStringLiteral("scripts")) + QLatin1Char('/'));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Execute Script"));

    shelltest::RecordingOpener opener(root.path());
    f->setProperty("cHelpURL", QStringLiteral("https://help.example.test/scripts"));
    static_cast<QAbstractButton*>(f->cmdHelp)->click();
    EXPECT_EQ(opener.opened(1), QStringList{QStringLiteral("https://help.example.test/scripts")});
    // The smart pointer gives up the form before the form's own release() runs; otherwise it would
    // delete the same object again at the end of the test.
    made.release();
    f->release();
}

} // namespace
