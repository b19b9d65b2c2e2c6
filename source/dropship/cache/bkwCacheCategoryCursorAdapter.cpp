/*
 * Keeps category rows and their stored paths in step, and answers questions about the tree from
 * the cursor's visible rows. A save first rebuilds the row's path in preSaveHook; if that differs,
 * postSaveHook saves the children, whose own hooks carry the change further down. Deletes go down
 * through cascadeDeletes in the same manner. Both descents share m_walking, which holds the keys
 * now being worked on, and both move the cursor and bring it back at the end.
 */
#include "bkwCacheCategoryCursorAdapter.h"

#include "CacheLists.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

using bk::Value;
using bk::dropship::trimmedText;

namespace {

// Holds a key in the set for the length of a scope, also when an exception ends it. If the key was
// there already, entered is false and the destructor leaves it for the outer holder to remove.
struct Walking {
    std::set<qint64>& keys;
    qint64 key;
    bool entered;
    Walking(std::set<qint64>& k, qint64 at) : keys(k), key(at), entered(k.insert(at).second) {}
    ~Walking()
    {
        if (entered) keys.erase(key);
    }
};

} // namespace

bkwCacheCategoryCursorAdapter::bkwCacheCategoryCursorAdapter(QObject* parent) : bkwDataCacheCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCacheCategoryCursorAdapter");
    m_alias = QStringLiteral("wxcachecategory");
    m_tables = QStringLiteral("Category");
    m_cursorSchema = QStringLiteral("pk I, fkParent I, fkFeed I, firstSave T, lastSave T, vendorID C(10), name C(85), "
                                    "fullName C(160)");
    m_updatableFieldList = QStringLiteral("fkParent, fkFeed, firstSave, lastSave, vendorID, name, fullName");
    setupSelectCmd();
    setFieldDefault(QStringLiteral("fkFeed"), Value(int64_t(0)));
}

void bkwCacheCategoryCursorAdapter::setNFKFeed(qint64 feed)
{
    changeSelection("nFKFeed", [&] {
        m_nFKFeed = feed;
        // New rows take the same feed as the selection; otherwise a row just added would drop out
        // at the next query.
        setFieldDefault(QStringLiteral("fkFeed"), Value(int64_t(feed)));
    });
}

void bkwCacheCategoryCursorAdapter::setLAllFeeds(bool on)
{
    changeSelection("lAllFeeds", [&] { m_lAllFeeds = on; });
}

void bkwCacheCategoryCursorAdapter::setupSelectCmd()
{
    // Rows with a blank name are left out, and so are other feeds unless lAllFeeds is set. A
    // category whose parent is left out counts as having a missing parent, and its full name comes
    // back empty.
    QString cmd = QStringLiteral("select * from Category where ltrim(rtrim(name)) <> ''");
    if (!m_lAllFeeds) cmd += QStringLiteral(" and fkFeed = %1").arg(m_nFKFeed);
    setCommand(cmd);
}

void bkwCacheCategoryCursorAdapter::addTags()
{
    addTag(QStringLiteral("name"), QStringLiteral("UPPER(name)"));
    addTag(QStringLiteral("fullName"), QStringLiteral("UPPER(ALLTRIM(fullName))"));
    addTag(QStringLiteral("fullNameID"), QStringLiteral("UPPER(ALLTRIM(fullName) + vendorID)"));
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("fkFeed"), QStringLiteral("fkFeed"));
    addTag(QStringLiteral("vendorID"), QStringLiteral("UPPER(vendorID)"));
}

// Reads the visible rows once into a map by key, so that a climb up the tree looks up each parent
// without searching the cursor again.
std::map<qint64, bkwCacheCategoryCursorAdapter::Node> bkwCacheCategoryCursorAdapter::nodes()
{
    bk::Cursor& c = requireCursor();
    const int pk = c.fieldIndex("pk"), parent = c.fieldIndex("fkparent"), name = c.fieldIndex("name");
    std::map<qint64, Node> out;
    for (bk::RecNo r : visibleRows()) {
        const qint64 key = c.value(r, pk).toInt();
        auto [at, fresh] = out.emplace(key, Node{c.value(r, parent).toInt(), trimmedText(c.value(r, name)), false});
        if (!fresh) at->second.duplicate = true; // two rows with one key lead nowhere
    }
    return out;
}

