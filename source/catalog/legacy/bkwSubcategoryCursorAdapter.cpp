/*
 * Maintains the tree of subcategories and the path text stored in each row's parent column. A row
 * hangs either under a category or under another subcategory; parentPath climbs these keys to
 * build the path, and the refresh methods save it where it differs from the stored one.
 * getFullName reads the stored path, so it is only as current as the last refresh. Deletes go down
 * the same tree, taking child rows and their links along.
 */
#include "bkwSubcategoryCursorAdapter.h"

#include "Cursor.h"
#include "GridColumns.h"
#include "LegacyCategoryKit.h"
#include "Record.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"
#include "bkwCategoryCursorAdapter.h"
#include "bkwSubcatLinkCursorAdapter.h"

#include <algorithm>
#include <memory>
#include <set>

using bk::Value;

using bk::catalog::legacy::kNoMember;
using bk::catalog::legacy::member;
using bk::catalog::legacy::trimmed;

namespace {

// Keys whose cascade is running: a ring written by another program comes
// back to one of them and goes no further.
std::set<qint64>& deleting()
{
    thread_local std::set<qint64> keys;
    return keys;
}
} // namespace

bkwSubcategoryCursorAdapter::bkwSubcategoryCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwSubcategoryCursorAdapter");
    m_alias = QStringLiteral("bksubcategory");
    useTable(QStringLiteral("SUBCATEGORY"));
    m_cWebKeyField = QStringLiteral("subcategoryID");
    m_lCascadeDeletes = true;
}

void bkwSubcategoryCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("subCatID"), QStringLiteral("subcategoryID"));
    addTag(QStringLiteral("POSPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("fkCategory"), QStringLiteral("fkCategory"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("parentname"), QStringLiteral("upper(parent + name)"));
    addTag(QStringLiteral("pchain"), QStringLiteral("upper(alltrim(parent) + ':' + alltrim(name))"));
}

bkwCategoryCursorAdapter* bkwSubcategoryCursorAdapter::getCatCursor()
{
    return member<bkwCategoryCursorAdapter>(*this, "category", "oCategories");
}

// The flag takes effect at the next query, so a caller that needs every owner's links has to query
// after this.
bkwSubcatLinkCursorAdapter* bkwSubcategoryCursorAdapter::getSubcatLinkCursor()
{
    auto* l = member<bkwSubcatLinkCursorAdapter>(*this, "subcatLink", "oSubcatLink");
    l->setLAllLinks(true);
    return l;
}

std::vector<qint64> bkwSubcategoryCursorAdapter::keysInOrder()
{
    bk::Cursor& c = requireCursor();
    std::vector<qint64> keys;
    for (bk::RecNo r : visibleRows()) keys.push_back(c.value(r, "pk").toInt());
    return keys;
}

// A snapshot of the visible rows by key, taken so that the climb needs no seeks and leaves the
// current row alone. A parent hidden by a filter is not in it and counts as missing.
std::map<qint64, bkwSubcategoryCursorAdapter::Row> bkwSubcategoryCursorAdapter::rowsByKey()
{
    bk::Cursor& c = requireCursor();
    std::map<qint64, Row> rows;
    for (bk::RecNo r : visibleRows())
        rows[c.value(r, "pk").toInt()] =
            Row{c.value(r, "fkcategory").toInt(), c.value(r, "fksubcategory").toInt(), trimmed(c.value(r, "name"))};
    return rows;
}

// Queried on every call, so names saved through another adapter are seen. Callers looping over
// many rows should fetch the map once and pass it on.
std::map<qint64, QString> bkwSubcategoryCursorAdapter::categoryNames()
{
    bkwCategoryCursorAdapter* cats = getCatCursor();
    cats->query();
    std::map<qint64, QString> names;
    if (bk::CursorPtr c = cats->cursor())
        for (bk::RecNo r : cats->visibleRows()) names[c->value(r, "pk").toInt()] = trimmed(c->value(r, "name"));
    return names;
}

// Climbs from the row to its topmost ancestor, whose category supplies the first part. If "Boots"
// lies under "Shoes" and that under category "Men", the path of "Boots" is "Men:Shoes"; the row's
// own name is not part of it. An unknown key gives an empty text.
QString bkwSubcategoryCursorAdapter::parentPath(qint64 key, const std::map<qint64, Row>& rows,
                                                const std::map<qint64, QString>& names)
{
    auto it = rows.find(key);
    if (it == rows.end()) return QString();
    QStringList path;
    // Holds the keys already passed, starting with the row itself. With 7 under 5 ("Shoes") and 5
    // under 7, the climb from 7 adds "Shoes", meets 7 again and ends with ":Shoes".
    std::set<qint64> met{key};
    const Row* row = &it->second;
    while (row->parent != 0) {
        auto up = rows.find(row->parent);
        // A missing parent or a loop ends the chain behind an empty category part.
        if (up == rows.end() || !met.insert(row->parent).second) {
            path.prepend(QString());
            return path.join(QLatin1Char(':'));
        }
        row = &up->second;
        path.prepend(row->name);
    }
    auto cat = names.find(row->category);
    const QString top = cat == names.end() ? QString() : cat->second;
    // An unknown category above other parts leaves an empty first part, as in ":Shoes"; with
    // nothing above the row at all the path is simply empty.
    if (!top.isEmpty() || !path.isEmpty()) path.prepend(top);
    return path.join(QLatin1Char(':'));
}

// Computed from the keys and current names, not read from the stored parent column; key 0 means
// the current row.
QString bkwSubcategoryCursorAdapter::getParentName(qint64 key)
{
    return guard("getParentName", [&]() -> QString {
        const qint64 self = key ? key : getPK();
        return parentPath(self, rowsByKey(), categoryNames());
    });
}

QString bkwSubcategoryCursorAdapter::getFullName(qint64 key)
{
    return guard("getFullName", [&]() -> QString {
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            // Key 0 picks the current row, which must itself be visible; otherwise the result is
            // empty.
            if (key ? c.value(r, "pk").toInt() != key : r != c.current()) continue;
            return trimmed(c.value(r, "parent")) + QLatin1Char(':') + trimmed(c.value(r, "name"));
        }
        return QString();
    });
}

