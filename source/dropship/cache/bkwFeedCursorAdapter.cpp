/*
 * Loads the supplier table and answers from it by key or as a list. The text look-ups search the
 * rows already in the cursor, while getListArray queries first and so shows the table's present
 * rows.
 */
#include "bkwFeedCursorAdapter.h"

#include "CacheLists.h"

bkwFeedCursorAdapter::bkwFeedCursorAdapter(QObject* parent) : bkwDataCacheCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwFeedCursorAdapter");
    m_alias = QStringLiteral("wxcachefeed");
    m_tables = QStringLiteral("feed");
    m_cursorSchema = QStringLiteral("pk I, name C(100), shortName C(3), onDemandOrderScript M, active L");
    m_updatableFieldList = QStringLiteral("name, shortName, onDemandOrderScript, active");
    setCommand(QStringLiteral("select * from feed"));
}

void bkwFeedCursorAdapter::setupSelectCmd() { setCommand(QStringLiteral("select * from feed")); }

void bkwFeedCursorAdapter::addTags() { addTag(QStringLiteral("pk"), QStringLiteral("pk")); }

QString bkwFeedCursorAdapter::textOf(qint64 key, const char* field)
{
    return guard("getFeedName", [&]() -> QString {
        bk::Cursor& c = requireCursor();
        // Only visible rows are searched, and row number 0 means that none of them has the key.
        const bk::RecNo r = bk::dropship::rowWithKey(c, visibleRows(), key);
        return r ? bk::dropship::trimmedText(c.value(r, field)) : QString();
    });
}

QString bkwFeedCursorAdapter::getFeedName(qint64 key) { return textOf(key, "name"); }

QString bkwFeedCursorAdapter::getShortName(qint64 key) { return textOf(key, "shortname"); }

QVariantList bkwFeedCursorAdapter::getListArray()
{
    return guard("getListArray", [&]() -> QVariantList {
        // A query that fails gives the same blank row the list has when there is no supplier.
        if (query() < 0) return QVariantList{QVariantList{QString(), qint64(0)}};
        return bk::dropship::listArray(requireCursor(), visibleRows(), "name");
    });
}
