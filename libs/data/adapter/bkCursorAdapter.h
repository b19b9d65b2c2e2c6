#pragma once

#include "Expr.h"
#include "GridColumns.h"
#include "RecordInterface.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bk {
class ServerBackend;
class ServerKeepAlive;
class SqliteDatabase;
}

// The base of every table class: a buffered cursor filled from a back end by
// a select command, the record interface over it, and the commit of its
// changes as parameterised INSERT, UPDATE and DELETE statements by pk.
//
// The adapter works in the data session that is current when it is made
// (or the one whose id is the first initialisation value); its cursor, its
// connection and its transactions belong to that session.
//
// Added conditions are never pasted into the working select command: the
// query composes the select from the command and cWhere at run time, and the
// values of a condition travel as bound parameters.
class bkCursorAdapter : public bkRecordInterface {
    Q_OBJECT
    Q_PROPERTY(QString alias READ alias WRITE setAlias)
    Q_PROPERTY(QString cDBType MEMBER m_cDBType)
    Q_PROPERTY(QString cDatabase MEMBER m_cDatabase)
    Q_PROPERTY(QString cSelectCMD MEMBER m_cSelectCMD)
    Q_PROPERTY(QString selectCmd MEMBER m_selectCmd)
    Q_PROPERTY(QString cursorSchema MEMBER m_cursorSchema)
    Q_PROPERTY(QString tables MEMBER m_tables)
    Q_PROPERTY(QString updatableFieldList MEMBER m_updatableFieldList)
    Q_PROPERTY(QString dataSourceType READ dataSourceType)
    Q_PROPERTY(QString cWhere READ cWhere WRITE setCWhere)
    Q_PROPERTY(QString cGroupBy MEMBER m_cGroupBy)
    Q_PROPERTY(int nTopRecords MEMBER m_nTopRecords)
    Q_PROPERTY(bool lAutoQuery MEMBER m_lAutoQuery)
    Q_PROPERTY(bool lGenerateUniqueAlias MEMBER m_lGenerateUniqueAlias)
    Q_PROPERTY(QString cInstanceAlias READ cInstanceAlias)
    Q_PROPERTY(bool lInitComplete READ lInitComplete)
    Q_PROPERTY(bool lClosingCursor READ lClosingCursor)
    Q_PROPERTY(bool lAutoFlushCache MEMBER m_lAutoFlushCache)
    Q_PROPERTY(bool lCascadeSave MEMBER m_lCascadeSave)
    Q_PROPERTY(bool lCascadeDeletes MEMBER m_lCascadeDeletes)
    Q_PROPERTY(bool lAllowPKChange MEMBER m_lAllowPKChange)
    Q_PROPERTY(bool lRowBuffering READ lRowBuffering WRITE setRowBuffering)
    Q_PROPERTY(QString cIgnoreFieldsOnGather MEMBER m_cIgnoreFieldsOnGather)
    Q_PROPERTY(QVariant nRecno READ nRecno)
    Q_PROPERTY(int nSQLKeepAliveInterval READ nSQLKeepAliveInterval WRITE setNSQLKeepAliveInterval)
    Q_PROPERTY(QString cDedupeExpr MEMBER m_cDedupeExpr)
    Q_PROPERTY(QVariantList aGridColumns READ aGridColumns)
    Q_PROPERTY(int nWhereType MEMBER m_nWhereType)

public:
    explicit bkCursorAdapter(QObject* parent = nullptr);
    ~bkCursorAdapter() override;

    // values[0], when a positive number: the id of the data session to work
    // in instead of the current one. False when a server connection cannot
    // be opened: the factory then gives no object.
    bool init(const QVariantList& values = {}) override;

    // ---- alias ----
    // Every read after creation applies the alias rules and, with
    // lAutoQuery, fills a closed cursor once.
    QString alias();
    void setAlias(const QString& a) override;
    void setUniqueAlias();
    QString cInstanceAlias() const { return m_cInstanceAlias; }
    bool lInitComplete() const { return m_lInitComplete; }
    bool lClosingCursor() const { return m_lClosingCursor; }

