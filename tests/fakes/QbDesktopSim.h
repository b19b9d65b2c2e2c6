#pragma once

#include "QbRequestProcessor.h"
#include "QbSimCompany.h"

#include <memory>

// A QuickBooks desktop request processor in this process, over a simulated
// company (QbSimCompany). Tests and benchmarks register it under the factory
// key "QBXML" for as long as a Registration lives; every processor the
// program makes meanwhile talks to the same company.
class QbDesktopSim : public bk::QbRequestProcessor {
    Q_OBJECT

public:
    explicit QbDesktopSim(std::shared_ptr<QbSimCompany> company, QObject* parent = nullptr);

    void openConnection(const QString& appId, const QString& appName) override;
    QString beginSession(const QString& companyFile, const QString& openMode) override;
    QString processRequest(const QString& ticket, const QString& request) override;
    void endSession(const QString& ticket) override;
    void closeConnection() override;

    // Puts the simulator under "QBXML"; the program's own processor comes back
    // when it ends.
    class Registration {
    public:
        explicit Registration(std::shared_ptr<QbSimCompany> company);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
    };

private:
    std::shared_ptr<QbSimCompany> m_company;
};
