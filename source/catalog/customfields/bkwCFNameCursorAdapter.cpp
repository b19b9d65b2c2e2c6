/*
 * Keeps the list of custom-field names and, when a name is deleted, takes its values along. The
 * cascade borrows the value adapter, widens it to all names for the deletion and then puts its
 * former scope back.
 */
#include "bkwCFNameCursorAdapter.h"

#include "KeyedList.h"
#include "bkwCFTextCursorAdapter.h"

bkwCFNameCursorAdapter::bkwCFNameCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCFNameCursorAdapter");
    m_alias = QStringLiteral("bkcfname");
    useTable(QStringLiteral("cfname"));
    m_nWhereType = kKeyAndUpdatable;
}

void bkwCFNameCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 500, QStringLiteral("TextBox"));
}

void bkwCFNameCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
}

QVariantList bkwCFNameCursorAdapter::getArray(const QVariantList& array)
{
    return guard("getArray", [&] {
        bk::Cursor& c = requireCursor();
        return bk::catalog::keyedList(c, visibleRows(), "name", array);
    });
}

void bkwCFNameCursorAdapter::cascadeDeletes(int64_t key)
{
    auto* values = qobject_cast<bkwCFTextCursorAdapter*>(getObjectRef(QStringLiteral("cfText")));
    if (!values) return;
    // The scope and cascade flag are noted first because the steps below overwrite them. The flag
    // is switched on so that each deleted value cascades to its links in turn.
    const bool wasAll = values->lAllText();
    const qint64 wasName = values->nFKCFName();
    const bool wasCascade = values->property("lCascadeDeletes").toBool();
    values->setLAllText(true);
    values->setProperty("lCascadeDeletes", true);
    values->deleteByCascade(QStringLiteral("fkCFName"), bk::Value(key));
    values->setProperty("lCascadeDeletes", wasCascade);
    values->setLAllText(wasAll);
    // Comes after setLAllText, which had reset the default fkCFName to 0; this call brings back
    // the name's key as default.
    if (!wasAll) values->setNFKCFName(wasName);
}
