/*
 * Holds the web-store work that maintenance forms share. addWebButtons makes the grid page's
 * buttons from a Setup, after which placeWebButtons and refreshWebButtons keep their position and
 * state; both skip the buttons that were not made. A sync sets the application's flags through
 * ForceFlags and calls the engine through runOperation, while a delete goes through confirmDelete
 * and deleteWebThenLocal. The remaining helpers build and serve edit pages: picture picker, name
 * row and status panel. Application flags, factory classes and some methods are reached by name,
 * so a misspelled name shows up only at run time.
 */
#include "bkwWebFormParts.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "FieldBinding.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkObjectFactory.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkwSyncEngine.h"
#include "textutils.h"

#include <QGridLayout>
#include <QLabel>
#include <QStringList>

namespace bk::forms {

namespace {

using bk::QObjectAdapter;

QObject* application() { return QObjectAdapter::globalObject("oApp"); }

void setAppFlag(const char* name, bool on)
{
    if (QObject* app = application()) QObjectAdapter::writeProperty(app, name, on);
}

} // namespace

// A missing application or an unreadable property counts as off; confirmDelete, for one, then asks
// nothing.
bool appFlag(const char* name)
{
    QObject* app = application();
    const QVariant v = app ? QObjectAdapter::readProperty(app, name) : QVariant();
    return v.isValid() && v.toBool();
}

// The type is compared exactly as the table's meta record gives it. A closed adapter answers
// false, so a button that depends on a field is not made if the table is not open yet.
bool hasField(bkCursorAdapter* adapter, const char* name, const char* type)
{
    if (!adapter || !adapter->isOpen()) return false;
    const bk::RecordPtr meta = adapter->getMeta(QString::fromLatin1(name));
    if (!meta) return false;
    return !type || meta->getProperty("type").toString() == type;
}

// Both flags are written, so a sync without images also turns off an images flag that was still
// on.
ForceFlags::ForceFlags(bool withImages)
{
    setAppFlag("lSyncForce", true);
    setAppFlag("lSyncForceImages", withImages);
}

// Writes false instead of restoring earlier values. Two of these must not overlap: the end of the
// inner one would end the force for the outer one as well.
ForceFlags::~ForceFlags()
{
    setAppFlag("lSyncForce", false);
    setAppFlag("lSyncForceImages", false);
}

// The key is first resolved to its creation text. A text that cannot be parsed answers false
// before the registry is asked.
bool classIsBuilt(const QString& key)
{
    QString cls, lib, app;
    return bkObjectFactory::parseCreationText(bkObjectFactory::instance().getClass(key), cls, lib, app) &&
           bkObjectFactory::isRegistered(cls);
}

ReleaseAtEnd::~ReleaseAtEnd()
{
    // The QPointer turns null when the object is destroyed elsewhere, so it is not released a
    // second time.
    if (m_object) bk::MemberKit::release(m_object.data());
}

// The action must not be empty: onClick calls it unchecked, and an empty std::function throws. The
// same holds for FormButton.
PopupButton::PopupButton(QWidget* parent, const QString& caption, std::function<void()> action)
    : bkDisappearingCommandButton(parent), m_action(std::move(action))
{
    setText(caption);
}

FormButton::FormButton(QWidget* parent, const QString& caption, std::function<void()> action)
    : bkCommandButton(parent), m_action(std::move(action))
{
    setText(caption);
}

void SyncButton::mouseEnter()
{
    if (!popup) return;
    popup->refresh();
    popup->show();
    popup->raise();
    // Cancels the hide timer that an earlier mouseLeave started; without this a pop-up would
    // vanish under a mouse that came back to "Sync" in time.
    popup->stopTimeout();
}

void SyncButton::mouseLeave()
{
    if (popup) popup->startTimeout();
}

void WebButtons::addWebButtons(QWidget* page, bkCursorAdapter* main, const Setup& setup)
{
    if (!setup.call.isEmpty()) {
        // Copied for the lambdas, because setup belongs to the caller and may be gone by the time
        // of a click.
        auto sync = setup.sync;
        auto* button = new SyncButton(page, QStringLiteral("&Sync"), [sync] { sync(false); });
        button->setObjectName(QStringLiteral("cmdSync"));
        auto* popup = new PopupButton(page, QStringLiteral("Sync+images"), [sync] { sync(true); });
        popup->setObjectName(QStringLiteral("cmdSyncImages"));
        popup->setProperty("nTimeout", setup.popupMs);
        popup->init();
        popup->hide();
        button->popup = popup;
        button->init();
        cmdSync = button;
        cmdSyncImages = popup;
    }
    if (hasField(main, "active", "L")) {
        auto activate = setup.activate;
        // The caption is the state: without its ampersand "Ac&tivate" starts with A and asks for
        // true, "Deac&tivate" starts with D and asks for false. Captions written in
        // refreshWebButtons must keep these first letters.
        cmdActivate = new FormButton(page, QStringLiteral("Ac&tivate"), [this, activate] {
            activate(cmdActivate->text().remove(QLatin1Char('&')).startsWith(QLatin1Char('A')));
        });
        cmdActivate->setObjectName(QStringLiteral("cmdActivate"));
        cmdActivate->init();
    }
    // The storefront button belongs to the web stores' controls; a build
    // without them has none.
    if (hasField(main, setup.urlField, setup.urlType) && bkObjectFactory::isRegistered(QStringLiteral("bkwViewOnlineButton"))) {
        if (auto* w = qobject_cast<QWidget*>(bkObjectFactory::createInstance(QStringLiteral("bkwViewOnlineButton"), {}))) {
            w->setParent(page);
            w->setObjectName(QStringLiteral("cmdViewOnline"));
            // Made before it had a host, it found no address field: it looks
            // again under the form.
            if (auto* b = qobject_cast<bkCommandButton*>(w)) b->init();
            w->show();
            cmdViewOnline = w;
        }
    }
    placeWebButtons(page);
}

void WebButtons::placeWebButtons(QWidget* page)
{
    // The buttons are 26 high, which leaves 8 below them. A column is 92 wide, 84 for the button
    // and 8 for the gap, so three columns put x at 8 + 276 = 284. With all buttons made, "Sync" is
    // at 284, the activate button at 376 and the storefront button at 468; without "Sync" the
    // others move one column left.
    const int top = page->height() - 34;
    int x = 8 + 3 * 92;
    if (cmdSync) {
        cmdSync->setGeometry(x, top, 84, 26);
        // Both sync buttons are made together, so cmdSync stands for the pair. The pop-up ends 2
        // above "Sync", leaving only a narrow gap for the mouse to cross.
        cmdSyncImages->setGeometry(x, top - 28, 84, 26);
        x += 92;
    }
    if (cmdActivate) {
        cmdActivate->setGeometry(x, top, 84, 26);
        x += 92;
    }
    if (cmdViewOnline) cmdViewOnline->setGeometry(x, top, 84, 26);
}

void WebButtons::refreshWebButtons(bkCursorAdapter* main, bool syncEnabled, bool activateEnabled)
{
    if (cmdSync) cmdSync->setEnabled(syncEnabled);
    if (cmdSyncImages) cmdSyncImages->setEnabled(syncEnabled);
    if (cmdActivate) {
        cmdActivate->setEnabled(activateEnabled);
        const bool open = main && main->isOpen();
        // A value that is not logical counts as inactive, and so does a closed table; the button
        // then offers to activate.
        const bool active = open && main->getValue(QStringLiteral("active")).isLogical() &&
                            main->getValue(QStringLiteral("active")).logical();
        cmdActivate->setText(active ? QStringLiteral("Deac&tivate") : QStringLiteral("Ac&tivate"));
    }
    // Called by name because only a QWidget pointer is kept; refresh therefore has to stay a slot
    // or an invokable method of that class.
    if (cmdViewOnline) QMetaObject::invokeMethod(cmdViewOnline, "refresh");
}

QString describe(const bkwSyncCall& call)
{
    if (call.isEmpty()) return {};
    QStringList args;
    // Arguments true and recordKey read as "(.T., key)" after the operation's name.
    for (const auto& a : call.arguments) args << (a ? (*a ? QStringLiteral(".T.") : QStringLiteral(".F.")) : QStringLiteral("key"));
    return call.operation + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool runOperation(bkwSyncEngine* engine, const bkwSyncCall& call, bkCursorAdapter* main)
{
    std::vector<bk::Value> args;
    // Arguments keep their order. An empty one becomes the pk of the row main is on now: for a
    // single recordKey and pk 12 the operation gets 12. Without main it gets an empty value.
    for (const auto& a : call.arguments)
        args.push_back(a ? bk::Value(*a) : (main ? main->getValue(QStringLiteral("pk")) : bk::Value()));
    const bk::Value answer = QObjectAdapter::invoke(engine, call.operation.toStdString(), args);
    // Only a logical true is success; an answer of another type counts as a failed sync.
    return answer.isLogical() && answer.logical();
}

QString syncFailedText(const QString& reason)
{
    QString text = QStringLiteral("Sync failed.");
    if (!reason.isEmpty()) text += QStringLiteral("\r\n\r\n") + reason;
    return text;
}

bool deleteWebObject(const QString& className, const QString& classLib, const bk::RecordPtr& record,
                     const QString& notFoundMessage, QString& error)
{
    QObject* made = bkObjectFactory::instance().make(className, classLib);
    // Taken over before the cast is checked, so an object of the wrong class is released too.
    ReleaseAtEnd release(made);
    auto* web = qobject_cast<bkRecordInterface*>(made);
    if (!web) {
        error = made ? made->property("cErrorText").toString() : QString();
        return false;
    }
    web->appendBlank();
    web->setRecord(record);
    const bool deleted = web->delete_();
    // Read here because the object is released on return, and the tests below need the text.
    error = web->property("cErrorText").toString();
    if (deleted) return true;
    // Both sides are lowered, so the case of the store's wording does not matter. A match answers
    // true although delete_ failed: with the web object already gone, the local record may go as
    // well.
    const QString lower = error.toLower();
    if (lower.contains(QLatin1String("object could not be found"))) return true;
    if (!notFoundMessage.isEmpty() && lower.contains(notFoundMessage.toLower())) return true;
    return web->property("lDeleteNotFound").toBool();
}

bool confirmDelete(bool& confirmed, const QString& question)
{
    // With the question turned off, confirmed stays as it was; only a yes sets it.
    if (!appFlag("lConfirmDeletes") || confirmed) return true;
    if (!bk::AppServices::current().yesNo(question)) return false;
    confirmed = true;
    return true;
}

bool deleteWebThenLocal(const QString& className, const QString& classLib, const bk::RecordPtr& record,
                        const QString& notFoundMessage, bkWaitMessage* bar, const std::function<bool()>& localDelete)
{
    QString error;
    // The order matters: && skips localDelete when the store still has the object. Deleting
    // locally first could leave a web object with no record to delete it from.
    const bool ok = deleteWebObject(className, classLib, record, notFoundMessage, error) && localDelete();
    if (!ok) {
        if (bar) bar->clear();
        bk::AppServices::current().postMessage(QStringLiteral("Delete failed: ") + error);
    }
    return ok;
}

QWidget* makePicturePicker(QWidget* parent, const QString& name)
{
    const QString picker = bkObjectFactory::isRegistered(QStringLiteral("bkwGetPictureFile"))
                               ? QStringLiteral("bkwGetPictureFile")
                               : QStringLiteral("bkGetPictureFile");
    auto* made = qobject_cast<QWidget*>(bkObjectFactory::createInstance(picker, {}));
    if (!made) return nullptr;
    made->setParent(parent);
    made->setObjectName(name);
    return made;
}

QLineEdit* pickerBox(QWidget* picker)
{
    if (!picker) return nullptr;
    // bkGetFile names its box; for another picker the first QLineEdit found at any depth is taken,
    // or null when it has none.
    if (auto* f = qobject_cast<bkGetFile*>(picker)) return f->txtGetFile;
    return picker->findChild<QLineEdit*>();
}

QString copyPickedImage(const QString& source, bkWaitMessage* bar)
{
    // Either slash marks a folder part: "C:/pics/logo.png" goes on to be copied, "logo.png" is
    // returned at once.
    if (!source.contains(QLatin1Char('/')) && !source.contains(QLatin1Char('\\'))) return source;
    if (bar) bar->waitMessage(QStringLiteral("Copying image..."));
    QString copy;
    if (QObject* image = bkObjectFactory::instance().make(QStringLiteral("image"))) {
        // The call gives its answer through Q_RETURN_ARG, which needs a direct call, so the image
        // object has to live in this thread. If the method cannot be invoked, copy stays empty.
        QMetaObject::invokeMethod(image, "copySourceImage", Q_RETURN_ARG(QString, copy), Q_ARG(QString, source),
                                  Q_ARG(QString, QString()));
        MemberKit::release(image);
    }
    if (bar) bar->clear();
    return copy;
}

ProperButton::ProperButton(QWidget* parent, bkTextBox* box) : bkCommandButton(parent), m_box(box)
{
    setText(QStringLiteral("Proper"));
}

void ProperButton::onClick()
{
    if (!m_box) return;
    const QString text = QString::fromStdString(bk::proper(m_box->text().toStdString()));
    m_box->setText(text);
    // The new text is handed to the field explicitly, as setText is a change by code and not the
    // user's typing.
    bk::editors::writeField(m_box, text);
}

void bindStatusPanel(QWidget* status, const QString& alias, const char* numericWebKey)
{
    if (!status) return;
    // Blanks and case are ignored, so " c " also selects text keys.
    const bool textKeys =
        bk::catalog::settingText("oWebApp", "cWebPKType").trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    // The property names must match the panel's own spelling letter by letter: setProperty reports
    // no error for an unknown name but stores it as a dynamic property. With alias bkoem and
    // numeric key oemID, the last one becomes "bkoem.oemID", or "bkoem.webPKC" for text keys.
    const std::pair<const char*, const char*> sources[] = {
        {"cFirstSaveControlSoruce", "firstSave"}, {"cFirstSyncControlSource", "firstSync"},
        {"cLastSaveControlSource", "lastSave"},   {"cLastSyncControlSource", "lastSync"},
        {"cLastSyncXMLControlSource", "lastSyncXML"}, {"cPKControlSource", "pk"},
        {"cPOSPKControlSource", "posPK"},         {"cWebPKControlSource", textKeys ? "webPKC" : numericWebKey}};
    for (const auto& [property, source] : sources)
        status->setProperty(property, alias + QLatin1Char('.') + QLatin1String(source));
    // Comes after the loop, so that the rows are bound with all sources in place.
    QMetaObject::invokeMethod(status, "bindRows");
    // A text key is as wide as its 36 characters.
    if (textKeys)
        if (auto* web = status->findChild<QWidget*>(QStringLiteral("txtWebID"))) web->setMinimumWidth(260);
}

// The widgets get page as their parent directly, so the grid need not be installed on it yet. Row
// 0 and columns 0 to 2 must be free.
bkCommandButton* addNameRow(QGridLayout* grid, QWidget* page, bkTextBox* name)
{
    auto* proper = new ProperButton(page, name);
    proper->setObjectName(QStringLiteral("cmdProper"));
    proper->setMinimumSize(84, 26);
    proper->init();
    auto* caption = new QLabel(QStringLiteral("Name"), page);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(proper, 0, 2);
    return proper;
}

void notePickedImage(bkCursorAdapter* main, QWidget* picker, const char* changedField, const char* storeNameField,
                     bkTextBox* storeNameBox)
{
    if (!main) return;
    // The picker's button sets the text as typing does: either goes in.
    if (QLineEdit* box = pickerBox(picker)) bk::editors::writeField(box, box->text());
    main->replace(QString::fromLatin1(changedField), bk::Value(true));
    main->replace(QString::fromLatin1(storeNameField), bk::Value(std::string()));
    if (storeNameBox) storeNameBox->clear();
}

} // namespace bk::forms
