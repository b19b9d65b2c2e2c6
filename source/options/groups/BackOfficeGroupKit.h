#pragma once

#include "OptionsKit.h"
#include "bkCombobox.h"
#include "bkGetButton.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QGridLayout;
class bkGetDir;
class bkGetFile;
class bkPage;
class bkCheckBox;
class bkLabelControl;
class bkPageFrame;
class bkSpinner;
class bkTextBox;

// A drop-down list of rows of shown text and stored value: the user sees
// the first, the setting receives the second. A stored value no row has
// shows no choice.
class bkwTwoColumnList : public bkCombobox {
    Q_OBJECT
    Q_PROPERTY(QString cStoredSetting READ storedSetting)
public:
    using Rows = QList<QPair<QString, QString>>;
    explicit bkwTwoColumnList(QWidget* parent = nullptr);

    // Fills the list again from the rows; the shown choice follows the setting.
    void setRows(const Rows& rows);
    void bindStored(const QString& binding);
    QString storedSetting() const { return m_binding; }
    // The stored value of the current choice; empty without one.
    QString currentStored() const;
    // The choice whose stored value that is (compared without regard to case).
    int indexOfStored(const QString& stored) const;
    Q_INVOKABLE void refresh() override;

private:
    QString m_binding;
};

// A "..." button whose action is the owner's: the pickers that fill their
// box from something other than the file dialog.
class bkwActionButton : public bkGetFileButton {
    Q_OBJECT
public:
    explicit bkwActionButton(QWidget* parent = nullptr) : bkGetFileButton(parent) {}
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void getFile() override;

private:
    std::function<void()> m_action;
};

namespace bk::options {

// The grid of one page (or of a group without pages), top left aligned.
QGridLayout* groupGrid(QWidget* owner);
// A page frame filling the group with those tabs; bringing a page to the
// front refreshes the group, so every rule holds on the page shown.
// A frame of a class of its own comes made, its pages in place.
bkPageFrame* addPageFrame(bkwOptionsPanel* group, const QString& name, const QStringList& captions,
                          bkPageFrame* made = nullptr);
// The frame's set-up, once its pages hold their controls.
void finishPageFrame(bkPageFrame* frame);

bkwTwoColumnList* addTwoColumnList(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                                   const bkwTwoColumnList::Rows& rows, const QString& binding);
// The folder and file choosers; what their button picks is written to the
// setting at once, as an entry typed into the box is when the box is left.
bkGetDir* addFolder(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name, const QString& binding);
bkGetFile* addFile(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name, const QString& binding,
                   int maxLength = 0);
// A text box with a "..." button of its own action beside it.
bkTextBox* addBoxWithButton(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                            const QString& binding, const QString& buttonName, std::function<void()> action);
// Puts the text into the box and its setting, as an entry of the user's.
void enterText(QLineEdit* box, const QString& text);
// Enables or shows the named controls of the root.
void enableNamed(QWidget* root, const QStringList& names, bool on);
void showNamed(QWidget* root, const QStringList& names, bool on);
// Every two-column list of the group shows its setting again.
void refreshTwoColumnLists(QWidget* root);

QStringList choices(std::initializer_list<const char*> items);

// The rows of a page: a label in the first column, its control in the
// second, one row after the other.
struct GroupRows {
    QWidget* page;
    QGridLayout* grid;
    int row = 0;

    bkLabelControl* label(const char* name, const QString& caption);
    bkTextBox* text(const char* label, const QString& caption, const char* name, const char* binding, int maxLength = 0);
    bkCombobox* choice(const char* label, const QString& caption, const char* name, const QStringList& items,
                       const char* binding);
    bkwTwoColumnList* twoColumns(const char* label, const QString& caption, const char* name,
                                 const bkwTwoColumnList::Rows& rows, const char* binding);
    // A check box across both columns.
    bkCheckBox* check(const char* name, const QString& caption, const char* binding);
    bkSpinner* spinner(const char* label, const QString& caption, const char* name, const char* binding);
    bkGetDir* folder(const char* label, const QString& caption, const char* name, const char* binding);
};

} // namespace bk::options