QString bkwCacheCategoryCursorAdapter::getFullName(qint64 key)
{
    return guard("getFullName", [&]() -> QString {
        bk::Cursor& c = requireCursor();
        const std::map<qint64, Node> all = nodes();
        qint64 self = key;
        Node at;
        // Key 0 takes the name and parent straight from the current row, so another row with the
        // same key does not empty the result, as it would in the branch below.
        if (!key) {
            if (c.eof()) return QString();
            self = c.get("pk").toInt();
            at = Node{c.get("fkparent").toInt(), trimmedText(c.get("name")), false};
        } else {
            auto it = all.find(key);
            if (it == all.end() || it->second.duplicate) return QString();
            at = it->second;
        }
        traceMsg(QStringLiteral("Building fullname for ") + at.name + QStringLiteral(" (PK=") + QString::number(self) +
                     QLatin1Char(')'),
                 QStringLiteral("getFullName"));
        QString path = at.name;
        int levels = 0;
        std::set<qint64> met{self};
        for (qint64 parent = at.parent; parent != 0;) {
            auto it = all.find(parent);
            // With A under B and B under A, a climb from A adds B, meets A again and gives an
            // empty path instead of a partial one.
            if (it == all.end() || it->second.duplicate || !met.insert(parent).second) return QString();
            path = it->second.name + QLatin1Char(':') + path;
            ++levels;
            parent = it->second.parent;
        }
        // A leaf in "Top:Middle:Leaf" has climbed 2 levels, so 10 blanks go in front of the 15
        // characters. The cut at 160 counts the blanks and takes the end of the path, where the
        // deepest names are.
        return (QString(kIndent * levels, QLatin1Char(' ')) + path).left(kFullNameLength);
    });
}

QString bkwCacheCategoryCursorAdapter::getName(qint64 key)
{
    return guard("getName", [&]() -> QString {
        const bk::RecNo r = rowOf(key);
        return r ? trimmedText(requireCursor().value(r, "name")) : QString();
    });
}

bk::RecNo bkwCacheCategoryCursorAdapter::rowOf(qint64 key)
{
    return bk::dropship::rowWithKey(requireCursor(), visibleRows(), key);
}

// Record number 0 means no single row has the key; the result is then false and the cursor is not
// moved.
bool bkwCacheCategoryCursorAdapter::goToKey(qint64 key)
{
    const bk::RecNo r = rowOf(key);
    return r && goto_(Value(int64_t(r)));
}

// The keys are collected before anything is done with them, so callers may move the cursor, save
// or delete while they go through the list. A row that is its own parent is in its own list.
std::vector<qint64> bkwCacheCategoryCursorAdapter::childKeys(qint64 key)
{
    bk::Cursor& c = requireCursor();
    std::vector<qint64> out;
    for (bk::RecNo r : visibleRows())
        if (c.value(r, "fkparent").toInt() == key) out.push_back(c.value(r, "pk").toInt());
    return out;
}

// The first match in cursor order wins, with case and outer blanks ignored.
qint64 bkwCacheCategoryCursorAdapter::getPKByVendorID(const QString& vendorID)
{
    return guard("getPKByVendorID", [&]() -> qint64 {
        bk::Cursor& c = requireCursor();
        const QString wanted = vendorID.trimmed();
        for (bk::RecNo r : visibleRows())
            if (trimmedText(c.value(r, "vendorid")).compare(wanted, Qt::CaseInsensitive) == 0)
                return c.value(r, "pk").toInt();
        return 0;
    });
}

// Name and parent must be set before save, because preSaveHook builds the full path from them. A
// failed save throws, so that no further level is hung below a row that does not exist.
qint64 bkwCacheCategoryCursorAdapter::insertLevel(const QString& name, qint64 parent, const QString& vendorID)
{
    new_();
    replace(QStringLiteral("name"), Value(name.toStdString()));
    replace(QStringLiteral("fkParent"), Value(int64_t(parent)));
    if (!vendorID.isEmpty()) replace(QStringLiteral("vendorID"), Value(vendorID.toStdString()));
    if (!save()) throw bkRuntimeError(1526, "The supplier category " + name.toStdString() + " could not be saved: " +
                                                m_cErrorText.toStdString());
    return getPK();
}

