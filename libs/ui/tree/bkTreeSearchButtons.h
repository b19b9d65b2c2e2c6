#pragma once

#include "bkCommandButton.h"

// Next and Previous of a tree search: shown while the search found nodes,
// enabled while there is a further match that way. They work on the
// nearest owner that answers selectOccurrence and searchText and holds
// nFilterCount and nFilterOccurrence.
class bkTreeNextButton : public bkCommandButton {
    Q_OBJECT
public:
    explicit bkTreeNextButton(QWidget* parent = nullptr);
    void refresh() override;

protected:
    void onClick() override;
};

class bkTreePreviousButton : public bkCommandButton {
    Q_OBJECT
public:
    explicit bkTreePreviousButton(QWidget* parent = nullptr);
    void refresh() override;

protected:
    void onClick() override;
};

// A button that runs an operation of the search owner by name (Expand,
// Collapse).
class bkTreeCommandButton : public bkCommandButton {
    Q_OBJECT
public:
    bkTreeCommandButton(const QString& caption, const char* operation, QWidget* parent = nullptr);

protected:
    void onClick() override;

private:
    const char* m_operation;
};
