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

#include <QStringList>

namespace {

using bk::QObjectAdapter;

QObject* application() { return QObjectAdapter::globalObject("oApp"); }

void setAppFlag(const char* name, bool on)
{
    if (QObject* app = application()) QObjectAdapter::writeProperty(app, name, on);
}

bool appFlag(const char* name)
{
    QObject* app = application();
    const QVariant v = app ? QObjectAdapter::readProperty(app, name) : QVariant();
    return v.isValid() && v.toBool();
}

// A button of the grid page whose click runs an action of the form.
class FormButton : public bkCommandButton {
public:
    FormButton(QWidget* parent, const QString& caption, std::function<void()> action)
        : bkCommandButton(parent), m_action(std::move(action))
    {
        setText(caption);
    }

protected:
    void onClick() override { m_action(); }

private:
    std::function<void()> m_action;
};

// "Sync": entering it shows "Sync+images" above it, leaving it starts the
// pop-up's hide timer.
class SyncButton : public FormButton {
public:
    using FormButton::FormButton;
    QPointer<bkDisappearingCommandButton> popup;

protected:
    void mouseEnter() override
    {
        if (!popup) return;
        popup->refresh();
        popup->show();
        popup->raise();
        popup->stopTimeout();
    }
    void mouseLeave() override
    {
        if (popup) popup->startTimeout();
    }
};

class SyncImagesButton : public bkDisappearingCommandButton {
public:
    SyncImagesButton(QWidget* parent, std::function<void()> action) : bkDisappearingCommandButton(parent), m_action(std::move(action))
    {
        setText(QStringLiteral("Sync+images"));
    }

protected:
    void onClick() override { m_action(); }

private:
    std::function<void()> m_action;
};

} // namespace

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

