/*
 * Reads and writes free name and text rows that belong to one product or family. The kind and key
 * set through setCParent and setNFKParent work twice: as defaults for rows added by addCustomField
 * and as the filter that setupSelectCmd binds into the next select. getCFValue and isFaceted
 * search the rows of the open cursor, so their result depends on the last query, and isFaceted
 * runs one of its own. getNameArray and getTextArray pass the cursor by and read distinct values
 * straight from the table through distinctInto.
 */
#include "bkwCustomFieldCursorAdapter.h"

#include "Cursor.h"
#include "CustomFieldMode.h"
#include "TextCompare.h"
#include "StoredRows.h"

using bk::Value;

bkwCustomFieldCursorAdapter::bkwCustomFieldCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCustomFieldCursorAdapter");
    m_alias = QStringLiteral("bkcustomfield");
    useTable(QStringLiteral("CustomField"));
    m_cWebKeyField = QStringLiteral("webPK");
    m_selectCmd = QStringLiteral("select * from CustomField where parent = '<<cParent>>' and fkParent = <<nFKParent>>");
}

void bkwCustomFieldCursorAdapter::setCParent(const QString& kind)
{
    // Trimmed and in upper case, so " product " becomes "PRODUCT". The filter and the default of
    // new rows take this same form, so an added row is found again by the next query.
    m_cParent = kind.trimmed().toUpper();
    setFieldDefault(QStringLiteral("parent"), Value(m_cParent.toStdString()));
}

void bkwCustomFieldCursorAdapter::setNFKParent(qint64 key)
{
    m_nFKParent = key;
    // With all fields in scope there is no single owner, so the key is remembered but does not
    // become a default.
    if (!m_lAllFields) setFieldDefault(QStringLiteral("fkParent"), Value(int64_t(key)));
}

void bkwCustomFieldCursorAdapter::setupSelectCmd()
{
    QString select = m_cSelectCMD;
    if (m_lAllFields) {
        // A command without a where clause is kept whole: indexOf gives -1, and left with a
        // negative length returns the entire string.
        select = select.left(select.indexOf(QLatin1String(" where ")));
    } else {
        // The kind and key are bound, so one prepared statement serves every
        // owner; a command that names the kind unquoted gets it as a literal,
        // a quote in it kept as data.
        select.replace(QLatin1String("'<<cParent>>'"), QStringLiteral(":fieldsParent"));
        // The quoted kind has to be replaced before the bare one further down, or the bound name
        // would end up inside quotes and be read as text.
        select.replace(QLatin1String("<<nFKParent>>"), QStringLiteral(":fieldsOwner"));
        QString kind = m_cParent;
        kind.replace(QLatin1Char('\''), QStringLiteral("''"));
        select.replace(QLatin1String("<<cParent>>"), kind);
        m_whereParams.set("fieldsParent", Value(m_cParent.toStdString()));
        m_whereParams.set("fieldsOwner", Value(int64_t(m_nFKParent)));
    }
    m_selectCmd = cleanupSelect(select);
}

void bkwCustomFieldCursorAdapter::addTags()
{
    // The name and text keys are in upper case, so these orders disregard case.
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("text"), QStringLiteral("upper(text)"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("nameText"), bk::catalog::nameTextKey());
    bkwCursorAdapter::addTags();
}

void bkwCustomFieldCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 300, QStringLiteral("TextBox"));
    addGridColumn(QStringLiteral("text"), QStringLiteral("Text"), 750, QStringLiteral("TextBox"));
}

bool bkwCustomFieldCursorAdapter::addCustomField(const QString& name, const QString& text)
{
    // The owner is not an argument: kind and key come from the field defaults, so the scope must
    // be set before the call.
    return guard("addCustomField", [&] {
        if (!new_()) return false;
        replace(QStringLiteral("name"), Value(name.toStdString()));
        replace(QStringLiteral("text"), Value(text.toStdString()));
        return save();
    });
}

