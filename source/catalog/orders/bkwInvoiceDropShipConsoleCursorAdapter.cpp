/*
 * Joins each drop-ship order to its web order, so that one row shows both. The constructor builds
 * the whole select and extends the cursor schema with the web order's fields, taking their
 * definitions from the catalog schema. Writes pass through setRecord, which stacks a new
 * acknowledgment on the stored log by the same rule as the plain drop-ship adapter.
 */
#include "bkwInvoiceDropShipConsoleCursorAdapter.h"

#include "CatalogSchema.h"
#include "Cursor.h"
#include "bkwInvoiceDropShipCursorAdapter.h"

using bk::RecordPtr;
using bk::Value;

namespace {
// The web order's fields the console shows, read-only.
const char* const kOrderFields[] = {
    "billToCity", "billToCompany", "billToPhone", "billToPostalCode", "billToState", "billToStreet",
    "billToStreet2", "email", "enterDate", "firstName", "giftCertTendered", "invoiceNumber", "lastName", "phone",
    "recipient", "shipping", "shipToCity", "shipToPhone", "shipToPostalCode", "shipToState", "shipToStreet",
    "shipToStreet2"};
} // namespace

bkwInvoiceDropShipConsoleCursorAdapter::bkwInvoiceDropShipConsoleCursorAdapter(QObject* parent)
    : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwInvoiceDropShipConsoleCursorAdapter");
    m_alias = QStringLiteral("wxinvdsconsole");
    useTable(QStringLiteral("invoiceDropShip"));
    // Null when the catalog schema has no such table; the fields are then still selected, but the
    // cursor schema gets no definitions for them.
    const bk::TableDef* order = bk::catalog::CatalogSchema::table("INVOICE");
    QStringList columns{QStringLiteral("d.*")};
    for (const char* name : kOrderFields) {
        columns << QStringLiteral("i.") + QLatin1String(name);
        if (!order) continue;
        // Names are compared without regard to case, so the spelling in kOrderFields need not
        // match the schema's. A name the schema does not know adds no definition, though it stays
        // in the select list.
        for (const bk::Field& f : order->fields)
            if (QString::fromStdString(f.name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                m_cursorSchema += QStringLiteral(", ") + QString::fromStdString(f.definition());
    }
    // An inner join: a drop-ship order whose fkInvoice matches no web order does not appear. There
    // is no where clause, so the select itself covers every feed and order.
    m_selectCmd = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" from invoiceDropShip d join INVOICE i on i.pk = d.fkInvoice");
}

RecordPtr bkwInvoiceDropShipConsoleCursorAdapter::setRecord(const RecordPtr& record)
{
    return guard("setRecord", [&] {
        const bk::CursorPtr c = cursor();
        // The log is read from the current row before the base writes over it, so the cursor must
        // stand on the row being saved. Without a cursor, or at its end, an empty value stands in
        // and the answer starts a new log.
        const Value stored = c && !c->eof() ? c->get("acknowledgment") : Value();
        return bkwCursorAdapter::setRecord(bkwInvoiceDropShipCursorAdapter::stackAcknowledgment(record, stored));
    });
}

void bkwInvoiceDropShipConsoleCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("active"), QStringLiteral("active"));
    addTag(QStringLiteral("invoiceNo"), QStringLiteral("invoiceNumber"));
    addTag(QStringLiteral("enterDate"), QStringLiteral("enterDate"));
    // The second name breaks ties: rows with the same last name are ordered by first name, and the
    // next tag does the reverse. Upper case keeps the order independent of how the names were
    // typed.
    addTag(QStringLiteral("lastName"), QStringLiteral("upper(lastName) + upper(firstName)"));
    addTag(QStringLiteral("firstName"), QStringLiteral("upper(firstName) + upper(lastName)"));
}

void bkwInvoiceDropShipConsoleCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("active"), QStringLiteral("Active"), 15, QStringLiteral("checkBox"));
    const struct {
        const char* field;
        const char* caption;
        int width;
    } text[] = {{"feedName", "Supplier", 80},       {"ordered", "DS Ordered", 115}, {"poNumber", "PO Number", 90},
                {"status", "Status", 130},          {"invoiceNumber", "Order #", 60}, {"enterDate", "Web Ordered", 115},
                {"firstName", "First Name", 65},    {"lastName", "Last Name", 65},  {"recipient", "Recipient", 100},
                {"email", "Email", 150}};
    for (const auto& col : text)
        addGridColumn(QLatin1String(col.field), QLatin1String(col.caption), col.width, QStringLiteral("textBox"));
}
