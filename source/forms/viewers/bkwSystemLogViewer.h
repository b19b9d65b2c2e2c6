#pragma once

#include "bkwTableLogViewer.h"

#include <QDateTime>

class bkIncSearchCombobox;
class bkwCtrDateTimePicker;

// The system log, loaded once, newest first: narrowed by a date range and a
// version, or to one program session by a right-click on its cell.
class bkwSystemLogViewer : public bkwTableLogViewer {
    Q_OBJECT
    Q_PROPERTY(QDateTime tInitFrom READ tInitFrom)
    Q_PROPERTY(QDateTime tInitTo READ tInitTo)

public:
    explicit bkwSystemLogViewer(QWidget* parent = nullptr);

    // Builds the filter from the controls (or the chosen session) and
    // applies it; from the right-click the pickers then show the session's
    // first listed row.
    Q_INVOKABLE void getFilterCondition(bool fromRightClick = false);
    // The window's refresh: the filter, the enabled states, the columns.
    Q_INVOKABLE void refresh(bool fromRightClick = false);
    Q_INVOKABLE void clearFilter();
    Q_INVOKABLE void clearDTPickers();
    Q_INVOKABLE void gridRightClick();
    Q_INVOKABLE void initFiles();
    Q_INVOKABLE void setupGrid();

    QDateTime tInitFrom() const { return m_tInitFrom; }
    QDateTime tInitTo() const { return m_tInitTo; }
    bk::CursorPtr systemVersions() const { return m_versions; }

    // The clock an empty log's pickers take today from; the system's by default.
    static void setClock(std::function<QDateTime()> clock);

    bkGrid* grdSystem;
    bkwCtrDateTimePicker* ctrDateFrom;
    bkwCtrDateTimePicker* ctrDateTo;
    bkIncSearchCombobox* cboVersionFilter;
    bkViewerButton* cmdFilter;

protected:
    void addCursorAdapters() override;
    void openRows() override;

private:
    void setStates();

    QDateTime m_tInitFrom, m_tInitTo;
    bk::CursorPtr m_versions;
};
