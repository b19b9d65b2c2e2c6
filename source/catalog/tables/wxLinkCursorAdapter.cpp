/*
 * Limits a subclass's select to the rows of one parent, or lifts that limit for all records. The
 * setters close the cursor, so rows of the former parent cannot be taken for the new one's; query
 * again after setting them.
 */
#include "wxLinkCursorAdapter.h"

#include "Expr.h"

wxLinkCursorAdapter::wxLinkCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("wxLinkCursorAdapter");
}

void wxLinkCursorAdapter::setCParent(const QString& parent)
{
    guard("cParent", [&] {
        cursorClose();
        m_lAllRecords = false;
        // Stored in upper case, so "product" is queried and written to new rows as "PRODUCT".
        m_cParent = parent.toUpper();
        setFieldDefault(QStringLiteral("parent"), bk::Value(m_cParent.toStdString()));
    });
}

void wxLinkCursorAdapter::setNFKParent(qint64 key)
{
    guard("nFKParent", [&] {
        cursorClose();
        m_lAllRecords = false;
        m_nFKParent = key;
        setFieldDefault(QStringLiteral("fkParent"), bk::Value(int64_t(key)));
    });
}

void wxLinkCursorAdapter::setLAllRecords(bool all)
{
    guard("lAllRecords", [&] {
        cursorClose();
        if (all) {
            m_cParent.clear();
            m_nFKParent = 0;
        }
        m_lAllRecords = all;
    });
}

void wxLinkCursorAdapter::setupSelectCmd()
{
    bkwCursorAdapter::setupSelectCmd();
    QString select = m_selectCmd;
    if (m_lAllRecords) {
        const int at = select.indexOf(QLatin1String(" where"), 0, Qt::CaseInsensitive);
        // Everything from the first " where" on is dropped, so the subclass's select must not need
        // any text after it.
        if (at >= 0) select = select.left(at);
    } else {
        select.replace(QLatin1String("<<cParent>>"), QLatin1String(":cParent"));
        select.replace(QLatin1String("<<nFKParent>>"), QLatin1String(":nFKParent"));
        // The existing parameters are copied and set back with the unchanged condition, so a
        // caller's own filter survives.
        bk::Params p = whereParams();
        p.set("cParent", bk::Value(m_cParent.toStdString()));
        p.set("nFKParent", bk::Value(int64_t(m_nFKParent)));
        setCWhere(cWhere(), p);
    }
    m_selectCmd = cleanupSelect(select);
}
