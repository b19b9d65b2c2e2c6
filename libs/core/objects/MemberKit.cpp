#include "MemberKit.h"

#include "Names.h"
#include "QObjectAdapter.h"
#include "bkErrorMgr.h"
#include "bkObjectFactory.h"

#include <QMetaProperty>

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bk {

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

QStringList sortedProperties(const QObject* o)
{
    const QStringList names = QObjectAdapter::propertyList(o);
    // Each name converted once, not again at every comparison.
    std::vector<std::pair<std::string, qsizetype>> keys;
    keys.reserve(std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) keys.emplace_back(names[i].toStdString(), i);
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return icompare(a.first, b.first) < 0; });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto& k : keys) sorted << names[k.second];
    return sorted;
}

// The method's name as a text. Guards in a loop name a few methods again and
// again, one inside the other: the names met last are not converted again.
QString methodText(const char* method)
{
    if (!method) return QString();
    struct Known {
        std::string name;
        QString text;
    };
    constexpr std::size_t kKept = 8;
    thread_local std::array<Known, kKept> known;
    thread_local std::size_t filled = 0;
    thread_local std::size_t nextOut = 0;
    const std::string_view name(method);
    for (std::size_t i = 0; i < filled; ++i)
        if (std::string_view(known[i].name) == name) return known[i].text;
    const std::size_t slot = filled < kKept ? filled++ : std::exchange(nextOut, (nextOut + 1) % kKept);
    known[slot].name = name;
    known[slot].text = QString::fromLatin1(method);
    return known[slot].text;
}

// For each property the object's class declares below QObject, in order,
// whether the property its name is read under can hold an object: one of a
// pointer to a QObject class, or a variant. Worked out once for each class.
std::vector<bool> objectHolding(const QObject* o)
{
    struct Known {
        const char* className = nullptr;
        int count = 0;
        std::vector<bool> objectHolders;
    };
    // Kept past the end of main: objects still go after it.
    static auto* lock = new std::mutex;
    static auto* knownByClass = new std::unordered_map<const QMetaObject*, Known>;
    const QMetaObject* mo = o->metaObject();
    std::lock_guard<std::mutex> holding(*lock);
    Known& k = (*knownByClass)[mo];
    // A class made at run time may take the place of one that went.
    if (k.className == mo->className() && k.count == mo->propertyCount()) return k.objectHolders;
    k = Known{mo->className(), mo->propertyCount(), {}};
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const int read = mo->indexOfProperty(QObjectAdapter::findProperty(o, mo->property(i).name()).constData());
        const QMetaType type = read >= 0 ? mo->property(read).metaType() : QMetaType();
        k.objectHolders.push_back(!type.isValid() || (type.flags() & QMetaType::PointerToQObject) ||
                          type == QMetaType::fromType<QVariant>());
    }
    return k.objectHolders;
}

} // namespace

MemberKit::Operation::Operation(MemberKit& owner, const char* method, int line)
    : m_frame(owner.m_self, owner.m_name, methodText(method), line)
{
    if (DataSession* s = owner.operationSession()) m_session.emplace(*s);
}

MemberKit::MemberKit(QObject* self, QString name) : m_name(std::move(name)), m_self(self) {}

MemberKit::~MemberKit() = default;

void MemberKit::releaseChildren()
{
    m_tearingDown = true;
    m_lDestroying = true;
    const QObjectList kids = m_self->children();
    for (QObject* c : kids)
        if (MemberKit* k = of(c)) k->releaseObject();
    // A window member goes with its owner even when it would only hide
    // itself on release; its destructor runs its own steps.
    for (const QPointer<QObject>& w : std::exchange(m_ownedWidgets, {}))
        if (w) delete w.data();
}

bool MemberKit::owns(const QObject* member) const
{
    if (member->parent() == m_self) return true;
    return std::any_of(m_ownedWidgets.begin(), m_ownedWidgets.end(),
                       [member](const QPointer<QObject>& w) { return w.data() == member; });
}

QObject* MemberKit::getObjectRef(const QString& keyIn, const QString& propertyIn)
{
    m_lIsNewObjRef = false;
    QString key = keyIn;
    QString property = propertyIn;
    beforeGetObjectRef(key, property);
    const QString prop = property.isEmpty() ? QStringLiteral("o") + key : property;
    QObject* member = QObjectAdapter::objectOf(QObjectAdapter::readProperty(m_self, prop.toStdString()));
    if (!member) {
        member = getMemberObject(key, {}, prop);
        if (member) m_lIsNewObjRef = true;
    }
    afterGetObjectRef(key.toLower(), member);
    return member;
}

