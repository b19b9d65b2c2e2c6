#pragma once

#include <QObject>
#include <QString>

namespace bk {

// The QuickBooks desktop SDK request processor, made by the factory key
// "QBXML". One connection carries one session at a time; the ticket that
// beginSession answers names the session in every later call. Every
// operation reports its failure by throwing QbProcessorError.
class QbRequestProcessor : public QObject {
    Q_OBJECT

public:
    explicit QbRequestProcessor(QObject* parent = nullptr) : QObject(parent) {}
    ~QbRequestProcessor() override = default;

    virtual void openConnection(const QString& appId, const QString& appName) = 0;
    // The open mode is the SDK's number as text ("2": whatever mode the
    // company file is open in). Answers the session ticket.
    virtual QString beginSession(const QString& companyFile, const QString& openMode) = 0;
    // The whole qbXML request text in, the whole response text out.
    virtual QString processRequest(const QString& ticket, const QString& request) = 0;
    virtual void endSession(const QString& ticket) = 0;
    virtual void closeConnection() = 0;
};

} // namespace bk
