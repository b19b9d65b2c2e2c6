/*
 * Maintains the category tree, in which each row knows only its parent, and derives the full
 * names, ancestry answers, product and family links and push records from it. A save refuses a
 * parent that would close a ring, works out the full name and, if that changed, saves the
 * children, which repeat the steps for theirs; a delete goes down the same way and removes the
 * links. Questions use a map of nodes taken either from this object's cursor or from a helper
 * holding the whole table, so answers depend on the source. Parent chains for pushes are cached
 * until the database changes.
 */
#include "bkwCategory2CursorAdapter.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "CatalogPickers.h"
#include "Cursor.h"
#include "DataSession.h"
#include "GridColumns.h"
#include "QObjectAdapter.h"
#include "ServerBackend.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"
#include "bkwCatLinkCursorAdapter.h"
#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <QMetaMethod>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

using bk::Value;

namespace {

// Lets a unique_ptr give adapters back through release instead of deleting them, also when an
// exception leaves the block.
struct Release {
    void operator()(bkCursorAdapter* a) const { a->release(); }
};

QString rtrimQ(const Value& v) { return QString::fromStdString(bk::rtrim(v.isNull() ? std::string() : v.toString())); }

// Keys on the chain of saves or deletes now running: a chain that comes back
// to one of them is a cycle written by someone else and goes no further.
std::set<qint64>& activeKeys()
{
    // Each level of a chain works in a helper object of its own, so a member could not see the
    // keys of the levels above. One set per thread is seen by all of them.
    thread_local std::set<qint64> keys;
    return keys;
}

struct ActiveKey {
    qint64 key;
    bool entered;
    // entered is true only for the object that really put the key in. An inner one that meets the
    // same key must not erase it, or the outer chain would lose its mark while it is still
    // running.
    explicit ActiveKey(qint64 k) : key(k), entered(activeKeys().insert(k).second) {}
    ~ActiveKey()
    {
        if (entered) activeKeys().erase(key);
    }
};

// A table read that failed.
constexpr int kTableRead = 1526;

} // namespace

bkwCategory2CursorAdapter::bkwCategory2CursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCategory2CursorAdapter");
    m_alias = QStringLiteral("bkcategory2");
    useTable(QStringLiteral("category2"));
    m_lCascadeDeletes = true;
    m_aHTMLMemoFields = QStringList{QStringLiteral("description"), QStringLiteral("tagMetaDescription")};
}

void bkwCategory2CursorAdapter::setLAllCategories(bool on)
{
    guard("lAllCategories", [&] {
        // The rows held were selected under the old setting, so they are closed before the switch
        // changes and the next read uses the new condition.
        if (cursor()) cursorClose();
        m_lAllCategories = on;
    });
}

void bkwCategory2CursorAdapter::setLAllTrees(bool on)
{
    guard("lAllTrees", [&] {
        if (cursor()) cursorClose();
        m_lAllTrees = on;
        // When no single tree is chosen, new categories start with tree 0.
        m_defaultTree = 0;
        setFieldDefault(QStringLiteral("webFKTree"), Value(int64_t(0)));
    });
}

void bkwCategory2CursorAdapter::setNWebFKTree(int tree)
{
    guard("nWebFKTree", [&] {
        if (tree == m_nWebFKTree) return;
        if (cursor()) cursorClose();
        m_nWebFKTree = tree;
        m_lAllTrees = false;
        // Kept in a member as well as set at once, because setFieldDefaults builds the defaults
        // again from m_defaultTree.
        m_defaultTree = tree;
        setFieldDefault(QStringLiteral("webFKTree"), Value(int64_t(tree)));
    });
}

void bkwCategory2CursorAdapter::setupSelectCmd()
{
    QStringList conds;
    // A null parent counts as 0, so both forms mean top level. With both switches off and tree 3
    // the command ends in "where coalesce(fkParent, 0) = 0 and webFKTree = 3".
    if (!m_lAllCategories) conds << QStringLiteral("coalesce(fkParent, 0) = 0");
    if (!m_lAllTrees) conds << QStringLiteral("webFKTree = %1").arg(m_nWebFKTree);
    m_selectCmd = QStringLiteral("select * from category2");
    if (!conds.isEmpty()) m_selectCmd += QStringLiteral(" where ") + conds.join(QStringLiteral(" and "));
}

void bkwCategory2CursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("webFK"), QStringLiteral("webFKParent"));
    addTag(QStringLiteral("webFKTree"), QStringLiteral("webFKTree"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("fullName"), QStringLiteral("padr(upper(alltrim(fullName)), 240)"));
    // Zeros in front make numbers sort correctly as text: priority 5 becomes "0000005" and comes
    // before 12 as "0000012".
    addTag(QStringLiteral("prFullName"),
           QStringLiteral("left(padl(alltrim(str(priority, 7)), 7, '0') + upper(fullName), 240)"));
    addTag(QStringLiteral("photoSrce"), QStringLiteral("upper(photoSource)"));
    // Sorts siblings together and by priority within them: parent 12 with priority 5 starts with
    // "000000000012000005", followed by the name.
    addTag(QStringLiteral("priority"), QStringLiteral("padl(alltrim(str(fkParent, 12)), 12, '0') + "
                                                      "padl(alltrim(str(priority, 6)), 6, '0') + upper(name)"));
}

void bkwCategory2CursorAdapter::setFieldDefaults()
{
    bkwCursorAdapter::setFieldDefaults();
    setFieldDefault(QStringLiteral("webFKTree"), Value(int64_t(m_defaultTree)));
    if (bk::catalog::settingText("oApp", "cWebApp").trimmed().compare(QLatin1String("BigCommerce"),
                                                                        Qt::CaseInsensitive) == 0)
        setFieldDefault(QStringLiteral("template"), Value(std::string("category.html")));
}

