#include "signInFlow.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "bkOAuth2.h"
#include "bkObjectFactory.h"
#include "optionfiles.h"
#include "shellPaths.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>

namespace bk::shell {

namespace {
std::function<QDateTime()>& clock()
{
    static std::function<QDateTime()> c;
    return c;
}
} // namespace

Settings signInSettings() { return {{"nOAuthListenPort", 3017.0}, {"nOAuthWaitLimit", 90000.0}}; }

std::unique_ptr<bkOAuth2> makeOAuthObject()
{
    QObject* o = bkObjectFactory::instance().make(QStringLiteral("chilkatOAuth2"));
    auto* flow = qobject_cast<bkOAuth2*>(o);
    if (!flow) delete o;
    return std::unique_ptr<bkOAuth2>(flow);
}

int awaitSignIn(bkOAuth2& flow, int limitMs)
{
    QElapsedTimer waited;
    waited.start();
    while (flow.flowState() < 3 && waited.elapsed() < limitMs) flow.sleepMs(100);
    return flow.flowState();
}

QString logFolder()
{
    if (QObject* app = QObjectAdapter::globalObject("oApp")) {
        const QString folder = QObjectAdapter::readProperty(app, "cXMLPath").toString();
        if (!folder.trimmed().isEmpty()) return withSeparator(folder);
    }
    return withSeparator(AppServices::current().getAppHome()) + QStringLiteral("log/");
}

void writeBlankedResponse(const QString& response, const QStringList& blanked, const QString& fileName)
{
    nlohmann::ordered_json answer = nlohmann::ordered_json::parse(response.toStdString(), nullptr, false);
    if (!answer.is_object()) return;
    for (const QString& name : blanked)
        if (answer.contains(name.toStdString())) answer[name.toStdString()] = "";
    const QString folder = logFolder();
    QDir().mkpath(folder);
    bk::writeFileAtomically(folder + fileName, QByteArray::fromStdString(answer.dump(2)));
}

QDateTime signInNow() { return clock() ? clock()() : QDateTime::currentDateTime(); }

void setSignInClock(std::function<QDateTime()> c) { clock() = std::move(c); }

} // namespace bk::shell
