/*
 * Keeps the values of custom fields, normally those of one name, and joins in the name's text. A
 * change of scope closes the cursor, and the select is built from the scope held at the next
 * query. Lookup by text and the checks before a merge read the stored table apart from the cursor,
 * so they do not depend on which rows it holds. Merging and deleting both reach into the link
 * table, since links point to values by key.
 */
#include "bkwCFTextCursorAdapter.h"

#include "KeyedList.h"
#include "Names.h"
#include "StoredRows.h"
#include "bkwCFLinkCursorAdapter.h"

#include <map>

using bk::Value;

bkwCFTextCursorAdapter::bkwCFTextCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCFTextCursorAdapter");
    m_alias = QStringLiteral("bkcftext");
    useTable(QStringLiteral("cftext"));
    m_nWhereType = kKeyAndUpdatable;
}

void bkwCFTextCursorAdapter::setLAllText(bool on)
{
    guard("lAllText", [&] {
        // The rows held belong to the old scope, so the cursor goes before the flag changes.
        if (cursor()) cursorClose();
        m_lAllText = on;
        // With all names in view no single one can own a new value, hence the default 0. Switching
        // the flag off does not bring the earlier default back; a caller that wants it sets
        // nFKCFName afterwards.
        if (on) setFieldDefault(QStringLiteral("fkCFName"), Value(int64_t(0)));
    });
}

void bkwCFTextCursorAdapter::setNFKCFName(qint64 key)
{
    guard("nFKCFName", [&] {
        if (cursor()) cursorClose();
        m_nFKCFName = key;
        setFieldDefault(QStringLiteral("fkCFName"), Value(int64_t(key)));
    });
}

void bkwCFTextCursorAdapter::setupSelectCmd()
{
    m_selectCmd = QStringLiteral("select cftext.*, cfname.name from cftext inner join cfname on cfname.pk = cftext.fkCFName");
    // The key is a qint64, so it can be placed in the text as digits. A key of 0 still adds the
    // condition, so an adapter without a scope does not read the whole table.
    if (!m_lAllText) m_selectCmd += QStringLiteral(" where cftext.fkCFName = %1").arg(m_nFKCFName);
}

void bkwCFTextCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 500, QStringLiteral("TextBox"));
    addGridColumn(QStringLiteral("text"), QStringLiteral("Text"), 500, QStringLiteral("TextBox"));
}

void bkwCFTextCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkCFName"), QStringLiteral("fkCFName"));
    addTag(QStringLiteral("text"), QStringLiteral("upper(text)"));
}

QVariantList bkwCFTextCursorAdapter::getArray(const QVariantList& array)
{
    return guard("getArray", [&] {
        bk::Cursor& c = requireCursor();
        return bk::catalog::keyedList(c, visibleRows(), "text", array);
    });
}

qint64 bkwCFTextCursorAdapter::getPKByText(const QString& text)
{
    return guard("getPKByText", [&]() -> qint64 {
        if (m_nFKCFName <= 0) return 0;
        // Both sides are right-trimmed and put in upper case: "Red  " is looked up as "RED" and
        // finds a stored "red". Leading blanks are kept and make a difference.
        const bk::CursorPtr rows = bk::catalog::readStored(
            *this, "select pk from cftext where fkCFName = ?1 and upper(rtrim(text)) = ?2",
            {Value(int64_t(m_nFKCFName)), Value(bk::upper(bk::rtrim(text.toStdString())))});
        if (!rows || rows->reccount() == 0) return 0;
        return rows->reccount() == 1 ? rows->value(1, 0).toInt() : -1;
    });
}

