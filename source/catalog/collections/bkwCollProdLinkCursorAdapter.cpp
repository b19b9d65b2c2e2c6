#include "bkwCollProdLinkCursorAdapter.h"

using bk::Value;

bkwCollProdLinkCursorAdapter::bkwCollProdLinkCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCollProdLinkCursorAdapter");
    m_alias = QStringLiteral("bkcplink");
    useTable(QStringLiteral("collProdLink"));
    // Shown, never written.
    m_cursorSchema += QStringLiteral(", collectionName C(240), memberName C(240)");
}

void bkwCollProdLinkCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("fkCollProd"), QStringLiteral("fkCollectionProduct"));
}

void bkwCollProdLinkCursorAdapter::setCParent(const QString& kind)
{
    guard("cParent", [&] {
        if (cursor()) cursorClose();
        m_cParent = kind.trimmed().toUpper();
        setFieldDefault(QStringLiteral("parent"), Value(m_cParent.toStdString()));
    });
}

void bkwCollProdLinkCursorAdapter::setNFKParent(qint64 key)
{
    guard("nFKParent", [&] {
        if (cursor()) cursorClose();
        m_nFKParent = key;
        if (!m_lAllLinks) setFieldDefault(QStringLiteral("fkParent"), Value(int64_t(key)));
    });
}

void bkwCollProdLinkCursorAdapter::setupSelectCmd()
{
    // The inner join with the collection row hides a link whose collection
    // is gone. Kinds are compared without trailing blanks: the column keeps
    // them blank-filled to its width. The joins stand in a derived table, so
    // a condition added to the query (pk = 12) names one column only.
    QString select = QStringLiteral(
        "select * from (select l.*, c.name as collectionName, "
        "case when rtrim(l.parent) = 'PRODUCT' then p.name else f.name end as memberName "
        "from collProdLink l join product c on c.pk = l.fkCollectionProduct "
        "left join product p on rtrim(l.parent) = 'PRODUCT' and p.pk = l.fkParent "
        "left join family f on rtrim(l.parent) = 'FAMILY' and f.pk = l.fkParent) links");
    if (!m_lAllLinks) {
        QString kind = m_cParent;
        kind.replace(QLatin1Char('\''), QStringLiteral("''"));
        select += QStringLiteral(" where rtrim(parent) = '%1' and fkParent = %2").arg(kind).arg(m_nFKParent);
    }
    m_selectCmd = cleanupSelect(select);
}
