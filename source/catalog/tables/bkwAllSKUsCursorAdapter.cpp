/*
 * Joins the products and families into one read-only cursor and turns it into a sorted pick list.
 * The constructor supplies the select and schema itself instead of binding a table.
 */
#include "bkwAllSKUsCursorAdapter.h"

#include "Cursor.h"
#include "Expr.h"
#include "TextCompare.h"

#include <algorithm>

bkwAllSKUsCursorAdapter::bkwAllSKUsCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwAllSKUsCursorAdapter");
    m_alias = QStringLiteral("bkallskus");
    // Both halves must list the same columns in the same order, as a union matches them by
    // position. The name "table" is quoted because it is an SQL keyword.
    m_selectCmd = QStringLiteral("select 'PRODUCT' as \"table\", pk, sku, name from product union "
                                 "select 'FAMILY ' as \"table\", pk, sku, name from family");
    m_cursorSchema = QStringLiteral("table C(7), pk I, sku C(80), name C(100)");
    m_lAudit = false;
}

QVariantList bkwAllSKUsCursorAdapter::getListArray(const QString& condition)
{
    return guard("getListArray", [&] {
        bk::Cursor& c = requireCursor();
        struct Row {
            QString text;
            QString table;
            qint64 pk;
        };
        std::vector<Row> rows;
        std::shared_ptr<const bk::Expr> test;
        // Compiled once against the cursor's schema, then tested on each row; a blank condition
        // leaves it null and lets all rows through.
        if (!condition.trimmed().isEmpty()) test = bk::Expr::compile(condition.toStdString(), &c.schema());
        for (bk::RecNo r : visibleRows()) {
            bk::EvalEnv env;
            env.cursor = &c;
            env.row = r;
            env.session = &workSession();
            if (test && !test->test(env)) continue;
            // Padding is cut from sku and name, so "A1  " and "Lamp  " give "A1/Lamp". The table
            // value keeps its blank: callers must compare with "FAMILY ".
            rows.push_back({QString::fromStdString(bk::rtrim(c.value(r, "sku").toString()) + "/" +
                                                   bk::rtrim(c.value(r, "name").toString())),
                            QString::fromStdString(c.value(r, "table").toString()), c.value(r, "pk").toInt()});
        }
        // The order is case-sensitive by character code, so "Z" comes before "a"; equal texts keep
        // their view order.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.text < b.text; });
        QVariantList out;
        for (const Row& r : rows) out.push_back(QVariantList{r.text, r.table, r.pk});
        return out;
    });
}
