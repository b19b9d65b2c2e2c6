/*
 * Gives maintenance jobs their name, their log file and a replaceable clock. init fixes the log
 * path, logMessage starts the file at the object's first message and appends after that, and
 * cleanup writes the closing line.
 */
#include "bkwMaint.h"

#include "CatalogSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

std::function<QDateTime()>& jobClock()
{
    static std::function<QDateTime()> c;
    return c;
}

} // namespace

bkwMaint::bkwMaint(QObject* parent) : bkSession(parent) {}

bool bkwMaint::init(const QVariantList& values)
{
    // Read here and not in the constructor, where metaObject would still answer for the base
    // class. The path below is built from this name, so it must be set first.
    setName(QString::fromLatin1(metaObject()->className()));
    const QString folder = bk::catalog::settingText("oApp", "cXMLPath");
    m_cLogFile = folder.isEmpty() ? name() + QStringLiteral(".log.txt")
                                  : QDir(folder).filePath(name() + QStringLiteral(".log.txt"));
    return bkSession::init(values);
}

QDateTime bkwMaint::doMaintenance(bool) { return {}; }

// Each call opens the file and closes it when f goes out of scope, so finished lines do not wait
// for the job to end.
void bkwMaint::logMessage(const QString& message)
{
    const QString prefix = now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" [") +
                           bk::catalog::computerName() + QStringLiteral("|") + bk::catalog::userName() +
                           QStringLiteral("] ");
    QFile f(m_cLogFile);
    QByteArray out;
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append;
    if (!m_lLogCreated) {
        // A new run replaces the last one's log.
        mode = QIODevice::WriteOnly | QIODevice::Truncate;
        out = (QStringLiteral("Running ") + name() + QStringLiteral("\r\n") + prefix +
               QStringLiteral("Process run begins\r\n"))
                  .toUtf8();
        m_lLogCreated = true;
    }
    out += (prefix + message + QStringLiteral("\r\n")).toUtf8();
    if (!QFileInfo(m_cLogFile).absoluteDir().exists()) QDir().mkpath(QFileInfo(m_cLogFile).absolutePath());
    if (f.open(mode)) f.write(out);
}

void bkwMaint::cleanup()
{
    // Logged before the base cleanup. For a job that wrote nothing else, this call also starts the
    // file and writes its heading.
    logMessage(QStringLiteral("Process complete."));
    bkSession::cleanup();
}

void bkwMaint::setClock(std::function<QDateTime()> c) { jobClock() = std::move(c); }

// An empty clock means the system time.
QDateTime bkwMaint::now() { return jobClock() ? jobClock()() : QDateTime::currentDateTime(); }
