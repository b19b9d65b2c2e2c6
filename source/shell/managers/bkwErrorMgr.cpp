#include "bkwErrorMgr.h"

#include "AppServices.h"
#include "SecretNames.h"
#include "bkObjectFactory.h"
#include "bkSlack.h"

#include <QSysInfo>

#include <memory>

namespace {
bool g_productExecutable = false;
}

bkwErrorMgr::bkwErrorMgr(QObject* parent) : bkErrorMgr(parent) { m_name = QStringLiteral("bkwErrorMgr"); }

void bkwErrorMgr::setProductExecutable(bool on) { g_productExecutable = on; }
bool bkwErrorMgr::isProductExecutable() { return g_productExecutable; }

QString bkwErrorMgr::handleError(bkException* ex)
{
    QString action = bkErrorMgr::handleError(ex);
    if (!g_productExecutable && action.compare(QLatin1String(kSetStepOn), Qt::CaseInsensitive) != 0) {
        action = QString::fromLatin1(kCancel);
        setProcessingError(false);
    }
    return action;
}

void bkwErrorMgr::notifyError(bkException* ex)
{
    try {
        sendSlackMessage(ex);
    } catch (const std::exception&) {
        // A chat that cannot be reached must not change how the error ends.
    }
}

QStringList bkwErrorMgr::noticeLines(const bkException* ex) const
{
    const QString company = bk::AppServices::current().cCompanyName();
    QString computer = qEnvironmentVariable("COMPUTERNAME");
    if (computer.isEmpty()) computer = QSysInfo::machineHostName();
    const QString number = QString::number(ex ? ex->errorno : 0);
    const QString tab = QStringLiteral("\t");
    // The texts are those of the log row: redacted.
    return {
        QString(),
        QStringLiteral("*Error ") + number + QStringLiteral(" at ") + company + QLatin1Char('*'),
        QString(),
        QStringLiteral("*Company:*") + tab + company,
        QStringLiteral("*Computer:*") + tab + computer,
        QStringLiteral("*Version:*") + tab + bk::AppServices::current().cVersion(),
        QStringLiteral("*Error #:*") + tab + number,
        QStringLiteral("*Method:*") + tab + bk::redactSecrets(ex ? ex->procedure : QString()),
        QStringLiteral("*Line #:*") + tab + QString::number(ex ? ex->lineno : 0),
        QStringLiteral("*Message:*") + tab + bk::redactSecrets(ex ? ex->message : QString()),
        QString(),
        QStringLiteral("*Call Stack:*"),
        QString(),
        QStringLiteral("```"),
        bk::redactSecrets(ex ? ex->stack : QString()),
        QStringLiteral("```"),
    };
}

QString bkwErrorMgr::sendSlackMessage(bkException* ex)
{
    std::unique_ptr<QObject> made(bkObjectFactory::instance().make(QStringLiteral("slack")));
    auto* slack = qobject_cast<bkSlack*>(made.get());
    if (!slack || slack->cWebhookURL.empty()) return {};
    slack->cChannel = "bugs";
    for (const QString& line : noticeLines(ex)) slack->addText(line.toStdString());
    return QString::fromStdString(slack->sendMessage());
}