namespace {
// Top level first, each level below indented by kIndent, cut to the field.
template <typename It>
QString fullPath(It first, It last, std::size_t levels)
{
    // The indent grows by kIndent for each level below the top: Shoes, Boots and Winter give two
    // indents and then "Shoes:Boots:Winter". The test for zero levels keeps the unsigned
    // subtraction from wrapping round.
    std::string path(std::size_t(bkwCategory2CursorAdapter::kIndent) * (levels ? levels - 1 : 0), ' ');
    for (It it = first; it != last; ++it) {
        if (it != first) path += ':';
        path.append(std::string_view(*it));
    }
    // The cut comes last, so the indent counts towards the length.
    return QString::fromStdString(path).left(bkwCategory2CursorAdapter::kFullNameLength);
}
} // namespace

QString bkwCategory2CursorAdapter::composeFullName(const QStringList& namesTopDown)
{
    std::vector<std::string> names;
    for (const QString& n : namesTopDown) names.push_back(n.toStdString());
    return fullPath(names.begin(), names.end(), names.size());
}

QString bkwCategory2CursorAdapter::getFullName(qint64 key)
{
    // Collects the names from the category up to the top and joins them in reverse; key 0 means
    // the current row. Only rows in the cursor are known. The result is empty, never a partial
    // path, when the category or one of its parents is missing there or when the parents form a
    // ring.
    return guard("getFullName", [&]() -> QString {
        bk::Cursor& c = requireCursor();
        const int pkField = c.fieldIndex("pk"), nameField = c.fieldIndex("name"), parentField = c.fieldIndex("fkparent");
        // Each level is one look-up by key in the cursor's key tag; without
        // that tag, one pass over the rows serves every level.
        const int pkTag = c.tagOfField(pkField);
        std::map<qint64, bk::RecNo> scanned;
        if (pkTag < 0)
            for (bk::RecNo r : visibleRows()) {
                const auto [at, fresh] = scanned.emplace(c.value(r, pkField).toInt(), r);
                if (!fresh) at->second = 0; // two rows with one key lead nowhere
            }
        const auto rowOf = [&](qint64 k) -> bk::RecNo {
            if (pkTag < 0) {
                auto it = scanned.find(k);
                return it == scanned.end() ? 0 : it->second;
            }
            return c.soleVisibleRowWithKey(pkTag, Value(int64_t(k)));
        };
        // The names are read in place from the rows (they stay put for the
        // call); only a name that is not text is converted.
        std::vector<std::string> converted;
        const auto nameOf = [&](const Value& v) -> std::string_view {
            if (v.isText()) return bk::rtrimView(v.text());
            converted.push_back(bk::rtrim(v.isNull() ? std::string() : v.toString()));
            return converted.back();
        };
        converted.reserve(8);
        qint64 self = key;
        std::vector<std::string_view> names;
        qint64 parent = 0;
        if (!self) {
            if (c.eof()) return QString();
            self = c.get(pkField).toInt();
            names.push_back(nameOf(c.value(c.current(), nameField)));
            parent = c.get(parentField).toInt();
        } else {
            const bk::RecNo r = rowOf(self);
            if (!r) return QString();
            names.push_back(nameOf(c.value(r, nameField)));
            parent = c.value(r, parentField).toInt();
        }
        // The message is put together only if someone listens, because this runs for many rows in
        // a row, such as after a query.
        if (isSignalConnected(QMetaMethod::fromSignal(&bkRecordInterface::trace)))
            traceMsg(QStringLiteral("Building fullname for ") + QString::fromUtf8(names.front().data(), qsizetype(names.front().size())) +
                         QStringLiteral(" (PK=") + QString::number(self) + QLatin1Char(')'),
                     QStringLiteral("getFullName"));
        // The keys met so far, to detect a ring: with 5 below 7 and 7 below 5, the walk from 5
        // meets 7, comes back to 5 and gives up.
        std::vector<qint64> met{self};
        while (parent != 0) {
            const bk::RecNo r = rowOf(parent);
            if (!r || std::find(met.begin(), met.end(), parent) != met.end()) return QString();
            met.push_back(parent);
            names.push_back(nameOf(c.value(r, nameField)));
            parent = c.value(r, parentField).toInt();
        }
        return fullPath(names.rbegin(), names.rend(), names.size());
    });
}

QString bkwCategory2CursorAdapter::getName(qint64 key)
{
    return guard("getName", [&]() -> QString {
        // The seek moves the row pointer to the category, unlike getFullName, which leaves it
        // alone.
        if (!seek(Value(int64_t(key)), QStringLiteral("PK"))) return QString();
        return rtrimQ(getValue(QStringLiteral("name")));
    });
}

qint64 bkwCategory2CursorAdapter::getPKByWebPK(qint64 webPK)
{
    return guard("getPKByWebPK", [&]() -> qint64 {
        if (!isOpen()) query();
        bk::Cursor& c = requireCursor();
        // The first visible row with the web key wins; 0 means that the cursor has none, although
        // the table may hold one outside its selection.
        for (bk::RecNo r : visibleRows())
            if (c.value(r, "webpk").toInt() == webPK) return c.value(r, "pk").toInt();
        return 0;
    });
}

bkwCategory2CursorAdapter* bkwCategory2CursorAdapter::wholeTable()
{
    auto* t = new bkwCategory2CursorAdapter();
    // Marks the object as a helper so that getRecord does not look up parent chains for it.
    t->m_helper = true;
    bool ok = t->init(QVariantList{workSession().id()});
    if (ok) {
        // Set directly rather than through the setters: nothing has been read yet, so there is no
        // cursor to close.
        t->m_lAllCategories = true;
        t->m_lAllTrees = true;
        ok = t->queryWithTags() >= 0;
    }
    if (!ok) {
        // The text is copied first, because the object must not be used after its release.
        const QString why = t->cErrorText();
        t->release();
        throw bkRuntimeError(kTableRead, "The category table could not be read: " + why.toStdString());
    }
    // The caller owns the object and has to release it; the callers here hold it in a unique_ptr
    // with Release.
    return t;
}

