#pragma once

#include "MemberKit.h"

#include <QObject>
#include <QVariantList>

// The container base as a non-visual object (the application object, the
// profiles): the full member kit, and on destruction cleanup, lDestroying,
// releaseMembers and the release of every O-member.
class bkContainer : public QObject, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(bool lDestroying READ lDestroying)
    Q_PROPERTY(bool lIsNewObjRef READ lIsNewObjRef)
    Q_PROPERTY(bool lAutoEnableMembers MEMBER m_lAutoEnableMembers)
    Q_PROPERTY(bool enabled MEMBER m_enabled)
    Q_PROPERTY(bool visible MEMBER m_visible)

public:
    explicit bkContainer(QObject* parent = nullptr);
    ~bkContainer() override;

    // The factory's initialisation; false refuses the creation.
    virtual bool init(const QVariantList& values = {});

    void release();
    void releaseObject() override { release(); }

    // With lAutoEnableMembers every member takes the container's enabled and
    // visible state, then each member that can refresh does.
    Q_INVOKABLE virtual void refresh();
    // Refreshes every member except the one given (compared by identity).
    Q_INVOKABLE void refreshExcept(QObject* control);
    // Calls save() of every member that has one, in member order, never
    // stopping; false when any member's save answered false.
    Q_INVOKABLE virtual bool save();

protected:
    // The order of teardown; the kit's release rule follows it.
    virtual void destroySteps();
    // Members in their order: the children that are objects of the kit's
    // properties first made, then any other child.
    QObjectList members() const;

private:
    bool m_done = false;
    bool m_lAutoEnableMembers = false;
    bool m_enabled = true;
    bool m_visible = true;
};
