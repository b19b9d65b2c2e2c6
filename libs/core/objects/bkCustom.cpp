#include "bkCustom.h"

#include "Names.h"
#include "QObjectAdapter.h"
#include "bkErrorMgr.h"
#include "bkObjectFactory.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace bk;

namespace {

bool errorBeingHandled()
{
    const bkErrorMgr* em = bkErrorMgr::global();
    return em && em->lProcessingError();
}

// The text of a property in the dump; none for values without one (lists, maps).
std::optional<QString> dumpText(const QVariant& v)
{
    if (QObjectAdapter::holdsObjectType(v)) return QObjectAdapter::objectOf(v) ? QStringLiteral("(Object)") : QString();
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QStringList: return std::nullopt;
    default: break;
    }
    const Value value = QObjectAdapter::toValue(v);
    if (value.isNull()) return std::nullopt;
    return QString::fromStdString(value.toString());
}

} // namespace

bkCustom::Operation::Operation(bkCustom& owner, const char* method, int line)
    : m_frame(&owner, owner.m_name, QString::fromLatin1(method), line)
{
    if (DataSession* s = owner.operationSession()) m_session.emplace(*s);
}

bkCustom::bkCustom(QObject* parent) : QObject(parent) {}

bkCustom::~bkCustom()
{
    m_tearingDown = true;
    m_lDestroying = true;
    // Members still get their own hooks run, as they would when released.
    const QObjectList kids = children();
    for (QObject* c : kids)
        if (auto* k = qobject_cast<bkCustom*>(c); k && !k->m_destroyStepsDone) k->release();
}

bool bkCustom::init(const QVariantList&)
{
    load();
    return true;
}

QObject* bkCustom::getObjectRef(const QString& keyIn, const QString& propertyIn)
{
    m_lIsNewObjRef = false;
    QString key = keyIn;
    QString property = propertyIn;
    beforeGetObjectRef(key, property);
    const QString prop = property.isEmpty() ? QStringLiteral("o") + key : property;
    const std::string propName = prop.toStdString();
    QObject* member = QObjectAdapter::objectOf(QObjectAdapter::readProperty(this, propName));
    if (!member) {
        member = getMemberObject(key, {}, prop);
        if (member) m_lIsNewObjRef = true;
    }
    afterGetObjectRef(key.toLower(), member);
    return member;
}

QObject* bkCustom::getMemberObject(const QString& key, const QString& classLib, const QString& property)
{
    if (errorBeingHandled() || m_lDestroying) return nullptr;
    bkObjectFactory& factory = bkObjectFactory::instance();
    // Set immediately before the make it is meant for: nDataSession is one-shot.
    factory.setNDataSession(memberDataSession());
    QObject* member = classLib.isEmpty() ? factory.make(key) : factory.make(key, classLib);
    if (member) {
        member->setParent(this);
        watchMember(member);
        if (QObjectAdapter::hasProperty(member, "lGenerateUniqueAlias"))
            QObjectAdapter::writeProperty(member, "lGenerateUniqueAlias", true);
    }
    if (!property.isEmpty()) QObjectAdapter::writeProperty(this, property.toStdString(), QObjectAdapter::fromObject(member));
    return member;
}

// A member deleted by someone else must not leave a dangling pointer behind
// in its property.
void bkCustom::watchMember(QObject* member)
{
    connect(member, &QObject::destroyed, this, [this](QObject* gone) {
        if (m_tearingDown) return;
        for (const QString& p : QObjectAdapter::propertyList(this)) {
            const std::string n = p.toStdString();
            if (QObjectAdapter::objectOf(QObjectAdapter::readProperty(this, n)) == gone)
                QObjectAdapter::writeProperty(this, n, QObjectAdapter::fromObject(nullptr));
        }
    });
}

bool bkCustom::releaseMember(const QString& propertyName)
{
    QString name = propertyName;
    if (name.startsWith(QLatin1String("this."), Qt::CaseInsensitive)) name = name.mid(5);
    const std::string n = name.toStdString();
    if (QObjectAdapter::isReadOnly(this, n)) return false;
    const QVariant v = QObjectAdapter::readProperty(this, n);
    QObject* member = QObjectAdapter::objectOf(v);
    if (!member) return true;
    QObjectAdapter::writeProperty(this, n, QObjectAdapter::fromObject(nullptr));
    // Only what this object owns is destroyed; a reference to an object
    // owned elsewhere (a global, a sibling) is only dropped.
    if (member->parent() == this) {
        if (auto* k = qobject_cast<bkCustom*>(member))
            k->release();
        else
            delete member;
    }
    return true;
}

void bkCustom::autoReleaseMembers()
{
    QStringList names = QObjectAdapter::propertyList(this);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return icompare(a.toStdString(), b.toStdString()) < 0; });
    for (const QString& n : names)
        if (n.startsWith(QLatin1Char('o'), Qt::CaseInsensitive)) releaseMember(n.toUpper());
}

void bkCustom::destroySteps()
{
    cleanup();
    m_lDestroying = true;
    releaseMembers();
}

void bkCustom::release()
{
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

bool bkCustom::centuryInDump() const { return DataSession::current().settings().century; }

QString bkCustom::getObjectDump() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString out = QString::fromStdString(formatDateTime(DateTime::now(), centuryInDump())) +
                  QStringLiteral(" - Object dump for ") + m_name + QLatin1Char(':') + crlf + crlf;
    QStringList names = QObjectAdapter::propertyList(this);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return icompare(a.toStdString(), b.toStdString()) < 0; });
    for (const QString& n : names) {
        const std::string key = n.toStdString();
        std::optional<QString> text;
        try {
            text = dumpText(QObjectAdapter::readProperty(this, key));
        } catch (const std::exception&) {
            continue;
        }
        if (!text) continue;
        if (isSecretName(key) && !text->isEmpty()) text = QString::fromLatin1(kRedacted);
        else text = redactSecrets(*text);
        out += n.toUpper() + QStringLiteral("\t\t") + *text + crlf;
    }
    return out;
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

int bkCustom::memberDataSession() const { return DataSession::current().id(); }

QString bkCustom::error(int errorNo, const QString& method, int lineNo, const QString& message)
{
    bkErrorMgr* em = bkErrorMgr::global();
    if (!em) throw bkRuntimeError(errorNo, message.toStdString());
    bkException ex(errorNo, message, m_name + QLatin1Char(':') + method, lineNo);
    if (std::exception_ptr p = std::current_exception()) {
        try {
            std::rethrow_exception(p);
        } catch (const bkRaisedError& e) {
            ex.details = e.details();
        } catch (...) {
        }
    }
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    ex.objects = getObjectDump() + crlf2 + QString(50, QLatin1Char('-')) + crlf2 + ex.objects;
    return em->handleError(&ex);
}

void bkCustom::performAction(const QString& action, int errorNo)
{
    if (action.isEmpty()) return; // continue: the operation answers its neutral result
    // "return to master" and every other action abandon the running code.
    throw ReturnToMaster{errorNo};
}
