#pragma once

#include "Cursor.h"
#include "Value.h"
#include "bkLogViewer.h"

#include <QDateTime>
#include <QVariant>

#include <functional>
#include <string>
#include <vector>

class bkLabelControl;
class bkCheckBox;
class bkViewerButton;
class bkGrid;
class bkIncSearchCombobox;
class bkwCtrDateTimePicker;

// The rows of the catalogue's audit log, as its table classes write them:
// which record changed, when, by whom and how, with the changed fields and
// the call stack of the current row. Made with a table name it shows that table's rows (and of one
// record when a key is given) and nothing else; without one it lists the
// last week and offers every filter and the purge.
class bkwAuditLogViewer : public bkLogViewer {
    Q_OBJECT
    Q_PROPERTY(QString cTableFilter READ cTableFilter)
    Q_PROPERTY(qint64 nPK READ nPK)
    Q_PROPERTY(QString cFilter READ cFilter)
    Q_PROPERTY(QVariant cPKFilter READ cPKFilter)

public:
    explicit bkwAuditLogViewer(QWidget* parent = nullptr);
    ~bkwAuditLogViewer() override;

    // values: the table name and the record key, both optional.
    bool init(const QVariantList& values = {}) override;

    // Builds the filter from the controls; when a clause added a condition
    // it becomes the filter in force and the list is read again.
    Q_INVOKABLE void getFilterCondition(bool atOpening = false);
    Q_INVOKABLE void fetchData();
    Q_INVOKABLE void fetchChanges();
    // "AUDIT": the list and its grid; "CHANGES": the detail and its grids.
    Q_INVOKABLE void setupGrids(const QString& which);
    // Re-filters from the controls, keeping the sort order and current row.
    Q_INVOKABLE void refreshData();
    // The list again with the filter in force, from its first row.
    Q_INVOKABLE void refreshGrids();
    Q_INVOKABLE void initFiles(bool skipReading = false);
    Q_INVOKABLE void clearDTPickers();
    Q_INVOKABLE void clearFilter();
    Q_INVOKABLE void gridRightClick();
    Q_INVOKABLE void purgeLog();

    // The part of a stored "user @ machine" text: "USER" or "MACHINE";
    // empty for any other part and for a text without an at sign.
    static QString parseUser(const QString& stored, const QString& part);

    // The list's rows of the catalogue's audit log that meet the condition
    // (SQL over the log's columns as bkwAudit::column names them, its values
    // bound), without the long texts.
    static bk::CursorPtr readAuditList(const std::string& condition = {}, const std::vector<bk::Value>& values = {});

    // The clock "today" is read from; the system's by default.
    static void setClock(std::function<QDateTime()> clock);

    QString cTableFilter() const { return m_cTableFilter; }
    qint64 nPK() const { return m_nPK; }
    QString cFilter() const { return QString::fromStdString(m_filter.sql); }
    QVariant cPKFilter() const { return m_cPKFilter; }
    bool recordMode() const { return !m_cTableFilter.isEmpty(); }

    bk::CursorPtr auditViewer() const { return m_list; }
    bk::CursorPtr auditChanges() const { return m_changes; }
    bk::CursorPtr auditCallstack() const { return m_callstack; }
    bk::CursorPtr auditUsers() const { return m_users; }
    bk::CursorPtr auditTables() const { return m_tables; }

    bkGrid* grdAudit;
    bkGrid* grdChanges;
    bkGrid* grdCallStack;
    bkwCtrDateTimePicker* ctrDateFrom;
    bkwCtrDateTimePicker* ctrDateTo;
    bkIncSearchCombobox* cboUserFilter;
    bkIncSearchCombobox* cboTableFilter;
    bkCheckBox* chkDelete;
    bkCheckBox* chkInsert;
    bkCheckBox* chkSave;
    bkCheckBox* chkSaveQty;
    bkLabelControl* lblFilterByTable;
    bkLabelControl* lblRightClick;
    bkViewerButton* cmdFilter;
    bkViewerButton* cmdRefresh;
    bkViewerButton* cmdPurge;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Condition {
        std::string sql;
        std::vector<bk::Value> values;
    };

    void readList();
    void readDetail();
    void bindList();
    void bindDetail();
    void fillBoxLists();
    void setStates();
    void goToRow(const QString& table, qint64 key, const bk::Value& timestamp);
    void showCurrent();

    QString m_cTableFilter;
    qint64 m_nPK = 0;
    Condition m_filter;
    QVariant m_cPKFilter;
    bk::CursorPtr m_list, m_changes, m_callstack, m_users, m_tables;
    bool m_filling = false;
};