    // ---- back end and query ----
    QString cDBType() const { return m_cDBType; }
    bool isServer() const { return m_cDBType.compare(QLatin1String("sql"), Qt::CaseInsensitive) == 0; }
    QString dataSourceType() const { return m_dataSourceType; }
    // Rows fetched, or -1 when no cursor resulted or the pre-query hook refused.
    virtual int query();
    // How many rows query() would read now, without reading them: the
    // cursor stays as it is. Changed rows it holds are written first, as
    // before a query, so they are counted. -1 when the count cannot be read
    // or the pre-query hook refused.
    int countRows();
    int queryByPK(int64_t key);
    QString cWhere() const { return m_cWhere; }
    // The condition merged by later queries; its named parameters (":name")
    // take their values from params.
    void setCWhere(const QString& condition, const bk::Params& params = {});
    const bk::Params& whereParams() const { return m_whereParams; }
    static QString cleanupSelect(const QString& select);
    QString cleanupSelect() const { return cleanupSelect(m_selectCmd); }
    void cursorClose();
    virtual bool sqlconnect();
    // Whether the ODBC driver the connection string names is installed (and
    // Qt's ODBC plug-in); true for a connection that needs no ODBC driver.
    // When false, cErrorText says what is missing.
    bool checkSQLClient();
    // Milliseconds between keep-alive pings of a server connection; takes
    // effect on a running keep-alive timer at once.
    int nSQLKeepAliveInterval() const { return m_nSQLKeepAliveInterval; }
    void setNSQLKeepAliveInterval(int ms);
    // Reconnects after a failed fill; nullopt: the adapter has no such operation.
    virtual std::optional<bool> connect_() { return std::nullopt; }
    // The select the query would run for the command: cWhere, cGroupBy and
    // nTopRecords composed into it.
    QString composeSelect(const QString& command);
    // The condition merged into a command as the first condition of its
    // top-level where clause (a compound select is wrapped first).
    static QString mergeWhere(const QString& command, const QString& condition);
    static QString mergeGroupBy(const QString& command, const QString& groupBy);
    static QString mergeTop(const QString& command, int top, const QString& table, bool server);
    // The session's connection to cDatabase.
    bk::SqliteDatabase& connection();
    // With cDBType "sql": the session's server back end the adapter works
    // on, and the timer that keeps its connection usable; null before
    // sqlconnect succeeded.
    bk::ServerBackend* serverBackend() const { return m_server.get(); }
    bk::ServerKeepAlive* keepAlive() const { return m_keepAlive.get(); }

    // ---- record interface: the adapter's answers ----
    bk::Value getValue(const QString& field, const bk::Value& key = {}) override;
    bk::Value getValueTrim(const QString& field, const bk::Value& key = {});
    int64_t getPK();
    bk::RecordPtr getRecord(bool blank = false, bool trim = false) override;
    bk::RecordPtr getRecord(bool blank, bool trim, int64_t key);
    bk::RecordPtr getRecordByPK(int64_t key, bool trim = false);
    bk::RecordPtr setRecord(const bk::RecordPtr& record) override;
    bk::RecordPtr appendBlank() override;
    bk::RecordPtr new_() override;
    bk::RecordPtr insert(const bk::RecordPtr& record) override;
    // The insert for a caller that only needs to know it succeeded: no
    // record of the new row is built for an answer.
    bool insertRow(const bk::RecordPtr& record);
    bool find(const bk::Value& value, const QString& tag = {});
    void continue_();
    int64_t count();
    bool isField(const QString& name) override;
    QString getFieldList() const;
    QString setFieldList(bool fromCursor = false);
    int getFieldLen(const QString& field);
    QString getTable() const;
    QVariant isTag(const QString& tag);
    int tagCount();
    QString order();
    QString getOrder() { return order(); }
    QString getIndexExpression();
    void restoreFilter() { setFilter(cFilter()); }
    QVariant nRecno() const { return m_nRecno; }
    const QStringList& aFieldList() const { return m_aFieldList; }

    // ---- editing ----
    // How an update or delete finds its stored row: by pk alone (the last
    // writer wins), or by pk and the values read of every updatable field,
    // or of the fields being changed. A row changed meanwhile elsewhere then
    // matches nothing and the write is refused.
    enum WhereType { kKeyOnly = 1, kKeyAndUpdatable = 2, kKeyAndModified = 3 };
    // rows: missing or false the current row; true or 1 every pending row;
    // 2 every pending row, going on past rows that fail.
    Q_INVOKABLE bool save(const QVariant& rows = {}, bool noCascade = false);
    int cancel();
    bool delete_() override;
    void deleteByCascade(const QString& keyField, const bk::Value& keyValue);
    // Takes back deletions not yet written (those a rolled-back transaction
    // put back as pending), so no later move writes them.
    void revertPendingDeletes();
    bool changePK(int64_t newKey);
    void setEmptiesNull();
    bool lRowBuffering() const { return m_rowBuffering; }
    // Row: a changed row is written when the pointer leaves it. Table: changes
    // wait for save. Not while changes are pending (error 1115).
    void setRowBuffering(bool row);