QObject* MemberKit::getMemberObject(const QString& key, const QString& classLib, const QString& property)
{
    if (errorBeingHandled() || m_lDestroying) return nullptr;
    bkObjectFactory& factory = bkObjectFactory::instance();
    // Set immediately before the make it is meant for: nDataSession is one-shot.
    factory.setNDataSession(memberDataSession());
    QObject* member = classLib.isEmpty() ? factory.make(key) : factory.make(key, classLib);
    if (member) {
        // A window made as a member stays a window of its own; only its
        // lifetime follows the owner.
        if (member->isWidgetType())
            m_ownedWidgets.emplace_back(member);
        else
            member->setParent(m_self);
        watchMember(member);
        if (QObjectAdapter::hasProperty(member, "lGenerateUniqueAlias"))
            QObjectAdapter::writeProperty(member, "lGenerateUniqueAlias", true);
    }
    if (!property.isEmpty())
        QObjectAdapter::writeProperty(m_self, property.toStdString(), QObjectAdapter::fromObject(member));
    return member;
}

// A member deleted by someone else must not leave a dangling pointer behind
// in its property.
void MemberKit::watchMember(QObject* member)
{
    QObject::connect(member, &QObject::destroyed, m_self, [this](QObject* gone) {
        if (m_tearingDown) return;
        const auto clear = [&](const std::string& n) {
            if (QObjectAdapter::objectOf(QObjectAdapter::readProperty(m_self, n)) == gone)
                QObjectAdapter::writeProperty(m_self, n, QObjectAdapter::fromObject(nullptr));
        };
        // In the order of propertyList; a declared property of any other
        // type never holds an object, so it is not read.
        const QMetaObject* mo = m_self->metaObject();
        const QList<QByteArray> dynamic = m_self->dynamicPropertyNames();
        const std::vector<bool> objectHolders = objectHolding(m_self);
        const int first = QObject::staticMetaObject.propertyCount();
        for (int i = first; i < mo->propertyCount(); ++i)
            if (objectHolders[std::size_t(i - first)]) clear(QString::fromLatin1(mo->property(i).name()).toStdString());
        for (const QByteArray& n : dynamic)
            if (!n.startsWith("_q_")) clear(QString::fromUtf8(n).toStdString());
    });
}

bool MemberKit::releaseMember(const QString& propertyName)
{
    QString name = propertyName;
    if (name.startsWith(QLatin1String("this."), Qt::CaseInsensitive)) name = name.mid(5);
    const std::string n = name.toStdString();
    if (QObjectAdapter::isReadOnly(m_self, n)) return false;
    QObject* member = QObjectAdapter::objectOf(QObjectAdapter::readProperty(m_self, n));
    if (!member) return true;
    QObjectAdapter::writeProperty(m_self, n, QObjectAdapter::fromObject(nullptr));
    // Only what this object owns is destroyed; a reference to an object
    // owned elsewhere (a global, a sibling) is only dropped.
    if (owns(member)) {
        if (MemberKit* k = of(member))
            k->releaseObject();
        else
            delete member;
    }
    return true;
}

void MemberKit::autoReleaseMembers()
{
    const bool every = releasesEveryObject();
    for (const QString& n : sortedProperties(m_self))
        if (every || n.startsWith(QLatin1Char('o'), Qt::CaseInsensitive)) releaseMember(n.toUpper());
}

bool MemberKit::centuryInDump() const { return DataSession::current().settings().century; }

int MemberKit::memberDataSession() const { return DataSession::current().id(); }

QString MemberKit::getObjectDump() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString out = QString::fromStdString(formatDateTime(DateTime::now(), centuryInDump())) +
                  QStringLiteral(" - Object dump for ") + m_name + QLatin1Char(':') + crlf + crlf;
    for (const QString& n : sortedProperties(m_self)) {
        const std::string key = n.toStdString();
        std::optional<QString> text;
        try {
            text = dumpText(QObjectAdapter::readProperty(m_self, key));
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

QString MemberKit::error(int errorNo, const QString& method, int lineNo, const QString& message)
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

void MemberKit::performAction(const QString& action, int errorNo)
{
    if (action.isEmpty()) return; // continue: the operation answers its neutral result
    // "return to master" and every other action abandon the running code.
    throw ReturnToMaster{errorNo};
}

} // namespace bk