int bkwCategory2CursorAdapter::queryWithTags()
{
    const int n = query();
    // Inside a transaction the tags are added here, since the helpers' callers go on to seek by
    // the tag PK.
    if (n >= 0 && transactionLevel() > 0) addTags();
    return n;
}

void bkwCategory2CursorAdapter::lockTableForPaths()
{
    bk::ServerBackend* server = isServer() ? serverBackend() : nullptr;
    if (!server) return; // the native file's write transaction is already exclusive
    bk::SessionScope scope(workSession());
    // The lock lasts until the transaction ends, so this must run after beginTransaction. It keeps
    // two workstations from both finding a path missing and both adding it. The SQL Server form
    // returns no rows and is there only for its lock hints; the other mode excludes writers and a
    // second holder of itself, while plain reads go on.
    server->exec(server->dialect().isSqlServer() ? "select top 0 pk from category2 with (tablockx, holdlock)"
                                                 : "lock table category2 in share row exclusive mode");
}

std::vector<qint64> bkwCategory2CursorAdapter::childKeys(qint64 key)
{
    bk::Cursor& c = requireCursor();
    // Returns keys rather than row numbers, because the callers seek, save and delete in the same
    // cursor while they go through the list. Only direct children are included.
    std::vector<qint64> children;
    for (bk::RecNo r : visibleRows())
        if (c.value(r, "fkparent").toInt() == key) children.push_back(c.value(r, "pk").toInt());
    return children;
}

QVariantList bkwCategory2CursorAdapter::getListArray()
{
    return guard("getListArray", [&]() -> QVariantList {
        std::unique_ptr<bkwCategory2CursorAdapter, Release> all(wholeTable());
        bk::Cursor& c = all->requireCursor();
        std::vector<std::pair<QString, qint64>> rows;
        int width = 0;
        for (bk::RecNo r : all->visibleRows()) {
            const QString full = rtrimQ(c.value(r, "fullname"));
            width = std::max(width, int(full.size()));
            rows.emplace_back(full, c.value(r, "pk").toInt());
        }
        // Indent and case are ignored for the order, so the levels do not sort apart; rows with
        // equal names keep the order of the table.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.first.trimmed().toUpper() < b.first.trimmed().toUpper();
        });
        QVariantList out;
        // All names are padded to the longest one, so the first column has one fixed width.
        for (const auto& [full, pk] : rows) out.push_back(QVariantList{full.leftJustified(width, QLatin1Char(' ')), pk});
        // An empty table still gives one row, a blank name with key 0, so the list always has an
        // entry.
        if (out.isEmpty()) out.push_back(QVariantList{QString(), qint64(0)});
        return out;
    });
}

bool bkwCategory2CursorAdapter::parentChainReaches(qint64 self, qint64 parent)
{
    // A parent of 0 is the top level and cannot close a ring, and a category without a key cannot
    // be anyone's ancestor.
    if (self == 0 || parent == 0) return false;
    // The parents come from the whole table, since the cursor may not hold the rows between the
    // two categories.
    std::unique_ptr<bkwCategory2CursorAdapter, Release> all(wholeTable());
    bk::Cursor& c = all->requireCursor();
    std::map<qint64, qint64> parents;
    for (bk::RecNo r : all->visibleRows()) parents[c.value(r, "pk").toInt()] = c.value(r, "fkparent").toInt();
    std::set<qint64> met;
    // Walks up from the new parent. With 3 below 2 and 2 below 1, moving 1 under 3 meets 3, 2 and
    // then 1 itself, so the move is a ring. A category placed under itself is found at the first
    // step. The set ends the walk in a ring that does not contain the category.
    for (qint64 k = parent; k != 0 && met.insert(k).second;) {
        if (k == self) return true;
        auto it = parents.find(k);
        if (it == parents.end()) return false;
        k = it->second;
    }
    return false;
}

bool bkwCategory2CursorAdapter::save(const QVariant& rows, bool noCascade)
{
    // The guarded block answers true when the move is refused. Only otherwise does the base save
    // run, outside this block, with its hooks.
    const bool refused = guard("save", [&] {
        bk::Cursor& c = requireCursor();
        if (c.eof()) return false;
        const qint64 self = c.get("pk").toInt();
        if (!parentChainReaches(self, c.get("fkparent").toInt())) return false;
        // The stored parent goes back into the row, so the refused move is
        // not written later when the pointer leaves it.
        std::unique_ptr<bkwCategory2CursorAdapter, Release> all(wholeTable());
        // Stays 0, the top level, if the table does not hold the row yet.
        Value stored = int64_t(0);
        if (all->seek(Value(int64_t(self)), QStringLiteral("PK"))) stored = all->getValue(QStringLiteral("fkParent"));
        const QString name = rtrimQ(c.get("name"));
        c.replace("fkparent", stored);
        m_cErrorText = QStringLiteral("The category ") + name +
                       QStringLiteral(" cannot be moved below itself or one of its own sub-categories.");
        return true;
    });
    if (refused) return false;
    return bkwCursorAdapter::save(rows, noCascade);
}

void bkwCategory2CursorAdapter::preSaveHook()
{
    bkwCursorAdapter::preSaveHook();
    bk::Cursor& c = requireCursor();
    if (c.eof()) return;
    // Worked out from the row's present name and parent, so it covers a rename as well as a move.
    const QString full = getFullName();
    if (full != rtrimQ(c.get("fullname"))) {
        c.replace("fullname", Value(full.toStdString()));
        // Remembered for postSaveHook: the children read their parent's name from the table, so
        // they can follow only after this row is stored. A save that leaves the path alone does
        // not touch them.
        m_lUpdateChildren = true;
    }
}

