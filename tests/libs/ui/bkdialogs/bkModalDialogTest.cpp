#include "../UiTestSupport.h"
#include "bkLabelControl.h"
#include "bkModalDialog.h"
#include "bkOKCancelButtons.h"
#include "bkPageFrame.h"
#include "bkShape.h"
#include "bkWizard.h"
#include "bkWizardButton.h"

#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ThreePageWizard : public bkWizard {
public:
    explicit ThreePageWizard(QSet<int> skipped = {}) : m_skipped(std::move(skipped))
    {
        resize(600, 400);
        for (const char* c : {"One", "Two", "Three"}) pgfWizard->addPage(QString::fromLatin1(c));
    }
    bool skip(int page) const override { return m_skipped.contains(page); }

private:
    QSet<int> m_skipped;
};

class Dialogs : public uitest::UiTest {};

TEST_F(Dialogs, CancelSetsCancelledAndOkLeavesItFalse)
{
    struct Case {
        bool pressCancel;
        bool cancelled;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        auto* dialog = new bkModalDialog;
        dialog->setHideOnClose(true);
        dialog->init();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Dialog"));
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        QTimer::singleShot(0, dialog, [&] {
            (c.pressCancel ? static_cast<QAbstractButton*>(dialog->ctrOKCancel->cmdCancel) : dialog->ctrOKCancel->cmdOK)->click();
        });
        dialog->show();
        // Hide-on-close keeps the dialog, so its answer can still be read.
        EXPECT_EQ(dialog->lCancelled(), c.cancelled) << c.pressCancel;
        EXPECT_TRUE(dialog->isHidden());
        dialog->setHideOnClose(false);
        dialog->release();
    }
}

TEST_F(Dialogs, ReleasedDialogIsGoneAfterCancel)
{
    QPointer<bkModalDialog> dialog = new bkModalDialog;
    dialog->init();
    QTimer::singleShot(0, dialog, [&] { dialog->ctrOKCancel->cmdCancel->click(); });
    dialog->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(Dialogs, WizardSkipsPageTwoBothWaysButNeverPassesTheEnds)
{
    ThreePageWizard wizard({2});
    wizard.init();
    EXPECT_EQ(wizard.pgfWizard->activePage(), 1);
    EXPECT_TRUE(wizard.pgfWizard->tabBar()->isHidden());
    wizard.cmdNext->click();
    EXPECT_EQ(wizard.pgfWizard->activePage(), 3);
    wizard.next();
    EXPECT_EQ(wizard.pgfWizard->activePage(), 3);
    wizard.cmdBack->click();
    EXPECT_EQ(wizard.pgfWizard->activePage(), 1);
    wizard.back();
    EXPECT_EQ(wizard.pgfWizard->activePage(), 1);

    // The ends are reached whatever skip answers for them.
    ThreePageWizard skipsEnds({1, 3});
    skipsEnds.init();
    skipsEnds.next();
    EXPECT_EQ(skipsEnds.pgfWizard->activePage(), 2);
    skipsEnds.next();
    EXPECT_EQ(skipsEnds.pgfWizard->activePage(), 3);
    skipsEnds.back();
    skipsEnds.back();
    EXPECT_EQ(skipsEnds.pgfWizard->activePage(), 1);
}

TEST_F(Dialogs, WizardProgressLineButtonsAndPageLabelPerPage)
{
    ThreePageWizard wizard;
    wizard.init();
    struct Step {
        int page;
        int length;
        QStringList buttons;
    };
    const QStringList nextCancel{QStringLiteral("cmdNext"), QStringLiteral("cmdCancel")};
    const QStringList all{QStringLiteral("cmdBack"), QStringLiteral("cmdNext"), QStringLiteral("cmdCancel")};
    const QStringList last{QStringLiteral("cmdBack"), QStringLiteral("cmdFinish"), QStringLiteral("cmdCancel")};
    for (const Step& s : {Step{1, 0, nextCancel}, Step{2, 300, all}, Step{3, 600, last}}) {
        wizard.pgfWizard->setActivePage(s.page);
        wizard.refresh();
        const int length = wizard.shpProgress->isHidden() ? 0 : wizard.shpProgress->width();
        EXPECT_EQ(length, s.length) << s.page;
        EXPECT_EQ(wizard.shpProgress->geometry().bottom(), wizard.height() - 1);
        EXPECT_EQ(wizard.shpProgress->height(), 4);
        EXPECT_EQ(wizard.shpPage->x(), s.length - 1);
        EXPECT_EQ(wizard.lblPage->x(), s.length);
        EXPECT_EQ(wizard.lblPage->text(), QString::number(s.page));
        QStringList shown;
        for (QWidget* b : std::initializer_list<QWidget*>{wizard.cmdBack, wizard.cmdNext, wizard.cmdFinish, wizard.cmdCancel})
            if (!b->isHidden()) shown << b->objectName();
        shown.sort();
        QStringList expected = s.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected) << s.page;
    }
}

TEST_F(Dialogs, WizardCancelReleasesWithoutFinish)
{
    struct Finishing : ThreePageWizard {
        void finish() override
        {
            ++finished;
            ThreePageWizard::finish();
        }
        int finished = 0;
    };
    auto* wizard = new Finishing;
    QPointer<bkWizard> alive = wizard;
    wizard->init();
    int finished = 0;
    wizard->cmdCancel->click();
    finished = wizard->finished;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(alive.isNull());
}

} // namespace
