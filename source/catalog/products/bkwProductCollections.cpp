// The product table's collection questions. A collection is itself a product
// row; fkCollectionType tells its role: 1 a global collection, above 2 a
// preferred collection (of that collection type) whose fkCollectionProduct
// is its global collection, 2 a member product or family whose
// fkCollectionProduct is its first collection. Further memberships are rows
// of collProdLink.
//
// Every answer is one read of the stored tables with bound values, on either
// back end alike: orderings that depend on a server's collation are made
// here, not in the select.

#include "bkwProductCursorAdapter.h"

#include "Cursor.h"
#include "TextCompare.h"
#include "StoredRows.h"

#include <algorithm>
#include <set>

using namespace bk;

namespace {

int64_t intOf(const Value& v) { return v.isNull() ? 0 : v.toInt(); }

// The collection name of a row: its own when it is a global collection; the
// global collection's for a preferred collection; for a member, the name of
// its collection when that is global, else of its preferred collection's
// global collection.
QString collectionName(int64_t role, const Value& ownName, int64_t collectionRole, const Value& collection,
                       const Value& top)
{
    if (role == 1) return catalog::storedText(ownName).trimmed();
    if (role > 2) return catalog::storedText(collection).trimmed();
    if (role == 2) {
        if (collectionRole == 1) return catalog::storedText(collection).trimmed();
        if (collectionRole > 2) return catalog::storedText(top).trimmed();
    }
    return {};
}

// The row, its collection and that collection's own collection, read by the
// row's key.
constexpr const char* kNameChain =
    "select p.pk, p.fkCollectionType, p.name, c.fkCollectionType, c.name, g.name from product p "
    "left join product c on c.pk = p.fkCollectionProduct left join product g on g.pk = c.fkCollectionProduct";

// The rows of products and families that name a collection, directly in
// fkCollectionProduct (source "D"), through a preferred collection of a
// global one ("P") or through a collection link ("L"); "R" carries the
// collection row's own role.
std::string memberRows()
{
    std::string sql;
    for (const char* owner : {"product", "family"}) {
        const std::string t = owner;
        const std::string kind = t == "product" ? "PRODUCT" : "FAMILY";
        if (!sql.empty()) sql += " union all ";
        sql += "select 'D' as src, m.pk, m.productNumber, m.fkCollectionType from " + t +
               " m where m.fkCollectionProduct = ?1"
               " union all select 'P', m.pk, m.productNumber, m.fkCollectionType from " + t +
               " m where m.fkCollectionProduct in (select pk from product where fkCollectionType > 2 and "
               "fkCollectionProduct = ?1)"
               " union all select 'L', m.pk, m.productNumber, m.fkCollectionType from collProdLink l join " + t +
               " m on m.pk = l.fkParent where rtrim(l.parent) = '" + kind + "' and l.fkCollectionProduct = ?1";
    }
    return sql + " union all select 'R', pk, 0, fkCollectionType from product where pk = ?1";
}

// The lowest price above 0 among the direct and the linked members of a
// collection; the field is one of two fixed names.
std::string lowestMemberPrice(const std::string& field)
{
    std::string rows;
    for (const char* owner : {"product", "family"}) {
        const std::string t = owner;
        const std::string kind = t == "product" ? "PRODUCT" : "FAMILY";
        if (!rows.empty()) rows += " union all ";
        rows += "select " + field + " as v from " + t + " where fkCollectionProduct = ?1 union all select m." + field +
                " from collProdLink l join " + t + " m on m.pk = l.fkParent where rtrim(l.parent) = '" + kind +
                "' and l.fkCollectionProduct = ?1";
    }
    return "select min(v) from (" + rows + ") x where v > 0";
}

} // namespace

QString bkwProductCursorAdapter::getCollectionName(qint64 pk)
{
    return guard("getCollectionName", [&]() -> QString {
        if (pk == 0) {
            Cursor& c = requireCursor();
            if (c.eof()) return {};
            const int64_t role = intOf(c.get("fkCollectionType"));
            if (role == 1) return collectionName(role, c.get("name"), 0, {}, {});
            if (role < 2 || intOf(c.get("fkCollectionProduct")) <= 0) return {};
            const CursorPtr rows = catalog::readStored(
                *this, "select c.fkCollectionType, c.name, g.name from product c left join product g on g.pk = "
                       "c.fkCollectionProduct where c.pk = ?1",
                {c.get("fkCollectionProduct")});
            if (rows->reccount() == 0) return {};
            return collectionName(role, {}, intOf(rows->value(1, 0)), rows->value(1, 1), rows->value(1, 2));
        }
        const CursorPtr rows = catalog::readStored(*this, std::string(kNameChain) + " where p.pk = ?1", {Value(int64_t(pk))});
        if (rows->reccount() == 0) return {};
        return collectionName(intOf(rows->value(1, 1)), rows->value(1, 2), intOf(rows->value(1, 3)), rows->value(1, 4),
                              rows->value(1, 5));
    });
}

