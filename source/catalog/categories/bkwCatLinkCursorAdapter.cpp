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
    guard("cParent", [&] {
        if (cursor()) cursorClose();
        m_lAllLinks = false;
        m_cParent = kind.trimmed().toUpper();
        setFieldDefault(QStringLiteral("parent"), Value(m_cParent.toStdString()));
    });
}

void bkwCatLinkCursorAdapter::setNParentPK(qint64 key)
{
    guard("nParentPK", [&] {
        if (cursor()) cursorClose();
        m_lAllLinks = false;
        m_nParentPK = key;
        setFieldDefault(QStringLiteral("fkParent"), Value(int64_t(key)));
    });
}

void bkwCatLinkCursorAdapter::setLAllLinks(bool on)
{
    guard("lAllLinks", [&] {
        if (cursor()) cursorClose();
        m_lAllLinks = on;
        if (on) {
            setFieldDefault(QStringLiteral("parent"), Value(std::string()));
            setFieldDefault(QStringLiteral("fkParent"), Value(int64_t(0)));
        }
    });
}

void bkwCatLinkCursorAdapter::setupSelectCmd()
{
    m_selectCmd = QStringLiteral("select * from CatLink");
    if (m_lAllLinks) return;
    // The kind is upper-cased letters of a fixed set; it still travels as a
    // literal only after every quote is doubled.
    QString kind = m_cParent;
    kind.replace(QLatin1Char('\''), QStringLiteral("''"));
    m_selectCmd += QStringLiteral(" where parent = '%1' and fkParent = %2").arg(kind).arg(m_nParentPK);
}

void bkwCatLinkCursorAdapter::deleteByCascade(const QString& keyField, const Value& keyValue)
{
    guard("deleteByCascade", [&] {
        m_lAllLinks = true;
        bkCursorAdapter::deleteByCascade(keyField, keyValue);
        if (cursor()) cursorClose();
        m_cParent.clear();
        m_nParentPK = 0;
        m_lAllLinks = false;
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
