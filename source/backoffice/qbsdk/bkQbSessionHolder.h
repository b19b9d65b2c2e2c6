#pragma once

#include "bkCustom.h"

#include <QPointer>
#include <QString>

// What the holders of the shared QuickBooks sessions (desktop and Point of
// Sale) have in common: the request processor ("oObject"), the session
// ticket ("cTicket") and the number of objects that joined the session
// ("nCount"). A holder lives in a public variable, which owns it: dropping
// the variable destroys the holder, whose cleanup ends the session.
class bkQbSessionHolder : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(QObject* oObject READ oObject)
    Q_PROPERTY(QString cTicket MEMBER m_cTicket)
    Q_PROPERTY(int nCount READ getCount)

public:
    QObject* oObject() const { return m_oObject.data(); }
    QString cTicket() const { return m_cTicket; }

    void incrementCount() { ++m_nCount; }
    void decrementCount() { --m_nCount; }
    int getCount() const { return m_nCount; }

protected:
    explicit bkQbSessionHolder(QObject* parent = nullptr) : bkCustom(parent) {}

    // Takes the processor over with the session's ticket, and stores the
    // holder in the public variable of that name.
    void holdInGlobal(const char* name, QObject* processor, const QString& ticket);
    // The processor goes with the ticket; the subclass's cleanup ends the
    // session first.
    void dropProcessor();

    QPointer<QObject> m_oObject;
    QString m_cTicket;
    int m_nCount = 0;
};
