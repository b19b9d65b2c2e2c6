#include "bkwMaintForm.h"

#include "AppServices.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "RefreshTimerOff.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkGridCells.h"
#include "bkHostCallButton.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkWaitMessage.h"
#include "bkwSyncEngine.h"
#include "bkwWebFormParts.h"

using namespace bk::forms;

bkwMaintForm::bkwMaintForm(QWidget* parent) : bkMaintForm(parent)
{
    m_lCanAdd = false;
    m_lCanDelete = false;
    setHideOnClose(true);
}

bkwMaintForm::~bkwMaintForm() = default;

bool bkwMaintForm::init(const QVariantList& values)
{
    if (!bkMaintForm::init(values)) return false;
    addWebButtons();
    refreshGridPage();
    return true;
}

QString bkwMaintForm::cSyncMethodCall() const { return describe(m_syncCall); }

void bkwMaintForm::addWebButtons()
{
    Setup setup;
    setup.call = m_syncCall;
    setup.sync = [this](bool images) { syncFromButton(images); };
    setup.activate = [this](bool activate) {
        activateRecord(activate);
        refreshGridPage();
        if (grdSelect) grdSelect->setFocus();
    };
    WebButtons::addWebButtons(bkPage1, oCursor(), setup);
}

void bkwMaintForm::resizeEvent(QResizeEvent* e)
{
    bkMaintForm::resizeEvent(e);
    placeWebButtons(bkPage1);
}

void bkwMaintForm::refreshGridPage()
{
    bkMaintForm::refreshGridPage();
    bkCursorAdapter* main = oCursor();
    const bool any = main && main->isOpen() && main->nFilterCount() > 0;
    refreshWebButtons(main, any, any);
    // Deleting here means deleting on the store first, which needs its object.
    if (m_lAutoDeleteWebObject && m_cSyncClass.isEmpty()) cmdDelete->setVisible(false);
    else cmdDelete->setVisible(m_lCanDelete);
}

bool bkwMaintForm::presync(bkCursorAdapter*, bkwSyncEngine*) { return true; }

bool bkwMaintForm::postsync(bkCursorAdapter*, bkwSyncEngine*) { return true; }

void bkwMaintForm::syncFromButton(bool withImages)
{
    bk::ui::RefreshTimerOff off;
    sync(withImages, false);
    refreshGridPage();
}

bool bkwMaintForm::sync(bool withImages, bool withQuantity)
{
    // Put back on every way out, a fault inside the engine or a hook
    // included: flags left on would make the next full sync resend every
    // record and every image.
    struct Restore {
        bkwMaintForm* form;
        bool completed = false;
        ~Restore()
        {
            form->setUpdatesEnabled(true);
            if (!completed && form->oWait) form->oWait->clear();
            form->m_cSyncErrorText.clear();
        }
    } restore{this};

    oWait->waitMessage(QStringLiteral("Syncing..."));
    setUpdatesEnabled(false);
    ForceFlags flags(withImages);
    auto* engine = qobject_cast<bkwSyncEngine*>(
        bkObjectFactory::createInstance(QString::fromLatin1(bkwSyncEngine::kSyncWeb), {true}));
    if (!engine) return false;
    ReleaseAtEnd releaseEngine(engine);
    engine->setProperty("lForce", true);
    engine->setProperty("lNoLog", true);
    engine->setProperty("lNoImages", !withImages);
    engine->setProperty("lForceQty", withQuantity);
    if (!engine->start()) return false;

    bkCursorAdapter* main = oCursor();
    bool outcome = false;
    if (presync(main, engine)) {
        engine->beforeSync();
        if (runOperation(engine, m_syncCall, main)) {
            // The keys and stamps the engine wrote, shown where they are bound.
            if (main) main->recordRefresh();
            refreshCursors();
            outcome = postsync(main, engine);
        } else {
            m_cSyncErrorText = engine->cErrorText();
        }
        if (!outcome) {
            bk::AppServices::current().postMessage(syncFailedText(m_cSyncErrorText));
        }
    }
    if (bkCursorAdapter* grid = m_lUseGridCursor ? getGridCursorAdapter() : nullptr) grid->recordRefresh();
    setUpdatesEnabled(true);
    oWait->waitMessage(QStringLiteral("Sync complete."), 1);
    restore.completed = true;
    if (cmdViewOnline) QMetaObject::invokeMethod(cmdViewOnline, "refresh");
    return outcome;
}

bool bkwMaintForm::delete_(const bk::RecordPtr& record)
{
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_lDeleteConfirmed};
    if (!confirmDelete(m_lDeleteConfirmed, m_cDeleteMessage)) return false;
    oWait->waitMessage(QStringLiteral("Deleting..."));
    if (!m_lAutoDeleteWebObject) {
        const bool ok = bkMaintForm::delete_();
        if (!ok) {
            oWait->clear();
            bk::AppServices::current().postMessage(QStringLiteral("Delete failed."));
        }
        return ok;
    }
    bkCursorAdapter* main = oCursor();
    return deleteWebThenLocal(m_cSyncClass, m_cSyncLib, record ? record : (main ? main->getRecord() : bk::RecordPtr()),
                              m_cDeleteNotFoundMessage, oWait, [this] { return bkMaintForm::delete_(); });
}

void bkwMaintForm::activateRecord(bool activate)
{
    bkCursorAdapter* main = oCursor();
    if (!main) return;
    main->replace(QStringLiteral("active"), bk::Value(activate));
    main->save();
    if (bkCursorAdapter* grid = m_lUseGridCursor ? getGridCursorAdapter() : nullptr) grid->recordRefresh();
}

bool bkwMaintForm::closeRequest()
{
    // A grid filtered by a category is that category's: the form is released.
    const QVariant category = property("nFKCategory");
    if (category.isValid() && category.toInt() != 0) setHideOnClose(false);
    return bkMaintForm::closeRequest();
}
