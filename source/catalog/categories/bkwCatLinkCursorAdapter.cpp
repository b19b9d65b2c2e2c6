/*
 * Answers which categories an owner is linked to and keeps the names stored in those links up to
 * date. The scope holds the owner's kind and key or the all-links switch, and setupSelectCmd turns
 * it into the condition of the next read, so a caller sets the scope first and asks afterwards.
 * The questions work on the visible rows of the cursor and borrow a category object where the
 * links alone cannot answer. deleteByCascade and refreshNames widen the scope to all links for
 * their own work; the first leaves it empty, the second puts it back.
 */
#include "bkwCatLinkCursorAdapter.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "DataSession.h"
#include "QObjectAdapter.h"
#include "TextCompare.h"
#include "bkObjectFactory.h"
#include "bkRuntimeError.h"
#include "bkwCategory2CursorAdapter.h"

#include <QRegularExpression>

#include <map>
#include <memory>
#include <set>

using bk::Value;

namespace {
// The factory gave no category object for the key.
constexpr int kNoCategoryObject = 1733;
} // namespace

QObject* bkwCatLinkCursorAdapter::makeInSession(const QString& key)
{
    bkObjectFactory& factory = bkObjectFactory::instance();
    // The factory is one shared instance, so the session number must be set directly before make;
    // otherwise the new object could be made in the session some other caller set last.
    factory.setNDataSession(workSession().id());
    return factory.make(key);
}

bkwCatLinkCursorAdapter::bkwCatLinkCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCatLinkCursorAdapter");
    m_alias = QStringLiteral("bkcatlink");
    useTable(QStringLiteral("CatLink"));
}

void bkwCatLinkCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    // The category class seeks links by the tags pk and fkCategory when it removes them, so these
    // two names must not change.
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("fkCategory"), QStringLiteral("fkCategory"));
    // The forms store the name indented, this subsystem without: one key for both.
    addTag(QStringLiteral("catName"), QStringLiteral("upper(ltrim(categoryName))"));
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
    // The scope supplies the condition's text and fills m_whereParams in the same call, so that
    // text and values belong together.
    m_selectCmd = QStringLiteral("select * from CatLink") + m_scope.condition(m_whereParams);
}

void bkwCatLinkCursorAdapter::deleteByCascade(const QString& keyField, const Value& keyValue)
{
    guard("deleteByCascade", [&] {
        // The links to delete can belong to any owner, so the scope is opened to all of them
        // before the base class selects its rows.
        m_scope.setAll(*this, true);
        bkCursorAdapter::deleteByCascade(keyField, keyValue);
        // These rows were read for all owners; they are closed so that they are not taken for the
        // rows of the scope set next.
        if (cursor()) cursorClose();
        m_scope.clear();
    });
}

bool bkwCatLinkCursorAdapter::isLinkedByKeysList(const QString& keys)
{
    return guard("isLinkedByKeysList", [&] {
        std::set<qint64> wanted;
        // Blanks around a key and empty pieces are ignored: "12, 15,," gives 12 and 15. An empty
        // list matches no link.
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
        // Text made only of numbers and commas is a key list, such as "12" or "12, 15"; anything
        // else, such as "12 inch", is looked up as a full name.
        static const QRegularExpression keyList(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
        // The type decides, not the content: the text "12" is looked up by key but does not take
        // part in the branch search below.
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
                // Case and outer blanks are already gone on both sides. With descendants, "shoes"
                // finds a link named "Shoes:Boots".
                if (withDescendants ? name.startsWith(wanted) : name == wanted) {
                    linked = true;
                    break;
                }
            }
        }
        // The links held are tried first because the branch needs a read of the category table. If
        // 4 has the sub-category 9 and the owner is linked only to 9, the first look-up for 4
        // fails and the one with "4,9" succeeds.
        if (!linked && withDescendants && number) {
            std::unique_ptr<bkwCategory2CursorAdapter, void (*)(bkwCategory2CursorAdapter*)> tree(
                new bkwCategory2CursorAdapter(), [](bkwCategory2CursorAdapter* t) { t->release(); });
            if (tree->init(QVariantList{workSession().id()})) {
                // The link may point into any web tree, so the search must not be limited to one
                // of them.
                tree->setLAllTrees(true);
                linked = isLinkedByKeysList(tree->getBranchKeysDown(category.toLongLong()));
            }
        }
        return linked;
    });
}

bkwCursorAdapter* bkwCatLinkCursorAdapter::categories()
{
    QString key = bk::catalog::settingText("oWebApp", "cClassLocalCategory").trimmed();
    if (key.isEmpty()) key = QStringLiteral("category2");
    auto* tree = qobject_cast<bkwCursorAdapter*>(getObjectRef(key, QStringLiteral("oCategories")));
    // Throwing here spares the callers a null check: the pointer returned is valid.
    if (!tree) throw bkRuntimeError(kNoCategoryObject, "No category object could be made for " + key.toStdString() + ".");
    return tree;
}

