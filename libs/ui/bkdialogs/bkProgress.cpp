#include "bkProgress.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "JobGuard.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkOKCancelButtons.h"
#include "bkShape.h"

#include <QApplication>
#include <QTime>

#include <cmath>

namespace {

const QString calculating = QStringLiteral("Time remaining: calculating...");
constexpr int statusLimit = 50;
// The heart beat only pays off on long phases; the estimate from six steps on.
constexpr qint64 heartBeatFrom = 500;
constexpr qint64 estimateFrom = 5;
// Steps coming faster than this are painted at most twice in it: a screen
// shows no more, and painting every step of a fast job costs it more than
// its own work.
constexpr double frameSeconds = 1.0 / 30;

bkProgress::Clock& injectedClock()
{
    static bkProgress::Clock c;
    return c;
}

} // namespace

void bkProgress::pump()
{
    const double now = nowSeconds();
    // A clock set back counts as a frame gone by.
    const bool frameDue = now - m_lastPaint >= frameSeconds || now < m_lastPaint;
    if (m_paintsHeld && frameDue) paintAgain();
    const bool painting = !m_paintsHeld && isVisible();
    QCoreApplication::processEvents();
    if (!painting) return;
    // The window was just painted: the changes of the rest of this frame wait
    // for it, unless the steps come slower than frames.
    if (!frameDue) m_paintsHeld = true;
    m_lastPaint = now;
}

void bkProgress::paintAgain()
{
    m_paintsHeld = false;
    if (!m_paintWaiting) return;
    m_paintWaiting = false;
    // The request held back: everything changed since is painted now, and
    // later changes ask again.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &request);
}

bool bkProgress::event(QEvent* event)
{
    // Held, the window's request to paint waits for the next frame (its
    // widgets ask no more until it is answered). A grab still draws the
    // window as it stands.
    if (event->type() == QEvent::UpdateRequest && m_paintsHeld) {
        m_paintWaiting = true;
        return true;
    }
    // However it is hidden, it paints as any window once shown again.
    if (event->type() == QEvent::Hide) paintAgain();
    return bkModalDialog::event(event);
}

void bkProgress::setClock(Clock c) { injectedClock() = std::move(c); }

QDateTime bkProgress::now() { return injectedClock() ? injectedClock()() : QDateTime::currentDateTime(); }

