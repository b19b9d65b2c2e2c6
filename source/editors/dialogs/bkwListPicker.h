#pragma once

#include "bkwModalDialog.h"

class bkCombobox;
class bkListBox;

// One (or, where the caller allows it, several) of the items of a comma
// list. Five items or fewer are offered in a drop-down, more in a list
// box; the control not used is put out of sight and the dialog takes the
// height of the one used. Items are read by the CSV rules, so a quoted
// item keeps its commas. OK is enabled only while something is picked.
class bkwListPicker : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cList READ cList WRITE setCList)
    Q_PROPERTY(QString cPicked READ cPicked)
    Q_PROPERTY(bool lMultiSelect READ lMultiSelect WRITE setLMultiSelect)

public:
    explicit bkwListPicker(QWidget* parent = nullptr);

    QString cList() const { return m_cList; }
    // Empties cPicked and lays the dialog out for the new list.
    void setCList(const QString& list);
    QString cPicked() const { return m_cPicked; }
    bool lMultiSelect() const;
    void setLMultiSelect(bool on);
    // True when the list box is the control in use.
    bool usesListBox() const { return m_usesList; }

    bkCombobox* cboPicker;
    bkListBox* lstPicker;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void picked(const QString& text);

    QString m_cList;
    QString m_cPicked;
    bool m_usesList = false;
    bool m_filling = false;
};
