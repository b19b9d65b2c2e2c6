#pragma once

#include "bkModalDialog.h"

#include <QDateTime>
#include <QVariant>

#include <functional>
#include <memory>

class bkLabelControl;
class bkShape;
class bkSpinnerImage;
namespace bk::ui {
class JobGuard;
}

// The progress window of long jobs. It never drives a job: the job's
// progress events are bound to reset, setCaption, setTotal, update,
// setStatus and hide, and cancelProcess back to the job's cancel. update
// touches only the bar, the percentage, the estimate and the spinner, so it
// can run once per record.
class bkProgress : public bkModalDialog {
    Q_OBJECT
    Q_PROPERTY(qint64 nTotal MEMBER m_nTotal)
    Q_PROPERTY(qint64 nCurrent MEMBER m_nCurrent)
    Q_PROPERTY(int nFullWidth MEMBER m_nFullWidth)
    Q_PROPERTY(double nStartSeconds MEMBER m_nStartSeconds)
    Q_PROPERTY(bool lCancellable MEMBER m_lCancellable)
    Q_PROPERTY(bool lCancel MEMBER m_lCancel)
    Q_PROPERTY(bool lHeartBeat MEMBER m_lHeartBeat)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    using Clock = std::function<QDateTime()>;

    explicit bkProgress(QWidget* parent = nullptr);
    ~bkProgress() override;

    bool init(const QVariantList& values = {}) override;

    Q_INVOKABLE void reset(bool unused = false);
    Q_INVOKABLE void setCaption(const QString& caption);
    Q_INVOKABLE void setStatus(const QString& status);
    Q_INVOKABLE void setTotal(qint64 count, bool additive = false);
    // An omitted, empty or zero count is one step.
    Q_INVOKABLE void update(const QVariant& count = {});
    // Shows the dialog, then pauses a second (a key or click ends it sooner).
    // Shown without waiting (style 2), the window is still application-modal
    // and marks a job running: the job pumps events between records, and no
    // menu entry, button or close box may start anything under it.
    Q_INVOKABLE void show(int style = 0);
    // Unlike a form's hide, raises no hiding: progress windows are never
    // registered with the form manager.
    Q_INVOKABLE void hide();
    Q_INVOKABLE void refresh();
    // The click on Cancel only marks it; the next update asks the question.
    Q_INVOKABLE void cancel() override { m_lCancel = true; }

    Q_INVOKABLE QString formatRemainingTime(double seconds) const;

    QString caption() const;
    qint64 nTotal() const { return m_nTotal; }
    qint64 nCurrent() const { return m_nCurrent; }
    int nFullWidth() const { return m_nFullWidth; }
    bool lCancel() const { return m_lCancel; }
    void setCancellable(bool on) { m_lCancellable = on; }
    void setHeartBeat(bool on) { m_lHeartBeat = on; }

    // The clock of the estimate, the finish time and the pace of the
    // window's paints; the system clock by default. Tests put a fixed one in.
    static void setClock(Clock clock);
    static QDateTime now();
    // The one-second pauses this window has taken (show and, in subclasses,
    // reset), whether or not a key or click cut them short.
    int pauseCount() const { return m_pauses; }

    bkLabelControl* lblProgress;
    bkLabelControl* lblStatus;
    bkShape* shpBar;
    bkShape* shpProgress;
    bkLabelControl* lblPercent;
    bkLabelControl* lblTimeRemaining;
    bkSpinnerImage* imgSpinner;

signals:
    void cancelProcess();

protected:
    bool event(QEvent* event) override;
    // One second, which a key press or mouse click ends sooner.
    void pause();
    // Subclasses narrow the bar.
    void setFullWidth(int width) { m_nFullWidth = width; }
    // The filled width for the given fraction of the full width; subclasses
    // draw further shapes from it.
    virtual void drawBar(int filledWidth);

private:
    static double seconds(const QDateTime& t) { return t.toMSecsSinceEpoch() / 1000.0; }
    // seconds(now()), read without the local time the system clock's
    // QDateTime is converted through: every step asks for it.
    static double nowSeconds();
    // Events, with the window painted at most twice a frame while the steps
    // come faster (by the clock above).
    void pump();
    // Ends a hold of the window's paints, painting what waited.
    void paintAgain();

    qint64 m_nTotal = 0;
    qint64 m_nCurrent = 0;
    int m_nFullWidth = 0;
    double m_nStartSeconds = 0;
    bool m_lCancellable = false;
    bool m_lCancel = false;
    bool m_lHeartBeat = false;
    int m_pauses = 0;
    double m_lastPaint = -1e12;
    bool m_paintsHeld = false;
    bool m_paintWaiting = false;
    std::unique_ptr<bk::ui::JobGuard> m_job;
    QMetaObject::Connection m_hidingSeen;
};
