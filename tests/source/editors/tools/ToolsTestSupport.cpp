/*
 * Keeps a process-wide log of what a tool tells its progress window. Registration empties the log
 * and puts a factory under two names; a window made through either one writes its calls to that
 * same log, where the test reads them after the run. Register before the tool asks for its window.
 */
#include "ToolsTestSupport.h"

#include "MemberKit.h"
#include "bkObjectFactory.h"

#include <QObject>
#include <QVariant>

namespace toolstest {

QStringList& progressLog()
{
    static QStringList log;
    return log;
}

namespace {

class RecordingProgress : public QObject, public bk::MemberKit {
    Q_OBJECT
public:
    RecordingProgress() : bk::MemberKit(this, QStringLiteral("RecordingProgress")) {}
    // The object deletes itself, so it must come from new, as the factory below makes it.
    void releaseObject() override { delete this; }
    Q_INVOKABLE void reset(bool = false) { progressLog() << QStringLiteral("reset"); }
    Q_INVOKABLE void setCaption(const QString& c) { progressLog() << QStringLiteral("caption(%1)").arg(c); }
    Q_INVOKABLE void setStatus(const QString& s) { progressLog() << QStringLiteral("status(%1)").arg(s); }
    Q_INVOKABLE void setTotal(qint64 n, bool = false) { progressLog() << QStringLiteral("total(%1)").arg(n); }
    Q_INVOKABLE void update(const QVariant& n = {})
    {
        // A missing or null count is logged as a bare "update", so it differs from update(0).
        progressLog() << (n.isValid() && !n.isNull() ? QStringLiteral("update(%1)").arg(n.toLongLong())
                                                     : QStringLiteral("update"));
    }
    Q_INVOKABLE void show(int style = 0) { progressLog() << QStringLiteral("show(%1)").arg(style); }
    Q_INVOKABLE void hide() { progressLog() << QStringLiteral("hide"); }
};

} // namespace

void registerProgress()
{
    progressLog().clear();
    // The key, and the class the class lookup names for it.
    for (const char* name : {"progress", "bkwProgress"})
        bkObjectFactory::registerClass(QString::fromLatin1(name),
                                       [](const QVariantList&) -> QObject* { return new RecordingProgress(); });
}

} // namespace toolstest

#include "ToolsTestSupport.moc"
