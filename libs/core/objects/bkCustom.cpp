/*
 * Carries a light object from init, which calls load, to release, which runs the steps of
 * destruction once and then deletes it. In between, newObject makes children by class name, and
 * debugLog appends redacted lines to a text file.
 */
#include "bkCustom.h"

#include "QObjectAdapter.h"
#include "bkObjectFactory.h"

#include <QDir>
#include <QFile>

using namespace bk;

bkCustom::bkCustom(QObject* parent) : QObject(parent), MemberKit(this, QStringLiteral("bkCustom")) {}

bkCustom::~bkCustom()
{
    releaseChildren();
}

bool bkCustom::init(const QVariantList&)
{
    load();
    return true;
}

void bkCustom::destroySteps()
{
    // cleanup comes first, while the members still exist and lDestroying is not yet set.
    cleanup();
    setDestroying();
    releaseMembers();
}

void bkCustom::release()
{
    // A hook that calls release again during destroySteps returns here, so the object is not
    // deleted twice.
    if (m_destroyStepsDone) return;
    m_destroyStepsDone = true;
    destroySteps();
    delete this;
}

QObject* bkCustom::newObject(const QString& property, const QString& className, const QString&, const QString&)
{
    QObject* o = bkObjectFactory::createInstance(className, {});
    if (o) {
        o->setParent(this);
        watchMember(o);
    }
    QObjectAdapter::writeProperty(this, property.toStdString(), QObjectAdapter::fromObject(o));
    return o;
}

bool bkCustom::calledFromThisClass() const
{
    // The running operation is the innermost frame; its caller the one before.
    const auto& frames = operationFrames();
    if (frames.size() < 2) return false;
    return frames[frames.size() - 2].object == this;
}

bool bkCustom::debugLog(const QString& message)
{
    if (!m_lDebugLog) return false;
    QFile f(QDir::current().filePath(m_name + QStringLiteral(".txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QString line = QString::fromStdString(formatDateTime(DateTime::now(), centuryInDump())) +
                         QStringLiteral(" - ") + redactSecrets(message) + QStringLiteral("\r\n");
    return f.write(line.toUtf8()) >= 0;
}
