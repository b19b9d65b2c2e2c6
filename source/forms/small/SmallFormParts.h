#pragma once

#include <QString>

#include <initializer_list>

class QGridLayout;
class QLabel;
class QWidget;
class bkTextBox;

// The edit pages of the small maintenance forms: rows of a caption and a
// control bound to a field of the form's own table, laid out below the
// Save and Cancel pair.
namespace bk::forms::small {

// A grid on the page that leaves the Save and Cancel pair its place.
QGridLayout* editGrid(QWidget* page);

// A caption in the first column of row, the control beside it.
QLabel* addRow(QGridLayout* grid, int row, const QString& caption, QWidget* control, int span = 1);

// A text box named name, bound to alias.field; maxLength 0 leaves the box
// unlimited.
bkTextBox* boundBox(QWidget* parent, const char* name, const QString& alias, const char* field, int maxLength = 0);

// Every bound control below root shows its field of the current record.
void showBound(QWidget* root);

// Disabled: shown, never edited.
void disable(std::initializer_list<QWidget*> controls);

} // namespace bk::forms::small

class bkCheckBox;
class bkEditBox;

namespace bk::forms::small {

// A check box named name, captioned text, bound to alias.field.
bkCheckBox* boundCheck(QWidget* parent, const char* name, const QString& text, const QString& alias, const char* field);

// A read-only memo box named name, bound to alias.field.
bkEditBox* boundMemo(QWidget* parent, const char* name, const QString& alias, const char* field);

// A control of the factory's by class name, named name and bound to
// alias.field when field is given; null when the class is not in the build.
QWidget* madeControl(const char* className, QWidget* parent, const char* name, const QString& alias = {},
                     const char* field = nullptr);

} // namespace bk::forms::small
