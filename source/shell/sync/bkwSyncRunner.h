#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class bkwSyncEngine;
class bkWexmora;

// The sync runs of the main window without the window: each direction makes
// a fresh engine, binds its progress to a progress window ("bkProgress"),
// runs it, keeps the completion time as that direction's last-sync stamp,
// saves the options that hold the stamp and redraws the window. The main
// window's buttons, the Dashboard pad and the command-line recipes all come
// here, so an unattended run does exactly what a click does.
//
// Each direction answers false only when it refused or stopped before the
// engine ran (a visible form, a cancelled dialog, no engine); once the
// engine has run it answers true, also for a cancelled run or one with errors.
// quietWithProgress leaves the engine's messages unbound (Sync All passes it).
class bkwSyncRunner : public QObject {
    Q_OBJECT

public:
    // The window is asked to animate and refresh after each direction, when
    // it has those methods; null runs without one.
    explicit bkwSyncRunner(bkWexmora* app, QObject* window = nullptr, QObject* parent = nullptr);

    Q_INVOKABLE bool syncWebInvoices(bool quietWithProgress = false);
    Q_INVOKABLE bool syncPOSInvoices(bool quietWithProgress = false);
    Q_INVOKABLE bool syncPOS(bool quietWithProgress = false);
    Q_INVOKABLE bool syncWeb(bool quietWithProgress = false);
    // The four directions in order, each only while the one before was not
    // refused; answers whether the chain stood to the end.
    Q_INVOKABLE bool syncAll();

    // A job of another subsystem, made by factory key and run through its
    // run(); false when this build has no such job or the job answered
    // false: a refused step.
    // why, when given, gets the reason of a refusal.
    static bool runJob(const QString& key, const QVariantList& values = {}, QString* why = nullptr);

    // Why the last direction that answered false refused, in words that
    // follow "did not run: "; empty when it gave none.
    QString lastRefusal() const { return m_why; }
    // The step of Sync All that refused, as its lines name it.
    QString refusedStep() const { return m_refusedStep; }
    // "<step> failed: <why>." (or "<step> failed." without a reason).
    static QString refusalSentence(const QString& step, const QString& why);

    // Saves (or loads) an options store, an XML or a JSON one.
    static void optionStore(QObject* store, bool save);

private:
    bool quiet() const;
    // Keeps the reason and answers false.
    bool refuse(const QString& why);
    static QString noEngine(const char* className);
    QObject* makeProgress(bool cancellable);
    // The engine's events to the dialog and the application; cancel back
    // from the dialog when asked.
    void bind(bkwSyncEngine* engine, QObject* progress, bool messages, bool cancel);
    void showProgress(QObject* progress);
    void afterDirection();
    // "Please close all forms before syncing." while a form is visible.
    bool formsInTheWay();
    void saveProfileOptions(const char* global);

    QPointer<bkWexmora> m_app;
    QPointer<QObject> m_window;
    QString m_why;
    QString m_refusedStep;
};
