#include "MenuWorld.h"

#include "bkObjectFactory.h"
#include "registerOptionsClasses.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QTabWidget>
#include <QTimer>

#include <functional>

using menutest::MenuWorld;

namespace {

class OptionsEntry : public MenuWorld {};

TEST_F(OptionsEntry, ToolsOptionsOpensTheRealDialogAndGoesOnOnceItClosed)
{
    bk::options::registerClasses();
    open({{"cWebApp", "BigCommerce"}, {"lShowConfigInTitleBar", false}});
    // The real form manager in the stand-in's place.
    std::unique_ptr<QObject> forms(bkObjectFactory::instance().make(QStringLiteral("FormMgr")));
    ASSERT_TRUE(forms);
    bk::GlobalScope realForms("oForms", bk::QObjectAdapter::wrap(forms.get()));
    form->show();
    app->boxes.clear();

    QPointer<QDialog> seen;
    std::string shown;
    int pages = 0;
    bool modal = false;
    // Runs inside the dialog's own event loop: the menu has not gone on yet.
    // Events handled while the dialog is being made come first: until it
    // shows, the step waits for the next turn of the loop.
    int turns = 0;
    std::function<void()> step = [&] {
        seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!seen) {
            if (++turns < 10000) QTimer::singleShot(0, step);
            return;
        }
        modal = seen->isModal();
        shown = seen->metaObject()->className();
        if (auto* frame = seen->findChild<QTabWidget*>(QStringLiteral("pgfOptions"))) pages = frame->count();
        const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR) + QStringLiteral("/screenshots/");
        QDir().mkpath(folder);
        seen->grab().save(folder + QStringLiteral("options_from_menu.png"));
        if (auto* box = seen->findChild<QCheckBox*>(QStringLiteral("chkShowConfigInTitleBar"))) box->click();
        seen->accept();
    };
    QTimer::singleShot(0, step);
    ASSERT_TRUE(choose(popup("Tools"), "Options..."));
    ASSERT_EQ(shown, "bkwOptions") << "the dialog was not shown";
    EXPECT_TRUE(modal);
    EXPECT_GE(pages, 6);
    // The main window was refreshed after the dialog closed: its title
    // now carries the configuration that was switched on in it.
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("->BigCommerce]"))) << form->windowTitle().toStdString();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull()) << "the form manager let the dialog go";
}

} // namespace
