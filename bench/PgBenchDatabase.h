#pragma once

// A database of its own on the test PostgreSQL of scripts/pgtest.sh for a
// benchmark: made anew under an advisory lock (the tests take the same
// server), dropped again when the benchmark ends.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace benchsupport {

inline std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

inline bool runSql(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), qPrintable(q.lastError().text()));
    return false;
}

struct PgBenchDatabase {
    QSqlDatabase lock, db;
    QString name;
    int lockKey = 0;

    // False when the server cannot be reached or the database not made.
    bool open(const QString& database, int key)
    {
        name = database;
        lockKey = key;
        lock = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_lock"));
        lock.setHostName(QString::fromStdString(env("WEXMORA_PG_HOST")));
        lock.setPort(std::stoi(env("WEXMORA_PG_PORT")));
        lock.setUserName(QString::fromStdString(env("WEXMORA_PG_USER")));
        lock.setDatabaseName(QStringLiteral("postgres"));
        if (!lock.open() || !runSql(lock, QStringLiteral("select pg_advisory_lock(%1)").arg(key)) ||
            !runSql(lock, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)) ||
            !runSql(lock, QStringLiteral("CREATE DATABASE %1").arg(name)))
            return false;
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_fill"));
        db.setHostName(lock.hostName());
        db.setPort(lock.port());
        db.setUserName(lock.userName());
        db.setDatabaseName(name);
        return db.open();
    }
    ~PgBenchDatabase()
    {
        if (db.isOpen()) db.close();
        if (lock.isOpen()) {
            runSql(lock, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            runSql(lock, QStringLiteral("select pg_advisory_unlock(%1)").arg(lockKey));
            lock.close();
        }
    }
};

// The benchmark's world, made on first use and ended by the main.
template <typename W>
std::unique_ptr<W>& worldHolder()
{
    static std::unique_ptr<W> w;
    return w;
}

template <typename W>
W& world()
{
    if (!worldHolder<W>()) worldHolder<W>() = std::make_unique<W>();
    return *worldHolder<W>();
}

} // namespace benchsupport
