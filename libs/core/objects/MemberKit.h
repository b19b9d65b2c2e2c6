#pragma once

#include "DataSession.h"
#include "bkException.h"
#include "bkRuntimeError.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>
#include <source_location>
#include <type_traits>
#include <utility>
#include <vector>

namespace bk {

// What every framework object shares, visual or not: members made by key on
// first use through the factory, held as QObject children in the property
// "o" + key, released when the owner goes; and the error routing that hands
// a fault of one of the owner's operations to the error manager and carries
// out the action it answers.
//
// The kit is a second base beside the owner's Qt class (QObject, QTimer, a
// widget); the owner hands itself in so that the kit reaches its properties.
class MemberKit {
public:
    virtual ~MemberKit();
    MemberKit(const MemberKit&) = delete;
    MemberKit& operator=(const MemberKit&) = delete;

    QString name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    // Subclasses may also answer true while an error is being handled.
    virtual bool lDestroying() const { return m_lDestroying; }
    bool lIsNewObjRef() const { return m_lIsNewObjRef; }

    // The member for a factory key, made on first use (also when the
    // property holds null); null when none can be made.
    QObject* getObjectRef(const QString& key, const QString& property = {});
    // Always a new object from the factory, stored in the property when one
    // is named; null while an error is being handled or while destroying.
    QObject* getMemberObject(const QString& key, const QString& classLib = {}, const QString& property = {});
    // False when the property is read-only. A leading "this." is allowed.
    bool releaseMember(const QString& propertyName);
    // Releases every member in a property whose name begins with O, or in
    // every property when the owner's rule says so.
    void autoReleaseMembers();

    // Date and time, the name, then one line per property in alphabetical
    // order: NAME, two TABs, the value. Secret values are redacted; a value
    // without a text form is left out.
    virtual QString getObjectDump() const;

    // Runs the owner's teardown (its hooks, then delete). The kit calls it
    // on members it releases.
    virtual void releaseObject() = 0;
    // The kit of an object, when it has one.
    static MemberKit* of(QObject* o) { return dynamic_cast<MemberKit*>(o); }
    // Ends an object made for one task: through its own release (and its
    // hooks) when it has the kit, else deleted. Null is ignored.
    static void release(QObject* o)
    {
        if (!o) return;
        if (MemberKit* k = of(o))
            k->releaseObject();
        else
            delete o;
    }

    // ---- the error routing as an operation boundary ----
    // Runs one operation of the owner. A fault inside goes to the error
    // hook; when the action is to continue, the neutral result (a
    // default-constructed one unless given) is answered; "return to master"
    // unwinds as bk::ReturnToMaster.
    template <typename F>
    auto guard(const char* method, F&& fn, std::source_location loc = std::source_location::current())
    {
        using R = std::invoke_result_t<F&>;
        if constexpr (std::is_void_v<R>) {
            guardOr(method, 0, [&] { fn(); return 0; }, loc);
        } else {
            return guardOr(method, R{}, std::forward<F>(fn), loc);
        }
    }

    template <typename R, typename F>
    R guardOr(const char* method, R neutral, F&& fn, std::source_location loc = std::source_location::current())
    {
        Operation op(*this, method, int(loc.line()));
        try {
            return fn();
        } catch (const bkRuntimeError& e) {
            performAction(error(e.number(), QString::fromLatin1(method), int(loc.line()),
                                QString::fromStdString(e.message())),
                          e.number());
        } catch (const std::exception& e) {
            performAction(error(kForeignFaultNumber, QString::fromLatin1(method), int(loc.line()),
                                QString::fromUtf8(e.what())),
                          kForeignFaultNumber);
        }
        return neutral;
    }

protected:
    MemberKit(QObject* self, QString name);

    // Hooks; empty in the base. The before-hook may change the key and the
    // property name the member is looked for and made under.
    virtual void beforeGetObjectRef(QString& key, QString& property) {}
    virtual void afterGetObjectRef(const QString& keyLower, QObject* member) {}
    virtual void releaseMembers() {}
    virtual void cleanup() {}

    // The error hook: wraps the fault in a bkException with the owner's dump
    // in front and answers the error manager's action. Without an error
    // manager the fault is raised again with its number. Called inside the
    // catch block of the guard.
    virtual QString error(int errorNo, const QString& method, int lineNo, const QString& message);

    // The session made current while an operation runs; null: the current one.
    virtual DataSession* operationSession() { return nullptr; }
    // The data session a member is made in.
    virtual int memberDataSession() const;
    // Date-times of the dump in this session's form.
    virtual bool centuryInDump() const;
    // Whether autoReleaseMembers takes every object-valued property rather
    // than only the O-members.
    virtual bool releasesEveryObject() const { return false; }

    // From the owner's destructor: members it still holds get their own
    // hooks run, as they would when released.
    void releaseChildren();
    void setDestroying() { m_lDestroying = true; }

    QObject* kitOwner() const { return m_self; }
    // Clears the member's property when someone else deletes it.
    void watchMember(QObject* member);

    QString m_name;

private:
    class Operation {
    public:
        Operation(MemberKit& owner, const char* method, int line);

    private:
        OperationScope m_frame;
        std::optional<SessionScope> m_session;
    };

    void performAction(const QString& action, int errorNo);
    bool owns(const QObject* member) const;

    QObject* m_self;
    bool m_lDestroying = false;
    bool m_lIsNewObjRef = false;
    bool m_tearingDown = false;
    std::vector<QPointer<QObject>> m_ownedWidgets;
};

} // namespace bk
