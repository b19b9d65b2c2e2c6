#include "../UiTestSupport.h"
#include "bkCommandButton.h"
#include "bkEditBox.h"
#include "bkExecScript.h"
#include "bkLabelControl.h"
#include "bkExecScriptForm.h"
#include "bkOKCancelButtons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ScriptForm : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        // The fixtures' class lookup has no row for the runner's key.
        bkObjectFactory::registerClass(QStringLiteral("execScript"), [](const QVariantList&) -> QObject* {
            auto* runner = new bkExecScript();
            runner->init();
            return runner;
        });
    }
    void TearDown() override
    {
        bkExecScriptForm::setFileChooser({});
        if (form) form->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        uitest::UiTest::TearDown();
    }
    bkExecScriptForm& make()
    {
        form = new bkExecScriptForm();
        form->init();
        form->show(2);
        return *form;
    }
    QAbstractButton* ok() const { return form->ctrOKCancel->cmdOK; }

    QPointer<bkExecScriptForm> form;
};

TEST_F(ScriptForm, OkOnlyWhileThereIsAScript)
{
    bkExecScriptForm& f = make();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Execute Script"));
    EXPECT_EQ(f.lblPasteScript->text(), QStringLiteral("Paste script below or "));
    EXPECT_FALSE(ok()->isEnabled());
    f.edtScript->setPlainText(QStringLiteral("var a = 1;"));
    EXPECT_TRUE(ok()->isEnabled());
    f.edtScript->clear();
    EXPECT_FALSE(ok()->isEnabled());
}

TEST_F(ScriptForm, AFaultyScriptBringsTheDialogBackWithItsText)
{
    bkExecScriptForm& f = make();
    const QString faulty = QStringLiteral("var total = 1;\nthrow new Error('no such field');");
    f.edtScript->setPlainText(faulty);
    ok()->click();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->edtScript->toPlainText(), faulty);

    // Corrected, Ctrl+Enter runs it, and a clean run closes the dialog.
    form->edtScript->setPlainText(QStringLiteral("var total = 1 + 1;"));
    QTest::keyClick(form->edtScript, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(ScriptForm, LoadsAScriptFromTheScriptFolderAndGoesBackToTheCurrentOne)
{
    QTemporaryDir scripts;
    const QString file = scripts.filePath(QStringLiteral("nightly.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("logScript('hello');\n");
    }
    const QString before = QDir::currentPath();
    QString offeredFolder, offeredFilter;
    bkExecScriptForm::setFileChooser([&](const QString& folder, const QString& filter) {
        offeredFolder = folder;
        offeredFilter = filter;
        return file;
    });
    bkExecScriptForm& f = make();
    f.setProperty("cScriptPath", scripts.path());
    f.cmdLoadScript->click();
    EXPECT_EQ(QDir(offeredFolder).canonicalPath(), QDir(scripts.path()).canonicalPath());
    EXPECT_TRUE(offeredFilter.contains(QStringLiteral("*.scp")) && offeredFilter.contains(QStringLiteral("*.txt")));
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_EQ(f.edtScript->toPlainText(), QStringLiteral("logScript('hello');\n"));
    EXPECT_TRUE(ok()->isEnabled());

    // No file chosen: the text stays.
    bkExecScriptForm::setFileChooser([](const QString&, const QString&) { return QString(); });
    f.cmdLoadScript->click();
    EXPECT_EQ(f.edtScript->toPlainText(), QStringLiteral("logScript('hello');\n"));
}

} // namespace