    // ---- grids, tree keys, de-duplication ----
    // The first call fills the single empty row; every further call appends.
    void addGridColumn(const QString& field, const QString& caption, int width, const QString& controlSuffix,
                       const QString& orderTag = {});
    // One row per column: field, caption, width, control suffix, order tag;
    // one empty row while none is registered.
    QVariantList aGridColumns() const;
    const bk::GridColumns& gridColumns() const { return m_gridColumns; }
    virtual void setupSelectGrid(bk::GridTarget& grid);
    // The root node "Store", captioned with the company name, children sorted.
    virtual void setupSelectTreeview(bk::TreeTarget& tree);
    // "K" and 19 digits of the key; an empty or zero key takes the current row's pk.
    QString getTVKey(int64_t key = 0);
    // Whether de-duplication is allowed now; subclasses decide.
    virtual bool canDedupe() { return false; }
    // Deletes the rows whose cDedupeExpr key repeats one kept; -1 when there is
    // no expression or canDedupe refuses.
    int dedupe();

    // ---- destruction ----
    // Under table buffering pending changes refuse the release (the caller
    // saves or cancels first); under row buffering the changed row is written
    // first, and a refused write refuses the release.
    void release() override;
    // Also true while the error manager is handling an error.
    bool lDestroying() const override;
    // Reads every property without running a query.
    QString getObjectDump() const override;

    // ---- refresh ----
    // Reads the current row again from the table (a row with pending changes
    // keeps them), then AfterRecordRefresh.
    bool recordRefresh();
    // Runs the last select again and refills the cursor, then AfterCursorRefresh.
    bool cursorRefresh();

    // ---- transactions of the adapter's data session ----
    void beginTransaction();
    void endTransaction();
    void rollbackTransaction();
    int transactionLevel();

    // ---- update and refresh events; subclasses that override them call the base ----
    virtual void BeforeInsert();
    virtual void BeforeUpdate();
    virtual void AfterInsert(bool ok);
    virtual void AfterCursorUpdate(bool ok);
    virtual void AfterRecordRefresh();
    virtual void AfterCursorRefresh();

protected:
    // Hook run at creation; subclasses call addGridColumn for each column.
    virtual void addGridColumns() {}
    // The alias rules, then, with lAutoQuery, the fill of a closed cursor.
    void aliasUsed() override;
    // Exports start from the adapter's field list, not the cursor's columns.
    QStringList exportFieldNames() override;
    // Hooks, empty in the base.
    virtual void setupSelectCmd() {}
    virtual bool preQueryHook() { return true; }
    virtual void postQueryHook() {}
    // The select of query(), with the adapter's where values, through its
    // back end; an adapter that knows the answer without asking the file
    // gives it instead, as the select would have given it. It may give the
    // cursor it has open when that one is already such an answer (nothing
    // else holds it): the cursor then stays open and gets its tags again.
    virtual bk::CursorPtr answerQuery(const std::string& sql, const std::string& alias);
    virtual QString buildConnectionString() { return {}; }
    virtual void preCursorClose() {}
    // Shapes a record the adapter hands out; the answers its callers drop
    // (the steps of an insert, the end of a save) are not built for it.
    virtual void getRecordHook(const bk::RecordPtr&) {}
    virtual void preSaveHook() {}
    virtual void postSaveHook() {}
    virtual void cascadeSave(int64_t) {}
    virtual void cascadeDeletes(int64_t) {}
    // Registers "firstsave" when the updatable fields have it.
    void setFieldDefaults() override;
    // Opens the server connection; false without a server back end.
    virtual bool openServerConnection(const QString& connectionString);
    // The value save and delete stamp into lastSave.
    virtual bk::Value saveStamp();
    // Whether a row's write goes into a transaction level of its own, with
    // whatever its events write beside it (an audit row), so that a kill
    // keeps both or neither.
    virtual bool rowNeedsOwnLevel() { return false; }
    // The row being written while an insert, update or delete event runs; 0
    // outside a write.
    bk::RecNo committingRow() const { return m_committing; }
    // Label of the adapter's code in benchmark rows.
    virtual QString classLibrary() const { return QStringLiteral("wexmora_data"); }

    // Null when the caller of a step (appendBlank, setRecord, insert) reads
    // its answer; while it drops it, a placeholder record, and the row's
    // record is built when it is next asked for.
    bk::RecordPtr droppedAnswer();

    void cleanup() override;
    void destroySteps() override;
    void recordPointerChanged() override;

