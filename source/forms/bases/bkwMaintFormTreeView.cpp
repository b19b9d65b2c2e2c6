/*
 * Ties a tree-view maintenance form to the web store through buttons, a sync and a delete that
 * takes in the web object. init lets the base build the form, then makes the buttons and refreshes
 * them. A click on either sync button goes through syncFromButton to sync and ends in
 * refreshGridPage, which sets the buttons' state again. The buttons are made from m_syncCall
 * during init, so a derived form has to fill it before then; with an empty call there is no
 * "Sync".
 */
#include "bkwMaintFormTreeView.h"

#include "AppServices.h"
#include "RefreshTimerOff.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkPage.h"
#include "bkTreeview.h"
#include "bkWaitMessage.h"
#include "bkwSyncEngine.h"
#include "bkwWebFormParts.h"

using namespace bk::forms;

bkwMaintFormTreeView::bkwMaintFormTreeView(QWidget* parent) : bkMaintFormTreeview(parent)
{
    m_lCanAdd = false;
    m_lCanDelete = false;
}

bkwMaintFormTreeView::~bkwMaintFormTreeView() = default;

bool bkwMaintFormTreeView::init(const QVariantList& values)
{
    // addWebButtons looks for fields in the open table of oCursor(), so the base's init has to
    // come first.
    if (!bkMaintFormTreeview::init(values)) return false;
    addWebButtons();
    refreshGridPage();
    return true;
}

QString bkwMaintFormTreeView::cSyncMethodCall() const { return describe(m_syncCall); }

void bkwMaintFormTreeView::addWebButtons()
{
    Setup setup;
    setup.call = m_syncCall;
    // The pop-up goes at once: over a tree the mouse crosses "Sync" on its
    // way to the nodes far more often than it means to sync.
    setup.popupMs = 1;
    setup.urlField = "URL";
    setup.urlType = "M";
    setup.sync = [this](bool images) { syncFromButton(images); };
    setup.activate = [this](bool activate) {
        activateRecord(activate);
        // The enabled state of "Sync" is handed back as it was; the call is made for the caption,
        // which follows the active field.
        refreshWebButtons(oCursor(), cmdSync && cmdSync->isEnabled(), true);
        tvSelect->setFocus();
    };
    WebButtons::addWebButtons(bkPage1, oCursor(), setup);
}

void bkwMaintFormTreeView::resizeEvent(QResizeEvent* e)
{
    bkMaintFormTreeview::resizeEvent(e);
    placeWebButtons(bkPage1);
}

void bkwMaintFormTreeView::refreshGridPage()
{
    bkMaintFormTreeview::refreshGridPage();
    bkCursorAdapter* main = oCursor();
    refreshWebButtons(main, main && main->isOpen() && main->reccount() > 0, true);
}

bool bkwMaintFormTreeView::presync(bkCursorAdapter*, bkwSyncEngine*) { return true; }

bool bkwMaintFormTreeView::postsync(bkCursorAdapter*, bkwSyncEngine*) { return true; }

void bkwMaintFormTreeView::syncFromButton(bool withImages)
{
    // Lives to the end of the function, so the timer stays off through the grid refresh too.
    bk::ui::RefreshTimerOff off;
    sync(withImages);
    refreshGridPage();
}

bool bkwMaintFormTreeView::sync(bool withImages)
{
    // Takes the waiting text off the bar when sync leaves before its end, as when no engine is
    // made; at the end "Sync complete." has to stay.
    struct ClearWait {
        bkWaitMessage* bar;
        bool completed = false;
        ~ClearWait()
        {
            if (!completed && bar) bar->clear();
        }
    } wait{oWait};
    // Set before the engine is made, because that already starts it. Being declared earlier, the
    // flags are also cleared only after the engine's release.
    ForceFlags flags(withImages);
    // Started when made: it logs, does not force, and refuses while any
    // workstation syncs.
    bkwSyncEngine* engine = bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncWeb), false);
    if (!engine) return false;
    ReleaseAtEnd releaseEngine(engine);

    bkCursorAdapter* main = cursorAdapter(1);
    oWait->waitMessage(QStringLiteral("Syncing..."));
    presync(main, engine);
    engine->beforeSync();
    if (!runOperation(engine, m_syncCall, main)) bk::AppServices::current().postMessage(syncFailedText(engine->cErrorText()));
    if (main) main->recordRefresh();
    postsync(main, engine);
    oWait->waitMessage(QStringLiteral("Sync complete."), 1);
    wait.completed = true;
    return true;
}

bool bkwMaintFormTreeView::delete_(const bk::RecordPtr& record)
{
    // confirmDelete may set the flag to true. It falls back on every way out, so the yes given for
    // one record never answers for the next.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_lDeleteConfirmed};
    if (!confirmDelete(m_lDeleteConfirmed, m_cDeleteMessage)) return false;
    oWait->waitMessage(QStringLiteral("Deleting..."));
    if (!m_lAutoDeleteWebObject) {
        const bool ok = bkMaintFormTreeview::delete_();
        if (ok) bk::AppServices::current().postMessage(QStringLiteral("Successfully deleted."));
        return ok;
    }
    bkCursorAdapter* main = oCursor();
    return deleteWebThenLocal(m_cSyncClass, m_cSyncLib, record ? record : (main ? main->getRecord() : bk::RecordPtr()),
                              m_cDeleteNotFoundMessage, oWait, [this] { return bkMaintFormTreeview::delete_(); });
}
