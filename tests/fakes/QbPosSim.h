#pragma once

#include "QbPosRequestProcessor.h"
#include "QbPosSimCompany.h"

#include <memory>

// A QuickBooks Point of Sale request processor in this process, over a
// simulated store (QbPosSimCompany). Tests register it under the factory key
// "QBPOSXML" for as long as a Registration lives; every processor the program
// makes meanwhile talks to the same store.
class QbPosSim : public bk::QbPosRequestProcessor {
    Q_OBJECT

public:
    explicit QbPosSim(std::shared_ptr<QbPosSimCompany> company, QObject* parent = nullptr);

    void openConnection(const QString& appId, const QString& appName) override;
    QString beginSession(const QString& connectionString) override;
    QString processRequest(const QString& ticket, const QString& request) override;
    void endSession(const QString& ticket) override;
    void closeConnection() override;
    QString currentCompanyFileName() override;

    // Puts the simulator under "QBPOSXML"; the program's own processor comes
    // back when it ends.
    class Registration {
    public:
        explicit Registration(std::shared_ptr<QbPosSimCompany> company);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
    };

private:
    std::shared_ptr<QbPosSimCompany> m_company;
};
