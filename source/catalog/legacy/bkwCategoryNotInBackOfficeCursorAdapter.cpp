/*
 * Two lists over the category table that differ in their where condition and in what they may
 * write back. The second class builds on the first: the base constructor sets table, schema and
 * key field, then the derived one replaces name, alias, select and updatable fields.
 */
#include "bkwCategoryNotInBackOfficeCursorAdapter.h"

#include "GridColumns.h"

namespace {
// Names the columns in the same order as the select below; change both together.
const QString kColumns = QStringLiteral("pk I, posPK C(38), categoryID I, name C(85), lastSave T");
// Ends at "where " so that each constructor can append its own condition.
const QString kSelect = QStringLiteral("select pk, posPK, categoryID, name, lastSave from category where ");
} // namespace

bkwCategoryNotInBackOfficeCursorAdapter::bkwCategoryNotInBackOfficeCursorAdapter(QObject* parent)
    : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCategoryNotInBackOfficeCursorAdapter");
    m_alias = QStringLiteral("bkcnotbo");
    m_tables = QStringLiteral("category");
    m_cWebKeyField = QStringLiteral("categoryID");
    m_cursorSchema = kColumns;
    m_updatableFieldList = QStringLiteral("posPK,name,lastSave");
    // Null and the empty string both count as having no key.
    m_selectCmd = kSelect + QStringLiteral("coalesce(posPK, '') = ''");
}

void bkwCategoryNotInBackOfficeCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("POSPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
}

void bkwCategoryNotInBackOfficeCursorAdapter::setupSelectGrid(bk::GridTarget& grid)
{
    guard("setupSelectGrid", [&] {
        grid.setupColumn(1, alias() + QStringLiteral(".name"), QStringLiteral("Name"), 430,
                         QStringLiteral("bkGridTextBox"), QStringLiteral("bkcctrls"));
        grid.Refresh();
    });
}

bkwCategoryNotInWebCursorAdapter::bkwCategoryNotInWebCursorAdapter(QObject* parent)
    : bkwCategoryNotInBackOfficeCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCategoryNotInWebCursorAdapter");
    m_alias = QStringLiteral("bkcnotweb");
    // The base constructor has already filled this list, so it must be emptied for nothing to be
    // written.
    m_updatableFieldList.clear();
    m_selectCmd = kSelect + QStringLiteral("coalesce(categoryID, 0) = 0");
}

void bkwCategoryNotInWebCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
}