QString bkwSubcategoryCursorAdapter::getName(qint64 key)
{
    return guard("getName", [&]() -> QString {
        if (!isOpen()) query();
        return getFullName(key);
    });
}

QVariantList bkwSubcategoryCursorAdapter::getListArray()
{
    return guard("getListArray", [&]() -> QVariantList {
        // A second adapter reads the table, so this one's filter, order and current row neither
        // affect the list nor change.
        std::unique_ptr<bkwSubcategoryCursorAdapter, void (*)(bkwSubcategoryCursorAdapter*)> all(
            new bkwSubcategoryCursorAdapter(), [](bkwSubcategoryCursorAdapter* a) { a->release(); });
        if (!all->init(QVariantList{workSession().id()}) || all->query() < 0)
            throw bkRuntimeError(kNoMember, "The subcategory table could not be read: " + all->cErrorText().toStdString());
        std::vector<std::pair<QString, qint64>> rows;
        for (qint64 pk : all->keysInOrder()) rows.emplace_back(all->getFullName(pk), pk);
        return bk::catalog::legacy::listArray(std::move(rows));
    });
}

// Leaves the current row on the key it was given; the callers put the position back.
void bkwSubcategoryCursorAdapter::refreshParentWith(qint64 key, const std::map<qint64, QString>& names)
{
    if (!seek(Value(int64_t(key)), QStringLiteral("pk"))) return;
    // A row may hang under one parent only. When both keys are set the subcategory wins and the
    // category key is cleared, which matches parentPath, where the category counts only on the
    // topmost row.
    if (getValue(QStringLiteral("fkSubcategory")).toInt() != 0 && getValue(QStringLiteral("fkCategory")).toInt() != 0) {
        replace(QStringLiteral("fkCategory"), Value(int64_t(0)));
        save();
    }
    // Cut to the column's length before the comparison, or an over-long path would differ from its
    // stored form and be saved on every refresh.
    const QString path = parentPath(key, rowsByKey(), names).left(kParentLength);
    if (trimmed(getValue(QStringLiteral("parent"))) != path.trimmed()) {
        replace(QStringLiteral("parent"), Value(path.toStdString()));
        save();
    }
}

