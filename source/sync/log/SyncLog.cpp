/*
 * Keeps the sync log as numbered free tables: rotate shifts them one number up and leaves a fresh
 * first one open, append writes to it, and testFirst learns from an exclusive open whether a run
 * holds it. The map behind openHere is shared by the objects of this process and counts opens by
 * absolute path; open and close keep it in step with m_table.
 */
#include "SyncLog.h"

#include "FreeTable.h"
#include "bkRuntimeError.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace bk::sync {

namespace {

std::string std8(const QString& s) { return s.toStdString(); }

// Generation 1 files this process holds open, by path: the exclusive test
// of another engine here must hear "held here", which a second open of
// the flock cannot tell from a stranger's.
std::map<QString, int>& openHere()
{
    static std::map<QString, int> open;
    return open;
}

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// The table's file and everything SQLite and the lock keep beside it.
void removeGeneration(const QString& path)
{
    // The empty suffix stands for the table file itself; removing a file that is absent just
    // returns false.
    for (const char* suffix : {"", ".lck", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

void moveIfPresent(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(from)) return;
    // QFile::rename does not overwrite, so the target has to go first.
    QFile::remove(to);
    if (!QFile::rename(from, to))
        throw bkRuntimeError(err::FileAccessDenied, "Cannot move '" + std8(from) + "' to '" + std8(to) + "'.");
}

} // namespace

SyncLog::SyncLog(QString base) : m_base(std::move(base)) {}

SyncLog::~SyncLog() { close(); }

const Schema& SyncLog::schema()
{
    static const Schema s = Schema::parse("timestamp T, type C(7), method C(50), briefmsg C(200), message M, "
                                          "request M, response M");
    return s;
}

QString SyncLog::generationPath(int n) const { return m_base + QString::number(n) + QStringLiteral(".db"); }

SyncLog::First SyncLog::testFirst()
{
    const QString path = generationPath(1);
    if (!QFileInfo::exists(path)) return First::Missing;
    if (openHere().count(absolute(path))) return First::HeldHere;
    try {
        // The opened table is dropped at the end of the statement, so the answer Free holds
        // nothing.
        FreeTable::open(std8(path), true);
        return First::Free;
    } catch (const bkRuntimeError& e) {
        switch (e.number()) {
        case err::FileNotFound: return First::Missing;
        case err::FileInUse: return First::HeldElsewhere;
        case err::InvalidOperation: removeGeneration(path); return First::Damaged;
        default: throw;
        }
    }
}

void SyncLog::rotate()
{
    close();
    removeGeneration(generationPath(kGenerations));
    // Counts down so that each target is already vacated: 19 moves to 20, then 18 to 19, at last 1
    // to 2.
    for (int n = kGenerations - 1; n >= 1; --n) {
        const QString from = generationPath(n), to = generationPath(n + 1);
        moveIfPresent(from, to);
        moveIfPresent(from + QStringLiteral(".lck"), to + QStringLiteral(".lck"));
    }
    removeGeneration(generationPath(1));
    FreeTable::create(std8(generationPath(1)), schema(), true);
    open();
}

void SyncLog::open()
{
    if (m_table) return;
    const QString path = generationPath(1);
    if (!QFileInfo::exists(path)) FreeTable::create(std8(path), schema());
    m_table = FreeTable::open(std8(path));
    ++openHere()[absolute(path)];
}

void SyncLog::close()
{
    if (!m_table) return;
    // The path is read before reset destroys the table that knows it.
    const QString key = absolute(QString::fromStdString(m_table->path()));
    m_table.reset();
    // Two objects on one file count 2: the first close leaves 1, the second erases the entry,
    // because testFirst asks only whether the key exists.
    if (auto it = openHere().find(key); it != openHere().end() && --it->second == 0) openHere().erase(it);
}

void SyncLog::append(const DateTime& when, const QString& type, const QString& method, const QString& message,
                     const QString& request, const QString& response)
{
    open();
    // The brief columns are cut to their widths; the memo keeps the whole text.
    m_table->append({Value(when), Value(std8(type.left(7))), Value(std8(method.left(50))),
                     Value(std8(message.left(200))), Value(std8(message)), Value(std8(request)),
                     Value(std8(response))});
}

} // namespace bk::sync