void bkwCategory2CursorAdapter::postSaveHook()
{
    bkwCursorAdapter::postSaveHook();
    if (!m_lUpdateChildren) return;
    // Cleared before the work starts, so a failure below does not make a later save repeat it.
    m_lUpdateChildren = false;
    updateChildren(getPK());
}

void bkwCategory2CursorAdapter::updateChildren(qint64 key)
{
    guard("updateChildren", [&] {
        if (!key) key = getPK();
        ActiveKey active(key);
        // The key is already being handled further up in this chain, so the parents form a ring
        // and going on would never end.
        if (!active.entered) return;
        std::unique_ptr<bkwCategory2CursorAdapter, Release> all(wholeTable());
        // Each child is saved in the helper and passes through the same hooks there. With the path
        // A:B:C, renaming A saves B, and B, whose path has now changed, saves C. A child whose
        // path is already right ends the chain.
        for (qint64 child : all->childKeys(key))
            if (all->seek(Value(int64_t(child)), QStringLiteral("PK"))) all->save();
    });
}

void bkwCategory2CursorAdapter::postQueryHook()
{
    bk::Cursor& c = requireCursor();
    const int field = c.fieldIndex("fullname");
    for (bk::RecNo r : visibleRows()) {
        // Only blank names are filled in; a name that is out of date but not blank stays until a
        // save corrects it.
        if (!rtrimQ(c.value(r, field)).isEmpty()) continue;
        const QString full = getFullName(c.value(r, "pk").toInt());
        // A row whose parent is missing from the cursor or stands in a ring gets no path and stays
        // blank.
        if (!full.isEmpty()) c.setValue(r, field, Value(full.toStdString()));
    }
    bkwCursorAdapter::postQueryHook();
}

void bkwCategory2CursorAdapter::cascadeDeletes(int64_t key)
{
    ActiveKey active(key);
    // A delete of this key is already running on this thread and will finish the work.
    if (!active.entered) return;
    // The branch below is read from the table: the cursor may hold only the
    // top level or one web tree, and a child left behind would lose its parent.
    {
        std::unique_ptr<bkwCategory2CursorAdapter, Release> all(wholeTable());
        // Deleting a child runs this method again for its own children, so the lowest levels go
        // first and no row is left pointing to a deleted parent.
        for (qint64 child : all->childKeys(key))
            // A ring another program wrote comes back to a key being deleted.
            if (!activeKeys().count(child) && all->seek(Value(int64_t(child)), QStringLiteral("PK"))) all->delete_();
    }
    // Links are removed whoever owns them. This happens on each level of the delete, so the links
    // of sub-categories go too.
    if (auto* links = qobject_cast<bkwCatLinkCursorAdapter*>(
            getObjectRef(QStringLiteral("catlink"), QStringLiteral("oCatLinkCascade"))))
        links->deleteByCascade(QStringLiteral("fkCategory"), Value(key));
}

// ---------------------------------------------------------------- walks

bkwCategory2CursorAdapter::Nodes bkwCategory2CursorAdapter::nodesOf(bkwCategory2CursorAdapter& t)
{
    bk::Cursor& c = t.requireCursor();
    Nodes nodes;
    // Takes a copy of what the walks need, so they neither move the pointer nor read the cursor
    // again. If a key occurs twice, the later row counts.
    for (bk::RecNo r : t.visibleRows())
        nodes[c.value(r, "pk").toInt()] = Node{c.value(r, "fkparent").toInt(), c.value(r, "hideonstorefront").toBool(),
                                               c.value(r, "isrestricted").toBool(),
                                               rtrimQ(c.value(r, "taxprovidertaxcode")).trimmed()};
    return nodes;
}

bkwCategory2CursorAdapter::Nodes bkwCategory2CursorAdapter::tableNodes()
{
    // Reads the whole table on each call, so take the map once per question and pass it on. The
    // hidden, child and downward questions use it because the cursor may lack the rows that decide
    // them; the restricted, tax code and upward ones use the cursor's own rows.
    std::unique_ptr<bkwCategory2CursorAdapter, Release> all(wholeTable());
    return nodesOf(*all);
}

qint64 bkwCategory2CursorAdapter::keyOrCurrent(qint64 key)
{
    if (key) return key;
    bk::Cursor& c = requireCursor();
    // Past the last row there is no current category; the 0 returned tells the callers that there
    // is nothing to ask about.
    return c.eof() ? 0 : c.get("pk").toInt();
}

namespace {

// Walks upward from the key: visit answers true to stop with true. A key
// not in the nodes ends the walk with `missing`; a key met before ends it
// with false (a ring is no ancestry).
template <typename Nodes, typename Visit>
bool walkUp(const Nodes& nodes, qint64 key, bool missing, Visit&& visit)
{
    std::set<qint64> met;
    while (key != 0) {
        if (!met.insert(key).second) return false;
        auto it = nodes.find(key);
        if (it == nodes.end()) return missing;
        // The starting key is visited too; callers that want ancestors only start at its parent.
        if (visit(key, it->second)) return true;
        key = it->second.parent;
    }
    return false;
}

QString keyList(const std::vector<qint64>& keys)
{
    QStringList out;
    for (qint64 k : keys) out << QString::number(k);
    return out.join(QLatin1Char(','));
}

} // namespace

bool bkwCategory2CursorAdapter::isHidden(qint64 key)
{
    return guard("isHidden", [&] {
        const Nodes nodes = tableNodes();
        auto it = nodes.find(key);
        // Tells the category's own flag only; ancestors are left to isParentHidden. An unknown key
        // is not hidden.
        return it != nodes.end() && it->second.hidden;
    });
}