QVariant bkwCatLinkCursorAdapter::isRestricted()
{
    return guard("isRestricted", [&]() -> QVariant {
        // The answer has three states: an invalid QVariant when the scope does not name one single
        // owner, otherwise true or false.
        if (m_scope.all() || m_scope.kind().isEmpty() || m_scope.key() == 0) return QVariant();
        auto* tree = qobject_cast<bkwCategory2CursorAdapter*>(
            getObjectRef(QStringLiteral("category2"), QStringLiteral("oRestrictedCategory")));
        if (!tree) throw bkRuntimeError(kNoCategoryObject, "No category object could be made for category2.");
        if (!tree->isOpen()) tree->query();
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            const qint64 category = c.value(r, "fkcategory").toInt();
            // Key 0 would ask about the tree's current row.
            if (category && tree->isRestricted(category)) return true;
        }
        return false;
    });
}

void bkwCatLinkCursorAdapter::populateCategoryArray(QObject* webProduct)
{
    guard("populateCategoryArray", [&] {
        if (!webProduct) return;
        bkwCursorAdapter* tree = categories();
        if (!tree->isOpen()) tree->query();
        bk::CursorPtr tc = tree->cursor();
        if (!tc) throw bkRuntimeError(kNoCategoryObject, "The category table could not be read.");
        bk::Cursor& t = *tc;
        const std::string webField = tree->cWebKeyField().toLower().toStdString();
        std::map<qint64, bk::Value> webKeys;
        // One pass builds the look-up from category key to web key, so each link costs one search
        // in the map. emplace keeps the first row if a key comes twice.
        for (bk::RecNo r : tree->visibleRows()) webKeys.emplace(t.value(r, "pk").toInt(), t.value(r, webField));
        QVariantList keys;
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            auto it = webKeys.find(c.value(r, "fkcategory").toInt());
            // A category the tree does not hold, or one that has no web key yet, is left out.
            // Links to 4 and 9, where only 4 has the web key 31, give a list with just 31.
            if (it == webKeys.end() || it->second.isNull() || it->second.isEmpty()) continue;
            keys.push_back(it->second.isText() ? QVariant(QString::fromStdString(bk::rtrim(it->second.text())))
                                               : QVariant(qint64(it->second.toInt())));
        }
        // The list handed over is never empty; a single invalid value stands for no categories.
        if (keys.isEmpty()) keys.push_back(QVariant());
        bk::QObjectAdapter::writeProperty(webProduct, "aCategories", keys);
    });
}

void bkwCatLinkCursorAdapter::refreshNames()
{
    guard("refreshNames", [&] {
        const bool scoped = !m_scope.all();
        // Every link is needed: a scoped cursor is read again with all of
        // them, and closed at the end so the scope's rows come back.
        if (scoped && cursor()) cursorClose();
        // Set and put back directly, so the scope's new-row defaults stay.
        m_scope.setAllOnly(true);
        // A destructor puts the switch back, so the scope also returns when one of the reads below
        // throws.
        struct Restore {
            bkwCatLinkCursorAdapter& a;
            bool scoped;
            ~Restore() { a.m_scope.setAllOnly(!scoped); }
        } restore{*this, scoped};
        std::unique_ptr<bkwCategory2CursorAdapter, void (*)(bkwCategory2CursorAdapter*)> tree(
            qobject_cast<bkwCategory2CursorAdapter*>(makeInSession(QStringLiteral("category2"))),
            [](bkwCategory2CursorAdapter* t) { if (t) t->release(); });
        if (!tree) throw bkRuntimeError(kNoCategoryObject, "No category object could be made for category2.");
        // The keys the tree really holds. A link to any other category keeps its name, and key 0,
        // which getFullName takes as the current row, gets no further unless the tree has such a
        // row.
        std::set<qint64> held;
        if (!tree->isOpen()) tree->query();
        if (bk::CursorPtr t = tree->cursor()) {
            for (bk::RecNo r : tree->visibleRows()) held.insert(t->value(r, "pk").toInt());
        }
        if (!isOpen()) query();
        bk::Cursor& c = requireCursor();
        const int nameField = c.fieldIndex("categoryname");
        for (bk::RecNo r : visibleRows()) {
            const qint64 category = c.value(r, "fkcategory").toInt();
            if (!held.count(category)) continue;
            // Without the indent and cut to 100 characters, the same form in which the category
            // class writes the name when it makes a link.
            const QString full = tree->getFullName(category).trimmed().left(100);
            // An empty path means a parent is missing or the parents form a ring; the old name is
            // then better than none.
            if (full.isEmpty()) continue;
            // Only a name that differs is written, so the other rows stay unmodified.
            if (QString::fromStdString(bk::rtrim(c.value(r, nameField).toString())) != full)
                c.setValue(r, nameField, bk::Value(full.toStdString()));
        }
        if (scoped) cursorClose();
    });
}
