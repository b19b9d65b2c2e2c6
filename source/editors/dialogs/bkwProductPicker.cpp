/*
 * Builds the list by reading the product table's rows, dropping those that baseCondition or the
 * filter refuses, and handing the sorted rest to the base picker as pairs of text and key. Setting
 * the filter rebuilds the list at once, so the table must be in place before it. selectProduct
 * goes back to the same table to turn the chosen key into a SKU. The second picker replaces the
 * opening of the table, the row condition and the moment of filling, and shares the rest.
 */
#include "bkwProductPicker.h"

#include "EditorKit.h"
#include "QObjectAdapter.h"

#include <QEvent>

#include <algorithm>

using namespace bk::editors;

namespace {
// sku, name, pk, fkFamily, alwaysSyncAsProduct
const std::vector<std::string> kFields{"sku", "name", "pk", "fkFamily", "alwaysSyncAsProduct"};
}

bkwProductPicker::bkwProductPicker(QWidget* parent) : bkwProductPicker(Session::Private, parent) {}

bkwProductPicker::bkwProductPicker(Session session, QWidget* parent) : KeyedListPicker(session, parent)
{
    setName(QStringLiteral("bkwProductPicker"));
    setWindowTitle(QStringLiteral("Select Product"));
}

bool bkwProductPicker::init(const QVariantList& values)
{
    // The table is open before any control shows a row.
    if (QObject* products = getMemberObject(QStringLiteral("product"), {}, QStringLiteral("oProducts"))) {
        // Set ahead of the query, so that it is in force when the rows are fetched.
        products->setProperty("lAllProducts", true);
        queryTable(products);
    }
    if (!bkwModalDialog::init(values)) return false;
    // The empty filter makes the first fill of the list, through requery.
    setCFilter(QString());
    return true;
}

void bkwProductPicker::setCFilter(const QString& filter)
{
    m_cFilter = filter;
    requery();
}

bool bkwProductPicker::baseCondition(const std::vector<bk::Value>&) const { return true; }

void bkwProductPicker::requery()
{
    // Filter "ab" finds the name "Cable" but not the SKU "AB-1", because only the name is compared
    // in upper case.
    const QString upperFilter = m_cFilter.trimmed().toUpper();
    const QString skuFilter = m_cFilter.trimmed();
    std::vector<Choice> rows;
    for (const TableRow& r : tableRows(m_oProducts, kFields)) {
        if (!baseCondition(r.values)) continue;
        // A value that is not text, such as null, counts as empty, so the row is still listed when
        // there is no filter.
        const QString sku = r.values[0].isText() ? QString::fromStdString(r.values[0].text()) : QString();
        const QString name = r.values[1].isText() ? QString::fromStdString(r.values[1].text()) : QString();
        if (!upperFilter.isEmpty() && !name.toUpper().contains(upperFilter) && !sku.contains(skuFilter)) continue;
        const QString text = (sku.trimmed() + QStringLiteral(" - ") + name.trimmed()).left(255);
        rows.push_back({text, qint64(r.values[2].toDouble())});
    }
    // Rows with equal text keep the order of the table.
    std::stable_sort(rows.begin(), rows.end(), [](const Choice& a, const Choice& b) { return a.text < b.text; });
    if (rows.empty()) postMessage(QStringLiteral("No records match filter."));
    setChoices(std::move(rows));
}

void bkwProductPicker::selectProduct()
{
    // Emptied first: with no choice (key 0), or a key the table does not hold, the answer is an
    // empty SKU.
    m_cSKU.clear();
    for (const TableRow& r : tableRows(m_oProducts, {"pk", "sku"}))
        if (nPK() != 0 && qint64(r.values[0].toDouble()) == nPK()) {
            m_cSKU = trimmedText(r.values[1]);
            break;
        }
    hide();
}

bkwProductPicker2::bkwProductPicker2(QWidget* parent) : bkwProductPicker(Session::Shared, parent)
{
    setName(QStringLiteral("bkwProductPicker2"));
}

bool bkwProductPicker2::init(const QVariantList& values)
{
    // No table of its own: the list fills once the caller hands oProducts
    // and sets the filter, or when the dialog is shown.
    return bkwModalDialog::init(values);
}

bool bkwProductPicker2::baseCondition(const std::vector<bk::Value>& row) const
{
    // The indexes follow the order of kFields: 3 is fkFamily, 4 is alwaysSyncAsProduct. A row with
    // family 12 is offered only if its last field is a logical true; null there refuses it.
    const bool alone = row[3].isNull() || row[3].toDouble() == 0;
    const bool asProduct = row[4].isLogical() && row[4].logical();
    return alone || asProduct;
}

bool bkwProductPicker2::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        if (cFilter().isEmpty()) guard("activate", [this] { requery(); });
    // The list is rebuilt before the base sees the event. With a filter set, the rows it gave are
    // left as they are.
    return bkwProductPicker::event(e);
}
