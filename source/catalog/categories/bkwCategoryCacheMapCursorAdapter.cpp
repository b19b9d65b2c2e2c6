#include "bkwCategoryCacheMapCursorAdapter.h"

#include "AppServices.h"
#include "Cursor.h"
#include "QObjectAdapter.h"
#include "ServerBackend.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <set>

using bk::Value;

namespace {
// The factory gave no supplier category object.
constexpr int kNoMember = 1733;
}

bkwCategoryCacheMapCursorAdapter::bkwCategoryCacheMapCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCategoryCacheMapCursorAdapter");
    m_alias = QStringLiteral("wxcatcachemap");
    useTable(QStringLiteral("CATEGORYCACHEMAP"));
    m_cursorSchema += QStringLiteral(", cCFullname C(160), cFullname C(239)");
}

bool bkwCategoryCacheMapCursorAdapter::init(const QVariantList& values)
{
    if (!bkwCursorAdapter::init(values)) return false;
    return guard("Init", [&] {
        cacheCategories();
        readCache();
        return true;
    });
}

bkCursorAdapter* bkwCategoryCacheMapCursorAdapter::cacheCategories()
{
    auto* cache = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("cacheCategory"),
                                                              QStringLiteral("oCacheCategory")));
    if (!cache) throw bkRuntimeError(kNoMember, "No supplier category object could be made (cacheCategory).");
    return cache;
}

void bkwCategoryCacheMapCursorAdapter::readCache()
{
    bkCursorAdapter* cache = cacheCategories();
    bk::QObjectAdapter::writeProperty(cache, "lAllFeeds", m_lAllFeeds);
    bk::QObjectAdapter::writeProperty(cache, "nFKFeed", m_nFKCacheFeed);
    // Unread until the query answers: a read that raises leaves no earlier
    // read's word standing for this selection.
    m_cacheRead = false;
    m_cacheRead = cache->query() >= 0;
}

void bkwCategoryCacheMapCursorAdapter::setNFKCacheFeed(qint64 feed)
{
    guard("nFKCacheFeed", [&] {
        if (cursor()) cursorClose();
        m_nFKCacheFeed = feed;
        // Feed 0 is read as well: the member must not keep another feed's
        // categories, which the next refresh would add to this selection.
        readCache();
    });
}

void bkwCategoryCacheMapCursorAdapter::setLAllFeeds(bool on)
{
    guard("lAllFeeds", [&] {
        if (cursor()) cursorClose();
        m_nFKCacheFeed = 0;
        m_lAllFeeds = on;
        readCache();
        if (on && m_lRefreshMap) query();
    });
}

void bkwCategoryCacheMapCursorAdapter::setupSelectCmd()
{
    QString own;
    bk::ServerBackend* server = isServer() ? serverBackend() : nullptr;
    if (!server)
        own = QStringLiteral("padr(coalesce(c.fullName, ''), 239) as cFullname, space(160) as cCFullname");
    else if (server->dialect().isSqlServer())
        own = QStringLiteral("left(coalesce(c.fullName, '') + space(239), 239) as cFullname, space(160) as cCFullname");
    else
        own = QStringLiteral("rpad(coalesce(c.fullName, ''), 239) as cFullname, rpad('', 160) as cCFullname");
    m_selectCmd = QStringLiteral("select m.*, ") + own +
                  QStringLiteral(" from CATEGORYCACHEMAP m left join category2 c on c.pk = m.fkCategory");
    if (!m_lAllFeeds) m_selectCmd += QStringLiteral(" where m.fkCacheFeed = %1").arg(m_nFKCacheFeed);
}

void bkwCategoryCacheMapCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkCacheFd"), QStringLiteral("fkCacheFeed"));
    addTag(QStringLiteral("fkCacheCat"), QStringLiteral("fkCacheCategory"));
    addTag(QStringLiteral("fkCategory"), QStringLiteral("fkCategory"));
    addTag(QStringLiteral("cCFullname"), QStringLiteral("upper(alltrim(cCFullname))"));
    addTag(QStringLiteral("cFullname"), QStringLiteral("upper(alltrim(cFullname))"));
}

void bkwCategoryCacheMapCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("cCFullname"), QStringLiteral("Cache Category"), 350, QStringLiteral("TextBox"));
    addGridColumn(QStringLiteral("cFullname"), bk::AppServices::current().cCompanyName() + QStringLiteral(" Category"),
                  350, QStringLiteral("TextBox"));
    addGridColumn(QStringLiteral("isFFLShipOnly"), QStringLiteral("Firearm"), 100, QStringLiteral("CheckBox"));
}

std::map<qint64, bkwCategoryCacheMapCursorAdapter::CacheRow> bkwCategoryCacheMapCursorAdapter::cacheRows()
{
    std::map<qint64, CacheRow> rows;
    bkCursorAdapter* cache = cacheCategories();
    bk::CursorPtr c = cache->cursor();
    if (!c) return rows;
    for (bk::RecNo r : cache->visibleRows())
        rows[c->value(r, "pk").toInt()] =
            CacheRow{c->value(r, "fkfeed").toInt(), QString::fromStdString(bk::rtrim(c->value(r, "fullname").toString()))};
    return rows;
}

void bkwCategoryCacheMapCursorAdapter::postQueryHook()
{
    bkwCursorAdapter::postQueryHook();
    guard("postQueryHook", [&] {
        const std::map<qint64, CacheRow> cache = cacheRows();
        bk::Cursor& c = requireCursor();
        const int field = c.fieldIndex("ccfullname");
        for (bk::RecNo r : visibleRows()) {
            auto it = cache.find(c.value(r, "fkcachecategory").toInt());
            const QString name = it == cache.end() ? QString() : it->second.fullName.left(kCacheNameLength);
            c.setValue(r, field, Value(name.toStdString()));
        }
    });
}

int bkwCategoryCacheMapCursorAdapter::query()
{
    const int n = bkwCursorAdapter::query();
    if (n >= 0 && m_lRefreshMap) refreshMap();
    return n;
}

void bkwCategoryCacheMapCursorAdapter::refreshMap()
{
    guard("refreshMap", [&] {
        // Without a good read of the selection the member's rows are stale
        // or missing: every row would look orphaned, and rows of another
        // selection would be added.
        if (!m_cacheRead) return;
        const std::map<qint64, CacheRow> cache = cacheRows();
        bk::Cursor& c = requireCursor();
        std::set<qint64> mapped;
        std::vector<qint64> gone;
        for (bk::RecNo r : visibleRows()) {
            const qint64 cat = c.value(r, "fkcachecategory").toInt();
            mapped.insert(cat);
            if (!cache.count(cat)) gone.push_back(c.value(r, "pk").toInt());
        }
        for (const auto& [key, row] : cache) {
            if (mapped.count(key)) continue;
            new_();
            replace(QStringLiteral("fkCacheFeed"), Value(int64_t(row.feed)));
            replace(QStringLiteral("fkCacheCategory"), Value(int64_t(key)));
            replace(QStringLiteral("cCFullname"), Value(row.fullName.left(kCacheNameLength).toStdString()));
            save();
        }
        for (qint64 pk : gone)
            if (seek(Value(int64_t(pk)), QStringLiteral("pk"))) delete_();
    });
}

qint64 bkwCategoryCacheMapCursorAdapter::getFKCategory(qint64 cacheCategory)
{
    return guard("getFKCategory", [&]() -> qint64 {
        bk::Cursor& c = requireCursor();
        if (!cacheCategory) return c.eof() ? 0 : c.get("fkcategory").toInt();
        for (bk::RecNo r : visibleRows())
            if (c.value(r, "fkcachecategory").toInt() == cacheCategory) return c.value(r, "fkcategory").toInt();
        return 0;
    });
}
