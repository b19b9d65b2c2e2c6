#pragma once

#include "bkwTableLogViewer.h"

class bkIncSearchCombobox;

// The timing entries of benchmark logging, loaded once: narrowed to one
// operation name and user name by "Apply Filter", or to one program session
// by a right-click on its cell.
class bkwBenchmarkLogViewer : public bkwTableLogViewer {
    Q_OBJECT

public:
    explicit bkwBenchmarkLogViewer(QWidget* parent = nullptr);

    // The condition the controls give; empty when nothing is chosen.
    Q_INVOKABLE QString getFilterCondition();
    Q_INVOKABLE void applyFilter();
    Q_INVOKABLE void clearFilter();
    Q_INVOKABLE void gridRightClick();
    Q_INVOKABLE void initFiles();
    Q_INVOKABLE void setupGrid();

    bk::CursorPtr benchmarkNames() const { return m_names; }
    bk::CursorPtr benchmarkUserNames() const { return m_userNames; }

    bkGrid* grdBenchmark;
    bkIncSearchCombobox* cboNameFilter;
    bkIncSearchCombobox* cboUserNameFilter;
    bkLabelControl* lblRightClick;
    bkViewerButton* cmdFilter;

protected:
    void addCursorAdapters() override;
    void openRows() override;

private:
    void setStates();

    std::shared_ptr<bk::Params> m_params;
    bk::CursorPtr m_names, m_userNames;
};
