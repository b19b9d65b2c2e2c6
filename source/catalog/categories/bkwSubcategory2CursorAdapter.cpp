/*
 * Shows categories that have a parent and keeps two copies of the parent key in step: fkParent,
 * which is stored, and fkCategory, which exists only in the cursor. The select fills fkCategory
 * from fkParent; save() and preSaveHook() copy it back the other way before the row is written.
 * After the write, postSaveHook() asks a second category adapter, freshly queried, for the full
 * name and corrects the row if it differs.
 */
#include "bkwSubcategory2CursorAdapter.h"

#include "Cursor.h"
#include "TextCompare.h"

using bk::Value;

bkwSubcategory2CursorAdapter::bkwSubcategory2CursorAdapter(QObject* parent) : bkwCategory2CursorAdapter(parent)
{
    m_name = QStringLiteral("bkwSubcategory2CursorAdapter");
    m_alias = QStringLiteral("bksubcategory2");
    m_cursorSchema += QStringLiteral(", fkCategory I");
}

void bkwSubcategory2CursorAdapter::setupSelectCmd()
{
    bkwCategory2CursorAdapter::setupSelectCmd();
    // Part of the select itself rather than of cWhere, so a caller's own
    // condition never lets top-level categories in.
    QString cmd = m_selectCmd;
    // A null parent counts as 0, so both mean top level. The offset 7 is the length of " where ":
    // "... where a = 1" becomes "... where coalesce(fkParent, 0) <> 0 and a = 1".
    const int where = cmd.indexOf(QStringLiteral(" where "));
    const QString hasParent = QStringLiteral("coalesce(fkParent, 0) <> 0");
    cmd = where < 0 ? cmd + QStringLiteral(" where ") + hasParent
                    : cmd.left(where + 7) + hasParent + QStringLiteral(" and ") + cmd.mid(where + 7);
    // The text must match exactly, otherwise the select stays without its fkCategory column.
    cmd.replace(QStringLiteral("select * from category2"),
                QStringLiteral("select category2.*, fkParent as fkCategory from category2"));
    m_selectCmd = cmd;
}

void bkwSubcategory2CursorAdapter::addTags()
{
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("POSPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("fkCategory"), QStringLiteral("fkCategory"));
}

bool bkwSubcategory2CursorAdapter::save(const QVariant& rows, bool noCascade)
{
    bk::CursorPtr c = cursor();
    if (c && !c->eof()) {
        // An empty fkCategory is stored as parent 0, not as null.
        const Value parent = c->get("fkcategory");
        c->replace("fkparent", parent.isNull() ? Value(int64_t(0)) : parent);
    }
    const bool ok = bkwCategory2CursorAdapter::save(rows, noCascade);
    // A refused move puts the stored parent back; the second key follows it.
    if (!ok && c && !c->eof()) c->replace("fkcategory", c->get("fkparent"));
    return ok;
}

void bkwSubcategory2CursorAdapter::preSaveHook()
{
    // Calls bkwCursorAdapter directly, so nothing the category class adds to this hook runs here;
    // postSaveHook() does the same.
    bkwCursorAdapter::preSaveHook();
    bk::Cursor& c = requireCursor();
    if (c.eof()) return;
    const Value parent = c.get("fkcategory");
    c.replace("fkparent", parent.isNull() ? Value(int64_t(0)) : parent);
}

void bkwSubcategory2CursorAdapter::postSaveHook()
{
    bkwCursorAdapter::postSaveHook();
    guard("postSaveHook", [&] {
        bk::Cursor& c = requireCursor();
        if (c.eof()) return;
        auto* tree = qobject_cast<bkwCategory2CursorAdapter*>(getObjectRef(QStringLiteral("category2"),
                                                                            QStringLiteral("oCategories")));
        if (!tree) return;
        // Both switches have to be on before query(), or an ancestor outside the selection would
        // be absent when the name is built.
        tree->setLAllCategories(true);
        tree->setLAllTrees(true);
        // Read again: the saved row and any ancestor saved meanwhile count.
        if (tree->query() < 0) return;
        const QString full = tree->getFullName(c.get("pk").toInt());
        // Trailing blanks are ignored, so a padded but equal name does not change the row again.
        if (QString::fromStdString(bk::rtrim(c.get("fullname").toString())) != full)
            c.replace("fullname", Value(full.toStdString()));
    });
}
