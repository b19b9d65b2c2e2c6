/*
 * Reads and creates rows that tie a product or family to related ones, and turns the visible rows
 * into a comma-separated list of web keys. The setters store the owner and child kinds and the
 * owner key, both as defaults for new rows and, for the owner, as values that setupSelectCmd binds
 * into the query. getRelatedList then works on the open cursor and asks the product or family
 * adapter for each child's web key.
 */
#include "bkwProductRelatedCursorAdapter.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

using bk::Value;

namespace {

// The store's field for the list holds 250 characters.
constexpr int kBigCommerceListLimit = 250;

} // namespace

bkwProductRelatedCursorAdapter::bkwProductRelatedCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwProductRelatedCursorAdapter");
    m_alias = QStringLiteral("bkprodrelated");
    useTable(QStringLiteral("productRelated"));
    m_selectCmd = QStringLiteral("select * from productRelated where parent = '<<Parent>>' and fkParent = <<FKParent>>");
}

void bkwProductRelatedCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("fkChild"), QStringLiteral("fkChild"));
}

void bkwProductRelatedCursorAdapter::setCParent(const QString& kind)
{
    // Upper case without outer blanks is the stored form; getRelatedList compares the child kind
    // with "PRODUCT" exactly.
    m_cParent = kind.trimmed().toUpper();
    setFieldDefault(QStringLiteral("parent"), Value(m_cParent.toStdString()));
}

void bkwProductRelatedCursorAdapter::setNFKParent(qint64 key)
{
    m_nFKParent = key;
    setFieldDefault(QStringLiteral("fkParent"), Value(int64_t(key)));
}

void bkwProductRelatedCursorAdapter::setCChild(const QString& kind)
{
    m_cChild = kind.trimmed().toUpper();
    setFieldDefault(QStringLiteral("child"), Value(m_cChild.toStdString()));
}

void bkwProductRelatedCursorAdapter::setupSelectCmd()
{
    QString select = m_selectCmd;
    if (m_lAllRelated) {
        // Cuts the command at its first " where", found without regard to case, so the rows of
        // every owner come back.
        const qsizetype at = select.toLower().indexOf(QLatin1String(" where"));
        if (at >= 0) select.truncate(at);
    }
    // The kind and key are bound, so one prepared statement serves every
    // owner; a command that names the kind unquoted gets it as a literal.
    select.replace(QLatin1String("'<<Parent>>'"), QStringLiteral(":relatedParent"));
    select.replace(QLatin1String("<<FKParent>>"), QStringLiteral(":relatedOwner"));
    QString kind = m_cParent;
    kind.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The quoted placeholder has to be replaced before this one. The other way round, this line
    // would fill in the text between the quotes and the bound parameter would have no place.
    select.replace(QLatin1String("<<Parent>>"), kind);
    m_whereParams.set("relatedParent", Value(m_cParent.toStdString()));
    m_whereParams.set("relatedOwner", Value(int64_t(m_nFKParent)));
    m_selectCmd = cleanupSelect(select);
}

QString bkwProductRelatedCursorAdapter::getRelatedList()
{
    return guard("getRelatedList", [&]() -> QString {
        const bool guarded =
            bk::catalog::settingText("oApp", "cWebApp").trimmed().compare(QLatin1String("BigCommerce"), Qt::CaseInsensitive) == 0;
        bk::Cursor& c = requireCursor();
        QString list;
        for (bk::RecNo r : visibleRows()) {
            // Any kind other than PRODUCT is looked up as a family. The trim removes padding from
            // the fixed-width column.
            const bool product = bk::rtrim(c.value(r, "child").toString()) == "PRODUCT";
            auto* child = qobject_cast<bkwCursorAdapter*>(getObjectRef(product ? QStringLiteral("product") : QStringLiteral("family")));
            if (!child)
                throw bkRuntimeError(bk::err::InvalidOperation, "No table class for the related records.");
            const Value key = child->getWebPK(c.value(r, "fkChild").toInt(), true);
            const int64_t webKey = key.isNull() ? 0 : key.toInt();
            if (webKey <= 0) continue;
            const QString digits = QString::number(webKey);
            // The list already ends in a comma, and the 1 counts the next one. With 245 characters
            // held, a four-digit key comes to 250 and is added; a five-digit key comes to 251 and
            // ends the list, even if a shorter key follows.
            if (guarded && list.size() + 1 + digits.size() > kBigCommerceListLimit) break;
            list += digits + QLatin1Char(',');
        }
        // Drops the last comma; an empty list stays empty.
        list.chop(1);
        return list;
    });
}