qint64 bkwCacheCategoryCursorAdapter::getPKByName(const QString& fullName, const QString& vendorID, bool create)
{
    return guard("getPKByName", [&]() -> qint64 {
        bk::Cursor& c = requireCursor();
        const QString wanted = fullName.trimmed();
        const QString id = vendorID.trimmed();
        // Trimming the stored path removes its indent, so "Top:Middle" finds the row kept with 5
        // blanks in front. Without a vendor the path alone decides.
        const auto withPath = [&](const QString& path, const QString* vendor) -> qint64 {
            for (bk::RecNo r : visibleRows()) {
                if (trimmedText(c.value(r, "fullname")).compare(path, Qt::CaseInsensitive) != 0) continue;
                if (vendor && trimmedText(c.value(r, "vendorid")).compare(*vendor, Qt::CaseInsensitive) != 0) continue;
                return c.value(r, "pk").toInt();
            }
            return 0;
        };
        if (const qint64 found = withPath(wanted, &id)) return found;
        if (!create || wanted.isEmpty()) return qint64(0);

        const QStringList levels = wanted.split(QLatin1Char(':'));
        QString path = levels.front().trimmed();
        qint64 parent = withPath(path, nullptr);
        if (!parent) parent = insertLevel(path, 0, QString());
        // For "Guns:Rifles:Bolt" with just "Guns" present, parent starts as the key of Guns,
        // "Guns:Rifles" is not found and is inserted below it, and Bolt goes below Rifles with the
        // vendor identifier.
        for (int i = 1; i < levels.size(); ++i) {
            const QString name = levels[i].trimmed();
            path += QLatin1Char(':') + name;
            const bool last = i == levels.size() - 1;
            // The last level is not searched for by path alone, since a row found that way may
            // carry another vendor identifier.
            const qint64 existing = last ? 0 : withPath(path, nullptr);
            parent = existing ? existing : insertLevel(name, parent, last ? id : QString());
        }
        return parent;
    });
}

// True for an ancestor at any height, not just the direct parent. A category is not its own
// parent, even in a ring, because its key is met from the start.
bool bkwCacheCategoryCursorAdapter::isParent(qint64 parentKey, qint64 childKey)
{
    return guard("isParent", [&]() -> bool {
        const std::map<qint64, Node> all = nodes();
        auto child = all.find(childKey);
        if (child == all.end()) return false;
        std::set<qint64> met{childKey};
        for (qint64 k = child->second.parent; k != 0 && met.insert(k).second;) {
            if (k == parentKey) return true;
            auto it = all.find(k);
            if (it == all.end()) return false;
            k = it->second.parent;
        }
        return false;
    });
}

QVariantList bkwCacheCategoryCursorAdapter::getLineageArray(qint64 key)
{
    return guard("getLineageArray", [&]() -> QVariantList {
        bk::Cursor& c = requireCursor();
        // The key comes first even when no visible row has it.
        QVariantList out{key};
        for (bk::RecNo r : visibleRows()) {
            const qint64 k = c.value(r, "pk").toInt();
            if (k != key && isParent(key, k)) out.push_back(k);
        }
        return out;
    });
}

QVariantList bkwCacheCategoryCursorAdapter::getListArray()
{
    return guard("getListArray", [&]() -> QVariantList {
        // A failed query gives the same single blank row as an empty table, so the caller gets a
        // row to show either way.
        if (query() < 0) return QVariantList{QVariantList{QString(), qint64(0)}};
        return bk::dropship::listArray(requireCursor(), visibleRows(), "fullname", true);
    });
}

void bkwCacheCategoryCursorAdapter::preSaveHook()
{
    bk::CursorPtr c = cursor();
    if (!c || c->eof()) return;
    const QString full = getFullName();
    // Just the trailing blanks are removed, since the leading ones are the indent: a category
    // moved to another depth counts as changed. An equal path leaves the flag alone, which ends
    // the descent at that row.
    if (full != QString::fromStdString(bk::rtrim(c->get("fullname").toString()))) {
        replaceThroughRecord(QStringLiteral("fullName"), Value(full.toStdString()));
        m_lUpdateChildren = true;
    }
}

void bkwCacheCategoryCursorAdapter::postSaveHook()
{
    if (!m_lUpdateChildren) return;
    // Cleared before the children are saved, because their saves pass through these same hooks; a
    // flag still set would send the descent on below children whose path did not change.
    m_lUpdateChildren = false;
    updateChildren(getPK());
}

void bkwCacheCategoryCursorAdapter::updateChildren(qint64 key)
{
    guard("updateChildren", [&] {
        if (!key) key = getPK();
        Walking walk(m_walking, key);
        if (!walk.entered) return;
        const QString order = getOrder();
        for (qint64 child : childKeys(key)) {
            // This child is already being handled further up the call chain, as in a ring of
            // parents; saving it again would go round.
            if (m_walking.count(child)) continue;
            if (goToKey(child)) save();
        }
        // The loop has moved the cursor to the children, so the order and the row are put back for
        // the caller.
        setOrder(order);
        goToKey(key);
    });
}

void bkwCacheCategoryCursorAdapter::cascadeDeletes(int64_t key)
{
    Walking walk(m_walking, key);
    if (!walk.entered) return;
    const QString order = getOrder();
    // Children already being walked are skipped, so a ring ends here, and a key that several rows
    // share is passed over because goToKey fails for it.
    for (qint64 child : childKeys(key))
        if (!m_walking.count(child) && goToKey(child)) delete_();
    setOrder(order);
    goToKey(key);
}
