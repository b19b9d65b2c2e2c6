/*
 * Appends trace lines to a text log while a marker file exists, times a piece of work and posts
 * the time as a message, and fetches or makes an object held in another object's property. Logging
 * asks the file system for the marker first, so without one a call ends before it formats or
 * writes anything. A statement given as text is handed to the expression evaluator from inside the
 * same timing path that a function takes.
 */
#include "debugutils.h"

#include "AppServices.h"
#include "DataSession.h"
#include "Expr.h"
#include "QObjectAdapter.h"
#include "SecretNames.h"
#include "Value.h"
#include "bkObjectFactory.h"
#include "bkRuntimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace bk {

namespace {

// Asked on every trace, so it goes straight to the file system with the name
// already encoded instead of through a file-info object each time.
bool pathExists(const QByteArray& encoded)
{
#ifdef Q_OS_UNIX
    // Whatever bears the name counts, a folder included; a stat that fails for another reason
    // reads as absent.
    struct stat st;
    return ::stat(encoded.constData(), &st) == 0;
#else
    return QFileInfo::exists(QFile::decodeName(encoded));
#endif
}

bool markerPresent()
{
    static const QByteArray marker = QFile::encodeName(QStringLiteral("debug.txt"));
    // Relative: looked up in the current folder, as it is at each call.
    if (pathExists(marker)) return true;
    // Without an application object there is no program folder to ask for. The return must stay
    // ahead of the static below, which is computed once and would keep a wrong path.
    if (!QCoreApplication::instance()) return false;
    // The program's folder does not move while it runs: its marker path is made once.
    static const QByteArray besideProgram =
        QFile::encodeName(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("debug.txt")));
    return pathExists(besideProgram);
}

QString tempFolder()
{
    const QString t = qEnvironmentVariable("TEMP");
    return t.isEmpty() ? QDir::tempPath() : t;
}

} // namespace

void debuglog(const QString& message, const QString& origin)
{
    if (!markerPresent()) return;
    QString line = QString::fromStdString(formatDateTime(DateTime::now(), DataSession::current().settings().century)) +
                   QLatin1Char('\t') + redactSecrets(message);
    if (!origin.isEmpty()) {
        // For "PROCEDURE save c:/app" the spaces are at 9 and 14, so mid(10, 4) gives "save". With
        // fewer than two spaces the origin is written whole.
        const int first = int(origin.indexOf(QLatin1Char(' ')));
        const int second = first >= 0 ? int(origin.indexOf(QLatin1Char(' '), first + 1)) : -1;
        line += QLatin1Char('\t') + (second >= 0 ? origin.mid(first + 1, second - first - 1) : origin);
    }
    line += QStringLiteral("\r\n");
    // Opening for append creates a missing file but not a missing folder.
    QDir().mkpath(tempFolder());
    QFile f(QDir(tempFolder()).filePath(QStringLiteral("wxDebugLog.txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(line.toUtf8()) < 0)
        throw bkRuntimeError(err::FileAccessDenied, "Cannot write the debug log " + f.fileName().toStdString() + ".");
}

QString benchElapsedText(double seconds)
{
    if (seconds < 0) seconds = 0;
    // 3725.5 seconds give 1 hour, then 125.5 / 60 = 2 minutes, then 5.5 seconds: "01:02:05.50".
    const int hours = int(seconds / 3600);
    const int minutes = int((seconds - hours * 3600.0) / 60);
    const double secs = seconds - hours * 3600.0 - minutes * 60.0;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 5, 'f', 2, QLatin1Char('0'));
}

void bench(const std::function<void()>& statement)
{
    QElapsedTimer t;
    t.start();
    // A statement that throws leaves here, and no time is posted.
    statement();
    AppServices::current().postMessage(QStringLiteral("The specified command completed in: ") +
                                       benchElapsedText(double(t.nsecsElapsed()) / 1e9));
}

void bench(const QString& statementText)
{
    // Converted before the clock starts, so the conversion is not part of the measured time.
    const std::string text = statementText.toStdString();
    bench([&] { evaluate(text); });
}

bool isdebug() { return false; }

QObject* getpluginobjectref(QObject* caller, const QString& property, const QString& key)
{
    if (!caller) return nullptr;
    const std::string prop = property.toStdString();
    if (QObjectAdapter::hasProperty(caller, prop))
        return QObjectAdapter::objectOf(QObjectAdapter::readProperty(caller, prop));
    QObject* o = bkObjectFactory::instance().make(key);
    if (o) {
        // The caller becomes the Qt parent and deletes the object along with itself.
        o->setParent(caller);
        if (QObjectAdapter::hasProperty(o, "lGenerateUniqueAlias"))
            QObjectAdapter::writeProperty(o, "lGenerateUniqueAlias", true);
    }
    // Written even when the factory made nothing, so a later call that finds the property answers
    // null without trying again.
    QObjectAdapter::writeProperty(caller, prop, QObjectAdapter::fromObject(o));
    return o;
}

} // namespace bk
