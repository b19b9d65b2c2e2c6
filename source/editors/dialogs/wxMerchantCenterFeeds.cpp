/*
 * Runs the ticked feed jobs in turn and records their outcome as a stamp in the application's
 * settings. init makes the settings object that feedEnabled reads, first to enable the boxes and
 * again before a job is run, so without init no feed runs. ok hides the dialog, runs refreshFeeds
 * and releases the dialog last, because the jobs are chosen from its boxes. The jobs share one
 * progress window, and their completion messages are held back until the loop has ended.
 */
#include "wxMerchantCenterFeeds.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "EditorKit.h"
#include "ProgressBinding.h"
#include "Globals.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkOptionsMgr.h"

#include <QPointer>

using bk::QObjectAdapter;
using bk::editors::bindProgress;
using bk::Value;
using bk::ui::namedMember;

namespace {

constexpr int kInformation = 64;

// One feed's row in the table of refreshFeeds. box is a pointer to member, so a single static
// table serves whichever dialog runs it. jobKey is the class key for the object factory; logName
// appears only in the system log.
struct Feed {
    bkCheckBox* wxMerchantCenterFeeds::*box;
    const char* setting;
    const char* jobKey;
    const char* logName;
};

// Writes the settings out through the application's options manager: by a typed call when it is a
// bkOptionsMgr, else by the method name "save". When there is no oApp or it has no oOptionsMgr, it
// returns quietly.
void saveOptions()
{
    const Value app = bk::Globals::get("oApp");
    if (!app.isObject() || !app.object() || !app.object()->hasProperty("oOptionsMgr")) return;
    QObject* mgr = QObjectAdapter::unwrap(app.object()->getProperty("oOptionsMgr"));
    if (auto* options = qobject_cast<bkOptionsMgr*>(mgr)) options->save();
    else if (mgr && QObjectAdapter::hasMethod(mgr, "save")) QObjectAdapter::invoke(mgr, "save", {});
}

} // namespace

wxMerchantCenterFeeds::wxMerchantCenterFeeds(QWidget* parent)
    : bkwModalDialog(parent), chkGoogle(namedMember<bkCheckBox>(this, "chkGoogle")),
      chkMicrosoft(namedMember<bkCheckBox>(this, "chkMicrosoft")),
      chkFacebook(namedMember<bkCheckBox>(this, "chkFacebook"))
{
    setName(QStringLiteral("wxMerchantCenterFeeds"));
    setWindowTitle(QStringLiteral("Refresh Merchant Center Feeds"));
    resize(300, 170);
    int top = 16;
    // The boxes are 30 apart, with tops at 16, 46 and 76; the last ends at 100, above the buttons
    // at 128.
    for (auto [box, caption] : {std::pair{chkGoogle, "Google"}, std::pair{chkMicrosoft, "Microsoft (Bing)"},
                                std::pair{chkFacebook, "Facebook"}}) {
        box->setText(QString::fromLatin1(caption));
        box->setChecked(false);
        box->setGeometry(24, top, 240, 24);
        top += 30;
    }
    ctrOKCancel->setGeometry(width() - 184, height() - 42, 172, 30);
}

bool wxMerchantCenterFeeds::init(const QVariantList& values)
{
    // Needed before the feedEnabled calls below: while this pointer is null they answer false and
    // all three boxes are disabled.
    m_oMerchantFeeds = bk::editors::makeInSession(this, bk::editors::hostSession(this),
                                                  QStringLiteral("wxOptionsMerchantCenterFeeds"));
    if (!bkwModalDialog::init(values)) return false;
    chkGoogle->setEnabled(feedEnabled("lGoogleFeedEnabled"));
    chkMicrosoft->setEnabled(feedEnabled("lMicrosoftFeedEnabled"));
    chkFacebook->setEnabled(feedEnabled("lFacebookFeedEnabled"));
    return true;
}

bool wxMerchantCenterFeeds::feedEnabled(const char* setting) const
{
    // Without the settings no feed is on.
    return m_oMerchantFeeds && QObjectAdapter::readProperty(m_oMerchantFeeds, setting).toBool();
}

void wxMerchantCenterFeeds::ok()
{
    // Only hidden here, since refreshFeeds still reads the boxes. The release has to stay the last
    // step.
    QWidget::hide();
    refreshFeeds();
    release();
}

void wxMerchantCenterFeeds::refreshFeeds()
{
    static const Feed feeds[] = {
        {&wxMerchantCenterFeeds::chkGoogle, "lGoogleFeedEnabled", "maintGoogleMerchCenterFeed", "Google"},
        {&wxMerchantCenterFeeds::chkMicrosoft, "lMicrosoftFeedEnabled", "maintMicrosoftMerchCenterFeed", "Microsoft"},
        {&wxMerchantCenterFeeds::chkFacebook, "lFacebookFeedEnabled", "maintFacebookMerchCenterFeed", "Facebook"},
    };
    bk::AppServices& app = bk::AppServices::current();
    QObject* progress = nullptr;
    QStringList messages;
    for (const Feed& feed : feeds) {
        // A box ticked behind a setting that is off runs nothing.
        if (!(this->*feed.box)->isChecked() || !feedEnabled(feed.setting)) continue;
        // Made for the first job that is due, so no progress window appears when nothing is to
        // run.
        if (!progress) {
            progress = bkObjectFactory::instance().make(QStringLiteral("progress"));
            if (progress) QMetaObject::invokeMethod(progress, "show", Q_ARG(int, 2));
        }
        QObject* job = bkObjectFactory::instance().make(QString::fromLatin1(feed.jobKey));
        if (!job) {
            bk::editors::setSetting("oApp", "tLastMaintFeeds", Value(bk::DateTime{}));
            app.sysLogMessage(QString::fromLatin1(feed.logName) + QStringLiteral(" feed job could not be made"));
            continue;
        }
        // Bound before the run, so the job already has its window when doMaintenance starts.
        bindProgress(job, progress);
        const Value result = QObjectAdapter::invoke(job, "doMaintenance", {Value(false), Value(true)});
        // Only a filled date-time counts as success. Each outcome overwrites the stamp: if Google
        // succeeds and Facebook then fails, tLastMaintFeeds ends up empty.
        if (result.isDateTime() && !result.dateTime().isEmpty()) {
            bk::editors::setSetting("oApp", "tLastMaintFeeds", result);
        } else {
            bk::editors::setSetting("oApp", "tLastMaintFeeds", Value(bk::DateTime{}));
            app.sysLogMessage(QString::fromLatin1(feed.logName) + QStringLiteral(" feed doMaintenance returned a ") +
                              QLatin1Char(result.typeLetter()));
        }
        saveOptions();
        // The message is a property of the job, so it must be read before the release below.
        const QString done = QObjectAdapter::readProperty(job, "cCompletionMessage").toString();
        if (!done.isEmpty()) messages << done;
        bk::MemberKit::release(job);
    }
    // The progress window goes before the message box comes up.
    if (progress) bk::MemberKit::release(progress);
    if (!messages.isEmpty()) app.postMessage(messages.join(QLatin1Char('\r')), false, kInformation, 0, true);
}

