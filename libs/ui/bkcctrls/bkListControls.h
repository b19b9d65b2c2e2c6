#pragma once

#include "bkCombobox.h"
#include "bkListBox.h"

#include <QVector>

// Searches its rows by the prefix typed so far: the first row, in list
// order, that begins with the text before the caret (any case) is chosen
// and the rest of its text selected, so the next key replaces it. Exact
// comparison is off while it has the focus.
class bkIncSearchCombobox : public bkCombobox {
    Q_OBJECT
    Q_PROPERTY(QString cOldExact MEMBER m_cOldExact)
public:
    explicit bkIncSearchCombobox(QWidget* parent = nullptr);
    Q_INVOKABLE void handleKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString m_cOldExact;
    int m_lastKey = 0;
};

// An empty entry, then "F:" through "Z:"; its value is the chosen text.
class bkComboBoxMapDriveLetter : public bkCombobox {
    Q_OBJECT
public:
    explicit bkComboBoxMapDriveLetter(QWidget* parent = nullptr);
};

// The export file types, the program's own single-table file among them.
class bkFileTypeCombobox : public bkCombobox {
    Q_OBJECT
public:
    explicit bkFileTypeCombobox(QWidget* parent = nullptr);
};

// A list with a check box in front of every row. At init each row is
// checked when its key (column 2 of the host's aCategoryList) is found in
// the cursor cBoundAlias by the tag cFK. A click (not by arrow key) or
// Space toggles the current row; nothing is written back.
class bkCheckListBox : public bkListBox {
    Q_OBJECT
    Q_PROPERTY(QString cBoundAlias MEMBER m_cBoundAlias)
    Q_PROPERTY(QString cFK MEMBER m_cFK)
public:
    explicit bkCheckListBox(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    // 1 checked, 0 not, one per row.
    QVector<int> aRowSelected() const { return m_aRowSelected; }
    void toggle(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void showState(int row);

    QString m_cBoundAlias;
    QString m_cFK;
    QVector<int> m_aRowSelected;
};
