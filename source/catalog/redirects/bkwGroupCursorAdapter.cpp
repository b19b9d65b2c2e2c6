/*
 * Reads the group table and turns its keys into names. getListArray() queries afresh and sorts a
 * copy of the rows, while getName() works on the cursor in use and getNamesList() calls it once
 * per key. Lookups that find nothing end in kOther rather than in an error.
 */
#include "bkwGroupCursorAdapter.h"

#include "Cursor.h"
#include "QObjectAdapter.h"
#include "StoredRows.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <QStringList>

#include <algorithm>

namespace {

// A script or caller passes numbers in any numeric type; text is no number.
bool isNumberValue(const QVariant& v) { return bk::QObjectAdapter::toValue(v).isNumeric(); }

const QString kOther = QStringLiteral("Other");

} // namespace

bkwGroupCursorAdapter::bkwGroupCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwGroupCursorAdapter");
    m_alias = QStringLiteral("bkgroup");
    useTable(QStringLiteral("GROUP"));
    // The table's name is a reserved word; both back ends take it quoted.
    m_selectCmd = QStringLiteral("select * from \"group\"");
    m_lAutoQuery = true;
}

void bkwGroupCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(rtrim(name))"));
}

void bkwGroupCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 500, QStringLiteral("TextBox"), QStringLiteral("name"));
}

void bkwGroupCursorAdapter::getListArray(QVariantList& out)
{
    guard("getListArray", [&] {
        // A failed query raises here, before out is touched, so it cannot pass for a table without
        // groups.
        if (query() < 0) throw bkRuntimeError(bk::err::InvalidOperation, "The groups could not be read: " + cErrorText().toStdString());
        bk::Cursor& c = requireCursor();
        std::vector<std::pair<QString, qint64>> rows;
        for (bk::RecNo r : visibleRows()) rows.emplace_back(bk::catalog::storedText(c.value(r, "name")), c.value(r, "pk").toInt());
        if (rows.empty()) return;
        // Case is ignored, so "apples" comes before "Bolts"; names equal but for case keep their
        // row order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first.toUpper() < b.first.toUpper(); });
        out.clear();
        for (const auto& [name, pk] : rows) out.push_back(QVariantList{name, pk});
    });
}

QString bkwGroupCursorAdapter::getName(const QVariant& key)
{
    return guard("getName", [&]() -> QString {
        // An invalid variant means no key was passed, which differs from key 0: it reads the
        // current row, and gives "Other" at end of file.
        if (!key.isValid()) {
            bk::CursorPtr c = usedCursor();
            return c && !c->eof() ? bk::catalog::storedText(c->get("name")) : kOther;
        }
        if (!isNumberValue(key) || key.toLongLong() == 0) return kOther;
        bk::CursorPtr c = usedCursor();
        if (!c) return kOther;
        const int64_t wanted = key.toLongLong();
        // Reads by record number instead of seeking, so the cursor's current row, which a call
        // without a key relies on, is not moved.
        for (bk::RecNo r : visibleRows())
            if (c->value(r, "pk").toInt() == wanted) return bk::catalog::storedText(c->value(r, "name"));
        return kOther;
    });
}

QString bkwGroupCursorAdapter::getNamesList(const QString& keys)
{
    return guard("getNamesList", [&]() -> QString {
        QStringList names;
        // Text that is no number converts to 0, so "3,x,7" gives three names with "Other" in the
        // middle, and an empty list gives one "Other".
        for (const QString& part : keys.split(QLatin1Char(','))) names << getName(QVariant(part.trimmed().toLongLong()));
        return names.join(QLatin1Char(','));
    });
}
