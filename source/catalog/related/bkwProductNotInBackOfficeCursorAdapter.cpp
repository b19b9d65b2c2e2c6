/*
 * Selects products with a blank posPK, a SKU or name and a nonzero web sum, and lets five columns
 * be written back.
 */
#include "bkwProductNotInBackOfficeCursorAdapter.h"

bkwProductNotInBackOfficeCursorAdapter::bkwProductNotInBackOfficeCursorAdapter(QObject* parent)
    : bkwProductLinkerView(parent)
{
    m_name = QStringLiteral("bkwProductNotInBackOfficeCursorAdapter");
    m_alias = QStringLiteral("bkpnotbo");
    const QStringList written{QStringLiteral("posPK"), QStringLiteral("sku"), QStringLiteral("upc"),
                              QStringLiteral("name"), QStringLiteral("lastSave")};
    // productNumber is put in front but left out of written, so it is read and not saved.
    useColumns(QStringList{QStringLiteral("productNumber")} + written, written,
               blankPosPK() + QStringLiteral(" and ") + hasSkuOrName() + QStringLiteral(" and ") + webSum() +
                   QStringLiteral(" <> 0"));
}
