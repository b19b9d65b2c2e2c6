#pragma once

#include "Record.h"
#include "bkCommandButton.h"
#include "bkDisappearingCommandButton.h"
#include "bkwSyncCall.h"

#include <QPointer>
#include <QString>

#include <functional>

class bkCursorAdapter;
class bkTextBox;
class bkWaitMessage;
class bkwSyncEngine;
class QGridLayout;
class QLineEdit;
class QWidget;

// What the flat and the tree-view maintenance bases share of their ties to
// the web store: the grid page's buttons, the application's force flags, the
// engine call and the delete of the record's web object.
namespace bk::forms {

bool appFlag(const char* name);

// Whether the adapter's table has that field (of that type, when given).
bool hasField(bkCursorAdapter* adapter, const char* name, const char* type = nullptr);

// lSyncForce and lSyncForceImages of the application, set for one sync and
// cleared however the sync ends: flags left on would make the next full
// sync resend every record and every image.
class ForceFlags {
public:
    explicit ForceFlags(bool withImages);
    ~ForceFlags();
    ForceFlags(const ForceFlags&) = delete;
    ForceFlags& operator=(const ForceFlags&) = delete;
};

// Whether this build has the class that the factory key names, so that
// making it neither fails nor reports an error.
bool classIsBuilt(const QString& key);

// Releases the engine (or web object) of one call on every way out.
class ReleaseAtEnd {
public:
    explicit ReleaseAtEnd(QObject* o = nullptr) : m_object(o) {}
    ~ReleaseAtEnd();
    void reset(QObject* o) { m_object = o; }
    ReleaseAtEnd(const ReleaseAtEnd&) = delete;
    ReleaseAtEnd& operator=(const ReleaseAtEnd&) = delete;

private:
    QPointer<QObject> m_object;
};

// A grid-page button whose click runs an action of the form.
class FormButton : public bkCommandButton {
public:
    FormButton(QWidget* parent, const QString& caption, std::function<void()> action);

protected:
    void onClick() override { m_action(); }

private:
    std::function<void()> m_action;
};

// The button that shows above another while the mouse is on that one, and
// runs an action of the form when clicked.
class PopupButton : public bkDisappearingCommandButton {
public:
    PopupButton(QWidget* parent, const QString& caption, std::function<void()> action);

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
    void mouseEnter() override;
    void mouseLeave() override;
};

// The grid page's buttons of a form whose records live on the web store.
struct WebButtons {
    bkCommandButton* cmdSync = nullptr;
    bkDisappearingCommandButton* cmdSyncImages = nullptr;
    bkCommandButton* cmdActivate = nullptr;
    QWidget* cmdViewOnline = nullptr;

    struct Setup {
        bkwSyncCall call;
        // How long "Sync+images" stays after the mouse left "Sync".
        int popupMs = 250;
        // The storefront button's field and its type (any type when null).
        const char* urlField = "url";
        const char* urlType = nullptr;
        std::function<void(bool withImages)> sync;
        // With the value the caption asks for.
        std::function<void(bool activate)> activate;
    };
    // "Sync" and "Sync+images" for a sync operation, "Activate" for a
    // logical active field, "View Online" for a storefront address.
    void addWebButtons(QWidget* page, bkCursorAdapter* main, const Setup& setup);
    // After Edit, Add and Delete of the framework's row of buttons.
    void placeWebButtons(QWidget* page);
    void refreshWebButtons(bkCursorAdapter* main, bool syncEnabled, bool activateEnabled);
};

// "syncOEM(key)": the operation and its arguments as they read.
QString describe(const bkwSyncCall& call);

// The configured operation on the engine, the record key read from main now.
bool runOperation(bkwSyncEngine* engine, const bkwSyncCall& call, bkCursorAdapter* main);

// "Sync failed." and, when there is one, the reason below it.
QString syncFailedText(const QString& reason);

// The record's web object (factory key className) asked to delete. Answers
// whether the store no longer has it: deleted, or reported not found in any
// of the ways a store says so. error: the web object's error text.
bool deleteWebObject(const QString& className, const QString& classLib, const bk::RecordPtr& record,
                     const QString& notFoundMessage, QString& error);

// The question of a delete when lConfirmDeletes is on, asked once: it
// sets confirmed, so the framework's delete does not ask again. False when
// declined.
bool confirmDelete(bool& confirmed, const QString& question);

// The record's web object, then the local record through localDelete (only
// when the store no longer has the object). A failure clears the bar and
// says "Delete failed: " with the store's reason.
bool deleteWebThenLocal(const QString& className, const QString& classLib, const bk::RecordPtr& record,
                        const QString& notFoundMessage, bkWaitMessage* bar, const std::function<bool()>& localDelete);

// The picture picker of the web stores where it is in the build, else the
// framework's, on parent under that name; null when neither could be made.
QWidget* makePicturePicker(QWidget* parent, const QString& name);
// The text box of a file picker, whichever picker was made.
QLineEdit* pickerBox(QWidget* picker);

// A picture picked from a folder (its name has a folder part) copied into
// the source images folder, the bar showing "Copying image..." meanwhile:
// the copy's name, empty when the source is gone or cannot be converted. A
// bare name is a copy already in that folder and comes back unchanged.
QString copyPickedImage(const QString& source, bkWaitMessage* bar);

// "Proper": the box's text in proper case, written into the box's field.
class ProperButton : public bkCommandButton {
public:
    ProperButton(QWidget* parent, bkTextBox* box);

protected:
    void onClick() override;

private:
    QPointer<bkTextBox> m_box;
};

// The status panel's rows bound to the record's keys and stamps under
// alias: the web key is webPKC where the profile keeps text keys, else the
// table's numeric key field. Then the rows are bound.
void bindStatusPanel(QWidget* status, const QString& alias, const char* numericWebKey);

// Row 0 of an edit page: "Name", the name box and its "Proper" button,
// which it answers.
bkCommandButton* addNameRow(QGridLayout* grid, QWidget* page, bkTextBox* name);

// Another picture picked (the picker's text changed by the user): the text
// goes into its field, the record is marked for sending the picture and the
// store's name of the old one is cleared, in the record and in its box.
void notePickedImage(bkCursorAdapter* main, QWidget* picker, const char* changedField, const char* storeNameField,
                     bkTextBox* storeNameBox);

} // namespace bk::forms
