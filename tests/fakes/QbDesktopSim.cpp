/*
 * Forwards each processor call to one shared simulated company, converting between QString and
 * std::string, so sessions and records live in the company and not in the processor object.
 * Registration makes the factory's "QBXML" key create these forwarders and replaces that creator
 * when it ends.
 */
#include "QbDesktopSim.h"

#include "QbUnavailableProcessor.h"
#include "bkObjectFactory.h"

QbDesktopSim::QbDesktopSim(std::shared_ptr<QbSimCompany> company, QObject* parent)
    : bk::QbRequestProcessor(parent), m_company(std::move(company))
{
}

void QbDesktopSim::openConnection(const QString& appId, const QString& appName)
{
    m_company->openConnection(appId.toStdString(), appName.toStdString());
}

QString QbDesktopSim::beginSession(const QString& companyFile, const QString& openMode)
{
    return QString::fromStdString(m_company->beginSession(companyFile.toStdString(), openMode.toStdString()));
}

QString QbDesktopSim::processRequest(const QString& ticket, const QString& request)
{
    return QString::fromStdString(m_company->processRequest(ticket.toStdString(), request.toStdString()));
}

void QbDesktopSim::endSession(const QString& ticket) { m_company->endSession(ticket.toStdString()); }

void QbDesktopSim::closeConnection() { m_company->closeConnection(); }

QbDesktopSim::Registration::Registration(std::shared_ptr<QbSimCompany> company)
{
    // The lambda holds its own shared_ptr, so the company stays alive for this creator even after
    // the test has dropped its pointer.
    bkObjectFactory::registerClass(QStringLiteral("QBXML"), [company](const QVariantList&) -> QObject* {
        company->created();
        return new QbDesktopSim(company);
    });
}

QbDesktopSim::Registration::~Registration()
{
    // Installs a fixed creator, not the one found at construction: ending an inner Registration
    // does not bring an outer one back.
    bkObjectFactory::registerClass(QStringLiteral("QBXML"),
                                   [](const QVariantList&) -> QObject* { return new bk::QbUnavailableProcessor(); });
}
