#pragma once

#include "CatalogBackend.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "Value.h"
#include "DataSession.h"
#include "bkCustom.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>

// What the data manager needs of the application object, handed in so that
// a test (or an unattended run) can set it.
struct bkDataMgrSettings {
    std::string cGlobalPath;     // folder of the option files ("settings/" of a backup)
    std::string cAppName = "Wexmora";
    std::string cAppCaption = "Wexmora";
    std::string cProgramVersion; // the version the database must have
    bool lQuietMode = false;     // every question answers no at once, nothing is shown
    bk::DatabaseDef declaration; // the catalogue's tables; empty: the registered declaration
    std::string cDBType;         // "sql": the catalogue is on a database server
    std::string cDBConnectionString; // the server's; a secret, never logged or shown
    bk::SqliteOptions sqlite;
    std::function<bool(const std::string&)> yesNo;
    std::function<void(const std::string&, bool waitWindow)> postMessage;
    std::function<void()> clearMessage;
    std::function<void(const std::string&)> sysLogMessage;
    std::function<bk::DateTime()> now; // the clock of backup names; null: the system's

    // Paths, names, version and questions from the application services, as
    // the factory hands them to a data manager it makes; the questions go to
    // the services current when each one is asked.
    static bkDataMgrSettings fromServices();
};

// Owns the catalogue database as a whole: open and close, structure update
// with a backup first, version check, backups, reindex, repair and the reset
// of the key sequences, on the native file or (cDBType "sql") on the server.
// A database whose version is newer than the program's is never updated. It
// has no data session of its own: it works in the one it was made in, the
// application's main session.
class bkDataMgr : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(QString cDatabase MEMBER m_cDatabase)
    Q_PROPERTY(QString cErrorText MEMBER m_cErrorText)
    Q_PROPERTY(bool lAutoOpen MEMBER m_lAutoOpen)
    Q_PROPERTY(bool lDatabaseOpened READ lDatabaseOpened)
    Q_PROPERTY(bool lExclusive READ lExclusive WRITE setExclusive)
    Q_PROPERTY(bool lUpdateDBStructuresAtStartup MEMBER m_lUpdateDBStructuresAtStartup)
    Q_PROPERTY(bool lQuiet MEMBER m_lQuiet)

public:
    static constexpr int64_t k2gbWarning = 1750000000;

    explicit bkDataMgr(bkDataMgrSettings settings = {}, QObject* parent = nullptr);
    ~bkDataMgr() override;

    bkDataMgrSettings& settings() { return m_settings; }
    // The data session the manager was made in.
    bk::DataSession& dataSession() const;
    int dataSessionId() const { return m_sessionId; }

    // values[0]: the database's file name, or an object whose cDatabase names it.
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE QString getDatabaseName(const QVariant& tuData) const;
    bk::SchemaManager* getMeta(const QString& tcDatabase);

    Q_INVOKABLE bk::SchemaManager* openDatabase(bool tlNoCheck = false);
    // Makes a new native catalogue at the file, in the declared structure
    // and version, and makes it the manager's database. It is made under a
    // temporary name and renamed into place only when complete, while the
    // lock beside it is held: a start killed meanwhile leaves no catalogue
    // at all, and a second first start waits, then finds the finished one
    // and keeps it. False (cErrorText saying why) when it cannot be made,
    // as when a folder stands where the file should be.
    Q_INVOKABLE bool createDatabase(const QString& tcFile);
    // Refused (false, cErrorText naming the cursor) while a cursor of a
    // session holds changes not yet saved: they would be lost.
    Q_INVOKABLE bool closeDatabase(const QVariant& tuData = {});
    Q_INVOKABLE virtual bool checkDatabaseVersion();
    Q_INVOKABLE void checkFor2gb();
    Q_INVOKABLE bool backup(bool tlQuiet, const QString& tcID = {});
    // A backup first; without one the structure is left as it is. Refused
    // (false, cErrorText) on a database of a newer version.
    Q_INVOKABLE bool updateStructure(const QString& tcID);
    Q_INVOKABLE void reindex(bool tlAll, bool tlShowProgress);
    // A catalogue that no longer opens (cut short, its first page damaged),
    // or one whose own repair left it damaged, is salvaged: every row that
    // can still be read goes into a new catalogue put in its place, the
    // damaged file (and its log) is kept beside it under a time-stamped
    // name, and the result says how many rows of each table came back.
    bk::RepairResult repair(const QString& tcTable);
    Q_INVOKABLE bool fixUniquenessViolations();

    bool lDatabaseOpened() const { return m_lDatabaseOpened; }
    bool lExclusive() const { return m_lExclusive; }
    void setExclusive(bool on);
    QString cDatabase() const { return m_cDatabase; }
    QString cErrorText() const { return m_cErrorText; }
    // A catalogue file of no bytes holds nothing (a copy cut short, a file
    // made by hand): it is made like a missing one, unless a log beside it
    // still holds what was written.
    static bool isEmptyCatalogue(const QString& file);

    // The back end of the open database; null while closed.
    bk::CatalogBackend* backend() const { return m_backend.get(); }
    bool isServer() const;
    // A consistent copy of a catalogue file made through the database's own
    // online backup, so a writer in another process is respected; never a
    // plain file copy of a live database.
    static bool onlineCopy(const std::string& from, const std::string& to, int timeoutMs, std::string& errorText);
    // The backup's file name for a moment and an id.
    static std::string backupFileName(bk::DateTime at, bool century, const std::string& id);
    // The file a database name opens: the name itself when a file of that
    // name exists, else the container file of the name.
    static std::string catalogueFile(const std::string& name);
    // The name a damaged catalogue is kept under beside the new one.
    static std::string damagedFileName(const std::string& file, bk::DateTime at, bool century);

signals:
    void progressUpdate();
    // The progress window of the key fix.
    void progressShow(const QString& caption);
    void progressStatus(const QString& text);
    void progressTotal(int total);
    void progressAdvance();
    void progressHide();

protected:
    void destroySteps() override;
    bk::DataSession* operationSession() override { return bk::DataSession::byId(m_sessionId); }
    int memberDataSession() const override { return m_sessionId; }

private:
    bool ask(const std::string& question);
    void tell(const std::string& message, bool waitWindow = false);
    void sysLog(const std::string& message);
    std::vector<bk::DataSession*> catalogueSessions();
    bool refuseNewerDatabase(bk::SchemaManager& meta);
    bk::RepairResult salvage();

    bkDataMgrSettings m_settings;
    int m_sessionId = 0;
    QString m_cDatabase;
    QString m_cErrorText;
    bool m_lAutoOpen = false;
    bool m_lDatabaseOpened = false;
    bool m_lExclusive = false;
    bool m_lUpdateDBStructuresAtStartup = true;
    bool m_lQuiet = true;
    bool m_inOpen = false;
    std::unique_ptr<bk::SchemaManager> m_meta;
    std::unique_ptr<bk::CatalogBackend> m_backend;
};
