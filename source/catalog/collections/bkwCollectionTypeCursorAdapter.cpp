/*
 * Gives access to the collection types and builds the list of types that suits a form. The list is
 * read from the stored table through readStored(), not from this adapter's cursor, so it does not
 * depend on an earlier query().
 */
#include "bkwCollectionTypeCursorAdapter.h"

#include "Cursor.h"
#include "TextCompare.h"
#include "StoredRows.h"

bkwCollectionTypeCursorAdapter::bkwCollectionTypeCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCollectionTypeCursorAdapter");
    m_alias = QStringLiteral("bkcolltype");
    useTable(QStringLiteral("collectionType"));
}

void bkwCollectionTypeCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    // The key is upper-cased and trimmed, so a seek value has to be upper-cased too.
    addTag(QStringLiteral("name"), QStringLiteral("upper(rtrim(name))"));
}

void bkwCollectionTypeCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 500, QStringLiteral("TextBox"), QStringLiteral("name"));
}

void bkwCollectionTypeCursorAdapter::getArray(QVariantList& out, const QString& formName)
{
    guard("getArray", [&] {
        const QString form = formName.toLower();
        // "family" is tested first and wins when a form name contains both words.
        const bool family = form.contains(QLatin1String("family"));
        const bool collection = !family && form.contains(QLatin1String("collection"));
        const bk::CursorPtr rows = bk::catalog::readStored(*this, "select pk, name from collectionType order by pk");
        QVariantList found;
        for (bk::RecNo r = 1; r <= rows->reccount(); ++r) {
            const qint64 key = rows->value(r, 0).toInt();
            // With keys 1, 2 and 3, a family form keeps 2, a collection form keeps 1 and 3, and
            // any other form keeps all three.
            if ((family && key != 2) || (collection && key == 2)) continue;
            found.push_back(QVariantList{QString::fromStdString(bk::rtrim(rows->value(r, 1).toString())), key});
        }
        // The caller's list is replaced only here, so an error during the read leaves it untouched
        // as well.
        if (!found.isEmpty()) out = found;
    });
}
