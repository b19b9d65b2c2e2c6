#pragma once

#include <QObject>
#include <QString>

namespace bk {

// The QuickBooks Point of Sale SDK request processor, made by the factory key
// "QBPOSXML". A session is begun on a connection string naming the computer
// and its company data; the ticket it answers names the session in every
// later call. Every operation reports its failure by throwing
// QbProcessorError.
class QbPosRequestProcessor : public QObject {
    Q_OBJECT

public:
    explicit QbPosRequestProcessor(QObject* parent = nullptr) : QObject(parent) {}
    ~QbPosRequestProcessor() override = default;

    virtual void openConnection(const QString& appId, const QString& appName) = 0;
    // "Computer Name=...;Company Data=..." in, the session ticket out.
    virtual QString beginSession(const QString& connectionString) = 0;
    // The whole qbposXML request text in, the whole response text out.
    virtual QString processRequest(const QString& ticket, const QString& request) = 0;
    virtual void endSession(const QString& ticket) = 0;
    virtual void closeConnection() = 0;
    // The company data the Point of Sale program has open on this computer.
    virtual QString currentCompanyFileName() = 0;
};

} // namespace bk
