/*
 * Reads the lines of one web order or of one drop-ship order and sorts them into three kinds. The
 * two key setters choose the scope and close any open cursor; setupSelectCmd turns the keys into
 * the where clause of the next query, and postQueryHook then counts the rows by kind. The other
 * methods work on the rows that query left open, so set a key and run the query before calling
 * them.
 */
#include "bkwInvoiceDetailCursorAdapter.h"

#include "CatalogSettings.h"
#include "Cursor.h"

#include <QVariantMap>

using bk::Value;

bkwInvoiceDetailCursorAdapter::bkwInvoiceDetailCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwInvoiceDetailCursorAdapter");
    m_alias = QStringLiteral("bkinvdetail");
    useTable(QStringLiteral("invoiceDetail"));
    // Read with every query, never written.
    m_cursorSchema += QStringLiteral(", isDropShip L");
}

// The open cursor holds rows of the old scope, so it is closed before the key changes. A key of 0
// leaves the drop-ship key as it is; only a key above 0 clears it, which keeps the two scopes from
// being set together.
void bkwInvoiceDetailCursorAdapter::setNFKInvoice(qint64 key)
{
    guard("nFKInvoice", [&] {
        if (cursor()) cursorClose();
        m_nFKInvoice = key;
        if (key > 0) m_nFKInvoiceDropShip = 0;
    });
}

void bkwInvoiceDetailCursorAdapter::setNFKInvoiceDropShip(qint64 key)
{
    guard("nFKInvoiceDropShip", [&] {
        if (cursor()) cursorClose();
        m_nFKInvoiceDropShip = key;
        if (key > 0) m_nFKInvoice = 0;
    });
}

void bkwInvoiceDetailCursorAdapter::setupSelectCmd()
{
    // A null fkInvoiceDropShip fails the <> 0 test and falls to the else, so isDropShip is 0 for
    // it as well.
    m_selectCmd = QStringLiteral("select invoiceDetail.*, case when fkInvoiceDropShip <> 0 then 1 else 0 end as "
                                 "isDropShip from invoiceDetail where ");
    // The drop-ship key is tested first. With both keys 0 the clause becomes fkInvoice = 0.
    if (m_nFKInvoiceDropShip > 0)
        m_selectCmd += QStringLiteral("fkInvoiceDropShip = %1").arg(m_nFKInvoiceDropShip);
    else
        m_selectCmd += QStringLiteral("fkInvoice = %1").arg(m_nFKInvoice);
}

void bkwInvoiceDetailCursorAdapter::postQueryHook()
{
    bkwCursorAdapter::postQueryHook();
    // Zeroed before the cursor test, so a query that leaves no cursor does not keep the counts of
    // the one before.
    m_nFFLDetails = m_nDropShipDetails = m_nDirectFulfillDetails = 0;
    bk::CursorPtr c = cursor();
    if (!c) return;
    for (bk::RecNo r : visibleRows()) {
        const Value ffl = c->value(r, "isfflshiponly");
        const Value ds = c->value(r, "fkinvoicedropship");
        // Each line counts once, under the first kind that fits. A firearm line with
        // fkInvoiceDropShip 12 adds to the firearm count only, although its isDropShip column
        // reads 1; the drop-ship count can therefore be lower than the number of ticked rows in
        // the grid.
        if (isFirearmLine(ffl)) ++m_nFFLDetails;
        else if (isDropShipLine(ffl, ds)) ++m_nDropShipDetails;
        else ++m_nDirectFulfillDetails;
    }
    goTop();
}

std::vector<int64_t> bkwInvoiceDetailCursorAdapter::getFFLArray()
{
    return guard("getFFLArray", [&] {
        std::vector<int64_t> keys;
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows())
            if (isFirearmLine(c.value(r, "isfflshiponly"))) keys.push_back(c.value(r, "pk").toInt());
        goTop();
        return keys;
    });
}

// Works on the current line, so the caller positions the cursor first. A product key of 0 or less
// is answered with 0 without a lookup.
int64_t bkwInvoiceDetailCursorAdapter::getFkOEM()
{
    return guard("getFkOEM", [&]() -> int64_t {
        const int64_t product = getValue(QStringLiteral("fkProduct")).toInt();
        if (product <= 0) return 0;
        auto* products = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("product"), QStringLiteral("oProduct")));
        // Any row of the table: the variant sold is a member of its family
        // as often as not, and the table's default read leaves members out.
        if (products) products->setProperty("lAllProducts", true);
        if (!products || products->queryByPK(product) <= 0) return 0;
        return products->getValue(QStringLiteral("fkOEM")).toInt();
    });
}

QVariantList bkwInvoiceDetailCursorAdapter::getShipmentCollection()
{
    return guard("getShipmentCollection", [&] {
        QVariantList items;
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows()) {
            QVariantMap item;
            item.insert(QStringLiteral("order_product_id"), qint64(c.value(r, "webpk").toInt()));
            item.insert(QStringLiteral("quantity"), qint64(c.value(r, "quantity").toInt()));
            items << item;
        }
        return items;
    });
}

void bkwInvoiceDetailCursorAdapter::addGridColumns()
{
    const bool dropShip = bk::catalog::settingFlag("oRemoteConfig", "lDropShipEnabled");
    if (dropShip) addGridColumn(QStringLiteral("isDropShip"), QStringLiteral("Drop Ship"), 59, QStringLiteral("checkBox"));
    addGridColumn(QStringLiteral("quantity"), QStringLiteral("Qty"), 40, QStringLiteral("textBox"));
    addGridColumn(QStringLiteral("sku"), QStringLiteral("SKU"), 90, QStringLiteral("textBox"));
    // The name column gives up the width of the Drop Ship column when that one is shown: 59 + 270
    // = 329, so the grid is equally wide either way.
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), dropShip ? 270 : 329, QStringLiteral("textBox"));
    addGridColumn(QStringLiteral("price"), QStringLiteral("Price"), 80, QStringLiteral("textBox"));
    addGridColumn(QStringLiteral("extended"), QStringLiteral("Ext"), 80, QStringLiteral("textBox"));
}
