#pragma once

#include "Record.h"
#include "bkSession.h"

#include <memory>

namespace bk {
class FreeTable;
}

// Writes the audit log: who inserted, changed or deleted which catalogue row,
// when, with which field changes and from which call path. The log is the
// free table "audit" in the folder of the catalogue (oApp.cDatabase), shared
// by every workstation; rows are appended at once.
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

    // Opens the table; a failure leaves the writer without one.
    bool init(const QVariantList& values = {}) override;

    int nChanges() const { return m_nChanges; }
    QString alias() const { return QStringLiteral("audit"); }
    // The file of the log.
    static QString path();

    // Creates a missing file with its tags, opens it shared, and rebuilds the
    // tags of an older layout under an exclusive open (skipped while another
    // holds the file).
    void openTable();
    bool isOpen() const { return m_table != nullptr; }

    // One line per field that differs: "NAME changed from [old] to [new]".
    // Without an old record, the empty value of each filled field's type
    // stands for it. Fields named LAST... give none but LASTSAVE and LASTQTYSAVE.
    QString getChanges(const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord);

    void insert(const QString& table, int64_t pk, const bk::RecordPtr& record);
    // Writes a SAVE row when more than one field differs; answers whether it did.
    bool save(const QString& table, const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord);
    bool saveQty(const QString& table, const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord);
    void delete_(const QString& table, const bk::RecordPtr& record);

private:
    void writeRow(const QString& table, int64_t pk, const QString& changes, const QString& action, int dropLevels);
    bool saveAs(const QString& table, const bk::RecordPtr& oldRecord, const bk::RecordPtr& newRecord,
                const QString& action);

    std::unique_ptr<bk::FreeTable> m_table;
    int m_nChanges = 0;
};
