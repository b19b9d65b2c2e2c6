#include "bkwCatLinkCursorAdapter.h"

#include "Cursor.h"
#include "TextCompare.h"
#include "bkwCategory2CursorAdapter.h"

#include <QRegularExpression>

#include <memory>
#include <set>

using bk::Value;

bkwCatLinkCursorAdapter::bkwCatLinkCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCatLinkCursorAdapter");
    m_alias = QStringLiteral("bkcatlink");
    useTable(QStringLiteral("CatLink"));
}

void bkwCatLinkCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("fkCategory"), QStringLiteral("fkCategory"));
}

void bkwCatLinkCursorAdapter::setCParent(const QString& kind)
{
    guard("cParent", [&] { m_scope.setKind(*this, kind); });
}

void bkwCatLinkCursorAdapter::setNParentPK(qint64 key)
{
    guard("nParentPK", [&] { m_scope.setKey(*this, key); });
}

void bkwCatLinkCursorAdapter::setLAllLinks(bool on)
{
    guard("lAllLinks", [&] { m_scope.setAll(*this, on); });
}

void bkwCatLinkCursorAdapter::setupSelectCmd()
{
    m_selectCmd = QStringLiteral("select * from CatLink") + m_scope.condition();
}

void bkwCatLinkCursorAdapter::deleteByCascade(const QString& keyField, const Value& keyValue)
{
    guard("deleteByCascade", [&] {
        m_scope.setAll(*this, true);
        bkCursorAdapter::deleteByCascade(keyField, keyValue);
        if (cursor()) cursorClose();
        m_scope.clear();
    });
}

bool bkwCatLinkCursorAdapter::isLinkedByKeysList(const QString& keys)
{
    return guard("isLinkedByKeysList", [&] {
        std::set<qint64> wanted;
        for (const QString& k : keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) wanted.insert(k.trimmed().toLongLong());
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows())
            if (wanted.count(c.value(r, "fkcategory").toInt())) return true;
        return false;
    });
}

bool bkwCatLinkCursorAdapter::isLinked(const QVariant& category, bool withDescendants)
{
    return guard("isLinked", [&] {
        static const QRegularExpression keyList(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
        const bool number = category.typeId() != QMetaType::QString;
        const QString text = category.toString();
        bool linked = false;
        if (number || keyList.match(text).hasMatch()) {
            linked = isLinkedByKeysList(text);
        } else {
            const QString wanted = text.trimmed().toUpper();
            bk::Cursor& c = requireCursor();
            for (bk::RecNo r : visibleRows()) {
                const QString name = QString::fromStdString(bk::rtrim(c.value(r, "categoryname").toString())).trimmed().toUpper();
                if (withDescendants ? name.startsWith(wanted) : name == wanted) {
                    linked = true;
                    break;
                }
            }
        }
        if (!linked && withDescendants && number) {
            std::unique_ptr<bkwCategory2CursorAdapter, void (*)(bkwCategory2CursorAdapter*)> tree(
                new bkwCategory2CursorAdapter(), [](bkwCategory2CursorAdapter* t) { t->release(); });
            if (tree->init(QVariantList{workSession().id()})) {
                tree->setLAllTrees(true);
                linked = isLinkedByKeysList(tree->getBranchKeysDown(category.toLongLong()));
            }
        }
        return linked;
    });
}
