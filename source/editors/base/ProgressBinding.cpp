/*
 * Links a job's progress signals to a progress window by name, through a small forwarding object.
 * bindProgress connects the signals the job really has to the forwarder's slots, and these call
 * the window's methods through the meta-object system. Counts are evened out on the way: an int
 * widens to 64 bits, and a step without a count becomes an update with an empty variant.
 */
#include "ProgressBinding.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace bk::editors {

namespace {

class ProgressForward : public QObject {
    Q_OBJECT
public:
    // The job is the QObject parent and so owns the forwarder; the window is only watched.
    ProgressForward(QObject* job, QObject* progress) : QObject(job), m_progress(progress) {}

public slots:
    void caption(const QString& t) { call("setCaption", Q_ARG(QString, t)); }
    void hide() { call("hide"); }
    void reset() { call("reset", Q_ARG(bool, false)); }
    void status(const QString& t) { call("setStatus", Q_ARG(QString, t)); }
    // A negative count is one step on, as the maintenance jobs raise it.
    void update(qint64 n)
    {
        if (n < 0) advance();
        else call("update", Q_ARG(QVariant, QVariant(n)));
    }
    void updateInt(int n) { update(n); }
    void advance() { call("update", Q_ARG(QVariant, QVariant())); }
    void total(qint64 n) { call("setTotal", Q_ARG(qint64, n), Q_ARG(bool, false)); }
    void totalInt(int n) { total(n); }

private:
    template <typename... A>
    void call(const char* method, A... args)
    {
        // The pointer turns null when the window is destroyed, so a job that outlives its window
        // goes on signalling without effect.
        if (m_progress) QMetaObject::invokeMethod(m_progress, method, args...);
    }
    QPointer<QObject> m_progress;
};

} // namespace

void bindProgress(QObject* job, QObject* progress)
{
    if (!job || !progress) return;
    struct Route {
        const char* signal;
        const char* slot;
    };
    static const Route routes[] = {
        {"progressCaption(QString)", "caption(QString)"}, {"progressHide()", "hide()"},
        {"progressReset()", "reset()"},                   {"progressStatus(QString)", "status(QString)"},
        {"progressUpdate(qlonglong)", "update(qint64)"},   {"progressUpdate(int)", "updateInt(int)"},
        {"progressUpdate()", "advance()"},                {"progressTotal(qlonglong)", "total(qint64)"},
        {"progressTotal(int)", "totalInt(int)"},
    };
    auto* forward = new ProgressForward(job, progress);
    const QMetaObject* mo = job->metaObject();
    for (const Route& r : routes) {
        const int index = mo->indexOfSignal(r.signal);
        // A signal with a default argument also answers under its shorter
        // name; bound twice, every step would move the bar by two.
        if (index < 0 || (mo->method(index).attributes() & QMetaMethod::Cloned)) continue;
        // Qt's string-based connect expects these codes before a signature, 2 for a signal and 1
        // for a slot, as its SIGNAL and SLOT macros add them.
        QObject::connect(job, QByteArray("2") + r.signal, forward, QByteArray("1") + r.slot);
    }
}

} // namespace bk::editors

#include "ProgressBinding.moc"