bool bkwCategory2CursorAdapter::isParentHidden(qint64 key)
{
    return guard("isParentHidden", [&] {
        const qint64 self = keyOrCurrent(key);
        if (!self) return false;
        return parentHiddenIn(tableNodes(), self);
    });
}

bool bkwCategory2CursorAdapter::parentHiddenIn(const Nodes& nodes, qint64 self)
{
    auto it = nodes.find(self);
    // An unknown category, like a missing ancestor below, counts as hidden, so a broken tree does
    // not show a category by mistake.
    if (it == nodes.end()) return true;
    // If 1 is hidden, 2 lies below 1 and 3 below 2, the walk for 3 passes 2 and stops with true at
    // 1. The category's own flag is left out even when a ring leads back to it.
    return walkUp(nodes, it->second.parent, true, [&](qint64 k, const Node& n) { return k != self && n.hidden; });
}

bool bkwCategory2CursorAdapter::hasChildren(qint64 key)
{
    return guard("hasChildren", [&] {
        const qint64 self = keyOrCurrent(key);
        if (!self) return false;
        const Nodes nodes = tableNodes();
        return std::any_of(nodes.begin(), nodes.end(), [&](const auto& n) { return n.second.parent == self; });
    });
}

QString bkwCategory2CursorAdapter::getBranchKeysDown(qint64 key)
{
    return guard("getBranchKeysDown", [&]() -> QString {
        const qint64 self = keyOrCurrent(key);
        if (!self) return QString();
        // A key that is named must be among the cursor's rows, although the branch below it is
        // then read from the whole table.
        if (key && !nodesOf(*this).count(key)) return QString();
        const Nodes nodes = tableNodes();
        std::vector<qint64> branch{self};
        std::set<qint64> in{self};
        // The list is its own work queue: it grows while the loop runs, and each key added is
        // searched for children later. With 2 and 3 below 1 and 4 below 2 the result is "1,2,3,4".
        // The set keeps a ring from adding a key twice.
        for (std::size_t i = 0; i < branch.size(); ++i)
            for (const auto& [k, n] : nodes)
                if (n.parent == branch[i] && in.insert(k).second) branch.push_back(k);
        return keyList(branch);
    });
}

bool bkwCategory2CursorAdapter::isRestricted(qint64 key)
{
    return guard("isRestricted", [&] {
        // True if the category itself or one of its ancestors is restricted. A parent missing from
        // the cursor ends the search with false, the opposite of the rule for hidden ones.
        return walkUp(nodesOf(*this), keyOrCurrent(key), false, [](qint64, const Node& n) { return n.restricted; });
    });
}

QString bkwCategory2CursorAdapter::getTaxProviderTaxCode(qint64 key)
{
    return guard("getTaxProviderTaxCode", [&]() -> QString {
        QString code;
        walkUp(nodesOf(*this), keyOrCurrent(key), false, [&](qint64, const Node& n) {
            // The nearest code wins: the category's own, otherwise that of the first ancestor that
            // has one. If none has, the last value visited is blank and so is the result.
            code = n.taxCode;
            return !code.isEmpty();
        });
        return code;
    });
}

bool bkwCategory2CursorAdapter::isParent(qint64 ancestor, qint64 descendant)
{
    return guard("isParent", [&] {
        const Nodes nodes = nodesOf(*this);
        auto it = nodes.find(descendant);
        if (it == nodes.end() || ancestor == 0) return false;
        // Starts at the parent, so a category is not normally its own ancestor; the depth between
        // the two does not matter.
        return walkUp(nodes, it->second.parent, false, [&](qint64 k, const Node&) { return k == ancestor; });
    });
}

QString bkwCategory2CursorAdapter::getBranchKeysUp(qint64 key)
{
    return guard("getBranchKeysUp", [&]() -> QString {
        const Nodes nodes = nodesOf(*this);
        std::vector<qint64> chain;
        std::set<qint64> met;
        for (qint64 k = keyOrCurrent(key); k != 0;) {
            auto it = nodes.find(k);
            // A missing parent or a ring gives an empty text rather than part of the chain, so a
            // list that is not empty always reaches the top.
            if (it == nodes.end() || !met.insert(k).second) return QString();
            // The category itself comes first and the top level last: 4 below 2 below 1 gives
            // "4,2,1".
            chain.push_back(k);
            k = it->second.parent;
        }
        return keyList(chain);
    });
}

QVariantList bkwCategory2CursorAdapter::getLineageArray(qint64 key)
{
    return guard("getLineageArray", [&]() -> QVariantList {
        bk::Cursor& c = requireCursor();
        // The key itself always leads the list, even if no row has it; its descendants follow in
        // the order of the cursor, at whatever depth they lie.
        QVariantList out{key};
        for (bk::RecNo r : visibleRows()) {
            const qint64 k = c.value(r, "pk").toInt();
            if (k != key && isParent(key, k)) out.push_back(k);
        }
        return out;
    });
}

namespace {
// Limits the recursive read in readChain, which has no other means to leave a ring.
constexpr int kMaxChainLevels = 1000;
} // namespace

std::optional<std::pair<qint64, qint64>> bkwCategory2CursorAdapter::storedVersion()
{
    // On a server there is no such version to compare, and the empty answer switches the cache
    // off.
    if (isServer()) return std::nullopt;
    bk::SessionScope scope(workSession());
    bk::SqliteDatabase& db = connection();
    const qint64 own = sqlite3_total_changes64(db.handle());
    // Another connection's commits move the data version, this one's own
    // changes its change count.
    qint64 others = 0;
    db.eachRow("PRAGMA data_version", {}, [&](const std::vector<Value>& row) { others = row[0].toInt(); });
    // Both numbers are needed. If the pair was 7 and 120, a write through this connection changes
    // the second and a commit from another one the first; either makes the pair differ and empties
    // the cache.
    return std::pair<qint64, qint64>{others, own};
}