void bkwSubcategoryCursorAdapter::refreshParent(qint64 key)
{
    guard("refreshParent", [&] {
        const qint64 was = getPK();
        refreshParentWith(key ? key : was, categoryNames());
        if (was) seek(Value(int64_t(was)), QStringLiteral("pk"));
    });
}

void bkwSubcategoryCursorAdapter::refreshParents()
{
    guard("refreshParents", [&] {
        if (!isOpen()) query();
        const qint64 was = getPK();
        const QString order = getOrder();
        // The order is lifted while rows are saved, since a changed path can move a row within an
        // ordered view.
        setOrder(QString());
        const std::map<qint64, QString> names = categoryNames();
        // The sequence of keys does not matter: each path is built from keys and names, never from
        // another row's stored path.
        for (qint64 pk : keysInOrder()) refreshParentWith(pk, names);
        setOrder(order);
        if (was) seek(Value(int64_t(was)), QStringLiteral("pk"));
        else goTop();
    });
}

bk::RecordPtr bkwSubcategoryCursorAdapter::getRecord(bool blank, bool trim)
{
    bk::RecordPtr rec = bkwCursorAdapter::getRecord(blank, trim);
    // Gives the web key under the name "id" as well, unless the record already has such a
    // property.
    if (rec && !rec->hasProperty("id")) rec->set("id", rec->get("subcategoryID"));
    return rec;
}

void bkwSubcategoryCursorAdapter::cascadeDeletes(int64_t key)
{
    bkwCursorAdapter::cascadeDeletes(key);
    // With 5 under 7 and 7 under 5, deleting 5 reaches 7, whose child 5 is already in the set;
    // without this the cascade would never end.
    if (!deleting().insert(key).second) return;
    // Takes the key out again even if a delete below throws; a key left behind would block later
    // cascades for it on this thread.
    struct Done {
        qint64 key;
        ~Done() { deleting().erase(key); }
    } done{key};
    const int64_t was = recno();
    bk::Cursor& c = requireCursor();
    // Collected first, because each child's delete runs this method again and changes the rows.
    std::vector<qint64> children;
    for (bk::RecNo r : visibleRows())
        if (c.value(r, "fksubcategory").toInt() == key) children.push_back(c.value(r, "pk").toInt());
    for (qint64 child : children)
        if (!deleting().count(child) && seek(Value(int64_t(child)), QStringLiteral("pk"))) delete_();
    // The row noted may be gone: then the first row.
    try {
        goto_(Value(was));
    } catch (const bkRuntimeError& e) {
        // Only error 5 is taken to mean that the noted row is gone; others go on to the caller.
        if (e.number() != 5) throw;
        goTop();
    }
    bkwSubcatLinkCursorAdapter* links = getSubcatLinkCursor();
    links->query(); // links added since the member was made go too
    bk::CursorPtr l = links->cursor();
    if (!l) return;
    // The links too are listed before any is deleted, then sought one by one by key.
    std::vector<qint64> gone;
    for (bk::RecNo r : links->visibleRows())
        if (l->value(r, "fksubcategory").toInt() == key) gone.push_back(l->value(r, "pk").toInt());
    for (qint64 pk : gone)
        if (links->seek(Value(int64_t(pk)), QStringLiteral("PK"))) links->delete_();
}

void bkwSubcategoryCursorAdapter::setupSelectGrid(bk::GridTarget& grid)
{
    guard("setupSelectGrid", [&] {
        // Half the grid less 10 pixels for each column: a width of 400 gives 190 and 190, leaving
        // 20 free.
        const int width = int(grid.Width() / 2.0 - 10);
        grid.setupColumn(1, alias() + QStringLiteral(".parent"), QStringLiteral("Parent"), width,
                         QStringLiteral("bkGridTextBox"), QStringLiteral("bkcctrls"));
        grid.setupColumn(2, alias() + QStringLiteral(".name"), QStringLiteral("Name"), width,
                         QStringLiteral("bkGridTextBox"), QStringLiteral("bkcctrls"));
        grid.Refresh();
    });
}
