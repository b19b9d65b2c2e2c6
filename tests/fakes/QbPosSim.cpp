/*
 * Forwards each processor call to one shared simulated store, converting between QString and
 * std::string, so tickets and records belong to the store and several processors see the same
 * state. Registration makes the factory's "QBPOSXML" key create these forwarders and replaces that
 * creator when it ends.
 */
#include "QbPosSim.h"

#include "QbPosUnavailableProcessor.h"
#include "bkObjectFactory.h"

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

QbPosSim::QbPosSim(std::shared_ptr<QbPosSimCompany> company, QObject* parent)
    : bk::QbPosRequestProcessor(parent), m_company(std::move(company))
{
}

void QbPosSim::openConnection(const QString& appId, const QString& appName)
{
    m_company->openConnection(appId.toStdString(), appName.toStdString());
}

QString QbPosSim::beginSession(const QString& connectionString)
{
    return q(m_company->beginSession(connectionString.toStdString()));
}

QString QbPosSim::processRequest(const QString& ticket, const QString& request)
{
    return q(m_company->processRequest(ticket.toStdString(), request.toStdString()));
}

void QbPosSim::endSession(const QString& ticket) { m_company->endSession(ticket.toStdString()); }

void QbPosSim::closeConnection() { m_company->closeConnection(); }

QString QbPosSim::currentCompanyFileName() { return q(m_company->currentCompanyFileName()); }

QbPosSim::Registration::Registration(std::shared_ptr<QbPosSimCompany> company)
{
    // Tells the store about a creation before the processor exists, so processors that never
    // connect are reported too. The captured shared_ptr keeps the store alive for this creator.
    bkObjectFactory::registerClass(QStringLiteral("QBPOSXML"), [company](const QVariantList&) -> QObject* {
        company->created();
        return new QbPosSim(company);
    });
}

QbPosSim::Registration::~Registration()
{
    bkObjectFactory::registerClass(QStringLiteral("QBPOSXML"),
                                   [](const QVariantList&) -> QObject* { return new bk::QbPosUnavailableProcessor(); });
}
