/*
 * Supplies the building blocks for option groups: each helper makes a control, names it and, where
 * a binding is given, ties it to a setting. bkwTwoColumnList shows one text and stores another,
 * writing on a user's choice and reading back in refresh(). Text that a button or code puts into a
 * box reaches its setting through enterText(). GroupRows sits on top of these helpers and fills a
 * grid downwards, its row counter moving on with each control.
 */
#include "BackOfficeGroupKit.h"

#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkSettingBinding.h"
#include "bkSpinner.h"
#include "bkTextBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

bkwTwoColumnList::bkwTwoColumnList(QWidget* parent) : bkCombobox(parent)
{
    m_name = QStringLiteral("bkwTwoColumnList");
    // Qt emits activated only for a choice by the user, so the index changes made in setRows() and
    // refresh() do not write the setting.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (!m_binding.isEmpty()) bk::ui::writeSetting(this, m_binding, currentStored());
    });
}

void bkwTwoColumnList::setRows(const Rows& rows)
{
    // Clearing and filling move the current index, since Qt selects the first row added to an
    // empty list. The signals are held back meanwhile, and refresh() then selects the row of the
    // bound setting.
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& [shown, stored] : rows) addItem(shown, stored);
    refresh();
}

// Shows the setting at once. Rows and binding may come in either order, because setRows()
// refreshes too.
void bkwTwoColumnList::bindStored(const QString& binding)
{
    m_binding = binding.trimmed();
    refresh();
}

// No selected row gives an empty string.
QString bkwTwoColumnList::currentStored() const { return currentIndex() < 0 ? QString() : currentData().toString(); }

