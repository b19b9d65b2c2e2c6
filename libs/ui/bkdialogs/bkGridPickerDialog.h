#pragma once

#include "bkModalDialog.h"
#include "arrayutils.h"

class bkClearableTextbox;
class bkGrid;

// Lets the user choose one row of an array. Every column but the last is
// shown (the only one of a one-column array); OK answers the chosen row's
// last column in its own type, Cancel null. OK and Cancel only hide the
// dialog: the caller reads uSelection and lCancelled, then releases it.
class bkGridPickerDialog : public bkModalDialog {
    Q_OBJECT
    Q_PROPERTY(QVariant uSelection READ uSelection)

public:
    explicit bkGridPickerDialog(QWidget* parent = nullptr);

    // values: the pick list (a list of rows, each a list of columns, or a
    // list of single values), then the caption.
    bool init(const QVariantList& values = {}) override;
    void setPickList(const bk::VArray& list) { m_aPickList = list; }
    const bk::VArray& aPickList() const { return m_aPickList; }
    // No caption or an empty one: "Choose a value"; one word: "Choose a "
    // and the word; a caption with a blank stands as given.
    static QString captionFor(const QString& caption);

    // value: trailing blanks trimmed and upper-cased; taken literally.
    Q_INVOKABLE void filterGrid(const QString& value);
    void ok() override;
    Q_INVOKABLE void cancel() override;

    QVariant uSelection() const { return m_uSelection; }
    int visibleColumns() const;

    bkGrid* grdPickList;
    bkClearableTextbox* oFilter;

protected:
    // Builds tPickList from the list and shows it; no plug-in runs here.
    void showHook() override;

private:
    bk::VArray m_aPickList;
    QVariant m_uSelection;
};