QString bkwMaintForm::cSyncMethodCall() const
{
    if (m_syncCall.isEmpty()) return {};
    QStringList args;
    for (const auto& a : m_syncCall.arguments) args << (a ? (*a ? QStringLiteral(".T.") : QStringLiteral(".F.")) : QStringLiteral("key"));
    return m_syncCall.operation + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool bkwMaintForm::hasField(const char* name, const char* type) const
{
    bkCursorAdapter* main = oCursor();
    if (!main || !main->isOpen()) return false;
    const bk::RecordPtr meta = main->getMeta(QString::fromLatin1(name));
    if (!meta) return false;
    return !type || meta->getProperty("type").toString() == type;
}

void bkwMaintForm::addWebButtons()
{
    if (!m_syncCall.isEmpty()) {
        auto* sync = new SyncButton(bkPage1, QStringLiteral("&Sync"), [this] { syncFromButton(false); });
        sync->setObjectName(QStringLiteral("cmdSync"));
        cmdSync = sync;
        cmdSyncImages = new SyncImagesButton(bkPage1, [this] { syncFromButton(true); });
        cmdSyncImages->setObjectName(QStringLiteral("cmdSyncImages"));
        cmdSyncImages->setProperty("nTimeout", 250);
        cmdSyncImages->init();
        cmdSyncImages->hide();
        sync->popup = cmdSyncImages;
        cmdSync->init();
    }
    if (hasField("active", "L")) {
        cmdActivate = new FormButton(bkPage1, QStringLiteral("Ac&tivate"), [this] {
            activateRecord(cmdActivate->text().remove(QLatin1Char('&')).startsWith(QLatin1Char('A')));
            refreshGridPage();
            if (grdSelect) grdSelect->setFocus();
        });
        cmdActivate->setObjectName(QStringLiteral("cmdActivate"));
        cmdActivate->init();
    }
    // The storefront button belongs to the web stores' controls; a build
    // without them has none.
    if (hasField("url") && bkObjectFactory::isRegistered(QStringLiteral("bkwViewOnlineButton"))) {
        if (auto* w = qobject_cast<QWidget*>(bkObjectFactory::createInstance(QStringLiteral("bkwViewOnlineButton"), {}))) {
            w->setParent(bkPage1);
            w->setObjectName(QStringLiteral("cmdViewOnline"));
            w->show();
            cmdViewOnline = w;
        }
    }
    placeWebButtons();
}

void bkwMaintForm::placeWebButtons()
{
    // After Edit, Add and Delete of the framework's row of buttons.
    const int top = bkPage1->height() - 34;
    int x = 8 + 3 * 92;
    if (cmdSync) {
        cmdSync->setGeometry(x, top, 84, 26);
        cmdSyncImages->setGeometry(x, top - 28, 84, 26);
        x += 92;
    }
    if (cmdActivate) {
        cmdActivate->setGeometry(x, top, 84, 26);
        x += 92;
    }
    if (cmdViewOnline) cmdViewOnline->setGeometry(x, top, 84, 26);
}

void bkwMaintForm::resizeEvent(QResizeEvent* e)
{
    bkMaintForm::resizeEvent(e);
    placeWebButtons();
}

void bkwMaintForm::refreshGridPage()
{
    bkMaintForm::refreshGridPage();
    bkCursorAdapter* main = oCursor();
    const bool any = main && main->isOpen() && main->nFilterCount() > 0;
    if (cmdSync) cmdSync->setEnabled(any);
    if (cmdSyncImages) cmdSyncImages->setEnabled(any);
    if (cmdActivate) {
        cmdActivate->setEnabled(any);
        const bool active = any && main->getValue(QStringLiteral("active")).isLogical() &&
                            main->getValue(QStringLiteral("active")).logical();
        cmdActivate->setText(active ? QStringLiteral("Deac&tivate") : QStringLiteral("Ac&tivate"));
    }
    if (cmdViewOnline) QMetaObject::invokeMethod(cmdViewOnline, "refresh");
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

bool bkwMaintForm::runOperation(bkwSyncEngine* engine, bkCursorAdapter* main)
{
    std::vector<bk::Value> args;
    for (const auto& a : m_syncCall.arguments)
        args.push_back(a ? bk::Value(*a) : (main ? main->getValue(QStringLiteral("pk")) : bk::Value()));
    const bk::Value answer = QObjectAdapter::invoke(engine, m_syncCall.operation.toStdString(), args);
    return answer.isLogical() && answer.logical();
}

bool bkwMaintForm::sync(bool withImages, bool withQuantity)
{
    // Put back on every way out, a fault inside the engine or a hook
    // included: flags left on would make the next full sync resend every
    // record and every image.
    struct Restore {
        bkwMaintForm* form;
        QPointer<QObject> engine;
        bool completed = false;
        ~Restore()
        {
            if (engine) bk::MemberKit::release(engine.data());
            form->setUpdatesEnabled(true);
            if (!completed && form->oWait) form->oWait->clear();
            setAppFlag("lSyncForce", false);
            setAppFlag("lSyncForceImages", false);
            form->m_cSyncErrorText.clear();
        }
    } restore{this};

    oWait->waitMessage(QStringLiteral("Syncing..."));
    setUpdatesEnabled(false);
    setAppFlag("lSyncForce", true);
    setAppFlag("lSyncForceImages", withImages);
    auto* engine = qobject_cast<bkwSyncEngine*>(
        bkObjectFactory::createInstance(QString::fromLatin1(bkwSyncEngine::kSyncWeb), {true}));
    if (!engine) return false;
    restore.engine = engine;
    engine->setProperty("lForce", true);
    engine->setProperty("lNoLog", true);
    engine->setProperty("lNoImages", !withImages);
    engine->setProperty("lForceQty", withQuantity);
    if (!engine->start()) return false;

    bkCursorAdapter* main = oCursor();
    bool outcome = false;
    if (presync(main, engine)) {
        engine->beforeSync();
        if (runOperation(engine, main)) {
            // The keys and stamps the engine wrote.
            if (main) main->recordRefresh();
            outcome = postsync(main, engine);
        } else {
            m_cSyncErrorText = engine->cErrorText();
        }
        if (!outcome) {
            QString text = QStringLiteral("Sync failed.");
            if (!m_cSyncErrorText.isEmpty()) text += QStringLiteral("\r\n\r\n") + m_cSyncErrorText;
            bk::AppServices::current().postMessage(text);
        }
    }
    if (bkCursorAdapter* grid = m_lUseGridCursor ? getGridCursorAdapter() : nullptr) grid->recordRefresh();
    setUpdatesEnabled(true);
    oWait->waitMessage(QStringLiteral("Sync complete."), 1);
    restore.completed = true;
    if (cmdViewOnline) QMetaObject::invokeMethod(cmdViewOnline, "refresh");
    return outcome;
}

bool bkwMaintForm::webObjectGone(QObject* web) const
{
    const QString error = web->property("cErrorText").toString().toLower();
    if (error.contains(QLatin1String("object could not be found"))) return true;
    if (!m_cDeleteNotFoundMessage.isEmpty() && error.contains(m_cDeleteNotFoundMessage.toLower())) return true;
    return web->property("lDeleteNotFound").toBool();
}

bool bkwMaintForm::delete_(const bk::RecordPtr& record)
{
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_lDeleteConfirmed};
    if (appFlag("lConfirmDeletes") && !m_lDeleteConfirmed) {
        if (!bk::AppServices::current().yesNo(m_cDeleteMessage)) return false;
        m_lDeleteConfirmed = true;
    }
    oWait->waitMessage(QStringLiteral("Deleting..."));
    if (!m_lAutoDeleteWebObject) {
        const bool ok = bkMaintForm::delete_();
        if (!ok) {
            oWait->clear();
            bk::AppServices::current().postMessage(QStringLiteral("Delete failed."));
        }
        return ok;
    }
    QObject* made = bkObjectFactory::instance().make(m_cSyncClass, m_cSyncLib);
    struct Release {
        QPointer<QObject> o;
        ~Release()
        {
            if (o) bk::MemberKit::release(o.data());
        }
    } release{made};
    auto* web = qobject_cast<bkRecordInterface*>(made);
    bool ok = false;
    if (web) {
        web->appendBlank();
        bkCursorAdapter* main = oCursor();
        web->setRecord(record ? record : (main ? main->getRecord() : bk::RecordPtr()));
        const bool gone = web->delete_() || webObjectGone(web);
        ok = gone && bkMaintForm::delete_();
    }
    if (!ok) {
        oWait->clear();
        bk::AppServices::current().postMessage(QStringLiteral("Delete failed: ") +
                                               (made ? made->property("cErrorText").toString() : QString()));
    }
    return ok;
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
