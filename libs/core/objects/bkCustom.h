#pragma once

#include "MemberKit.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The light non-visual base: the member kit (members made by key on first
// use, held as QObject children in the property "o" + key) and the error
// hook that hands every fault of an operation to the error manager. It
// works in the data session of its creator.
//
// Objects of the kit are released with release(), which runs the hooks of
// destruction (cleanup, releaseMembers) before deleting. A plain delete
// still releases the members, but cannot run the object's own hooks.
class bkCustom : public QObject, public bk::MemberKit {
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

    // Runs the steps of destruction and deletes the object. A subclass that
    // holds what must not be lost may refuse, through its error hook.
    virtual void release();
    void releaseObject() override { release(); }

    // The data session the object's operations run in and its members are made in.
    int DataSessionID() const { return memberDataSession(); }
    // The member kit's operations, callable by name (scripts, expressions).
    Q_INVOKABLE QObject* getObjectRef(const QString& key, const QString& property = {})
    {
        return MemberKit::getObjectRef(key, property);
    }
    Q_INVOKABLE QObject* getMemberObject(const QString& key, const QString& classLib = {}, const QString& property = {})
    {
        return MemberKit::getMemberObject(key, classLib, property);
    }
    Q_INVOKABLE bool releaseMember(const QString& propertyName) { return MemberKit::releaseMember(propertyName); }
    Q_INVOKABLE void autoReleaseMembers() { MemberKit::autoReleaseMembers(); }
    Q_INVOKABLE QString getObjectDump() const override { return MemberKit::getObjectDump(); }
    // A property that holds a new object of the class, made directly by
    // class name rather than through the class lookup.
    Q_INVOKABLE QObject* newObject(const QString& property, const QString& className, const QString& classLib = {},
                       const QString& application = {});

    // Whether the operation that called the running one belongs to this object.
    bool calledFromThisClass() const;
    // One line to "<name>.txt" in the current folder while lDebugLog is on.
    Q_INVOKABLE bool debugLog(const QString& message);

protected:
    virtual void postMessage(const QString& message, bool waitWindow) {}
    virtual QVariant requestValue(const QString& prompt, const QString& type, const QVariant& defaultValue,
                                  const QString& caption)
    {
        return defaultValue;
    }

    // cleanup; lDestroying; releaseMembers. bkSession adds autoReleaseMembers.
    virtual void destroySteps();

private:
    bool m_lDebugLog = false;
    bool m_destroyStepsDone = false;
};
