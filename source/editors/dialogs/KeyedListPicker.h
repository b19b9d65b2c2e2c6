#pragma once

#include "bkwModalDialog.h"

#include <QVariantList>

#include <vector>

class bkListBox;
class QListWidgetItem;

// The list-and-key pattern of the pickers: aList holds one row per choice,
// the text shown and the record's key; the list box shows the texts and its
// value is the key, held in nPK. OK and a double click take the choice
// (choose), Cancel clears nPK; both leave the dialog alive and hidden.
class KeyedListPicker : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(qint64 nPK READ nPK WRITE setNPK)
    Q_PROPERTY(QString cName MEMBER m_cName)
    Q_PROPERTY(int nTally READ nTally)
    Q_PROPERTY(QVariantList aList READ aList)

public:
    struct Choice {
        QString text;
        qint64 key = 0;
    };

    explicit KeyedListPicker(Session session, QWidget* parent = nullptr);

    qint64 nPK() const { return m_nPK; }
    // Selects the row of that key; none when no row has it.
    void setNPK(qint64 key);
    int nTally() const { return int(m_choices.size()); }
    QVariantList aList() const;
    const std::vector<Choice>& choices() const { return m_choices; }
    // The shown text of the chosen row, empty when none is chosen.
    QString chosenText() const;

    void ok() override { choose(); }
    void cancel() override;
    // Takes the chosen row and hides the dialog.
    Q_INVOKABLE virtual void choose();

    bkListBox* lstPicker;

protected:
    // Refills the list; the choice is kept when its key is still listed.
    void setChoices(std::vector<Choice> choices);
    // Cancel's results beyond nPK.
    virtual void cancelled() {}

    QString m_cName;

private:
    std::vector<Choice> m_choices;
    qint64 m_nPK = 0;
    bool m_filling = false;
};