QString bkwCustomFieldCursorAdapter::getCFValue(const QString& name, const QVariant& index)
{
    return guard("getCFValue", [&]() -> QString {
        bk::Cursor& c = requireCursor();
        // Stored names are blank-padded: the name itself always has a blank
        // after it, "Color" finds "Color Family" but not "Colors".
        const QString wanted = name.toUpper() + QLatin1Char(' ');
        // Matches are gathered in record order, whatever order is set on the cursor, so an index
        // means the same row under any tag.
        std::vector<bk::RecNo> matches;
        for (bk::RecNo r = 1; r <= c.reccount(); ++r) {
            if (c.isDeleted(r)) continue;
            const QString stored = bk::catalog::storedText(c.value(r, "name")).toUpper() + QLatin1Char(' ');
            if (stored.startsWith(wanted)) matches.push_back(r);
        }
        if (matches.empty()) return {};
        std::size_t n = 1;
        // An invalid, null or blank index all mean the first match. Text that is no number
        // converts to 0 and is refused below as out of range.
        if (index.isValid() && !index.isNull() && !index.toString().trimmed().isEmpty()) {
            const qint64 i = index.toLongLong();
            if (i < 1 || std::size_t(i) > matches.size()) return {};
            n = std::size_t(i);
        }
        // With matches at records 3 and 7, index 2 moves to record 7. The move comes after all the
        // early returns, which is why a failed search leaves the pointer alone.
        goto_(Value(int64_t(matches[n - 1])));
        return bk::catalog::storedText(c.value(matches[n - 1], "text"));
    });
}

void bkwCustomFieldCursorAdapter::distinctInto(QVariantList& out, const std::string& sql, const std::vector<Value>& params)
{
    out.clear();
    guard("getNameArray", [&] {
        bk::CursorPtr rows = bk::catalog::readStored(*this, sql, params);
        for (bk::RecNo r = 1; r <= rows->reccount(); ++r) {
            const QString v = bk::catalog::storedText(rows->value(r, 0));
            // Comparing with the last value alone is enough because both callers sort by the
            // value, so equal ones are neighbours.
            if (out.isEmpty() || out.last().toString() != v) out.push_back(v);
        }
    });
    if (out.isEmpty()) out.push_back(false);
}

void bkwCustomFieldCursorAdapter::getNameArray(QVariantList& names)
{
    distinctInto(names, "select distinct rtrim(name) from CustomField order by 1", {});
}

void bkwCustomFieldCursorAdapter::getTextArray(QVariantList& texts, const QString& name)
{
    // Unlike getCFValue this takes any name with the prefix: for "Color" the length is 5 and the
    // rows of "Colors" count too.
    const std::string prefix = name.toStdString();
    // substr compares case-sensitively on both back ends, where like would not.
    distinctInto(texts, "select distinct rtrim(text) from CustomField where substr(name, 1, ?1) = ?2 order by 1",
                 {Value(int64_t(prefix.size())), Value(prefix)});
}

bool bkwCustomFieldCursorAdapter::isFaceted(const bk::RecordPtr& record, const QString& facet, const QString& value)
{
    return guard("isFaceted", [&] {
        if (!record) return false;
        // Having the fkFamily property decides the kind, not its value, so a product with an empty
        // family key is still a product.
        setCParent(record->hasProperty("fkFamily") ? QStringLiteral("PRODUCT") : QStringLiteral("FAMILY"));
        setNFKParent(record->get("pk").toInt());
        // A negative result is a failed query; zero rows goes on and ends in false after the loop.
        // The new scope and cursor stay in place after the call.
        if (query() < 0) return false;
        bk::Cursor& c = requireCursor();
        // One row must match both the facet and the value. The comparison heeds case, unlike
        // getCFValue, and an empty facet or value matches any text.
        for (bk::RecNo r = 1; r <= c.reccount(); ++r)
            if (!c.isDeleted(r) && bk::catalog::storedText(c.value(r, "name")).startsWith(facet) &&
                bk::catalog::storedText(c.value(r, "text")).startsWith(value))
                return true;
        return false;
    });
}
