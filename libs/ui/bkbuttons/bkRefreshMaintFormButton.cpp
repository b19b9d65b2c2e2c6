#include "bkRefreshMaintFormButton.h"

#include "ControlKit.h"
#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"

using bk::QObjectAdapter;

void bkRefreshMaintFormButton::onClick()
{
    QObject* host = bk::ui::hostForm(this);
    if (!host) return;
    QObject* wait = QObjectAdapter::objectOf(host->property("oWait"));
    if (wait) QMetaObject::invokeMethod(wait, "waitMessage", Q_ARG(QString, QStringLiteral("Reloading data...")));
    const int rows = int(host->property("aCursorAdapters").toList().size());
    for (int n = 1; n <= rows; ++n) {
        QObject* o = QObjectAdapter::unwrap(QObjectAdapter::invoke(host, "getCursorAdapter", {bk::Value(n)}));
        if (auto* adapter = dynamic_cast<bkCursorAdapter*>(o)) adapter->cursorRefresh();
    }
    if (wait) QMetaObject::invokeMethod(wait, "clear");
}
