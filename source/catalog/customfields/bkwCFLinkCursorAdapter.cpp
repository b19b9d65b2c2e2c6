/*
 * Holds the links between parents and custom-field values, read through inner joins with the name
 * and text of each value. The scope object decides which links the select returns: those of one
 * parent kind and key, or all of them. Adding a link by its texts goes through the name table,
 * then the value table, then this one, and each step needs the key found or made by the step
 * before. Deleting a link saves its parent record as well.
 */
#include "bkwCFLinkCursorAdapter.h"

#include "AppServices.h"
#include "CustomFieldMode.h"
#include "KeyedList.h"
#include "bkwCFNameCursorAdapter.h"
#include "bkwCFTextCursorAdapter.h"

using bk::Value;

bkwCFLinkCursorAdapter::bkwCFLinkCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCFLinkCursorAdapter");
    m_alias = QStringLiteral("bkcflink");
    useTable(QStringLiteral("CFLINK"));
    m_nWhereType = kKeyAndUpdatable;
    // Parent kind, then parent and value keys as ten digits each.
    m_cDedupeExpr = QStringLiteral("upper(parent) + padl(transform(fkParent), 10, '0') + "
                                   "padl(transform(fkCFText), 10, '0')");
}

void bkwCFLinkCursorAdapter::setCParent(const QString& kind)
{
    guard("cParent", [&] { m_scope.setKind(*this, kind); });
}

void bkwCFLinkCursorAdapter::setNFKParent(qint64 key)
{
    guard("nFKParent", [&] { m_scope.setKey(*this, key); });
}

void bkwCFLinkCursorAdapter::setLAllLinks(bool on)
{
    guard("lAllLinks", [&] { m_scope.setAll(*this, on); });
}

// The scope appends its condition to the joined select and is handed m_whereParams for the values
// it binds. Its columns carry the CFLINK prefix because three tables are joined and a bare column
// name could belong to more than one of them.
void bkwCFLinkCursorAdapter::setupSelectCmd()
{
    // Inner joins: a link whose value or name is gone is not read, and so
    // never sent.
    m_selectCmd = QStringLiteral(
                      "select CFLINK.*, cfname.name, cftext.text from CFLINK inner join cftext on cftext.pk = "
                      "CFLINK.fkCFText inner join cfname on cfname.pk = cftext.fkCFName") +
                  m_scope.condition(m_whereParams, QStringLiteral("CFLINK."));
}

void bkwCFLinkCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 200, QStringLiteral("TextBox"));
    addGridColumn(QStringLiteral("text"), QStringLiteral("Text"), 240, QStringLiteral("TextBox"));
}