bkwCategory2CursorAdapter::ParentChain bkwCategory2CursorAdapter::storedChain(qint64 key, bool upwards)
{
    ChainCache& cache = m_chainCache;
    const auto version = storedVersion();
    // No version at all also clears the cache, so rows kept earlier cannot come back into use.
    if (!version || version != cache.version) {
        cache.links.clear();
        cache.absent.clear();
        cache.version = version;
    }
    if (!version) return readChain(key, upwards);
    // The chain is put together from the rows met before, as the read
    // would return it; a row not met yet is read with its ancestors.
    ParentChain chain;
    // Siblings profit from this: if 8 lies below 3 and 3 below 1, the first child of 8 reads all
    // three rows and the next one finds them here. Meeting a key already in the chain ends a ring.
    for (qint64 k = key; k != 0 && !chain.count(k);) {
        auto it = cache.links.find(k);
        if (it == cache.links.end()) {
            // Keys known to be missing are remembered as well, so a lost parent is not looked for
            // again until the database changes.
            if (cache.absent.count(k)) break;
            const ParentChain read = readChain(k, upwards);
            if (!read.count(k)) cache.absent.insert(k);
            cache.links.insert(read.begin(), read.end());
            it = cache.links.find(k);
            if (it == cache.links.end()) break;
        }
        chain.emplace(k, it->second);
        // A hidden category settles the answer for all below it, so its ancestors are not needed.
        // Without upwards the single row is enough, and its ancestors are read later if a walk
        // asks for them.
        if (!upwards || it->second.hidden) break;
        k = it->second.parent;
    }
    return chain;
}

bkwCategory2CursorAdapter::ParentChain bkwCategory2CursorAdapter::readChain(qint64 key, bool upwards)
{
    // One bound read that reaches one row per level, from the key upwards;
    // it ends at the top, at a key not in the table, or at a hidden
    // category, which answers for the rest. A ring goes round until the
    // level count ends it (far deeper than any tree; the rows met again are
    // dropped here): keeping the rows apart to drop them in the read itself
    // would cost a table of its own on every read.
    const std::string table = getTable().toStdString(), webKey = cWebKeyField().toStdString();
    // The key is bound, so the text depends only on the table, the web key field and the
    // direction. The hidden row itself is still returned; the join only stops going above it.
    const std::string sql =
        upwards ? "with recursive up(pk, fkparent, hideonstorefront, webkey, depth) as (select pk, fkparent, "
                  "hideonstorefront, " + webKey + ", 1 from " + table + " where pk = ?1 union all select c.pk, "
                  "c.fkparent, c.hideonstorefront, c." + webKey + ", up.depth + 1 from " + table +
                      " c join up on c.pk = up.fkparent where not up.hideonstorefront and up.depth < " +
                      std::to_string(kMaxChainLevels) + ") select pk, fkparent, hideonstorefront, webkey from up"
                : "select pk, fkparent, hideonstorefront, " + webKey + " from " + table + " where pk = ?1";
    ParentChain chain;
    storedReader(sql)({Value(int64_t(key))}, [&](const std::vector<Value>& row) {
        // emplace keeps the first row of each key, which drops the repeats a ring produces.
        chain.emplace(row[0].toInt(), Link{row[1].toInt(), row[2].toBool(), row[3]});
    });
    return chain;
}

bk::RecordPtr bkwCategory2CursorAdapter::getRecord(bool blank, bool trim)
{
    bk::RecordPtr rec = bkwCursorAdapter::getRecord(blank, trim);
    // The helpers on the whole table serve walks and never a push: their own
    // reads would walk again.
    if (blank || !rec || m_helper) return rec;
    return guard("getRecord", [&]() -> bk::RecordPtr {
        bk::CursorPtr c = cursor();
        if (!c || c->eof()) return rec;
        const qint64 parent = c->get("fkparent").toInt();
        // A top-level category has no parent to look up, so the record stays as the base class
        // made it.
        if (parent == 0) return rec;
        const bool text = bk::catalog::settingText("oWebApp", "cWebPKType").trimmed().compare(
                              QLatin1String("C"), Qt::CaseInsensitive) == 0;
        // Both answers come from one read of the parent's chain in the stored
        // table, made here so that a failed read ends this operation: the
        // record is not made, rather than sent with parent key 0 or the wrong
        // hidden flag, even when the error manager lets the fault pass.
        // A row hidden itself needs only its parent's web key.
        const bool hidden = c->get("hideonstorefront").toBool();
        // The first row of the chain gives the parent's web key and the rest give the hidden flag,
        // which is why the walk upwards is made only if the row is not hidden itself.
        const ParentChain chain = storedChain(parent, !hidden);
        auto it = chain.find(parent);
        // A parent that is missing or has no web key yet is sent as 0. The name of the property
        // depends on whether the store uses text keys.
        rec->set(text ? "webFKParentC" : "webFKParent",
                 it == chain.end() || it->second.webKey.isNull() ? Value(int64_t(0)) : it->second.webKey);
        if (!hidden) {
            const qint64 self = c->get("pk").toInt();
            // The record says hidden as soon as an ancestor is, although the row's own flag is off
            // and stays so in the table. An ancestor missing from the table counts as hidden; a
            // chain cut short at a hidden category stops there with true before it gets that far.
            rec->set("hideOnStoreFront",
                     Value(walkUp(chain, parent, true, [&](qint64 k, const Link& n) { return k != self && n.hidden; })));
        }
        return rec;
    });
}

