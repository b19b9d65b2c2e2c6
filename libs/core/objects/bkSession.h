#pragma once

#include "DataSession.h"
#include "bkCustom.h"

#include <memory>

// The base of the framework's non-visual objects: the member kit and error
// hook of bkCustom, and a private data session in which the object's
// operations run and its members are made.
class bkSession : public bkCustom {
    Q_OBJECT

public:
    explicit bkSession(QObject* parent = nullptr);
    ~bkSession() override;

    // Hides deleted rows, opens tables shared, then load().
    bool init(const QVariantList& values = {}) override;
    // Runs setsets on the private session.
    void load() override;

    bk::DataSession& dataSession() { return *m_session; }
    const bk::DataSession& dataSession() const { return *m_session; }
    int dataSessionId() const { return m_session->id(); }

    // The fixed settings of the framework's sessions, in their order.
    static void setsets(bk::SessionSettings& s);

protected:
    bk::DataSession* operationSession() override { return m_session.get(); }
    int memberDataSession() const override { return m_session->id(); }
    void destroySteps() override;
    bool centuryInDump() const override { return m_session->settings().century; }

private:
    std::unique_ptr<bk::DataSession> m_session;
};