void bkwCFLinkCursorAdapter::addTags()
{
    // The base class adds its own tags first; the ones below come on top of them. The name and
    // text tags work on the joined columns, which exist only in the cursor and not in the stored
    // CFLINK row.
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkParent"), QStringLiteral("fkParent"));
    addTag(QStringLiteral("fkCFText"), QStringLiteral("fkCFText"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("text"), QStringLiteral("upper(text)"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("nameText"), bk::catalog::nameTextKey());
}

void bkwCFLinkCursorAdapter::appTrace(const QString& message)
{
    bk::AppServices::current().trace(message, m_name + QStringLiteral(".addLinkByValue"));
}

// Works in three stages: look for the link among the rows held, find or create the name and then
// the value, and last add the link row. Each refusal is a plain false, and a name or value created
// on the way stays in its table even if the link itself cannot be saved.
bool bkwCFLinkCursorAdapter::addLinkByValue(const QString& name, const QString& text, bool forceAdd)
{
    return guard("addLinkByValue", [&] {
        // A new link needs exactly one parent, so the method goes on only with a single-parent
        // scope that has both a kind and a nonzero key.
        if (m_scope.all() || m_scope.kind().isEmpty() || m_scope.key() == 0) {
            appTrace(QStringLiteral("Cannot add link by value if .lAllLinks is true"));
            return false;
        }
        const QString wantName = name.trimmed();
        const QString wantText = text.trimmed();
        bk::Cursor& c = requireCursor();
        // Both texts are compared trimmed and without regard to case, so a held row "Color" /
        // "Red" answers a call with " color " / "RED". A match returns true without writing, which
        // keeps a repeated call from adding a second link.
        for (bk::RecNo r : visibleRows()) {
            if (bk::catalog::storedText(c.value(r, "name")).trimmed().compare(wantName, Qt::CaseInsensitive) == 0 &&
                bk::catalog::storedText(c.value(r, "text")).trimmed().compare(wantText, Qt::CaseInsensitive) == 0) {
                appTrace(QStringLiteral("CFLink record found for ") + name + QStringLiteral(":") + text);
                return true;
            }
        }
        // Either the argument or the lForceAddValues property is enough to allow new names and
        // values; without both, only existing ones are linked.
        const bool mayAdd = forceAdd || m_lForceAddValues;

        auto* names = qobject_cast<bkwCFNameCursorAdapter*>(getObjectRef(QStringLiteral("cfName")));
        auto* values = qobject_cast<bkwCFTextCursorAdapter*>(getObjectRef(QStringLiteral("cfText")));
        if (!names || !values) return false;
        int64_t namePK = names->getPKByName(name);
        if (namePK == 0 && mayAdd) {
            names->new_();
            names->replace(QStringLiteral("name"), Value(name.toStdString()));
            // A failed save leaves the key at 0: the name counts as not found.
            namePK = names->save() ? names->getPK() : 0;
            if (namePK > 0) appTrace(QStringLiteral("CFName record added for ") + name);
            else names->cancel();
        }
        int64_t textPK = 0;
        if (namePK > 0) {
            // The scope must be set before the lookup: getPKByText searches only under this name,
            // and the same call makes the name's key the default fkCFName of a value added below.
            values->setNFKCFName(namePK);
            textPK = values->getPKByText(text);
            // Only 0 leads to a new value. If the name already holds both "Red" and "red", the
            // lookup gives -1, so nothing is added, nothing is linked and the call returns false.
            if (textPK == 0 && mayAdd) {
                values->new_();
                values->replace(QStringLiteral("text"), Value(text.toStdString()));
                textPK = values->save() ? values->getPK() : 0;
                if (textPK > 0) appTrace(QStringLiteral("CFText record added for ") + text);
                else values->cancel();
            }
        }
        if (textPK > 0) {
            new_();
            replace(QStringLiteral("fkCFText"), Value(textPK));
            // Name and text are filled in although only fkCFText is stored, so that the new row
            // reads like a joined one and the search above can match it on the next call.
            replace(QStringLiteral("name"), Value(name.toStdString()));
            replace(QStringLiteral("text"), Value(text.toStdString()));
            if (!save()) {
                cancel();
                return false;
            }
            appTrace(QStringLiteral("CFLink record added for ") + name + QStringLiteral(":") + text);
            return true;
        }
        if (namePK > 0) appTrace(QStringLiteral("CFText record not found for ") + text);
        else appTrace(QStringLiteral("CFName record not found for ") + name);
        return false;
    });
}

void bkwCFLinkCursorAdapter::cascadeDeletes(int64_t)
{
    // The parent becomes due, so that its next push removes the field from
    // the store.
    const QString kind = bk::catalog::storedText(getValue(QStringLiteral("parent"))).trimmed().toUpper();
    const Value key = getValue(QStringLiteral("fkParent"));
    // Without a kind there is no table to ask for. Otherwise the kind, trimmed and in upper case,
    // serves as the factory key of the parent's table, and a parent that is not found is passed
    // over.
    if (kind.isEmpty()) return;
    auto* parentTable = qobject_cast<bkCursorAdapter*>(getObjectRef(kind));
    if (parentTable && parentTable->seek(key, QStringLiteral("pk"))) parentTable->save();
}
