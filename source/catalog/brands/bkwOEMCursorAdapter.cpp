/*
 * Keeps the brand rows and carries a brand's new name or web key over to the products and families
 * that refer to it. The row is stored as read when the pointer moves, preSaveHook compares the
 * name about to be saved with that copy, and the result in m_lCascadeSave tells whether
 * cascadeName has to run. updateWebKey reaches cascadeName too, but with saving switched on. The
 * quantity questions bypass the cursor and read the product table directly.
 */
#include "bkwOEMCursorAdapter.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "FamilyTools.h"
#include "StoredRows.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

using bk::Value;
using bk::catalog::rtrimmed;
using bk::catalog::settingFlag;

bkwOEMCursorAdapter::bkwOEMCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwOEMCursorAdapter");
    m_alias = QStringLiteral("bkoem");
    useTable(QStringLiteral("OEM"));
    m_cWebKeyField = QStringLiteral("oemID");
    // Only a start value: preSaveHook decides it anew for each save, and cascadeName clears it
    // when it has finished.
    m_lCascadeSave = true;
}

void bkwOEMCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
    addTag(QStringLiteral("oemID"), QStringLiteral("oemID"));
    addTag(QStringLiteral("logoSource"), QStringLiteral("upper(logoSource)"));
}

void bkwOEMCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 200, QStringLiteral("TextBox"),
                  QStringLiteral("name"));
    // The text key has no tag: that column does not sort.
    const bool textKeys = cWebKeyField().compare(QLatin1String("webPKC"), Qt::CaseInsensitive) == 0;
    addGridColumn(cWebKeyField(), QStringLiteral("WebPK"), 100, QStringLiteral("TextBox"),
                  textKeys ? QString() : QStringLiteral("oemID"));
}

void bkwOEMCursorAdapter::addExportExcludeFields()
{
    bkwCursorAdapter::addExportExcludeFields();
    addExportExcludeField(QStringLiteral("oemID"));
    addExportExcludeField(QStringLiteral("impFlag"));
}

void bkwOEMCursorAdapter::recordPointerChanged()
{
    bkwCursorAdapter::recordPointerChanged();
    // The row as read, whatever the audit switch: a rename is found by it.
    if (!settingFlag("oApp", "lAudit")) storeCurrentRecord();
}

void bkwOEMCursorAdapter::preSaveHook()
{
    bkwCursorAdapter::preSaveHook();
    bk::Cursor& c = requireCursor();
    // Without a current row there is no name to compare, so nothing may cascade.
    if (c.eof()) {
        m_lCascadeSave = false;
        return;
    }
    const QString now = rtrimmed(c.get("name"));
    // With no stored row the old name counts as empty, so a brand that has a name is then taken as
    // renamed. Trailing blanks do not matter, but a change of case does: "Acme" to "ACME"
    // cascades.
    const QString before = m_oCurrentRecord ? rtrimmed(m_oCurrentRecord->get("name")) : QString();
    m_lCascadeSave = now != before;
}

void bkwOEMCursorAdapter::cascadeSave(int64_t key) { cascadeName(key, false); }

void bkwOEMCursorAdapter::cascadeName(qint64 key, bool save)
{
    guard("cascadeSave", [&] {
        // The name comes from the current row while the key only selects the products and
        // families, so the brand's own row must be current when this is called.
        const Value name = Value(rtrimmed(getValue(QStringLiteral("name"))).toStdString());
        // A bound key: one statement serves every brand.
        bk::Params brand;
        brand.set("cascadeOEM", Value(int64_t(key)));
        for (const QString& table : {QStringLiteral("product"), QStringLiteral("family")}) {
            auto* rows = qobject_cast<bkCursorAdapter*>(getObjectRef(table));
            if (!rows) continue;
            rows->setCWhere(QStringLiteral("fkOEM = :cascadeOEM"), brand);
            // A table whose object or rows cannot be had is passed over, and the other one is
            // still written.
            if (rows->query() < 0) continue;
            bk::CursorPtr c = rows->cursor();
            for (bk::RecNo r = 1; c && r <= c->reccount(); ++r) {
                if (c->isDeleted(r)) continue;
                // replace and save work on the current row, so the pointer has to stand on each
                // row first.
                c->goTo(r);
                rows->replace(QStringLiteral("oem"), name);
                if (save) rows->save();
            }
            // Unsaved names reach the table as the rows are let go.
            rows->cursorClose();
        }
        m_lCascadeSave = false;
    });
}

void bkwOEMCursorAdapter::updateWebKey(QObject* web, bool qtyOnly)
{
    // The stored key before and after: only a key that really changed
    // sends the brand's products and families again.
    bk::CursorPtr c = cursor();
    const Value before = c && !c->eof() ? c->get(cWebKeyField().toStdString()) : Value();
    bkwCursorAdapter::updateWebKey(web, qtyOnly);
    // The cursor is fetched again because the base update may have put another one in its place.
    c = cursor();
    const Value after = c && !c->eof() ? c->get(cWebKeyField().toStdString()) : Value();
    if (rtrimmed(before) == rtrimmed(after)) return;
    cascadeName(getPK(), true);
}

QString bkwOEMCursorAdapter::getName(qint64 key)
{
    // Scans the rows by number, so the row pointer stays where the caller left it.
    return guard("getName", [&]() -> QString {
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r = 1; r <= c.reccount(); ++r)
            if (!c.isDeleted(r) && c.value(r, "pk").toInt() == key) return rtrimmed(c.value(r, "name"));
        return QString();
    });
}

Value bkwOEMCursorAdapter::getActiveProductQuantity(qint64 key, bool count)
{
    return guard("getActiveProductQuantity", [&]() -> Value {
        // Only stock counts: an oversold product's negative quantity must not
        // cancel another's goods and make the brand look empty.
        const std::string what = count ? "count(*)" : "sum(case when quantity > 0 then quantity else 0 end)";
        try {
            const bk::CursorPtr rows = bk::catalog::readStored(
                *this, "select " + what + " from product where fkOEM = ?1 and active = ?2",
                {Value(int64_t(key)), Value(true)});
            // A sum over no rows is null in SQL: the brand has no active products, which is a true
            // 0 and not a failed read. Quantities of 5, -3 and 2 give 7.
            if (!rows || rows->reccount() == 0 || rows->value(1, 0).isNull()) return Value(int64_t(0));
            return Value(rows->value(1, 0).toInt());
        } catch (const bkRuntimeError& e) {
            // Not 0: the push deletes from the store every brand whose answer is 0.
            m_cErrorText = QStringLiteral("The brand's products could not be read: ") +
                           QString::fromStdString(e.message());
            return Value();
        }
    });
}

QVariant bkwOEMCursorAdapter::activeProductQuantity(qint64 key, bool count)
{
    const Value v = getActiveProductQuantity(key, count);
    // An invalid QVariant carries the null on, so a caller can still tell a failed read from 0.
    return v.isNull() ? QVariant() : QVariant(qint64(v.toInt()));
}
