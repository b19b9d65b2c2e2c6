#pragma once

#include "Cursor.h"
#include "Record.h"
#include "Value.h"
#include "bkSession.h"

#include <vector>

// Writes the audit log: who inserted, changed or deleted which catalogue row,
// when, with which field changes and from which call path.
//
// The log is the table "audit" of the catalogue's own database, on either
// back end, written through the connection of the data session the writer
// was made in. A table object's writer is made in the table's session, so an
// audit row goes into the same transaction as the row it tells of: a kill
// keeps both or neither. Earlier versions kept the log in a free table beside
// the catalogue; its rows are moved in when the log is opened.
//
// Nothing here reaches the table operation that called it: a failure is
// traced with the table it was for, and no row is written.
class bkwAudit : public bkSession {
    Q_OBJECT
    Q_PROPERTY(int nChanges READ nChanges)
    Q_PROPERTY(QString alias READ alias)

public:
    explicit bkwAudit(QObject* parent = nullptr);
    ~bkwAudit() override;

    // Opens the log in the session current now; a failure leaves the writer
    // without it until the next write tries again.
    bool init(const QVariantList& values = {}) override;

    int nChanges() const { return m_nChanges; }
    QString alias() const { return QStringLiteral("audit"); }
    // The free table of earlier versions, in the folder of the catalogue.
    static QString legacyPath();

    // Makes the table with its tags when the catalogue has none (waiting
    // while another workstation holds the catalogue for the same), then
    // moves the rows of the earlier free table in.
    void openTable();
    bool isOpen() const { return m_open; }

    // Reading the log, in the data session current now: the table is made
    // when the catalogue has none and the earlier free table's rows are moved
    // in first. A condition names the columns as column() quotes them for
    // the catalogue's back end and marks its values with "?".
    static std::string column(const char* name);
    // The user part of column "user" ("clerk" of "clerk @ DESK1"), trimmed;
    // empty for a text without an at sign.
    static std::string userPartSql();
    static bk::CursorPtr selectLog(const std::vector<std::string>& fields, const std::string& condition,
                                   const std::vector<bk::Value>& values);
    // Deletes the rows stamped before the start of the day; a row without a
    // stamp stays. Answers how many went.
    static int64_t deleteBefore(const bk::DateTime& day);

    // One line per field that differs: "NAME changed from [old] to [new]".
    // Without an old record, the empty value of each filled field's type
    // stands for it. Fields named LAST... give none but LASTSAVE and LASTQTYSAVE.
    QString getChanges(const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord);

    void insert(const QString& table, int64_t pk, const bk::RecordPtr& record);
    // Writes a SAVE row when more than one field differs; answers whether it did.
    bool save(const QString& table, const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord);
    bool saveQty(const QString& table, const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord);
    void delete_(const QString& table, const bk::RecordPtr& record);

    // A change made in the cursor now and written to the table later: the
    // SAVEQTY row is made now (its call path is this one) and kept until the
    // table writes the row. Answers whether a row is kept.
    bool holdSaveQty(const QString& table, const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord);
    // Writes the rows kept for the row with that pk, inside the write of the
    // row; rows kept for any other row are dropped.
    void writeHeld(int64_t pk);
    void dropHeld() { m_held.clear(); }

private:
    struct HeldRow {
        int64_t pk;
        std::vector<bk::Value> values;
    };

    std::vector<bk::Value> makeRow(const QString& table, int64_t pk, const QString& changes, const QString& action,
                                   int dropLevels);
    void writeRow(const std::vector<bk::Value>& values);
    bool saveAs(const QString& table, const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord,
                const QString& action, bool hold);

    int m_writeSession = 0;
    bool m_open = false;
    int m_nChanges = 0;
    std::vector<HeldRow> m_held;
};