qint64 bkwProductCursorAdapter::getCollectionPK(const QString& name, qint64 role)
{
    return guard("getCollectionPK", [&]() -> qint64 {
        const QString wanted = name.trimmed();
        if (wanted.isEmpty()) return 0;
        const CursorPtr rows = catalog::readStored(*this, std::string(kNameChain) + " where p.fkCollectionType = ?1",
                                                   {Value(int64_t(role))});
        qint64 hit = 0;
        int hits = 0;
        for (RecNo r = 1; r <= rows->reccount(); ++r) {
            if (collectionName(role, rows->value(r, 2), intOf(rows->value(r, 3)), rows->value(r, 4), rows->value(r, 5)) !=
                wanted)
                continue;
            ++hits;
            hit = intOf(rows->value(r, 0));
        }
        return hits == 0 ? 0 : (hits == 1 ? hit : -1);
    });
}

QString bkwProductCursorAdapter::getCollectionMemberKeyList(qint64 pk, bool localKeys)
{
    return guard("getCollectionMemberKeyList", [&]() -> QString {
        int64_t role = -1;
        if (pk == 0) {
            Cursor& c = requireCursor();
            if (c.eof()) return {};
            pk = intOf(c.get("pk"));
            role = intOf(c.get("fkCollectionType"));
        }
        if (pk <= 0) return {};
        const CursorPtr rows = catalog::readStored(*this, memberRows(), {Value(int64_t(pk))});
        for (RecNo r = 1; r <= rows->reccount() && role < 0; ++r)
            if (catalog::storedText(rows->value(r, 0)) == QLatin1String("R")) role = intOf(rows->value(r, 3));
        if (role != 1 && role <= 2) return {};
        std::set<int64_t> keys;
        for (RecNo r = 1; r <= rows->reccount(); ++r) {
            const QString src = catalog::storedText(rows->value(r, 0));
            const bool member = src == QLatin1String("L") || (src == QLatin1String("D") && (role > 2 || intOf(rows->value(r, 3)) == 2)) ||
                                (src == QLatin1String("P") && role == 1);
            const int64_t key = intOf(rows->value(r, localKeys ? 1 : 2));
            if (member && key > 0) keys.insert(key);
        }
        QStringList out;
        for (int64_t k : keys) out << QString::number(k);
        return out.join(QLatin1Char(','));
    });
}

Currency bkwProductCursorAdapter::getCollectionPrice(qint64 pk, const QString& priceField)
{
    return guard("getCollectionPrice", [&]() -> Currency {
        const std::string field = priceField.isEmpty() ? "basePrice" : "salePrice";
        Cursor& c = requireCursor();
        RecNo row = 0;
        if (pk == 0) {
            if (!c.eof()) row = c.recno();
        } else {
            for (RecNo r = 1; r <= c.reccount() && !row; ++r)
                if (!c.isDeleted(r) && intOf(c.value(r, "pk")) == pk) row = r;
        }
        if (!row) return Currency{};
        const Value own = c.value(row, field);
        if (intOf(c.value(row, "fkCollectionType")) <= 2) return own.isNull() ? Currency{} : Currency::fromDouble(own.toDouble());
        const CursorPtr rows = catalog::readStored(*this, lowestMemberPrice(field), {c.value(row, "pk")});
        if (rows->reccount() == 0 || rows->value(1, 0).isNull()) return Currency{};
        return Currency::fromDouble(rows->value(1, 0).toDouble());
    });
}

qint64 bkwProductCursorAdapter::getCollectionProductWebPK(qint64 pk)
{
    return guard("getCollectionProductWebPK", [&]() -> qint64 {
        CursorPtr rows;
        if (pk == 0) {
            Cursor& c = requireCursor();
            if (c.eof() || intOf(c.get("fkCollectionProduct")) <= 0) return 0;
            rows = catalog::readStored(*this, "select productNumber from product where pk = ?1", {c.get("fkCollectionProduct")});
        } else {
            rows = catalog::readStored(
                *this, "select c.productNumber from product p join product c on c.pk = p.fkCollectionProduct where p.pk = ?1",
                {Value(int64_t(pk))});
        }
        return rows->reccount() ? intOf(rows->value(1, 0)) : 0;
    });
}

namespace {

void collectionArray(bkwProductCursorAdapter& table, const char* roleCondition, QVariantList& out)
{
    const CursorPtr rows =
        catalog::readStored(table, std::string("select name, pk from product where ") + roleCondition + " order by pk");
    std::vector<std::pair<QString, qint64>> found;
    for (RecNo r = 1; r <= rows->reccount(); ++r) found.emplace_back(catalog::storedText(rows->value(r, 0)).trimmed(), intOf(rows->value(r, 1)));
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first.toUpper() < b.first.toUpper(); });
    out.clear();
    for (const auto& [name, pk] : found) out.push_back(QVariantList{name, pk});
    if (out.isEmpty()) out.push_back(QVariantList{QString(), qint64(0)});
}

} // namespace

void bkwProductCursorAdapter::getGlobalCollectionArray(QVariantList& out)
{
    guard("getGlobalCollectionArray", [&] { collectionArray(*this, "fkCollectionType = 1", out); });
}

void bkwProductCursorAdapter::getPreferredCollectionArray(QVariantList& out)
{
    guard("getPreferredCollectionArray", [&] { collectionArray(*this, "fkCollectionType > 2", out); });
}
