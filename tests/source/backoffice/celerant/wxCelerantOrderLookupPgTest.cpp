/*
 * Drives the Celerant order lookup dialog against a test database. The fixture registers the
 * classes, installs a message recorder in place of the application services and adds receipts; the
 * test then types one text after another, invokes ok, and reads the single recorded answer. The
 * cases share one dialog and one set of rows, so a later case also shows what the earlier ones
 * left behind.
 */
#include "CelerantPgSupport.h"
#include "PgWidgetTestSupport.h"

#include "AppServices.h"
#include "bkLabelControl.h"
#include "bkObjectFactory.h"
#include "bkTextBox.h"
#include "bkwModalDialog.h"
#include "registerCelerantClasses.h"
#include "registerEditorsClasses.h"
#include "registerUiClasses.h"
#include "wxCelerantOrderLookup.h"

#include <QDir>
#include <QImage>

using namespace celeranttest;

namespace {

class MessageServices : public bk::AppServices {
public:
    int postMessage(const QString& text, bool, int, int, bool) override
    {
        if (!text.isEmpty()) messages << text;
        return -1;
    }
    QStringList messages;
};

class CelerantOrderLookup : public CelerantPgTest {
protected:
    void SetUp() override
    {
        pgtest::makeWidgetApp();
        CelerantPgTest::SetUp();
        // The base SetUp can skip or fail without leaving this function, so its outcome is checked
        // before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        if (!pgtest::hasWidgetApp())
            GTEST_SKIP() << "Needs an application with widgets: run this test in a program of its own.";
        bk::ui::registerClasses();
        bk::editors::registerClasses();
        bk::backoffice::registerCelerantClasses();
        bk::AppServices::install(&services);
        // W2002 stands twice to give more than one hit; 1001 stands without the W and must not be
        // what typing 1001 finds.
        database.exec("insert into dbo.tb_Receipt (receipt_Num, store_id, our_num, total) values "
                      "(1, 2, 'W1001', 10), (2, 3, 'W2002', 20), (3, 4, 'W2002', 20), (4, 1, '1001', 5), "
                      "(5, 1, 'W3003', 7)");
        // Receipt 1 of store 2 gets number 5001, the answer for W1001. Receipt 5 gets no row here,
        // so W3003 is reported as not found.
        database.exec("insert into dbo.tb_Store_Receipts values (2, 1, 5001), (3, 2, 6002), (4, 3, 6003)");
    }
    void TearDown() override
    {
        // Uninstalled before the fixture, which holds services, is destroyed.
        bk::AppServices::install(nullptr);
        CelerantPgTest::TearDown();
    }
    MessageServices services;
};

} // namespace

TEST_F(CelerantOrderLookup, EachLookupAnswersOnceEmptiesTheBoxAndLeavesTheDialogOpen)
{
    DialogPtr made(bkObjectFactory::instance().make(QStringLiteral("wxCelerantOrderLookup")));
    auto* dialog = qobject_cast<wxCelerantOrderLookup*>(made.get());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Celerant Order Query"));
    EXPECT_EQ(dialog->lblLookup->text(), QStringLiteral("Big Commerce Order #  W"));
    dialog->QWidget::show();

    const QString found = QStringLiteral("Store # 2\rCelerant Receipt # 5001");
    const QString missing = QStringLiteral("Celerant order could not be found");
    // The closing W1001 repeats the first case to show that the receipt outlived the typed delete
    // statement.
    const std::pair<const char*, QString> cases[] = {
        {"W1001", found},
        {"w1001", found},
        {" 1001 ", found},
        {"", QStringLiteral("You must enter a value to lookup")},
        {"1001' or '1'='1", missing},
        {"1001'; delete from dbo.tb_Receipt; --", missing},
        {"2002", QStringLiteral("Multiple results returned")},
        {"3003", missing},
        {"1001x", missing},
        {"W1001", found},
    };
    for (const auto& [typed, answer] : cases) {
        SCOPED_TRACE(typed);
        services.messages.clear();
        dialog->txtLookup->setText(QString::fromLatin1(typed));
        QMetaObject::invokeMethod(dialog, "ok");
        EXPECT_EQ(services.messages, QStringList{answer});
        EXPECT_TRUE(dialog->txtLookup->text().isEmpty());
        EXPECT_TRUE(dialog->isVisible()) << "OK leaves the dialog open";
    }

    // The last OK emptied the box, so it is filled again for the picture.
    dialog->txtLookup->setText(QStringLiteral("W1001"));
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->grab().toImage().save(folder + QStringLiteral("/celerantOrderLookup.png")));

    QMetaObject::invokeMethod(dialog, "cancel");
    EXPECT_FALSE(dialog->isVisible());
}
