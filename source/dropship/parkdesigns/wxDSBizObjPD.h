#pragma once

#include "bkAPIBizObj.h"

#include <QString>

#include <functional>

class bkChilkatCSV;

// The ParkDesigns records: fields and stage-file columns from the data map
// (platform "ParkDesigns", the object's resource), one CSV row per order
// line in a stage file of the shared global folder, uploaded later as a
// whole.
//
// Several workstations append to the one stage file: every append holds an
// exclusive lock on a lock file beside it (freed when its holder dies), and
// the file is written to a temporary file and renamed over the old one, so
// no row is lost and no reader meets half a file.
class wxDSBizObjPD : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cPath MEMBER m_cPath)
    Q_PROPERTY(QString cPathArchive MEMBER m_cPathArchive)
    Q_PROPERTY(QString cStageFile MEMBER m_cStageFile)

public:
    explicit wxDSBizObjPD(QObject* parent = nullptr);

    // The folders, the cursor, the stage file.
    bool init(const QVariantList& values = {}) override;

    // Appends the current row to the stage file.
    Q_INVOKABLE bool save();
    // The current record's fields into that row, each in the column its map
    // row names.
    void addRow(int row, bkChilkatCSV& csv);
    void checkPaths();
    // The first "ParkDesigns*.csv" of the folder, else a new one holding the
    // header row only.
    QString getStageFile();

    // A value as the stage file writes it by its map row's out type: dates
    // "MM/DD/YYYY", logicals "Y" or "N", numbers in plain digits, text
    // without trailing blanks.
    static std::string cellText(const bk::Value& value, const std::string& outType);
    // How long a save waits for another workstation's lock.
    static constexpr int kLockWaitMs = 30000;

    QString m_cPath;
    QString m_cPathArchive;
    QString m_cStageFile;

private:
    // Runs fn holding the stage file's lock; false when the lock never came.
    bool withLock(const QString& file, const std::function<bool()>& fn);
    bool writeWhole(const QString& file, bkChilkatCSV& csv);
    // The file with the lines added, written beside it and renamed over it.
    bool appendWhole(const QString& file, const std::string& lines);
};

// A ParkDesigns order header: the copied records follow the supplier's
// rules, and the header hands its values to each line as field defaults.
class wxDSOrderHeaderPD : public wxDSBizObjPD {
    Q_OBJECT
    Q_PROPERTY(QObject* oDetail MEMBER m_oDetail)

public:
    explicit wxDSOrderHeaderPD(QObject* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    bk::RecordPtr getRecord(bool blank = false, bool trim = false) override;
    QObject* lineObject() const { return m_oDetail; }

protected:
    void beforeSetRecord(const bk::RecordPtr& record) override;

private:
    QObject* m_oDetail = nullptr;
};

class wxDSOrderDetailPD : public wxDSBizObjPD {
    Q_OBJECT

public:
    explicit wxDSOrderDetailPD(QObject* parent = nullptr);
};