// Checks both values, repoints the links one by one, and only then deletes the emptied value. A
// false return leaves the reason in m_cErrorText for the checks and the link steps.
bool bkwCFTextCursorAdapter::merge(qint64 fromPK, qint64 toPK)
{
    return guard("merge", [&] {
        // Both values with their names, as stored now.
        const bk::CursorPtr rows = bk::catalog::readStored(
            *this,
            "select cftext.pk, cftext.fkCFName, cfname.name from cftext inner join cfname on cfname.pk = "
            "cftext.fkCFName where cftext.pk = ?1 or cftext.pk = ?2",
            {Value(int64_t(fromPK)), Value(int64_t(toPK))});
        // Maps each pk to its name key and name text. A pk that is not stored, or whose name is
        // gone and so fails the inner join, has no entry and is caught by the next check.
        std::map<qint64, std::pair<qint64, QString>> found;
        for (bk::RecNo r = 1; rows && r <= rows->reccount(); ++r)
            found[rows->value(r, 0).toInt()] = {rows->value(r, 1).toInt(), bk::catalog::storedText(rows->value(r, 2))};
        if (fromPK == toPK || !found.count(fromPK) || !found.count(toPK)) {
            m_cErrorText = QStringLiteral("Cannot merge custom field value %1 into %2: both values must exist and differ.")
                               .arg(fromPK)
                               .arg(toPK);
            return false;
        }
        // Names are compared by key, so two name rows with the same spelling still count as
        // different fields.
        if (found[fromPK].first != found[toPK].first) {
            m_cErrorText = QStringLiteral("Cannot merge values of different custom fields: %1 and %2.")
                               .arg(found[fromPK].second.trimmed(), found[toPK].second.trimmed());
            return false;
        }

        bk::Cursor& own = requireCursor();
        // The current row is remembered so that the cursor can return to it; 0 stands for no
        // current row.
        const qint64 was = own.eof() ? 0 : own.get("pk").toInt();

        auto* links = qobject_cast<bkwCFLinkCursorAdapter*>(getObjectRef(QStringLiteral("cfLink"), QStringLiteral("oCFLinkMerge")));
        if (!links) {
            m_cErrorText = QStringLiteral("No custom-field link table could be made.");
            return false;
        }
        // Links of every parent have to move, so the parent scope is lifted first and the
        // condition then narrows the rows to those of the old value.
        links->setLAllLinks(true);
        bk::Params p;
        p.set("fromPK", Value(int64_t(fromPK)));
        links->setCWhere(QStringLiteral("CFLINK.fkCFText = :fromPK"), p);
        // The destructor removes the condition on each way out of the method, early returns
        // included. Otherwise it would stay on the link adapter and limit its later queries.
        struct Clear {
            bkCursorAdapter& a;
            ~Clear() { a.setCWhere(QString()); }
        } clear{*links};
        if (links->query() < 0) {
            m_cErrorText = links->cErrorText();
            return false;
        }
        for (links->goTop(); !links->eof(); links->skip(1)) {
            // Merging 12 into 15 turns each link's fkCFText from 12 to 15; parent and fkParent are
            // left as they are. If a save fails the method returns before the deletion, so the
            // links still on 12 keep their value.
            links->replace(QStringLiteral("fkCFText"), Value(int64_t(toPK)));
            // A link that cannot move keeps the value it points to.
            if (!links->save()) {
                m_cErrorText = links->cErrorText();
                return false;
            }
        }
        // The deletion must follow the moves, because cascadeDeletes removes the links that still
        // point to the deleted value.
        if (seek(Value(int64_t(fromPK)), QStringLiteral("pk")) && !delete_()) return false;
        // If the remembered row was the merged one it no longer exists, and the cursor goes to the
        // top instead.
        if (!was || !seek(Value(int64_t(was)), QStringLiteral("pk"))) goTop();
        return true;
    });
}

void bkwCFTextCursorAdapter::cascadeDeletes(int64_t key)
{
    auto* links = qobject_cast<bkwCFLinkCursorAdapter*>(getObjectRef(QStringLiteral("cfLink")));
    if (!links) return;
    // The link adapter's scope and flag are read before they are changed. All links must be in
    // view, since a value can be attached to many parents and a scoped cursor would show those of
    // one.
    const bool wasAll = links->lAllLinks();
    const QString wasParent = links->cParent();
    const qint64 wasKey = links->nFKParent();
    const bool wasCascade = links->property("lCascadeDeletes").toBool();
    links->setProperty("lCascadeDeletes", true);
    links->setLAllLinks(true);
    links->deleteByCascade(QStringLiteral("fkCFText"), Value(key));
    links->setProperty("lCascadeDeletes", wasCascade);
    if (wasAll) {
        links->setLAllLinks(true);
    } else {
        // A single-parent scope is restored from both of its parts, the kind and then the key.
        links->setCParent(wasParent);
        links->setNFKParent(wasKey);
    }
}