double bkProgress::nowSeconds()
{
    return injectedClock() ? seconds(injectedClock()()) : QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

bkProgress::bkProgress(QWidget* parent)
    : bkModalDialog(parent),
      lblProgress(new bkLabelControl(this)),
      lblStatus(new bkLabelControl(this)),
      shpBar(new bkShape(this)),
      shpProgress(new bkShape(this)),
      lblPercent(new bkLabelControl(this)),
      lblTimeRemaining(new bkLabelControl(this)),
      imgSpinner(new bkSpinnerImage(this))
{
    setName(QStringLiteral("bkProgress"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(400, 150);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setGeometry(12, 10, 360, 20);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(12, 34, 376, 20);
    shpBar->setObjectName(QStringLiteral("shpBar"));
    shpBar->setFrameShape(QFrame::Box);
    shpBar->setGeometry(12, 60, 330, 18);
    shpProgress->setObjectName(QStringLiteral("shpProgress"));
    shpProgress->setStyleSheet(QStringLiteral("background: palette(highlight);"));
    shpProgress->setGeometry(12, 60, 0, 18);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    lblPercent->setGeometry(348, 60, 44, 18);
    lblTimeRemaining->setObjectName(QStringLiteral("lblTimeRemaining"));
    lblTimeRemaining->setGeometry(12, 84, 376, 20);
    imgSpinner->setObjectName(QStringLiteral("imgSpinner"));
    imgSpinner->setProperty("nImageCount", 19);
    imgSpinner->resize(16, 16);
    ctrOKCancel->setGeometry(230, 112, 160, 30);
    ctrOKCancel->cmdOK->hide();
    ctrOKCancel->cmdCancel->setText(QStringLiteral("Cancel"));

    m_nFullWidth = shpBar->width();
    setCaption(QStringLiteral("Starting process..."));
    lblPercent->setText(QStringLiteral("0%"));
    lblTimeRemaining->setText(calculating);
    lblTimeRemaining->hide();
    imgSpinner->hide();
    // Released or hidden as a form, the window no longer holds up the job's end.
    m_hidingSeen = connect(this, &bkForm::hiding, this, [this] { m_job.reset(); });
}

// The form's own end raises hiding once this part is gone.
bkProgress::~bkProgress() { disconnect(m_hidingSeen); }

bool bkProgress::init(const QVariantList& values)
{
    const bool ok = bkModalDialog::init(values);
    imgSpinner->init();
    imgSpinner->hide();
    imgSpinner->move(width() - imgSpinner->width() - 2, 2);
    return ok;
}

QString bkProgress::caption() const { return lblProgress->text(); }

void bkProgress::setCaption(const QString& caption)
{
    bk::AppServices::current().trace(QStringLiteral("Progress caption: ") + caption);
    setWindowTitle(caption);
    lblProgress->setText(caption);
    pump();
}

void bkProgress::setStatus(const QString& status)
{
    const QString shown = status.size() > statusLimit ? status.left(statusLimit) + QStringLiteral("...") : status;
    bk::AppServices::current().trace(QStringLiteral("Progress status: ") + shown);
    lblStatus->setText(shown);
    pump();
}

void bkProgress::setTotal(qint64 count, bool additive)
{
    if (additive) {
        m_nTotal += count;
    } else {
        m_nTotal = count;
        m_nStartSeconds = nowSeconds();
        lblTimeRemaining->hide();
        lblTimeRemaining->setText(calculating);
    }
    bk::AppServices::current().trace(QStringLiteral("Progress total: ") + QString::number(m_nTotal));
}

void bkProgress::reset(bool)
{
    setTotal(0);
    setStatus(QString());
    m_nCurrent = 0;
    drawBar(0);
    lblPercent->setText(QStringLiteral("0%"));
    imgSpinner->hide();
    pump();
}

void bkProgress::update(const QVariant& count)
{
    pump();
    if (m_lCancel) {
        // Up to date behind the question.
        paintAgain();
        // A confirmed cancel leaves lCancel set, so every later step asks again.
        if (bk::AppServices::current().yesNo(QStringLiteral("Cancel this process?"))) {
            setProperty("lCancelled", true);
            emit cancelProcess();
        } else {
            m_lCancel = false;
        }
    }
    if (m_lHeartBeat && m_nTotal > heartBeatFrom && imgSpinner->isHidden()) imgSpinner->show();
    if (m_nTotal > estimateFrom) {
        lblTimeRemaining->show();
        // Hidden on the first step after the total was reached.
        if (m_nCurrent == m_nTotal) lblTimeRemaining->hide();
    }
    const qint64 step = count.isValid() && !count.toString().isEmpty() && count.toLongLong() != 0 ? count.toLongLong() : 1;
    m_nCurrent += step;
    // Without a total nothing is done yet; the percentage stays uncapped.
    if (m_nTotal != 0) {
        lblPercent->setText(QString::number(m_nCurrent * 100 / m_nTotal) + QLatin1Char('%'));
        drawBar(static_cast<int>(m_nCurrent * m_nFullWidth / m_nTotal));
        const double fraction = double(m_nCurrent) / double(m_nTotal);
        if (fraction > 0.01) {
            const double elapsed = nowSeconds() - m_nStartSeconds;
            lblTimeRemaining->setText(formatRemainingTime(elapsed * (1 / fraction - 1)));
        }
    } else {
        lblPercent->setText(QStringLiteral("0%"));
        drawBar(0);
    }
    if (m_lHeartBeat) imgSpinner->spin();
    pump();
}

void bkProgress::drawBar(int filledWidth) { shpProgress->resize(filledWidth, shpProgress->height()); }

QString bkProgress::formatRemainingTime(double s) const
{
    QString amount;
    if (s < 60)
        amount = QString::number(static_cast<qint64>(std::ceil(s))) + QStringLiteral(" seconds");
    else if (s < 3600)
        amount = QString::number(static_cast<qint64>(std::ceil(s / 60))) + QStringLiteral(" minutes");
    else
        amount = QString::number(static_cast<qint64>(std::ceil(s / 3600))) + QStringLiteral(" hours");
    QString text = QLatin1Char('~') + amount + QStringLiteral(" remaining");
    if (s > 59) {
        const QDateTime finish = now().addMSecs(static_cast<qint64>(s * 1000));
        text += QStringLiteral(" (finish ") + finish.time().toString(QStringLiteral("hh:mm AP")) + QLatin1Char(')');
    }
    return text;
}

void bkProgress::refresh() { ctrOKCancel->cmdCancel->setVisible(m_lCancellable); }

void bkProgress::show(int style)
{
    refresh();
    if (style == 2) {
        bkForm::show(style);
        // Modality only takes effect on a window not yet shown.
        QMainWindow::hide();
        setWindowModality(Qt::ApplicationModal);
        QMainWindow::show();
        if (!m_job) m_job = std::make_unique<bk::ui::JobGuard>();
    } else {
        bkModalDialog::show(style);
    }
    pause();
    pump();
}

void bkProgress::pause()
{
    ++m_pauses;
    bk::ui::interruptiblePause(1.0);
}

void bkProgress::hide()
{
    paintAgain();
    QMainWindow::hide();
    m_job.reset();
}