// ---------------------------------------------------------------- paths

qint64 bkwCategory2CursorAdapter::keyOfPath(const QString& path)
{
    // Cut to the length of a stored full name, so an overlong path still finds the category saved
    // under its shortened form. Outer blanks, and with them the indent, and case do not count.
    const QString wanted = path.left(kFullNameLength).trimmed().toUpper();
    bk::Cursor& c = requireCursor();
    for (bk::RecNo r : visibleRows())
        if (rtrimQ(c.value(r, "fullname")).trimmed().toUpper() == wanted) return c.value(r, "pk").toInt();
    return 0;
}

qint64 bkwCategory2CursorAdapter::addChild(const QString& name, qint64 parent)
{
    new_();
    replace(QStringLiteral("name"), Value(name.toStdString()));
    replace(QStringLiteral("fkParent"), Value(int64_t(parent)));
    replace(QStringLiteral("impFlag"), Value(true));
    // Saving at once gives the row its full name through preSaveHook, so the next level of a path
    // finds it. The pointer is left on the new row.
    save();
    return getPK();
}

qint64 bkwCategory2CursorAdapter::getPKByName(const QString& path, bool createMissing)
{
    return guard("getPKByName", [&]() -> qint64 {
        // The usual case, a path that exists, is answered without a transaction or a lock.
        if (const qint64 found = keyOfPath(path)) return found;
        if (!createMissing || path.trimmed().isEmpty()) return 0;
        const QStringList levels = path.left(kFullNameLength).split(QLatin1Char(':'));
        beginTransaction();
        try {
            // The lock has to come before the new read: the other way round, another workstation
            // could add the path between the two.
            lockTableForPaths();
            // Rows another workstation added since the last read count.
            if (queryWithTags() < 0)
                throw bkRuntimeError(kTableRead, "The category table could not be read: " + cErrorText().toStdString());
            QStringList sofar;
            qint64 key = 0;
            for (const QString& level : levels) {
                const QString name = sofar.isEmpty() ? rtrimQ(Value(level.toStdString())) : level;
                sofar << name;
                // Each level is looked up by the path so far. For "Shoes:Boots:Winter", where only
                // Shoes exists with key 4, the first round gives 4, the second adds Boots below 4
                // and the third adds Winter below Boots.
                const qint64 existing = keyOfPath(sofar.join(QLatin1Char(':')));
                key = existing ? existing : addChild(name, key);
            }
            endTransaction();
            return key;
        } catch (...) {
            // Takes back the levels already added, so a failure leaves no half-built path, and
            // passes the fault on to the guard.
            rollbackTransaction();
            throw;
        }
    });
}

qint64 bkwCategory2CursorAdapter::getNoCategoryPK()
{
    return guard("getNoCategoryPK", [&]() -> qint64 {
        static const QString kName = QStringLiteral("**No Category Assigned**");
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows())
            if (c.value(r, "fkparent").toInt() == 0 && rtrimQ(c.value(r, "name")) == kName)
                return c.value(r, "pk").toInt();
        // Adding a row moves the pointer, so the position is noted and restored; when the category
        // exists already, the pointer has not moved at all.
        const int64_t was = recno();
        const bool past = c.eof();
        const qint64 key = addChild(kName, 0);
        // addChild has already saved the row without this flag, hence the second save.
        replace(QStringLiteral("hideOnStoreFront"), Value(true));
        save();
        if (past) goBottom();
        else goto_(Value(was));
        return key;
    });
}

// ---------------------------------------------------------------- links

qint64 bkwCategory2CursorAdapter::linkTarget(const QVariant& target, const bk::RecordPtr& record, bool createMissing,
                                             bkwCatLinkCursorAdapter*& links)
{
    // A result of 0 means there is nothing to link, and the scope of the links object has not been
    // touched then; callers leave without resetting it.
    if (!record) return 0;
    qint64 key = 0;
    // Text is a path, which may be created on request; any other value that converts to a number
    // is a key.
    if (target.typeId() == QMetaType::QString) {
        if (!target.toString().isEmpty()) key = getPKByName(target.toString(), createMissing);
    } else if (target.canConvert<qint64>()) {
        key = target.toLongLong();
    }
    // The category must be among this cursor's rows, so a key from elsewhere is not linked
    // blindly.
    if (!key || !nodesOf(*this).count(key)) return 0;
    links = qobject_cast<bkwCatLinkCursorAdapter*>(getObjectRef(QStringLiteral("catLink"), QStringLiteral("oCatLink")));
    if (!links) return 0;
    // The record's shape tells the kind of owner: only a record with the field fkFamily is taken
    // as a product.
    links->setCParent(record->hasProperty("fkFamily") ? QStringLiteral("PRODUCT") : QStringLiteral("FAMILY"));
    links->setNParentPK(record->get("pk").toInt());
    // Read after both parts of the scope are set, so the rows held are the links of this one
    // owner.
    links->query();
    return key;
}

namespace {
void resetScope(bkwCatLinkCursorAdapter* links)
{
    // link and unlink get the links object under the same reference name, so an owner left in its
    // scope would carry over to the next use.
    links->setCParent(QString());
    links->setNParentPK(0);
}
} // namespace

