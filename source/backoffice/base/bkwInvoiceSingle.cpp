#include "bkwInvoiceSingle.h"

bkwInvoiceSingle::bkwInvoiceSingle(QObject* parent) : bkwInvoice(parent)
{
    m_name = QStringLiteral("bkwInvoiceSingle");
}

bkwInvoiceSingle::~bkwInvoiceSingle() = default;

bool bkwInvoiceSingle::sync(const NodeList& invoices)
{
    m_oWebInvoices = invoices;
    for (const pugi::xml_node& invoice : invoices) {
        if (failedWithoutLines(invoice)) continue;
        if (sendInvoice(invoice)) setProcessed(invoice);
        else setFailed(invoice, m_cErrorText);
        emit progressUpdate();
    }
    return true;
}
