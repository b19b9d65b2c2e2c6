/*
 * Holds the links between owners and subcategories, either for one owner kind and key or for the
 * whole table. The scope setters only record values and field defaults; setupSelectCmd turns them
 * into the select, so a changed scope shows after the next query. refreshNames switches to the
 * whole table for a while to bring the stored full names in line with the subcategories.
 */
#include "bkwSubcatLinkCursorAdapter.h"

#include "Cursor.h"
#include "TextCompare.h"
#include "bkwSubcategoryCursorAdapter.h"

#include <map>
#include <memory>

using bk::Value;

bkwSubcatLinkCursorAdapter::bkwSubcatLinkCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwSubcatLinkCursorAdapter");
    m_alias = QStringLiteral("bksubcatlink");
    useTable(QStringLiteral("SubcatLink"));
    m_cSelectCMD = QStringLiteral("select * from SubcatLink where parent = '<<cParent>>' and fkParent = <<ParentPK>>");
    m_selectCmd = m_cSelectCMD;
}

void bkwSubcatLinkCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("fkSubcat"), QStringLiteral("fkSubcategory"));
    addTag(QStringLiteral("catName"), QStringLiteral("upper(categoryName)"));
}

// Trimmed and upper-cased once here, so new rows and the select use the same spelling: " product "
// becomes "PRODUCT".
void bkwSubcatLinkCursorAdapter::setCParent(const QString& kind)
{
    m_cParent = kind.trimmed().toUpper();
    setFieldDefault(QStringLiteral("parent"), Value(m_cParent.toStdString()));
}

// With all links in scope there is no single owner, so the key is remembered but not made the
// default for new rows.
void bkwSubcatLinkCursorAdapter::setNParentPK(qint64 key)
{
    m_nParentPK = key;
    if (!m_lAllLinks) setFieldDefault(QStringLiteral("fkParent"), Value(int64_t(key)));
}

void bkwSubcatLinkCursorAdapter::setupSelectCmd()
{
    // Starts from the template each time, because m_selectCmd is overwritten below and would no
    // longer hold the placeholders for the next scope.
    QString cmd = m_cSelectCMD.isEmpty() ? m_selectCmd : m_cSelectCMD;
    if (m_lAllLinks) {
        // Cutting at the where clause leaves "select * from SubcatLink"; the placeholders go with
        // it and the replacements below find nothing.
        const int where = cmd.toLower().indexOf(QStringLiteral(" where"));
        if (where >= 0) cmd = cmd.left(where);
    }
    // The kind travels inside a literal: every quote in it is doubled.
    QString kind = m_cParent;
    kind.replace(QLatin1Char('\''), QStringLiteral("''"));
    cmd.replace(QStringLiteral("<<cParent>>"), kind);
    cmd.replace(QStringLiteral("<<ParentPK>>"), QString::number(m_nParentPK));
    m_selectCmd = cleanupSelect(cmd);
}

bool bkwSubcatLinkCursorAdapter::isLinked(const QVariant& subcategory)
{
    return guard("isLinked", [&] {
        const int type = subcategory.typeId();
        const bool text = type == QMetaType::QString;
        const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                            type == QMetaType::ULongLong || type == QMetaType::Double;
        // The type decides the comparison: the text "12" is looked up as a name, the number 12 as
        // a key.
        if (!text && !number) return false;
        const QString wanted = QString::fromStdString(bk::rtrim(subcategory.toString().toStdString())).toUpper();
        // Exact against the stored name: longer than the field, nothing matches.
        if (text && wanted.size() > 100) return false;
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            if (number ? c.value(r, "fksubcategory").toInt() == subcategory.toLongLong()
                       : QString::fromStdString(bk::rtrim(c.value(r, "categoryname").toString())).toUpper() == wanted)
                return true;
        }
        return false;
    });
}

void bkwSubcatLinkCursorAdapter::refreshNames()
{
    guard("refreshNames", [&] {
        const bool was = m_lAllLinks;
        // A cursor filled for one owner has to go, or the isOpen test further down would keep its
        // few rows instead of reading the whole table.
        if (cursor() && !was) cursorClose();
        m_lAllLinks = true;
        // Puts the flag back on every way out, including the early return and an exception.
        struct Restore {
            bool& flag;
            bool was;
            ~Restore() { flag = was; }
        } restore{m_lAllLinks, was};
        // A separate adapter reads all subcategories; the deleter hands it to release() instead of
        // deleting it directly.
        std::unique_ptr<bkwSubcategoryCursorAdapter, void (*)(bkwSubcategoryCursorAdapter*)> subs(
            new bkwSubcategoryCursorAdapter(), [](bkwSubcategoryCursorAdapter* s) { s->release(); });
        if (!subs->init(QVariantList{workSession().id()}) || subs->query() < 0) return;
        std::map<qint64, QString> names;
        for (qint64 pk : subs->keysInOrder()) names[pk] = subs->getFullName(pk);
        if (!isOpen()) query();
        bk::Cursor& c = requireCursor();
        const int field = c.fieldIndex("categoryname");
        for (bk::RecNo r : visibleRows()) {
            auto it = names.find(c.value(r, "fksubcategory").toInt());
            // A link whose subcategory is not found keeps the name it has.
            if (it == names.end()) continue;
            // Cut to the field's length before comparing, so that an over-long name already stored
            // in its cut form is not written again.
            const QString full = it->second.left(100);
            if (QString::fromStdString(bk::rtrim(c.value(r, field).toString())) != full)
                c.setValue(r, field, Value(full.toStdString()));
        }
        // The scope's own rows come back at the next access; closing
        // writes the names the cursor holds.
        if (!was) cursorClose();
    });
}
