#pragma once

#include "DataSession.h"
#include "bkException.h"
#include "bkRuntimeError.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <exception>
#include <optional>
#include <source_location>
#include <type_traits>
#include <utility>

// The light non-visual base: members made by key on first use, held as
// QObject children in the property "o" + key, and the error hook that hands
// every fault of an operation to the error manager. It works in the data
// session of its creator.
//
// Objects of the kit are released with release(), which runs the hooks of
// destruction (cleanup, releaseMembers) before deleting. A plain delete
// still releases the members, but cannot run the object's own hooks.
class bkCustom : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(bool lDestroying READ lDestroying)
    Q_PROPERTY(bool lIsNewObjRef READ lIsNewObjRef)
    Q_PROPERTY(bool lDebugLog MEMBER m_lDebugLog)
    Q_PROPERTY(int DataSessionID READ DataSessionID)

public:
    explicit bkCustom(QObject* parent = nullptr);
    ~bkCustom() override;

    // Initialisation with the values of the factory's make; false refuses
    // the creation (the factory then answers null).
    virtual bool init(const QVariantList& values = {});
    virtual void load() {}

    QString name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    bool lDestroying() const { return m_lDestroying; }
    bool lIsNewObjRef() const { return m_lIsNewObjRef; }
    // The data session the object's operations run in and its members are made in.
    int DataSessionID() const { return memberDataSession(); }

    // ---- member objects ----
    // The member for a factory key, made on first use (also when the
    // property holds null); null when none can be made.
    Q_INVOKABLE QObject* getObjectRef(const QString& key, const QString& property = {});
    // Always a new object from the factory, stored in the property when one
    // is named; null while an error is being handled or while destroying.
    Q_INVOKABLE QObject* getMemberObject(const QString& key, const QString& classLib = {}, const QString& property = {});
    // False when the property is read-only. A leading "this." is allowed.
    Q_INVOKABLE bool releaseMember(const QString& propertyName);
    // Releases every member in a property whose name begins with O.
    Q_INVOKABLE void autoReleaseMembers();
    // Runs the steps of destruction and deletes the object.
    void release();
    // A property that holds a new object of the class, made directly by
    // class name rather than through the class lookup.
    Q_INVOKABLE QObject* newObject(const QString& property, const QString& className, const QString& classLib = {},
                       const QString& application = {});

    // Date and time, the name, then one line per property in alphabetical
    // order: NAME, two TABs, the value. Secret values are redacted.
    Q_INVOKABLE QString getObjectDump() const;
    // Whether the operation that called the running one belongs to this object.
    bool calledFromThisClass() const;
    // One line to "<name>.txt" in the current folder while lDebugLog is on.
    Q_INVOKABLE bool debugLog(const QString& message);

    // ---- the error hook as an operation boundary ----
    // Runs one operation of this object. A fault inside goes to the error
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
            performAction(error(bk::kForeignFaultNumber, QString::fromLatin1(method), int(loc.line()),
                                QString::fromUtf8(e.what())),
                          bk::kForeignFaultNumber);
        }
        return neutral;
    }

protected:
    // Hooks; empty in the base. The before-hook may change the key and the
    // property name the member is looked for and made under.
    virtual void beforeGetObjectRef(QString& key, QString& property) {}
    virtual void afterGetObjectRef(const QString& keyLower, QObject* member) {}
    virtual void releaseMembers() {}
    virtual void cleanup() {}
    virtual void postMessage(const QString& message, bool waitWindow) {}
    virtual QVariant requestValue(const QString& prompt, const QString& type, const QVariant& defaultValue,
                                  const QString& caption)
    {
        return defaultValue;
    }

    // The error hook: wraps the fault in a bkException with this object's
    // dump in front and answers the error manager's action. Without an error
    // manager the fault is raised again with its number. Called inside the
    // catch block of the guard.
    virtual QString error(int errorNo, const QString& method, int lineNo, const QString& message);

    // The session made current while an operation runs; null: the current one.
    virtual bk::DataSession* operationSession() { return nullptr; }
    // The data session a member is made in.
    virtual int memberDataSession() const;
    // cleanup; lDestroying; releaseMembers. bkSession adds autoReleaseMembers.
    virtual void destroySteps();
    // Date-times of the dump in this session's form.
    virtual bool centuryInDump() const;

    QString m_name = QStringLiteral("bkCustom");

private:
    class Operation {
    public:
        Operation(bkCustom& owner, const char* method, int line);

    private:
        bk::OperationScope m_frame;
        std::optional<bk::SessionScope> m_session;
    };

    void performAction(const QString& action, int errorNo);
    void watchMember(QObject* member);

    bool m_lDestroying = false;
    bool m_lIsNewObjRef = false;
    bool m_lDebugLog = false;
    bool m_destroyStepsDone = false;
    bool m_tearingDown = false;
};
