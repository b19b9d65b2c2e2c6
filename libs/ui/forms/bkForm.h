#pragma once

#include "MemberKit.h"

#include <QMainWindow>
#include <QString>
#include <QVariantList>

#include <memory>

class QCloseEvent;

// The base of every window: the member kit and error routing (with the
// form's dump in front of every error report), an optional private data
// session with the framework's session defaults, the application's icon, a
// plug-in hook before every show, hide-on-close recycling, and the events
// hiding and destroying for the form manager.
//
// Destruction runs, in this order: hide (raising hiding), cleanup,
// lDestroying, destroying with cIndex, releaseMembers, then the release of
// every O-member. release() runs it and deletes the window once control is
// back in the event loop, so a form may release itself from its own slots.
class bkForm : public QMainWindow, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(int nShowWindow MEMBER m_nShowWindow)
    Q_PROPERTY(bool lShowTips MEMBER m_lShowTips)
    Q_PROPERTY(QString cIndex MEMBER m_cIndex)
    Q_PROPERTY(QString cMessage MEMBER m_cMessage)
    Q_PROPERTY(bool lHideOnClose MEMBER m_lHideOnClose)
    Q_PROPERTY(bool lInitComplete READ lInitComplete)
    Q_PROPERTY(bool lDestroying READ lDestroying)
    Q_PROPERTY(bool lIsNewObjRef READ lIsNewObjRef)

public:
    enum class Session { Shared, Private };

    explicit bkForm(Session session = Session::Shared, QWidget* parent = nullptr);
    ~bkForm() override;

    // The factory's initialisation: icon, then lInitComplete.
    virtual bool init(const QVariantList& values = {});

    // showHook, then shown: style 1 modal (waits until the form is hidden
    // or gone), 2 modeless; without a style the form's own modality decides.
    Q_INVOKABLE void show(int style = 0);
    // Hides the window, then raises hiding.
    void hide();
    // False when the form was only hidden (lHideOnClose).
    virtual bool release();
    void releaseObject() override { release(); }
    // The close box: false when the form was only hidden.
    virtual bool closeRequest();
    virtual void cancel() { release(); }

    // The dump in the properties' declaration order, secrets redacted.
    QString getObjectDump() const override;

    bool lInitComplete() const { return m_lInitComplete; }
    bool lHideOnClose() const { return m_lHideOnClose; }
    void setHideOnClose(bool on) { m_lHideOnClose = on; }
    QString cIndex() const { return m_cIndex; }
    // Null in the shared session.
    bk::DataSession* privateSession() const { return m_session.get(); }

signals:
    void hiding(bkForm* form);
    void destroying(const QString& index);

protected:
    // Before every show: asks the application to run the plug-in of this
    // form's show. An override that does not call it runs no plug-in.
    virtual void showHook();

    void closeEvent(QCloseEvent* event) override;
    bk::DataSession* operationSession() override { return m_session.get(); }
    int memberDataSession() const override;
    bool centuryInDump() const override;

private:
    void destroySteps();

    std::unique_ptr<bk::DataSession> m_session;
    int m_nShowWindow = 1;
    bool m_lShowTips = true;
    QString m_cIndex;
    QString m_cMessage;
    bool m_lHideOnClose = false;
    bool m_lInitComplete = false;
    bool m_done = false;
};
