#pragma once

#include "QbPosRequestProcessor.h"

namespace bk {

// The processor the program makes for "QBPOSXML" on this platform: the
// Point of Sale program and its SDK run on Windows only, so every step is
// refused with one clear reason, which reaches the error manager.
class QbPosUnavailableProcessor : public QbPosRequestProcessor {
    Q_OBJECT

public:
    static constexpr const char* kReason = "No QuickBooks Point of Sale request processor is available on this computer.";

    explicit QbPosUnavailableProcessor(QObject* parent = nullptr) : QbPosRequestProcessor(parent) {}

    void openConnection(const QString& appId, const QString& appName) override;
    QString beginSession(const QString& connectionString) override;
    QString processRequest(const QString& ticket, const QString& request) override;
    void endSession(const QString& ticket) override;
    void closeConnection() override;
    QString currentCompanyFileName() override;
};

} // namespace bk
