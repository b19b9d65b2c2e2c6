#pragma once

#include "bkMaintFormTreeview.h"
#include "bkwSyncCall.h"
#include "bkwWebFormParts.h"

#include "Record.h"

class bkwSyncEngine;

// The maintenance form of a tree of records that also lives on the web
// store. Unlike the flat base its sync engine starts itself: it writes the
// sync log and refuses while a sync runs on any workstation, so a record
// of the tree never goes out in the middle of a full sync.
class bkwMaintFormTreeView : public bkMaintFormTreeview, public bk::forms::WebButtons {
    Q_OBJECT
    Q_PROPERTY(QString cSyncClass MEMBER m_cSyncClass)
    Q_PROPERTY(QString cSyncLib MEMBER m_cSyncLib)
    Q_PROPERTY(QString cSyncMethodCall READ cSyncMethodCall)
    Q_PROPERTY(QString cDeleteNotFoundMessage MEMBER m_cDeleteNotFoundMessage)
    Q_PROPERTY(bool lAutoDeleteWebObject MEMBER m_lAutoDeleteWebObject)

public:
    explicit bkwMaintFormTreeView(QWidget* parent = nullptr);
    ~bkwMaintFormTreeView() override;

    bool init(const QVariantList& values = {}) override;

    // Syncs the current record; false only when no engine could be made
    // (the engine has told the user why). A failed operation is reported
    // with "Sync failed." and the engine's reason.
    Q_INVOKABLE bool sync(bool withImages = false);
    // The web object of record (the current record when null), then the
    // local record.
    Q_INVOKABLE bool delete_(const bk::RecordPtr& record = {});
    Q_INVOKABLE void refreshGridPage() override;

    QString cSyncMethodCall() const;

protected:
    // Around the engine's operation; their answers are not consulted.
    virtual bool presync(bkCursorAdapter* main, bkwSyncEngine* engine);
    virtual bool postsync(bkCursorAdapter* main, bkwSyncEngine* engine);
    // The tree-view base has no activation of its own: a form whose table
    // has a logical active field supplies it.
    virtual void activateRecord(bool) {}

    void resizeEvent(QResizeEvent* e) override;

    QString m_cSyncClass;
    QString m_cSyncLib;
    bkwSyncCall m_syncCall;
    QString m_cDeleteNotFoundMessage;
    bool m_lAutoDeleteWebObject = true;

private:
    void syncFromButton(bool withImages);
    void addWebButtons();
};