bool bkwCategory2CursorAdapter::link(const QVariant& target, const bk::RecordPtr& record, bool createMissing)
{
    return guard("link", [&] {
        bkwCatLinkCursorAdapter* links = nullptr;
        const qint64 key = linkTarget(target, record, createMissing, links);
        if (!key) return false;
        bool changed = false;
        // An existing link is left as it is, so linking twice adds no second row.
        if (!links->isLinked(QVariant(key))) {
            const QString name = getFullName(key).trimmed();
            // The new row gets only category and name here; its owner comes from the defaults that
            // the scope supplies.
            links->new_();
            links->replace(QStringLiteral("fkCategory"), Value(int64_t(key)));
            links->replace(QStringLiteral("categoryName"), Value(name.left(100).toStdString()));
            links->save();
            changed = true;
        }
        // With this setting the owner keeps one category only: linked to 4 and 9, a link to 12
        // adds 12 and then deletes the other two.
        if (bk::catalog::settingFlag("oBackOfficeApp", "lForceBackOfficeCategory")) {
            bk::CursorPtr c = links->cursor();
            // The keys are collected before the first delete, since deleting changes the rows
            // being walked through.
            std::vector<qint64> others;
            for (bk::RecNo r : links->visibleRows())
                if (c->value(r, "fkcategory").toInt() != key) others.push_back(c->value(r, "pk").toInt());
            for (qint64 pk : others)
                if (links->seek(Value(int64_t(pk)), QStringLiteral("pk")) && links->delete_()) changed = true;
        }
        resetScope(links);
        return changed;
    });
}

bool bkwCategory2CursorAdapter::unlink(const QVariant& target, const bk::RecordPtr& record)
{
    return guard("unlink", [&] {
        bkwCatLinkCursorAdapter* links = nullptr;
        // Missing categories are not created here: a path that does not exist cannot have a link.
        const qint64 key = linkTarget(target, record, false, links);
        if (!key) return false;
        // The cursor holds this owner's links only, so the seek cannot hit the same category
        // linked to someone else. The answer is true only if a link was found and deleted.
        const bool gone = links->seek(Value(int64_t(key)), QStringLiteral("fkCategory")) && links->delete_();
        resetScope(links);
        return gone;
    });
}

// ---------------------------------------------------------------- pickers, sync, grid and tree

qint64 bkwCategory2CursorAdapter::getPKWithPicker()
{
    return guard("getPKWithPicker", [&] { return bk::catalog::pickCategory(workSession().id()).pk; });
}

QString bkwCategory2CursorAdapter::getFullNameWithPicker()
{
    return guard("getFullNameWithPicker", [&] { return bk::catalog::pickCategory(workSession().id()).name; });
}

void bkwCategory2CursorAdapter::saveSync(QObject* web, bool qtyOnly)
{
    bkwCursorAdapter::saveSync(web, qtyOnly);
    guard("saveSync", [&] {
        if (!web) return;
        const QString url = bk::QObjectAdapter::readProperty(web, "cURL").toString();
        bk::Cursor& c = requireCursor();
        // An empty address from the store does not wipe out the stored one.
        if (url.isEmpty() || c.eof()) return;
        // Written only when it differs, so a sync that brings nothing new leaves the row
        // unmodified.
        if (rtrimQ(c.get("url")) != url) c.replace("url", Value(url.toStdString()));
    });
}

void bkwCategory2CursorAdapter::setupSelectGrid(bk::GridTarget& grid)
{
    guard("setupSelectGrid", [&] {
        grid.setupColumn(1, alias() + QStringLiteral(".fullName"), QStringLiteral("FullName"), grid.Width() - 20,
                         QStringLiteral("bkGridTextBox"), QStringLiteral("bkcctrls"));
        grid.Refresh();
    });
}

void bkwCategory2CursorAdapter::setupSelectTreeview(bk::TreeTarget& tree)
{
    bkwCursorAdapter::setupSelectTreeview(tree);
    guard("setupSelectTreeview", [&] {
        static const QString kRoot = QStringLiteral("Store");
        struct Row {
            qint64 pk, parent;
            QString name, path;
            bool sorted;
        };
        bk::Cursor& c = requireCursor();
        std::vector<Row> rows;
        for (bk::RecNo r : visibleRows())
            rows.push_back(Row{c.value(r, "pk").toInt(), c.value(r, "fkparent").toInt(), rtrimQ(c.value(r, "name")).trimmed(),
                               rtrimQ(c.value(r, "fullname")).trimmed().toUpper(), c.value(r, "priority").toInt() <= 0});
        // The order of the full names puts every parent before its children.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.path < b.path; });
        // A stale or blank full name can still come before its parent's: such
        // rows wait for their parent's node. Rows whose parent never comes
        // (missing from the cursor, or a ring) go under the root, so the tree
        // shows every category of the cursor.
        std::set<qint64> added;
        // Rows without a parent, and those forced there, hang under the root node; all others hang
        // under the node of their parent, which must have been added before.
        auto add = [&](const Row& row, bool underRoot) {
            const QString parentKey = row.parent == 0 || underRoot ? kRoot : getTVKey(row.parent);
            traceMsg(QStringLiteral("Adding ") + row.name + QStringLiteral(" to treeview as key K") +
                         QString::number(row.pk) + QStringLiteral(" under K") + QString::number(row.parent),
                     QStringLiteral("setupSelectTreeview"));
            tree.addNode(getTVKey(row.pk), parentKey, row.name.isEmpty() ? QStringLiteral("<blank>") : row.name,
                         row.sorted);
            added.insert(row.pk);
        };
        // A row added in a pass counts at once for the rows after it, so a well-ordered list needs
        // one pass. In the order 3 (below 2), 1, 2 (below 1), the first pass places 1 and 2 and
        // the second 3. A pass that places nothing ends the loop.
        for (bool progress = true; progress && !rows.empty();) {
            progress = false;
            std::vector<Row> waiting;
            for (const Row& row : rows) {
                if (row.parent == 0 || added.count(row.parent)) {
                    add(row, false);
                    progress = true;
                } else {
                    waiting.push_back(row);
                }
            }
            rows.swap(waiting);
        }
        // The rows left over hang flat under the root, including one whose parent is itself among
        // them.
        for (const Row& row : rows) add(row, true);
    });
}
