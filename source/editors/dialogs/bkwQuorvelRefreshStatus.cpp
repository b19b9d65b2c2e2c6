/*
 * Asks for the state of a job at intervals and writes the answer into a label, in a window that
 * does not block the others. init fills the interval list, makes the first request itself and then
 * starts the timer, whose timeouts make the following ones. A request moves the window to its
 * corner, asks a job object made for it, shows the answer and then lets events run for a moment so
 * that the "Refreshing..." label can be seen.
 */
#include "bkwQuorvelRefreshStatus.h"

#include "ControlKit.h"
#include "Globals.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCombobox.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

using bk::QObjectAdapter;
using bk::ui::namedMember;

namespace {

// In milliseconds. It must agree with the row that init preselects, or the box would show another
// interval than the one running.
const int kStartInterval = 30000;

void waitWithEvents(int ms)
{
    QEventLoop loop;
    // The timer is bound to the loop object, so it cannot fire once the loop is gone.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

std::function<void(int)>& bkwQuorvelRefreshStatus::pause()
{
    // One function shared by all windows, handed out by reference so that it can be replaced.
    static std::function<void(int)> p = waitWithEvents;
    return p;
}

bkwQuorvelRefreshStatus::bkwQuorvelRefreshStatus(QWidget* parent)
    : bkwModalDialog(parent), tmrRefresh(new QTimer(this)),
      cobInterval(namedMember<bkCombobox>(this, "cobInterval")),
      lblInterval(namedMember<bkLabelControl>(this, "lblInterval")),
      lblSeconds(namedMember<bkLabelControl>(this, "lblSeconds")),
      lblStatus(namedMember<bkLabelControl>(this, "lblStatus")),
      lblRefreshing(namedMember<bkLabelControl>(this, "lblRefreshing"))
{
    setName(QStringLiteral("bkwQuorvelRefreshStatus"));
    setWindowTitle(QStringLiteral("Quorvel Refresh Status"));
    // Watched while the user works on: it waits for nobody.
    setWindowModality(Qt::NonModal);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    tmrRefresh->setInterval(kStartInterval);
    resize(300, 150);
    lblInterval->setText(QStringLiteral("Refresh every"));
    lblInterval->setGeometry(12, 14, 90, 22);
    cobInterval->setGeometry(104, 12, 60, 24);
    lblSeconds->setText(QStringLiteral("seconds"));
    lblSeconds->setGeometry(172, 14, 70, 22);
    lblStatus->setText(QStringLiteral("Status"));
    lblStatus->setGeometry(12, 48, 276, 22);
    lblRefreshing->setText(QStringLiteral("Refreshing..."));
    lblRefreshing->setGeometry(12, 74, 276, 22);
    lblRefreshing->hide();
    ctrOKCancel->setGeometry(width() - 12 - 172, height() - 40, 172, 30);
    connect(tmrRefresh, &QTimer::timeout, this, [this] { guard("tmrRefresh", [this] { refreshStatus(); }); });
    // activated is sent for the user's choice only, so the preselection in init does not come
    // through here. A new interval on a running timer starts its count again.
    connect(cobInterval, &QComboBox::activated, this, [this](int row) {
        guard("cobInterval", [&] {
            if (row < 0 || row >= m_aInterval.size()) return;
            tmrRefresh->setInterval(m_aInterval[row].toList().value(1).toInt());
        });
    });
}

bool bkwQuorvelRefreshStatus::init(const QVariantList& values)
{
    // Filled afresh, so a repeated init does not double the rows. The entry for 20 seconds is
    // ("20", 20000).
    m_aInterval.clear();
    for (int seconds : {10, 20, 30, 60}) m_aInterval << QVariant(QVariantList{QString::number(seconds), seconds * 1000});
    cobInterval->clear();
    for (const QVariant& row : m_aInterval) cobInterval->addItem(row.toList().value(0).toString());
    // Row 2 is 30 seconds, the interval set in the constructor.
    cobInterval->setCurrentIndex(2);
    if (!bkwModalDialog::init(values)) return false;
    // The base centred it; the first request takes it to its corner.
    refreshStatus();
    // Started after the first request and its pause, so the first timeout comes a full interval
    // later.
    tmrRefresh->start();
    return true;
}

void bkwQuorvelRefreshStatus::ok() { release(); }

void bkwQuorvelRefreshStatus::cancel() { release(); }

void bkwQuorvelRefreshStatus::setFormPosition()
{
    const bk::Value app = bk::Globals::get("oApp");
    QWidget* main = nullptr;
    if (app.isObject() && app.object() && app.object()->hasProperty("oAppMainForm"))
        main = qobject_cast<QWidget*>(QObjectAdapter::unwrap(app.object()->getProperty("oAppMainForm")));
    if (main) {
        const QRect area = main->geometry();
        // Leaves a gap of 5 at the right edge. A main window at x 100, 1200 wide, puts this one,
        // 300 wide, at 100 + 1200 - 305 = 995, so it ends at 1295 of 1300.
        move(area.x() + area.width() - (width() + 5), area.y());
    } else if (QScreen* screen = QApplication::primaryScreen()) {
        // Without a main window, the free area of the primary screen takes its place.
        const QRect area = screen->availableGeometry();
        move(area.x() + area.width() - (width() + 5), area.y());
    }
}

void bkwQuorvelRefreshStatus::refreshStatus()
{
    setFormPosition();
    lblRefreshing->show();
    QObject* job = bkObjectFactory::instance().make(QStringLiteral("quorvelUserJob"));
    // This text stays if no job object is made or its getStatus cannot be called.
    QString status = QStringLiteral("Status unknown.");
    if (job) {
        QMetaObject::invokeMethod(job, "getStatus", Q_RETURN_ARG(QString, status));
        bk::MemberKit::release(job);
    }
    lblStatus->setText(status);
    // Without the pause the label would be shown and hidden before any painting took place.
    pause()(500);
    lblRefreshing->hide();
}
