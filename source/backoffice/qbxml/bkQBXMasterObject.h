#pragma once

#include "bkQbSessionHolder.h"

namespace bk {
class QbRequestProcessor;
}

// The process-wide holder of the shared QuickBooks desktop SDK session: the
// request processor, the session ticket and the count of connected qbXML
// objects. It lives in the public variable oQBXML, which owns it: releasing
// that variable (releaseGlobal) destroys the holder, and its cleanup ends the
// session and closes the connection.
class bkQBXMasterObject : public bkQbSessionHolder {
    Q_OBJECT

public:
    explicit bkQBXMasterObject(QObject* parent = nullptr);
    ~bkQBXMasterObject() override;

    // The holder in oQBXML; null while there is none.
    static bkQBXMasterObject* global();
    // Makes the holder of a new session and stores it in oQBXML; takes the
    // processor over.
    static bkQBXMasterObject* createGlobal(bk::QbRequestProcessor* processor, const QString& ticket);
    // Drops oQBXML, which ends the session when nothing else holds the holder.
    static void releaseGlobal();

    bk::QbRequestProcessor* processor() const;

protected:
    // Ends the session with its ticket and closes the connection (only with
    // a ticket), then lets the processor go. Failures of the processor here
    // are logged as non-fatal: there is nobody left to tell.
    void cleanup() override;

private:
    bool m_cleanedUp = false;
};
