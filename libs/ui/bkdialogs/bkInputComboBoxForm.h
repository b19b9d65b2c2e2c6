#pragma once

#include "bkModalDialog.h"

#include <QStringList>

#include <optional>

class bkCombobox;

// Asks for one choice out of a list. OK and Cancel only hide the dialog;
// Cancel empties cSelection first.
class bkInputComboBoxForm : public bkModalDialog {
    Q_OBJECT
    Q_PROPERTY(QStringList aSelections MEMBER m_aSelections)
    Q_PROPERTY(QString cSelection READ cSelection WRITE setCSelection)

public:
    explicit bkInputComboBoxForm(QWidget* parent = nullptr);
    Q_INVOKABLE void cancel() override;
    // The list shows aSelections again.
    Q_INVOKABLE void requery();
    QString cSelection() const { return m_cSelection; }
    void setCSelection(const QString& choice);
    void setSelections(const QStringList& choices) { m_aSelections = choices; }

    bkCombobox* cboSelection;

private:
    QStringList m_aSelections;
    QString m_cSelection;
};

namespace bk::ui {
// The choices: the first column of an array (all elements of a list), or
// the comma-separated pieces of a text, blanks around them removed; anything
// else answers empty at once. The first choice is preselected; Cancel
// answers empty.
QString inputcombobox(const QVariant& choices, const QString& caption = {});
// The choices inputcombobox offers for the value; nullopt for a value it refuses.
std::optional<QStringList> comboChoices(const QVariant& choices);
} // namespace bk::ui