// Case is ignored and the first match wins. Only the argument is trimmed: " avg " finds a row
// stored as "AVG", but a row stored with spaces around it is not found.
int bkwTwoColumnList::indexOfStored(const QString& stored) const
{
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toString().compare(stored.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void bkwTwoColumnList::refresh()
{
    if (m_binding.isEmpty()) return;
    const QVariant v = bk::ui::readSetting(this, m_binding);
    // An unreadable setting leaves the selection as it is. A readable value that matches no row
    // gives -1, which shows no selection and leaves the setting unchanged.
    if (!v.isValid()) return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(indexOfStored(v.toString()));
}

void bkwActionButton::getFile()
{
    guard("getFile", [this] {
        // Calling an empty std::function throws, so a button without an action does nothing.
        if (m_action) m_action();
    });
}

namespace bk::options {

// The grid becomes the owner's layout, so the owner must not have one yet. Column 9 takes the
// spare width and keeps the columns before it together at the left.
QGridLayout* groupGrid(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(9, 1);
    return grid;
}

// A frame passed in as made is used in place of a new one, and the layout gives it the group as
// parent.
bkPageFrame* addPageFrame(bkwOptionsPanel* group, const QString& name, const QStringList& captions, bkPageFrame* made)
{
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = made ? made : new bkPageFrame(group);
    frame->setObjectName(name);
    frame->setProperty("name", name);
    layout->addWidget(frame);
    for (const QString& caption : captions) frame->addPage(caption);
    // Connected after the pages are added, because the first page added becomes current and would
    // otherwise refresh the group at once.
    QObject::connect(frame, &QTabWidget::currentChanged, group, [group](int) { group->refresh(); });
    return frame;
}

// Kept apart from addPageFrame(), so a group can fill the pages before init() runs.
void finishPageFrame(bkPageFrame* frame) { frame->init(); }

bkwTwoColumnList* addTwoColumnList(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                                   const bkwTwoColumnList::Rows& rows, const QString& binding)
{
    auto* list = new bkwTwoColumnList(parent);
    list->setObjectName(name);
    list->setProperty("name", name);
    list->init();
    // The rows go in before the binding, so the refresh in bindStored() has something to search.
    list->setRows(rows);
    list->bindStored(binding);
    if (grid) grid->addWidget(list, row, column);
    return list;
}

namespace {

// The picker's button writes into the box only; the setting follows here.
void writeAfterPick(QAbstractButton* button, QLineEdit* box)
{
    // enterText() gets the box's own text, so the box stays as it is and only the setting is
    // written. The box is the context object, which ends the connection with it.
    QObject::connect(button, &QAbstractButton::clicked, box, [box] { enterText(box, box->text()); });
}

template <typename T>
T* placedChooser(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name)
{
    auto* chooser = new T(parent);
    chooser->setObjectName(name);
    chooser->setProperty("name", name);
    chooser->setMinimumWidth(260);
    // A chooser covers two columns. Without a grid the caller has to place it.
    if (grid) grid->addWidget(chooser, row, column, 1, 2);
    return chooser;
}

} // namespace

bkGetDir* addFolder(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name, const QString& binding)
{
    auto* chooser = placedChooser<bkGetDir>(parent, grid, row, column, name);
    bk::ui::bindSetting(chooser->txtGetDir, binding);
    // The separator the box adds when it is left belongs to the setting too.
    QObject::connect(chooser->txtGetDir, &QLineEdit::editingFinished, chooser->txtGetDir, [box = chooser->txtGetDir] {
        const QString v = bkGetDir::withSeparator(box->text());
        // Written only when the separator was missing, so leaving an unchanged box does not write
        // the setting again.
        if (v != box->text()) enterText(box, v);
    });
    writeAfterPick(chooser->cmdGetDir, chooser->txtGetDir);
    return chooser;
}

bkGetFile* addFile(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name, const QString& binding,
                   int maxLength)
{
    auto* chooser = placedChooser<bkGetFile>(parent, grid, row, column, name);
    // 0 or less sets no limit here.
    if (maxLength > 0) chooser->txtGetFile->setMaxLength(maxLength);
    bk::ui::bindSetting(chooser->txtGetFile, binding);
    writeAfterPick(chooser->cmdGetFile, chooser->txtGetFile);
    return chooser;
}

bkTextBox* addBoxWithButton(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                            const QString& binding, const QString& buttonName, std::function<void()> action)
{
    auto* holder = new QWidget(parent);
    holder->setMinimumWidth(260);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    // Made without a grid, since the holder's own row places it. The box is what is returned, so
    // hiding it leaves the button visible.
    bkTextBox* box = addText(holder, nullptr, 0, 0, name, binding);
    auto* button = new bkwActionButton(holder);
    button->setObjectName(buttonName);
    button->setProperty("name", buttonName);
    button->init();
    button->setAction(std::move(action));
    button->setFixedWidth(24);
    h->addWidget(box, 1);
    h->addWidget(button);
    if (grid) grid->addWidget(holder, row, column, 1, 2);
    return box;
}

// setText() does not emit textEdited, so the setting is written here directly. It is written even
// if the box already shows the text, which writeAfterPick() relies on. An unbound box is only
// filled.
void enterText(QLineEdit* box, const QString& text)
{
    if (box->text() != text) box->setText(text);
    const QString binding = bk::ui::settingOf(box);
    if (!binding.isEmpty()) bk::ui::writeSetting(box, binding, text);
}

// Looks widgets up by object name through the whole tree under root and takes the first match, so
// names should be unique there. Unknown names are skipped.
void enableNamed(QWidget* root, const QStringList& names, bool on)
{
    for (const QString& n : names)
        if (auto* w = root->findChild<QWidget*>(n)) w->setEnabled(on);
}

// By Qt's default a hidden widget gives up its place in the layout, so the rows below move up.
void showNamed(QWidget* root, const QStringList& names, bool on)
{
    for (const QString& n : names)
        if (auto* w = root->findChild<QWidget*>(n)) w->setVisible(on);
}

void refreshTwoColumnLists(QWidget* root)
{
    // The search is recursive, so lists on inner pages are refreshed too; a list without a binding
    // returns at once.
    for (auto* list : root->findChildren<bkwTwoColumnList*>()) list->refresh();
}

QStringList choices(std::initializer_list<const char*> items)
{
    QStringList out;
    // Read as Latin-1, so an item with UTF-8 characters beyond ASCII would come out garbled.
    for (const char* i : items) out << QString::fromLatin1(i);
    return out;
}

// Does not move the row on; the control that shares the line does that.
bkLabelControl* GroupRows::label(const char* name, const QString& caption)
{
    return addLabel(page, grid, row, 0, QString::fromLatin1(name), caption);
}

bkTextBox* GroupRows::text(const char* label, const QString& caption, const char* name, const char* binding, int maxLength)
{
    // this-> is needed because the parameter hides the method of the same name. With row at 3, the
    // label goes to row 3, column 0, the box to column 1, and row becomes 4.
    this->label(label, caption);
    bkTextBox* box = addText(page, grid, row++, 1, QString::fromLatin1(name), QString::fromLatin1(binding), maxLength);
    box->setMinimumWidth(180);
    return box;
}

bkCombobox* GroupRows::choice(const char* label, const QString& caption, const char* name, const QStringList& items,
                              const char* binding)
{
    this->label(label, caption);
    return addList(page, grid, row++, 1, QString::fromLatin1(name), items, QString::fromLatin1(binding));
}

bkwTwoColumnList* GroupRows::twoColumns(const char* label, const QString& caption, const char* name,
                                        const bkwTwoColumnList::Rows& rows, const char* binding)
{
    this->label(label, caption);
    return addTwoColumnList(page, grid, row++, 1, QString::fromLatin1(name), rows, QString::fromLatin1(binding));
}

bkCheckBox* GroupRows::check(const char* name, const QString& caption, const char* binding)
{
    // The box carries its own caption, so it starts in column 0 and takes a whole row without a
    // label.
    return addCheck(page, grid, row++, 0, QString::fromLatin1(name), caption, QString::fromLatin1(binding), 2);
}

bkSpinner* GroupRows::spinner(const char* label, const QString& caption, const char* name, const char* binding)
{
    this->label(label, caption);
    bkSpinner* spin = addSpinner(page, grid, row++, 1, QString::fromLatin1(name), QString::fromLatin1(binding));
    // A store number, not a line of text: it keeps its own width in a wide column.
    spin->setMaximumWidth(90);
    return spin;
}

bkGetDir* GroupRows::folder(const char* label, const QString& caption, const char* name, const char* binding)
{
    this->label(label, caption);
    // The chooser starts in column 1 and covers two columns, so it reaches into column 2.
    return addFolder(page, grid, row++, 1, QString::fromLatin1(name), QString::fromLatin1(binding));
}

} // namespace bk::options
