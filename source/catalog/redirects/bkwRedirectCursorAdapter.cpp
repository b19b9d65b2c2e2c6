/*
 * Presents the redirect table as a cursor with its own sort tags and three grid columns, and
 * copies the store's target URL back into the row after a push. saveSync lets the base class save
 * to the web object first, then reads targetURL from that object's record and updates the current
 * row where the two differ.
 */
#include "bkwRedirectCursorAdapter.h"

#include "Cursor.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "TextCompare.h"

bkwRedirectCursorAdapter::bkwRedirectCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwRedirectCursorAdapter");
    m_alias = QStringLiteral("bkredirect");
    useTable(QStringLiteral("redirect"));
}

void bkwRedirectCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    // Upper-cased and right-trimmed, so lookups and order ignore case and trailing blanks.
    // addGridColumns names this tag, ref and type again as its last argument, so a renamed tag
    // must be changed there too.
    addTag(QStringLiteral("sourcepath"), QStringLiteral("upper(rtrim(sourcePath))"));
    addTag(QStringLiteral("ref"), QStringLiteral("upper(rtrim(ref))"));
    addTag(QStringLiteral("type"), QStringLiteral("upper(rtrim(type))"));
}

void bkwRedirectCursorAdapter::addGridColumns()
{
    const QString box = QStringLiteral("TextBox");
    addGridColumn(QStringLiteral("sourcePath"), QStringLiteral("Source"), 350, box, QStringLiteral("sourcepath"));
    addGridColumn(QStringLiteral("type"), QStringLiteral("Type"), 100, box, QStringLiteral("type"));
    addGridColumn(QStringLiteral("ref"), QStringLiteral("Ref"), 350, box, QStringLiteral("ref"));
}

void bkwRedirectCursorAdapter::saveSync(QObject* web, bool)
{
    guard("saveSync", [&] {
        bkwCursorAdapter::saveSync(web, false);
        bk::Cursor& c = requireCursor();
        // Without a web object or a current row there is nothing to compare, and the row keeps its
        // target.
        if (!web || c.eof()) return;
        // The store's row as its object holds it after the save; an object
        // that only offers a record by name is read that way.
        bk::Value record;
        if (auto* rows = qobject_cast<bkRecordInterface*>(web))
            if (const bk::RecordPtr held = rows->oRecord(); held && held->hasProperty("targetURL"))
                record = bk::Value(std::shared_ptr<bk::Object>(held));
        if (!record.isObject()) record = bk::QObjectAdapter::toValue(bk::QObjectAdapter::readProperty(web, "oRecord"));
        if (!record.isObject() || !record.object()->hasProperty("targetURL")) return;
        const bk::Value target = record.object()->getProperty("targetURL");
        const std::string fresh = target.isNull() ? std::string() : bk::rtrim(target.toString());
        const std::string have = bk::rtrim(c.get("targetURL").toString());
        // An empty column is written even when the store's target is empty too; a filled one
        // changes when the texts differ after right-trimming. The cut at 240 matches the width of
        // targetURL in the table's declaration.
        if (have.empty() || have != fresh) c.replace("targetURL", bk::Value(fresh.substr(0, 240)));
    });
}
