#pragma once

#include "bkQbSessionHolder.h"

namespace bk {
class QbPosRequestProcessor;
}

// The process-wide holder of the shared QuickBooks Point of Sale session:
// the request processor ("oObject"), the number of objects that joined the
// session ("nCount") and the session ticket ("cTicket"). It lives in the
// public variable oQBPOSXML, which owns it: releasing that variable
// (releaseGlobal) destroys the holder, and its cleanup ends the session and
// closes the connection.
class bkQBPOSMasterObject : public bkQbSessionHolder {
    Q_OBJECT

public:
    explicit bkQBPOSMasterObject(QObject* parent = nullptr);
    ~bkQBPOSMasterObject() override;

    // The holder in oQBPOSXML; null while there is none.
    static bkQBPOSMasterObject* global();
    // Makes the holder of a session just begun, counting its first user, and
    // stores it in oQBPOSXML; takes the processor over.
    static bkQBPOSMasterObject* createGlobal(bk::QbPosRequestProcessor* processor, const QString& ticket);
    // Drops oQBPOSXML, which ends the session when nothing else holds the holder.
    static void releaseGlobal();

    bk::QbPosRequestProcessor* processor() const;

protected:
    // Ends the session with its ticket, then closes the connection, then lets
    // the processor go. A failure of either step goes to the error manager;
    // the other step is still taken.
    void cleanup() override;

private:
    bool m_cleanedUp = false;
};
