#include "../UiTestSupport.h"
#include "ModalDriver.h"
#include "bkOKCancelButtons.h"
#include "bkwModalDialog.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A dialog that answers: the caller reads nAnswer after the show returns.
class AnsweringDialog : public bkwModalDialog {
public:
    AnsweringDialog() : bkwModalDialog(Session::Private) {}
    int nAnswer = 0;
    void ok() override
    {
        nAnswer = 7;
        bkwModalDialog::ok();
    }
};

class AppDialogs : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        m_before = QDir::currentPath();
        QDir::setCurrent(tmp.qpath());
    }
    void TearDown() override
    {
        QDir::setCurrent(m_before);
        uitest::UiTest::TearDown();
    }
    QString m_before;
};

} // namespace

// The dialog carries the application's icon: the one of the working
// folder's graphics when there is one there, its name matched without regard
// to case (the application's name is capitalised, the file is not), else
// the one the program ships.
TEST_F(AppDialogs, CarriesTheApplicationIcon)
{
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        if (present) {
            QDir().mkpath(QStringLiteral("graphics"));
            QImage red(16, 16, QImage::Format_ARGB32);
            red.fill(Qt::red);
            ASSERT_TRUE(red.save(QStringLiteral("graphics/wexmora.ico"), "ICO"));
        }
        QPointer<QObject> made(bkObjectFactory::instance().make(QStringLiteral("bkwModalDialog")));
        auto* d = qobject_cast<bkwModalDialog*>(made.data());
        ASSERT_TRUE(d);
        ASSERT_FALSE(d->windowIcon().isNull());
        EXPECT_EQ(d->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8) == QColor(Qt::red), present);
        DialogPtr drop(d);
    }
}

// OK and Cancel hide: the modal show returns with the dialog alive and its
// answers readable; dropping the caller's reference ends it, also when it
// is set to hide on close.
TEST_F(AppDialogs, HidesOnOkAndCancelAndEndsWhenDropped)
{
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        auto* d = new AnsweringDialog;
        d->init();
        d->setHideOnClose(true);
        QPointer<AnsweringDialog> alive(d);
        bk::test::WhenShown<AnsweringDialog> press([cancel](AnsweringDialog* shown) {
            (cancel ? static_cast<QAbstractButton*>(shown->ctrOKCancel->cmdCancel) : shown->ctrOKCancel->cmdOK)->click();
        });
        d->show(1);
        ASSERT_FALSE(alive.isNull()) << "the show returned with the dialog still there";
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->lCancelled(), cancel);
        EXPECT_EQ(d->nAnswer, cancel ? 0 : 7);
        {
            DialogPtr drop(d);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << "dropping the reference ended it";
    }
}
