#include "bkQBXSalesOrder.h"

namespace {
} // namespace

bkQBXSalesOrder::bkQBXSalesOrder(QObject* parent) : bkQuickBooksXML(parent)
{
    m_name = QStringLiteral("bkQBXSalesOrder");
    m_cXMLName = QStringLiteral("SalesOrder");
    m_cObjectType = QStringLiteral("Txn");
    m_lIncludeInactive = false;
}