    void traceMsg(const QString& message, const QString& origin, bool verbose = true, bool toFile = true);

    QString m_cDBType = QStringLiteral("native");
    QString m_cDatabase;
    QString m_cSelectCMD;
    QString m_selectCmd;
    QString m_cursorSchema;
    QString m_tables;
    QString m_updatableFieldList;
    QString m_dataSourceType = QStringLiteral("native");
    QString m_cWhere;
    bk::Params m_whereParams;
    QString m_cGroupBy;
    int m_nTopRecords = 0;
    bool m_lAutoQuery = false;
    bool m_lGenerateUniqueAlias = false;
    QString m_cInstanceAlias;
    bool m_lInitComplete = false;
    bool m_lClosingCursor = false;
    bool m_lAutoFlushCache = false;
    bool m_lCascadeSave = false;
    bool m_lCascadeDeletes = false;
    bool m_lAllowPKChange = false;
    bool m_rowBuffering = true;
    QString m_cIgnoreFieldsOnGather = QStringLiteral("pk, firstSave, lastSave, lastSync, lastSyncXML");
    // m_cIgnoreFieldsOnGather as names, and the text they were read from.
    QString m_ignoreOnGatherFrom;
    std::vector<std::string> m_ignoreOnGather;
    QVariant m_nRecno = 0;
    QStringList m_aFieldList;
    int m_nSQLKeepAliveInterval = 300000;
    QString m_cDedupeExpr;
    bk::GridColumns m_gridColumns;
    int m_nWhereType = kKeyOnly;
    // The server connection string; kept out of every dump.
    QString m_connectionString;

private:
    bool commitRow(bk::Cursor& c, bk::RecNo r);
    // Before the cursor is closed or replaced: under row buffering the
    // pending rows are written (a refused write is error 1585), under table
    // buffering pending rows are error 1545; both name the alias. The row in
    // add mode is left out when the caller reverts it anyway.
    void settlePending(const QString& before, bool exceptAddedRow = false);
    void prepareCursor(const bk::CursorPtr& c);
    const std::vector<std::string>& writableFields(const bk::Cursor& c);
    void noteForRollback(bk::Cursor& c, bk::RecNo r, bool added, std::vector<bk::Value> before, bool beforeDeleted);
    bk::RecordPtr readRecord(bool blank, bool trim, int64_t key);
    void nullsToEmpty(const bk::RecordPtr& r);
    bool commitOnServer(bk::Cursor& c, bk::RecNo r, const std::vector<std::string>& fields);
    // Reads through the adapter's back end, native or server, in its session.
    bk::CursorPtr selectRows(const std::string& sql, const std::vector<bk::Value>& args = {},
                             const bk::Params* named = nullptr, const std::string& alias = {});
    std::string quoteName(const std::string& name) const;
    // The fields and read values an update or delete must still find under
    // nWhereType; empty for the key alone.
    std::vector<std::pair<std::string, bk::Value>> matchedValues(bk::Cursor& c, bk::RecNo r,
                                                                 const std::vector<std::string>& fields);
    // " AND field = ?n" per matched field, its values appended to args.
    std::string matchCondition(const std::vector<std::pair<std::string, bk::Value>>& match,
                               std::vector<bk::Value>& args) const;

    bool m_inQuery = false;
    mutable bool m_inDump = false;
    // Commits the adapter asks for itself answer false when refused; a write
    // of the row the pointer leaves is raised instead.
    int m_explicitCommits = 0;
    // Inside an insert or new: the steps' own answers are not built.
    int m_unreadSteps = 0;
    QString m_lastSql;
    bk::Params m_lastParams;
    bk::RecNo m_committing = 0;
    bk::Value m_lastInsertKey;
    std::vector<std::string> m_tableColumns; // of the main table, read once
    // The writable fields of the last cursor written, kept while its fields,
    // the updatable list and the table's columns stay the same: every row
    // written asks.
    struct WritableFields {
        std::vector<std::string> cursorFields;
        QString updatable;
        std::size_t tableColumns = 0;
        bool known = false;
        std::vector<std::string> fields;
        std::vector<int> indices; // of the fields in the cursor
        // The insert of a row without and with its own key, into insertTable.
        std::string insertSql[2];
        std::string insertTable;
    };
    WritableFields m_writable;
    // The catalogue file of m_cDatabase, made again when it changes.
    QString m_containerOf;
    std::string m_containerFile;
    std::shared_ptr<bk::ServerBackend> m_server;
    // Declared after the back end: the timer stops before the back end goes.
    std::unique_ptr<bk::ServerKeepAlive> m_keepAlive;
};
