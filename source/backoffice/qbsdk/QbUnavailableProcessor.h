#pragma once

#include "QbRequestProcessor.h"

namespace bk {

// The processor the program makes for "QBXML" on this platform: QuickBooks
// desktop and its SDK run on Windows only, so every step is refused with one
// clear reason, which reaches the user through the connection's error text.
class QbUnavailableProcessor : public QbRequestProcessor {
    Q_OBJECT

public:
    static constexpr const char* kReason = "No QuickBooks request processor is available on this computer.";

    explicit QbUnavailableProcessor(QObject* parent = nullptr) : QbRequestProcessor(parent) {}

    void openConnection(const QString& appId, const QString& appName) override;
    QString beginSession(const QString& companyFile, const QString& openMode) override;
    QString processRequest(const QString& ticket, const QString& request) override;
    void endSession(const QString& ticket) override;
    void closeConnection() override;
};

} // namespace bk
