#include "bkwMenuFacet.h"

#include "BuiltClasses.h"
#include "MenuTasks.h"
#include "QObjectAdapter.h"
#include "bkApplication.h"

using bk::QObjectAdapter;
using bk::shell::MenuEntry;

namespace {

// The entry reaches the pad the main window keeps.
QObject* keptPad(QObject* own)
{
    QObject* window = QObjectAdapter::readProperty(QObjectAdapter::globalObject("oApp"), "oAppMainForm").value<QObject*>();
    QObject* kept = window ? QObjectAdapter::readProperty(window, "oMenuFacet").value<QObject*>() : nullptr;
    return kept ? kept : own;
}

QString text(const QVariant& v) { return v.toString(); }

} // namespace

QList<MenuEntry> bkwMenuFacet::entries()
{
    return {{QStringLiteral("Run Quorvel refresh"), QLatin1Char('R'),
             [this] { QMetaObject::invokeMethod(keptPad(this), "runQuorvelRefresh"); }},
            {QStringLiteral("Check Quorvel refresh status"), QLatin1Char('s'),
             [this] { QMetaObject::invokeMethod(keptPad(this), "checkQuorvelRefresh"); }}};
}

void bkwMenuFacet::runQuorvelRefresh()
{
    guard("runQuorvelRefresh", [this] {
        bk::shell::Owned job(bk::makeIfBuilt(QStringLiteral("quorvelUserJob")));
        if (!job) return;
        const auto status = [&] {
            return text(QObjectAdapter::toVariant(QObjectAdapter::invoke(job.get(), "getStatus", {})));
        };
        const QString before = status();
        QString message;
        if (before == QLatin1String("Job done.")) {
            const bool ran = QObjectAdapter::toVariant(QObjectAdapter::invoke(job.get(), "run", {})).toBool();
            message = ran ? QStringLiteral("Job submitted: ") + status()
                          : QStringLiteral("Job failed: ") + QObjectAdapter::readProperty(job.get(), "cErrorText").toString();
        } else {
            message = QStringLiteral("Unable to submit job: ") + before;
            // A status the service did not give says why it is unknown.
            const QString why = QObjectAdapter::readProperty(job.get(), "cErrorText").toString().trimmed();
            if (before == QLatin1String("Status unknown.") && !why.isEmpty()) message += QLatin1Char(' ') + why;
        }
        if (auto* a = qobject_cast<bkApplication*>(app())) a->postMessage(message);
        checkQuorvelRefresh();
    });
}

void bkwMenuFacet::checkQuorvelRefresh() { bk::shell::openForm(QStringLiteral("bkwQuorvelRefreshStatus")); }
