/*
 * Cuts the feed table's list down to the feeds switched on in the remote configuration. Without
 * that configuration, or for a feed with no short name, the switch counts as off.
 */
#include "FeedSwitches.h"

#include "QObjectAdapter.h"

namespace bk::dropship {

QVariantList enabledFeeds(QObject* feeds)
{
    QVariantList rows;
    if (!feeds) return rows;
    QMetaObject::invokeMethod(feeds, "getListArray", Q_RETURN_ARG(QVariantList, rows));
    QObject* remote = QObjectAdapter::globalObject("oRemoteConfig");
    // Runs backward because removeAt moves the later rows down; going forward would skip a row.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        QString shortName;
        QMetaObject::invokeMethod(feeds, "getShortName", Q_RETURN_ARG(QString, shortName),
                                  Q_ARG(qint64, rows.at(i).toList().value(1).toLongLong()));
        shortName = shortName.trimmed();
        const std::string name = "lFeed" + shortName.toStdString() + "Enabled";
        const QVariant on = remote && !shortName.isEmpty() ? QObjectAdapter::readProperty(remote, name) : QVariant();
        if (!on.isValid() || !on.toBool()) rows.removeAt(i);
    }
    return rows;
}

} // namespace bk::dropship
