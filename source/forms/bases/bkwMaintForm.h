#pragma once

#include "bkMaintForm.h"
#include "bkwSyncCall.h"
#include "bkwWebFormParts.h"

#include "Record.h"

#include <QPointer>

class bkwSyncEngine;

// The maintenance form of one kind of record that also lives on the web
// store: the record is synced on demand through a web engine made for that
// one call, and deleted on the store before it is deleted here. A form sets
// the configuration below and, where it must, overrides presync/postsync.
class bkwMaintForm : public bkMaintForm, public bk::forms::WebButtons {
    Q_OBJECT
    Q_PROPERTY(QString cSyncClass MEMBER m_cSyncClass)
    Q_PROPERTY(QString cSyncLib MEMBER m_cSyncLib)
    Q_PROPERTY(QString cSyncMethodCall READ cSyncMethodCall)
    Q_PROPERTY(QString cDeleteNotFoundMessage MEMBER m_cDeleteNotFoundMessage)
    Q_PROPERTY(bool lAutoDeleteWebObject MEMBER m_lAutoDeleteWebObject)
    Q_PROPERTY(QString cSyncErrorText MEMBER m_cSyncErrorText)

public:
    explicit bkwMaintForm(QWidget* parent = nullptr);
    ~bkwMaintForm() override;

    bool init(const QVariantList& values = {}) override;

    // Syncs the current record. Answers the outcome: false when no engine
    // could be made, presync refused, or the operation or postsync failed.
    // Whatever way it ends, the force flags of the application, the drawing
    // and the wait bar are put back.
    Q_INVOKABLE bool sync(bool withImages = false, bool withQuantity = false);
    // The web object of record (the current record when null), then the
    // local record.
    Q_INVOKABLE bool delete_(const bk::RecordPtr& record = {});
    Q_INVOKABLE virtual void activateRecord(bool activate);
    Q_INVOKABLE void refreshGridPage() override;
    bool closeRequest() override;

    // "syncOEM(key)": the operation and its arguments as they read.
    QString cSyncMethodCall() const;
    const bkwSyncCall& syncCall() const { return m_syncCall; }

protected:
    // Before the engine's operation; false skips it (the hook says why).
    virtual bool presync(bkCursorAdapter* main, bkwSyncEngine* engine);
    // After a successful operation; its answer is the outcome.
    virtual bool postsync(bkCursorAdapter* main, bkwSyncEngine* engine);

    void resizeEvent(QResizeEvent* e) override;

    QString m_cSyncClass;
    QString m_cSyncLib;
    bkwSyncCall m_syncCall;
    QString m_cDeleteNotFoundMessage;
    bool m_lAutoDeleteWebObject = true;
    QString m_cSyncErrorText;

private:
    // The button-started sync: the refresh timer is off while it runs.
    void syncFromButton(bool withImages);
    void addWebButtons();
};
